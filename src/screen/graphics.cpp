#include "screen/graphics.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/messages.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/timer.h"
#include "screen/keys.h"
#include "screen/pointer.h"
#include "screen/repaint.h"
#include "wad/wadfiles.h"

GraphModeState GraphMode = Closed;

int16_t ScreenMaxX = 0, ScreenMaxY = 0;
int16_t CenterX = 0, CenterY = 0;
int16_t CharWidth = 8, CharHeight = 8;
int16_t LineHeight = 10, StatusHeight = 12;
bool MapViewportActive = false;

bool RedrawMap = false;
bool RedrawMenuBar = false;
bool RedrawStatusLine = false;

namespace {

// The driver chosen by the first InitGraphic, kept for the whole run.
struct DisplayChoice {
    bool chosen = false;
    int16_t driver = kVgaDriver;
    int16_t mode = kVgaHiMode;
};
DisplayChoice choice;

// The "VGA256" driver of the picture mode.
constexpr int16_t kNotInstalled = -1000;
int16_t vga256Driver = kNotInstalled;
bool vga256Failed = false;

constexpr int kPaletteBytes = 768;
constexpr int kLastPalette = 13;

bool GraphicsActiveHook() { return GraphMode != Closed; }
int WaitKeyGraphicsHook() { return ToKeyCode(ReadKeyWord()); }

void InstallAppHooks() {
    AppHooks.graphicsActive = GraphicsActiveHook;
    AppHooks.termGraphic = TermGraphic;
    AppHooks.waitKeyGraphics = WaitKeyGraphicsHook;
}

// The line style every drawing starts from: solid, the preferred thickness.
void PreferredLineStyle() {
    SetLineStyle(kSolidLine, 0, Settings.lineThickness == kThickWidth ? kThickWidth : kNormalWidth);
}

void DefaultTextSettings() {
    SetUserCharSize(1, 1, 1, 1);
    SetTextStyle(kDefaultFont, kHorizDir, 1);
}

// Opens the 16-colour screen after the picture mode; fatal on failure.
void ReopenVga16() {
    OpenGraph(kVgaDriver, kVgaHiMode);
    int16_t code = GraphResult();
    if (code != kGraphOk)
        FatalError("graphics error: %s", GraphErrorText(code));
    GraphMode = Vga16;
}

} // namespace

bool Has256Colors() { return GraphMode == Driver256 || GraphMode == Picture256; }
bool IsPictureMode() { return GraphMode == Picture256; }

void InitGraphic() {
    InstallAppHooks();
    bool opened = false;
    if (!choice.chosen) {
        choice.chosen = true;
        ShowMessage(1, 25, 0, "InitGraphic %s ,Videomode=%d", BgiDriver, VideoMode);
        if (strcmp(BgiDriver, "VGAONLY") != 0) {
            choice.driver = InstallUserDriver(BgiDriver);
            choice.mode = VideoMode;
            int16_t code = choice.driver < 0 ? choice.driver : int16_t(kGraphOk);
            if (code == kGraphOk) {
                OpenGraph(choice.driver, choice.mode);
                code = GraphResult();
            }
            if (code == kGraphOk) {
                opened = true;
            } else {
                ClearTextScreen();
                ShowMessage(1, 1, 0, "Driver %s failed driver=%d,mode=%d,code=%d\n%s", BgiDriver,
                            choice.driver, choice.mode, code, GraphErrorText(code));
                DelayMs(2000);
                choice.driver = kVgaDriver;
                choice.mode = kVgaHiMode;
            }
        }
    }
    if (!opened) {
        OpenGraph(choice.driver, choice.mode);
        int16_t code = GraphResult();
        if (code != kGraphOk)
            FatalError("VGA graphics: %s", GraphErrorText(code));
    }
    GraphMode = choice.driver == kVgaDriver ? Vga16 : Driver256;
    if (GraphMode == Driver256)
        LoadGamePalette(0);

    PreferredLineStyle();
    SetBkColor(MapColor(BLACK));
    DefaultTextSettings();

    SetMapViewport(true);
    ClearScreen();

    InitMouse();
    if (MousePresent) {
        FakeMouse = 0;
        FakeCursor = int16_t(Has256Colors() ? 0 : 1);
    } else if (!FakeCursor) {
        FakeMouse = 1;
    }
    SetMouseRange();
    MoveMouseTo(int16_t(ScreenMaxX / 2), int16_t(ScreenMaxY / 2));
    ShowPointer();
}

void ForgetDisplayChoice() {
    choice = DisplayChoice{};
    vga256Failed = false;
    ForgetMouseStartSpeed();
}

void TermGraphic() {
    RestoreMouseSpeed();
    ResetMouse();
    if (GraphIsOpen())
        CloseGraph();
    GraphMode = Closed;
    MapViewportActive = false;
}

bool EnterPictureMode() {
    HidePointer();
    bool changed = false;
    if (GraphMode == Vga16 && !vga256Failed) {
        CloseGraph();
        GraphMode = Closed; // messages now go to the text screen
        if (vga256Driver == kNotInstalled)
            vga256Driver = InstallUserDriver("VGA256");
        OpenGraph(vga256Driver, 2);
        int16_t code = GraphResult();
        if (code != kGraphOk) {
            ClearTextScreen();
            ShowMessage(1, 1, 0, "VGA256 install failed Driver=%d,code=%d\n%s", vga256Driver, code,
                        GraphErrorText(code));
            DelayMs(2000);
            vga256Failed = true;
            ReopenVga16();
        } else {
            GraphMode = Picture256;
            LoadGamePalette(0);
            changed = true;
        }
        // A new mode starts from the library's defaults: keep the editor's.
        PreferredLineStyle();
        SetBkColor(MapColor(BLACK));
        ClearScreen();
        RedrawMap = true;
    }
    SetMapViewport(true);
    ShowPointer();
    return changed;
}

