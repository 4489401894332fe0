/*
 * Turns the palette-indexed framebuffer into a scaled picture in an SDL window, maps pointer
 * positions between the two, and saves screen areas as PNG. One shared state records whether there
 * is a window at all; that is decided once, on first need, and a recorded failure makes later
 * opens fail too. Opening sets the screen size and makes or resizes the window and texture, after
 * which each presentation converts, uploads and draws the pixels if something changed. Hiding is
 * only a request that the next presentation carries out. Screenshots read the framebuffer
 * directly, so they need no window.
 */
#include "platform/display.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/graph.h"
#include "platform/pngfile.h"
#include "platform/sdlinput.h"

namespace {

// A window that is kept always has a renderer: if no renderer can be made, the window is destroyed
// and its pointer cleared. Where a window exists, texture and argb have the size width x height.
struct DisplayState {
    bool decided = false; // headless or window chosen
    bool headless = true;
    std::string failure; // no display although a window was wanted
    SDL_Window *window = nullptr;
    SDL_Renderer *renderer = nullptr;
    SDL_Texture *texture = nullptr;
    int16_t width = 0;
    int16_t height = 0;
    bool shown = false;
    bool hidePending = false; // graphics closed: hide unless they reopen first
    bool fullscreen = false;
    uint32_t presented = 0; // framebuffer generation last shown
    bool stale = true;      // the window needs a repaint whatever the framebuffer
    uint32_t lastTicks = 0;
    // The framebuffer converted to 32-bit colour, one entry per pixel, ready for upload to the
    // texture.
    std::vector<uint32_t> argb;
};

DisplayState d;

// With a value, tells whether the variable equals it, ignoring case. With null, any non-empty text
// except "0" counts as set, so MAVO_HEADLESS=0 still asks for a window.
bool EnvSet(const char *name, const char *value) {
    const char *v = getenv(name);
    if (!v || !*v)
        return false;
    return value ? strcasecmp(v, value) == 0 : strcmp(v, "0") != 0;
}

// Chooses between headless and window once; later calls keep the first outcome, even if the
// environment changes. Choosing headless by variable leaves failure empty, which is how callers
// tell a wanted headless run from a display that could not be opened.
void Decide() {
    if (d.decided)
        return;
    d.decided = true;
    d.headless = EnvSet("MAVO_HEADLESS", nullptr) || EnvSet("SDL_VIDEODRIVER", "dummy");
    if (d.headless)
        return;
    // Nothing to open a window on: say so rather than let SDL try each of
    // its drivers (which print their own complaints).
    if (!getenv("SDL_VIDEODRIVER") && !getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) {
        d.failure = "DISPLAY is not set";
        return;
    }
    if (InitSdlSubsystem(SDL_INIT_VIDEO) != 0) {
        d.failure = SDL_GetError();
        d.headless = true;
        return;
    }
    // Without a display SDL may fall back to a driver that shows nothing.
    const char *driver = SDL_GetCurrentVideoDriver();
    // A driver without a visible screen is accepted only when the user named it in
    // SDL_VIDEODRIVER; otherwise it counts as a failure and the video subsystem is shut down
    // again.
    if (driver && (!strcmp(driver, "offscreen") || !strcmp(driver, "dummy")) &&
        !EnvSet("SDL_VIDEODRIVER", driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        const char *name = getenv("DISPLAY");
        d.failure = std::string("cannot open the display") + (name ? std::string(" ") + name : "");
        d.headless = true;
    }
}

// The largest integer factor at which the screen fits the area.
int FitFactor(int areaW, int areaH) {
    // No size is known before the first open, and the divisions below need one.
    if (d.width <= 0 || d.height <= 0)
        return 1;
    int f = std::min(areaW / d.width, areaH / d.height);
    return f < 1 ? 1 : f;
}

// The window's size for the screen on an area: the largest whole factor
// that fits; a screen larger than the area (1280 x 1024 on a 1024 x 768
// desktop) shrunk to fit it, aspect kept, so the menu bar and the status
// line stay on the desktop.
void FitWindowSize(int areaW, int areaH, int *w, int *h) {
    // On an area of 1904 x 1016 a 640 x 480 screen gets factor 2 and a window of 1280 x 960. A
    // 1280 x 1024 screen on 1008 x 704 is scaled by 0.6875 to 880 x 704.
    if (d.width <= areaW && d.height <= areaH) {
        int f = FitFactor(areaW, areaH);
        *w = d.width * f;
        *h = d.height * f;
        return;
    }
    double s = std::min(double(areaW) / d.width, double(areaH) / d.height);
    *w = std::max(1, int(d.width * s));
    *h = std::max(1, int(d.height * s));
}

// Where the picture lies in the output, centred and measured in renderer pixels, not window
// coordinates. A 640 x 480 screen on 1920 x 1080 gets factor 2 and the rectangle 1280 x 960 at
// (320, 60). Drawing and both pointer mappings use it, so they agree on the margins.
SDL_Rect DestRect() {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(d.renderer, &ow, &oh);
    int f = FitFactor(ow, oh);
    // A window smaller than the screen shows it shrunk, aspect kept.
    if (ow < d.width || oh < d.height) {
        double s = std::min(double(ow) / d.width, double(oh) / d.height);
        SDL_Rect r{0, 0, int(d.width * s), int(d.height * s)};
        r.x = (ow - r.w) / 2;
        r.y = (oh - r.h) / 2;
        return r;
    }
    SDL_Rect r{(ow - d.width * f) / 2, (oh - d.height * f) / 2, d.width * f, d.height * f};
    return r;
}

void CreateWindow() {
    // This size stands in when SDL cannot report the usable desktop area.
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    // Leave room for the window's frame and title.
    int w, h;
    FitWindowSize(usable.w - 16, usable.h - 64, &w, &h);
    // Created hidden; OpenDisplay shows it once the texture exists.
    d.window = SDL_CreateWindow("mavo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!d.window) {
        d.failure = std::string("cannot open a window: ") + SDL_GetError();
        d.headless = true;
        return;
    }
    SDL_SetWindowMinimumSize(d.window, 320, 200);
    // No vsync: presentation is already limited to about 60 a second, and
    // a poll must not block on the display.
    d.renderer = SDL_CreateRenderer(d.window, -1, 0);
    // Falls back to software drawing when no default renderer can be had.
    if (!d.renderer)
        d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
    if (!d.renderer) {
        d.failure = std::string("cannot draw in the window: ") + SDL_GetError();
        SDL_DestroyWindow(d.window);
        d.window = nullptr;
        d.headless = true;
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_ShowCursor(SDL_DISABLE); // the program draws its own pointer
}

// Must run again whenever width or height changes, since PresentDisplay fills argb and the texture
// by those sizes. Needs the renderer to exist.
void CreateTexture() {
    if (d.texture)
        SDL_DestroyTexture(d.texture);
    d.texture = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  d.width, d.height);
    d.argb.assign(size_t(d.width) * size_t(d.height), 0);
}

// Fits the window to the current screen on the desktop it now occupies, which may not be the first
// one. In fullscreen nothing is done; ToggleFullscreen calls this on the way back, so a size
// change made meanwhile is caught up then.
void ResizeWindowFor() {
    if (d.fullscreen)
        return;
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(d.window), &usable);
    int w, h;
    FitWindowSize(usable.w - 16, usable.h - 64, &w, &h);
    SDL_SetWindowSize(d.window, w, h);
}

} // namespace

