// Shows every drawing routine of the screen on one page: the map
// primitives through the view transform, thin, thick, dashed and in XOR,
// the panels, the percentage bars, labels and texts with the editor's code
// page 437 characters, the cross-hair and the pointer. Space draws the
// page again, W reports the pointer and the window size, Esc ends it.
//
//     screen_demo [bgi [video]]     (default VESA 2; VGAONLY for 16 colours)
//
// The palette is Freedoom's when its IWAD is installed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/messages.h"
#include "app/settings.h"
#include "platform/display.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "screen/drawing.h"
#include "screen/graphics.h"
#include "screen/keys.h"
#include "screen/pointer.h"
#include "wad/wadfiles.h"

namespace {

void DrawMapSample() {
    // A small "level": a room with a door, a Thing, its facing and a LineDef
    // arrow, in map units around the origin.
    ViewOriginX = 250;
    ViewOriginY = 0;
    Settings.ViewScale = 0.3f;
    UseColor(WHITE);
    PlotLine(-400, 300, 400, 300);
    PlotLine(400, 300, 400, -300);
    PlotLine(400, -300, -400, -300);
    PlotLine(-400, -300, -400, 300);
    UseColor(LIGHTGRAY);
    PlotLine(-400, 0, 0, 0);
    UseColor(LIGHTGREEN);
    PlotCircle(-200, 150, 64);
    PlotVector(-200, 150, 8192);
    UseColor(YELLOW);
    PlotCross(200, 150, 24);
    UseColor(LIGHTRED);
    PlotArrow(0, -200, 300, -100);
    UseColor(CYAN);
    PlotBox(100, -50, 350, -250);
    // Thick lines, and a dashed selection box.
    SetLineStyle(kSolidLine, 0, kThickWidth);
    UseColor(LIGHTMAGENTA);
    PlotLine(-350, -250, -100, -50);
    SetLineStyle(kDashedLine, 0, kNormalWidth);
    UseColor(LIGHTCYAN);
    PlotBox(-380, 280, -20, 20);
    SetLineStyle(kSolidLine, 0, kNormalWidth);
    // XOR drawing over a filled area, twice on the right half.
    FillBox(ScreenX(-100), ScreenY(-120), ScreenX(50), ScreenY(-280), BLUE);
    SetWriteMode(kXorPut);
    UseColor(YELLOW);
    PlotLine(-150, -100, 100, -300);
    PlotLine(0, -100, 100, -300);
    PlotLine(0, -100, 100, -300);
    SetWriteMode(kCopyPut);
}

void DrawPanelSample(int16_t x, int16_t y) {
    DrawRaisedPanel(x, y, int16_t(x + 300), int16_t(y + 230));
    DrawSunkenPanel(int16_t(x + 10), int16_t(y + 10), int16_t(x + 290), int16_t(y + 60), DARKGRAY);
    UseColor(YELLOW);
    DrawText(int16_t(x + 18), int16_t(y + 16), "Raised panel, sunken frame");
    UseColor(WHITE);
    DrawText(-1, -1, "Code page 437: \x01 \x04 \x0a \x0f \xb3 \xf8 \xfb");
    DrawText(-1, -1, "Boxes: \xda\xc4\xbf \xc9\xcd\xbb \xdb\xb2\xb1\xb0");
    int16_t by = int16_t(y + 70);
    for (int16_t p : {0, 25, 58, 59, 100}) {
        DrawPercentBar(int16_t(x + 10), by, int16_t(x + 290), int16_t(by + 14), p);
        by = int16_t(by + 20);
    }
    DrawLabel(int16_t(x + 10), int16_t(by + 6), "DrawLabel %d", 1);
    DrawLabel(-1, -1, "and the next one below");
    for (int16_t c = 0; c < 16; c++)
        FillBox(int16_t(x + 10 + c * 17), int16_t(y + 214), int16_t(x + 24 + c * 17),
                int16_t(y + 224), c);
}

void DrawPage() {
    HidePointer();
    ClearScreen();
    SetMapViewport(false);
    // Menu bar and status line as the editor lays them out.
    DrawRaisedPanel(0, 0, ScreenMaxX, int16_t(2 * CharHeight));
    UseColor(BLACK);
    DrawText(CharWidth, int16_t(CharHeight / 2), "File Edit Search Modes Misc Object Check");
    DrawSunkenPanel(0, int16_t(ScreenMaxY - StatusHeight + 1), ScreenMaxX, ScreenMaxY, LIGHTGRAY);
    UseColor(BLACK);
    DrawText(4, int16_t(ScreenMaxY - StatusHeight + 3),
             "Screen demo: Esc ends, the mouse moves the pointer");
    SetMapViewport(true);
    ClearMapArea();
    DrawMapSample();
    DrawPanelSample(int16_t(ScreenMaxX - 320), 20);
    MouseMapX = 120;
    MouseMapY = 400; // below the panel, clear of the bars
    DrawCrosshair(true, 0);
    ShowPointer();
}

// Where the pointer is and how large the window is, for the tests.
void Report() {
    int16_t x, y, buttons;
    GetMouse(&x, &y, &buttons);
    int32_t windowW, windowH;
    GetDisplayWindowSize(&windowW, &windowH);
    std::fprintf(stderr, "screen demo: pointer at %d,%d, window %d x %d\n", x, y, int(windowW),
                 int(windowH));
}

} // namespace

int main(int argc, char **argv) {
    ResetSettings();
    ResetOptions();
    std::snprintf(BgiDriver, sizeof BgiDriver, "%s", argc > 1 ? argv[1] : "VESA");
    VideoMode = int16_t(argc > 2 ? std::atoi(argv[2]) : 2);
    const char *freedoom = "/usr/share/games/doom/freedoom1.wad";
    if (std::filesystem::exists(freedoom)) {
        std::snprintf(Settings.main, sizeof Settings.main, "%s", freedoom);
        LoadMainWad(Settings.main);
    }
    // The editor goes back to its prompt; the demo has nothing else to do.
    if (!InitGraphic())
        return kFatalExitCode;
    int32_t windowW, windowH;
    GetDisplayWindowSize(&windowW, &windowH);
    std::fprintf(stderr, "screen demo: %s, %d x %d, window %d x %d\n",
                 DisplayHasWindow() ? "window" : "headless", GetMaxX() + 1, GetMaxY() + 1,
                 int(windowW), int(windowH));
    DrawPage();
    for (;;) {
        uint16_t key = ReadKeyWord();
        if (ToKeyCode(key) == kKeyEscape)
            break;
        if (ToKeyCode(key) == ' ')
            DrawPage();
        if (ToKeyCode(key) == 'W')
            Report();
    }
    Report();
    TermGraphic();
    CloseWads(kCloseAllFiles, 1);
    return 0;
}