bool LeavePictureMode() {
    bool changed = false;
    if (GraphMode == Picture256) {
        HidePointer();
        DefaultTextSettings();
        CloseGraph();
        GraphMode = Closed;
        ReopenVga16();
        PreferredLineStyle();
        SetBkColor(MapColor(BLACK));
        ForgetPointerImage();
        RedrawMap = true;
        RedrawMenuBar = true;
        RedrawStatusLine = true;
        changed = true;
    }
    SetMapViewport(true);
    ShowPointer();
    return changed;
}

void UpdateScreenMetrics() {
    int16_t maxX = GetMaxX(), maxY = GetMaxY();
    CharWidth = TextWidth("W");
    CharHeight = TextHeight("W");
    LineHeight = int16_t(CharHeight + 2);
    StatusHeight = int16_t(CharHeight + CharHeight / 2);
    ScreenMaxX = maxX;
    ScreenMaxY = MapViewportActive ? int16_t(maxY - StatusHeight) : maxY;
    CenterX = int16_t(maxX / 2);
    CenterY = int16_t(maxY / 2);
}

void SetMapViewport(bool bars) {
    HidePointer();
    UpdateScreenMetrics();
    int16_t maxX = GetMaxX(), maxY = GetMaxY();
    if (bars)
        SetViewport(0, int16_t(2 * CharHeight + 1), maxX, int16_t(maxY - StatusHeight - 1), true);
    else
        SetViewport(0, 0, maxX, maxY, true);
    MapViewportActive = bars;
    UpdateScreenMetrics();
}

void ClearScreen() {
    ClearDevice();
    ForgetPointerImage();
}

void ClearMapArea() {
    HidePointer();
    SetFillStyle(kSolidFill, MapColor(BackgroundColor));
    Bar(0, 0, ScreenMaxX, ScreenMaxY);
    ForgetPointerImage();
}

namespace {

// The palette map's defaults pick HERETIC's entries for the 16 colours.
const int16_t kDefaultPaletteMap[16] = {0, 197, 216, 200, 155, 172, 79, 26, 19, 201, 223, 184, 161, 173, 144, 35};
// The 16 colours of the VGA, 8 bits per channel.
const uint8_t kStandardColours[16][3] = {
    {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},  {170, 0, 0},    {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

// Another game's palette (Freedoom's, DOOM's) has other colours at those
// entries: then, while the map is at its defaults, each colour takes the
// nearest entry of the loaded palette instead.
bool foreignPalette = false;
int16_t nearestEntries[16];

// The largest channel difference of entry e from standard colour c.
int ColourError(const uint8_t *palette, int e, int c) {
    int worst = 0;
    for (int k = 0; k < 3; k++) {
        int d = int(palette[3 * e + k]) * 255 / 63 - kStandardColours[c][k];
        worst = std::max(worst, d < 0 ? -d : d);
    }
    return worst;
}

// Most defaults far off while the palette has most colours near at hand:
// the palette is another game's.
void FitDefaultsToPalette(const uint8_t *palette) {
    constexpr int kNear = 64;
    int farDefaults = 0, nearFits = 0;
    for (int c = 0; c < 16; c++) {
        farDefaults += ColourError(palette, kDefaultPaletteMap[c], c) > kNear;
        int best = 0, bestDistance = 1 << 30;
        for (int e = 0; e < 256; e++) {
            int distance = 0;
            for (int k = 0; k < 3; k++) {
                int d = int(palette[3 * e + k]) * 255 / 63 - kStandardColours[c][k];
                distance += d * d;
            }
            if (distance < bestDistance)
                best = e, bestDistance = distance;
        }
        nearestEntries[c] = int16_t(best);
        nearFits += ColourError(palette, best, c) <= kNear;
    }
    foreignPalette = farDefaults >= 8 && nearFits >= 12;
}

bool PaletteMapAtDefaults() {
    return std::equal(kDefaultPaletteMap, kDefaultPaletteMap + 16, PaletteColorMap);
}

} // namespace

int16_t MapColor(int16_t colour) {
    if (Has256Colors() && colour >= 0 && colour < 16) {
        if (foreignPalette && PaletteMapAtDefaults())
            return nearestEntries[colour];
        return PaletteColorMap[colour];
    }
    return colour;
}

void UseColor(int16_t colour) { SetColor(MapColor(colour)); }

void LoadGamePalette(int16_t n) {
    if (n < 0 || n > kLastPalette)
        return;
    foreignPalette = false;
    if (!MainWadFile.stream)
        return;
    DirEntry *entry = FindEntry(&MainWadFile, "PLAYPAL", 0);
    int32_t bytes = int32_t(n + 1) * kPaletteBytes;
    // A PLAYPAL without palette n leaves the colours as they are.
    if (!entry || entry->size < bytes)
        return;
    std::vector<uint8_t> buffer(size_t(bytes), 0);
    SeekWad(MainWadFile.stream, MainWadFile.name, entry->offset);
    if (ReadBlock(MainWadFile.stream, buffer.data(), bytes) != bytes)
        return;
    uint8_t *palette = buffer.data() + size_t(n) * kPaletteBytes;
    for (int i = 0; i < kPaletteBytes; i++)
        palette[i] = uint8_t(palette[i] / 4);
    SetAllPalette(palette);
    FitDefaultsToPalette(palette);
}