const char *DisplayFailure() { return d.failure.c_str(); }

bool DisplayAvailable() {
    Decide();
    return d.failure.empty();
}

bool OpenDisplay(int16_t width, int16_t height) {
    Decide();
    if (!d.failure.empty())
        return false;
    // Compared before the new size is stored, or a change could never be seen.
    bool resized = width != d.width || height != d.height;
    d.width = width;
    d.height = height;
    d.stale = true;
    // Reopening cancels a pending hide, so a mode change does not make the window vanish and
    // return.
    d.hidePending = false;
    if (d.headless)
        return true;
    if (!d.window) {
        CreateWindow();
        // CreateWindow sets headless only together with a failure text, so this returns false and
        // no texture is made without a renderer.
        if (d.headless)
            return d.failure.empty();
        CreateTexture();
    } else if (resized) {
        ResizeWindowFor();
        CreateTexture();
    }
    if (!d.shown) {
        SDL_ShowWindow(d.window);
        SDL_RaiseWindow(d.window);
        d.shown = true;
    }
    PresentDisplay(true);
    return true;
}

void HideDisplay() {
    // Closing and at once reopening (a change of mode) keeps the window.
    d.hidePending = true;
}

bool DisplayIsHeadless() {
    Decide();
    return d.headless;
}

bool DisplayHasWindow() { return d.window && d.shown; }

