#include "screen/graphics.h"

#include <cstring>
#include <vector>

#include "app/messages.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/events.h"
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

// The built-in palette map names entries of HERETIC's palette. Under another
// game's palette (Freedoom's) those entries show unrelated colours, so while
// such a palette is loaded a logical colour still at its built-in entry is
// shown by the entry nearest its standard VGA colour. Entries the user chose
// are always kept, and nothing of this is saved.
bool foreignPalette = false;
int16_t fittedColorMap[16];

int32_t ColourDistance(const uint8_t *a, const uint8_t *b) {
    int32_t d = 0;
    for (int k = 0; k < 3; k++)
        d += (int32_t(a[k]) - b[k]) * (int32_t(a[k]) - b[k]);
    return d;
}

// palette: 768 bytes of 6-bit values. The palette counts as foreign when at
// least 4 built-in entries are far from their colours where another entry is
// near; a colour keeps its built-in entry unless another is closer.
void FitColorMapToPalette(const uint8_t *palette) {
    constexpr int32_t kFar = 20 * 20; // about a third of the 6-bit range
    int misplaced = 0;
    for (int c = 0; c < 16; c++) {
        int16_t entry = InitialPreference(kPrefPaletteMap + c);
        int32_t entryDistance = ColourDistance(palette + entry * 3, kVgaPalette[c]);
        int16_t best = entry;
        int32_t bestDistance = entryDistance;
        for (int i = 0; i < 256; i++) {
            int32_t d = ColourDistance(palette + i * 3, kVgaPalette[c]);
            if (d < bestDistance) {
                best = int16_t(i);
                bestDistance = d;
            }
        }
        fittedColorMap[c] = best;
        if (entryDistance > kFar && bestDistance <= kFar)
            misplaced++;
    }
    foreignPalette = misplaced >= 4;
}

bool GraphicsActiveHook() { return GraphMode != Closed; }
int WaitKeyGraphicsHook() { return ToKeyCode(ReadKeyWord()); }

void RouteMessagesToGraphics() {
    GraphicsMessages.graphicsActive = GraphicsActiveHook;
    GraphicsMessages.waitKey = WaitKeyGraphicsHook;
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

// Said on the text screen; the session goes on.
bool NoGraphics() {
    ShowMessage(1, 25, 1, "The graphics cannot start: no display for the graphics window (%s)",
                DisplayFailure()[0] ? DisplayFailure() : "no window");
    return false;
}

} // namespace

bool Has256Colors() { return GraphMode == Driver256 || GraphMode == Picture256; }
bool IsPictureMode() { return GraphMode == Picture256; }

bool InitGraphic() {
    // Without a display nothing could be seen or typed: the command that
    // wanted graphics is refused, the session goes on at the prompt.
    if (!GraphicsCanStart())
        return NoGraphics();
    RouteMessagesToGraphics();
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
            } else if (code == kGraphNotDetected) {
                choice.chosen = false;
                return NoGraphics();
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
        if (code == kGraphNotDetected)
            return NoGraphics();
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
    // With the window up: what the window system still had for it goes too.
    DropWindowInput();
    return true;
}

bool GraphicsCanStart() { return DisplayAvailable(); }

void ForgetDisplayChoice() {
    choice = DisplayChoice{};
    vga256Failed = false;
    foreignPalette = false;
    ForgetMouseStartSpeed();
}

void TermGraphic() {
    RestoreMouseSpeed();
    ResetMouse();
    if (GraphIsOpen())
        CloseGraph();
    GraphMode = Closed;
    MapViewportActive = false;
    HideClosedWindow();
}

void LeaveGraphicsAtExit() {
    if (GraphMode != Closed)
        TermGraphic();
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

int16_t MapColor(int16_t colour) {
    if (Has256Colors() && colour >= 0 && colour < 16) {
        int16_t entry = PaletteColorMap[colour];
        if (foreignPalette && entry == InitialPreference(kPrefPaletteMap + colour))
            return fittedColorMap[colour];
        return entry;
    }
    return colour;
}

void UseColor(int16_t colour) { SetColor(MapColor(colour)); }

void LoadGamePalette(int16_t n) {
    if (n < 0 || n > kLastPalette)
        return;
    if (!MainWadFile.stream)
        return;
    DirEntry *entry = CheckForEntry(&MainWadFile, "PLAYPAL");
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
    if (n == 0)
        FitColorMapToPalette(palette);
}