void GetDisplayWindowSize(int32_t *width, int32_t *height) {
    int w = 0, h = 0;
    if (d.window)
        SDL_GetWindowSize(d.window, &w, &h);
    *width = w;
    *height = h;
}

// Carries out a pending hide first, then draws only if the window is shown and the framebuffer is
// new or the window is stale. Forcing skips just the time limit; an unchanged, already shown
// picture is still not redrawn.
void PresentDisplay(bool force) {
    if (d.hidePending && d.window && d.shown && !GraphIsOpen()) {
        SDL_HideWindow(d.window);
        d.shown = false;
    }
    // Dropped even when the window stayed, so a request that found graphics open again does not
    // hide it later.
    d.hidePending = false;
    if (!d.window || !d.shown || !d.texture)
        return;
    Framebuffer fb = CurrentFramebuffer();
    // Without this match the loop below could write past argb, whose length follows the size last
    // given to OpenDisplay.
    if (!fb.pixels || fb.width != d.width || fb.height != d.height)
        return;
    if (!d.stale && fb.generation == d.presented)
        return;
    uint32_t now = SDL_GetTicks();
    // A picture skipped here is not lost: presented and stale stay as they are, so a later call
    // draws it. The unsigned difference stays right when the tick counter wraps.
    if (!force && now - d.lastTicks < 16)
        return;
    uint32_t lut[256];
    for (int i = 0; i < 256; i++) {
        const uint8_t *p = fb.palette + i * 3;
        // Widens a six-bit palette level to eight bits by repeating its top bits below: 63 becomes
        // 255 and 32 becomes 130, so full brightness is reached.
        auto eight = [](uint8_t v) { return uint32_t((v << 2) | (v >> 4)); };
        lut[i] = 0xFF000000u | eight(p[0]) << 16 | eight(p[1]) << 8 | eight(p[2]);
    }
    size_t n = size_t(fb.width) * size_t(fb.height);
    for (size_t i = 0; i < n; i++)
        d.argb[i] = lut[fb.pixels[i]];
    // The last argument is the length of a row in bytes, four per pixel: 2560 for a width of 640.
    SDL_UpdateTexture(d.texture, nullptr, d.argb.data(), fb.width * 4);
    // Black fills the margins around the picture, which RenderCopy does not touch.
    SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
    SDL_RenderClear(d.renderer);
    SDL_Rect dst = DestRect();
    // Shrunk, each shown pixel blends the pixels it stands for: one-pixel
    // lines and the 8-pixel font stay legible instead of losing rows.
    SDL_SetTextureScaleMode(d.texture, dst.w < fb.width || dst.h < fb.height
                                           ? SDL_ScaleModeLinear
                                           : SDL_ScaleModeNearest);
    SDL_RenderCopy(d.renderer, d.texture, nullptr, &dst);
    SDL_RenderPresent(d.renderer);
    d.presented = fb.generation;
    d.stale = false;
    d.lastTicks = now;
}

void NoteDisplayExposed() { d.stale = true; }

void ToggleFullscreen() {
    if (!d.window)
        return;
    // Changed before the resize below, because ResizeWindowFor does nothing while the flag is set.
    d.fullscreen = !d.fullscreen;
    SDL_SetWindowFullscreen(d.window, d.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!d.fullscreen)
        ResizeWindowFor();
    d.stale = true;
}

// Converts window coordinates to renderer pixels, takes off the margin and divides by the scale.
// With a 640 x 480 screen in a 1296 x 960 window the picture starts at x = 8 with factor 2, so
// window x 100 gives pixel 46. Positions in the margin clamp to the nearest edge; without a window
// the input is only clamped.
void WindowToScreen(int32_t wx, int32_t wy, int16_t *x, int16_t *y) {
    int32_t sx = wx, sy = wy;
    if (d.window && d.renderer) {
        // Window coordinates may differ from renderer pixels on high-density screens.
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(d.window, &ww, &wh);
        SDL_GetRendererOutputSize(d.renderer, &ow, &oh);
        SDL_Rect r = DestRect();
        double px = double(wx) * ow / ww, py = double(wy) * oh / wh;
        sx = int32_t((px - r.x) * d.width / (r.w > 0 ? r.w : 1));
        sy = int32_t((py - r.y) * d.height / (r.h > 0 ? r.h : 1));
    }
    *x = int16_t(std::clamp<int32_t>(sx, 0, d.width > 0 ? d.width - 1 : 0));
    *y = int16_t(std::clamp<int32_t>(sy, 0, d.height > 0 ? d.height - 1 : 0));
}

void ScreenToWindow(int16_t x, int16_t y, int32_t *wx, int32_t *wy) {
    if (!d.window || !d.renderer || d.width <= 0 || d.height <= 0) {
        *wx = x;
        *wy = y;
        return;
    }
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(d.window, &ww, &wh);
    SDL_GetRendererOutputSize(d.renderer, &ow, &oh);
    SDL_Rect r = DestRect();
    // The added half aims at the middle of the pixel, so mapping back does not land on its
    // neighbour through rounding. In the 1296 x 960 example pixel 46 gives window x 101, which
    // maps back to 46.
    double px = r.x + (x + 0.5) * r.w / d.width, py = r.y + (y + 0.5) * r.h / d.height;
    *wx = int32_t(px * ww / ow);
    *wy = int32_t(py * wh / oh);
}

void WarpDisplayPointer(int16_t x, int16_t y) {
    // The pointer is moved only while it is over this window, so it is not pulled away from
    // another program.
    if (!d.window || !d.shown || SDL_GetMouseFocus() != d.window)
        return;
    int32_t wx, wy;
    ScreenToWindow(x, y, &wx, &wy);
    SDL_WarpMouseInWindow(d.window, wx, wy);
}

bool SaveScreenshot(const char *path) {
    Framebuffer fb = CurrentFramebuffer();
    return SaveScreenshotRegion(path, 0, 0, fb.width, fb.height);
}

bool WriteScreenshotRegion(FILE *f, int16_t x, int16_t y, int16_t width, int16_t height) {
    Framebuffer fb = CurrentFramebuffer();
    if (!fb.pixels) {
        fprintf(stderr, "mavo: no graphics screen to save\n");
        return false;
    }
    // Cuts the rectangle to the screen, adding in int so that a large int16_t position and width
    // cannot overflow. With x = -10 and width 50, columns 0 to 39 remain; x2 and y2 are exclusive.
    int x1 = x < 0 ? 0 : x, y1 = y < 0 ? 0 : y;
    int x2 = int(x) + width < fb.width ? int(x) + width : fb.width;
    int y2 = int(y) + height < fb.height ? int(y) + height : fb.height;
    if (x2 <= x1 || y2 <= y1) {
        fprintf(stderr, "mavo: nothing of the screen to save\n");
        return false;
    }
    uint8_t palette[256 * 3];
    for (int i = 0; i < 256 * 3; i++)
        palette[i] = uint8_t((fb.palette[i] << 2) | (fb.palette[i] >> 4));
    // Points at the top left pixel of the cut area; the full screen width is passed as the row
    // step so that each row starts in the right place.
    const uint8_t *first = fb.pixels + size_t(y1) * size_t(fb.width) + size_t(x1);
    return WriteIndexedPng(f, x2 - x1, y2 - y1, first, size_t(fb.width), palette, fb.colours);
}

bool SaveScreenshotRegion(const char *path, int16_t x, int16_t y, int16_t width, int16_t height,
                          int *error) {
    if (error)
        *error = 0;
    SafeWrite write;
    if (!BeginSafeWrite(path, &write)) {
        fprintf(stderr, "mavo: cannot create %s: %s\n", path, strerror(write.error));
        if (error)
            *error = write.error;
        return false;
    }
    if (!WriteScreenshotRegion(write.stream, x, y, width, height)) {
        // A failed write has an error; a screen with nothing to save has none.
        int cause = ferror(write.stream) ? (errno ? errno : EIO) : 0;
        // The cause is taken before this call, as further library calls may change errno.
        AbortSafeWrite(&write);
        if (cause)
            fprintf(stderr, "mavo: %s\n", WriteFailureText(cause, path).c_str());
        if (error)
            *error = cause;
        return false;
    }
    if (!CommitSafeWrite(&write)) {
        fprintf(stderr, "mavo: %s\n", WriteFailureText(write.error, path).c_str());
        if (error)
            *error = write.error;
        return false;
    }
    return true;
}

// Takes the lowest free number, so a gap left by a deleted file is filled first. A failed save
// ends the search instead of trying the next name, and false also results when all 10000 names are
// taken.
bool SaveNumberedScreenshot() {
    char name[32];
    for (int i = 0; i < 10000; i++) {
        snprintf(name, sizeof name, "mavo%04d.png", i);
        if (access(name, F_OK) != 0) {
            bool ok = SaveScreenshot(name);
            if (ok)
                fprintf(stderr, "mavo: screenshot %s\n", name);
            return ok;
        }
    }
    return false;
}
