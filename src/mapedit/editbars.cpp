/*
 * Draws the menu bar with its buttons and pointer readout at the top of the screen and the status
 * line at the bottom. StartEditBars has to run once the screen size and character size are known,
 * since drawing and the position queries use the places it computes. Drawing leaves the map
 * viewport for the whole screen and then returns to it. The figures last drawn are kept, so a
 * caller can ask whether a part is stale before drawing it again.
 */
#include "mapedit/editbars.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/settings.h"
#include "level/levelmodel.h"
#include "mapedit/editstate.h"
#include "mapedit/mapview.h"
#include "memory/farmemory.h"
#include "objects/typetables.h"
#include "operations/selection.h"
#include "platform/graph.h"
#include "platform/keycodes.h"
#include "screen/drawing.h"
#include "screen/graphics.h"
#include "screen/pointer.h"

namespace {

// Both limits are in bytes: below this one the free memory is shown in RED, below the next in
// LIGHTRED.
constexpr int32_t kLowMemory = 50000;
constexpr int32_t kVeryLowMemory = 20000;

struct BarState {
    int titleX[kMenuCount] = {};
    int buttonX[kMenuButtonCount] = {};
    int readoutX1 = 0, readoutX2 = 0;
    // What the status line and the readout showed when last drawn.
    int32_t lastFreeMemory = -1;
    // -1 matches no real count, so the readout is stale until it is first drawn.
    int16_t lastNodeCount = -1;
};
BarState bars;

const uint16_t kAltKeys[kMenuCount] = {kKeyAltF, kKeyAltE, kKeyAltS, kKeyAltM,
                                       kKeyAltI, kKeyAltO, kKeyAltC, kKeyAltH};
// Keys of the buttons "+", "-", "c", "#", "h", "s".
const uint16_t kButtonKeys[kMenuButtonCount] = {'+', '-', 'C', 'G', 'H', '/'};
const char kButtonLabels[kMenuButtonCount][2] = {"+", "-", "c", "#", "h", "s"};

void ComputePositions() {
    int cw = CharWidth, b = 2 * cw + 4;
    // The columns where the words start in the text DrawMenuBar prints, so the two must change
    // together. With CharWidth 8, b is 20 and "Search" starts at 20 + 10 * 8 = 100.
    const int titles[kMenuHelp] = {0, 5, 10, 17, 23, 28, 35};
    for (int i = 0; i < kMenuHelp; i++)
        bars.titleX[i] = b + titles[i] * cw;
    // The titles take 40 columns, so the buttons begin one column after them. With CharWidth 8
    // they start 16 pixels apart and reach 14 to the right, which leaves a narrow gap.
    for (int i = 0; i < kMenuButtonCount; i++)
        bars.buttonX[i] = b + (41 + 2 * i) * cw;
    bars.titleX[kMenuHelp] = ScreenMaxX - 5 * cw - 5;
    bars.readoutX1 = ScreenMaxX - 24 * cw + 4;
    bars.readoutX2 = ScreenMaxX - 8 * cw + 4;
}

void DrawBarButton(int i, bool pressed) {
    int x1 = bars.buttonX[i], x2 = x1 + CharWidth + 6, y1 = 2, y2 = CharHeight + 6;
    if (pressed)
        DrawSunkenPanel(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), LIGHTGRAY);
    else
        DrawRaisedPanel(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2));
    UseColor(BLACK);
    // The label of a pressed button moves one pixel right and down with its panel.
    OutTextXY(x1 + 3 + (pressed ? 1 : 0), y1 + 2 + (pressed ? 1 : 0), kButtonLabels[i]);
}

// Draws on the whole screen, then goes back to the map viewport.
template <typename Draw> void OnWholeScreen(Draw draw) {
    HidePointer();
    SetMapViewport(false);
    draw();
    // The map viewport is set whatever was active before, so a draw function must not call another
    // user of this helper halfway through.
    SetMapViewport(true);
    ShowPointer();
}

} // namespace

void StartEditBars() {
    bars = BarState{};
    ComputePositions();
}

// An item outside the table gives 0 instead of reading past its end; the three queries below do
// the same.
int MenuTitleX(int item) { return item >= 0 && item < kMenuCount ? bars.titleX[item] : 0; }
int MenuButtonX(int button) {
    return button >= 0 && button < kMenuButtonCount ? bars.buttonX[button] : 0;
}
uint16_t MenuAltKey(int item) { return item >= 0 && item < kMenuCount ? kAltKeys[item] : 0; }
uint16_t MenuButtonKey(int button) {
    return button >= 0 && button < kMenuButtonCount ? kButtonKeys[button] : 0;
}

void DrawPressedBarButton(int button) {
    OnWholeScreen([&] { DrawBarButton(button, true); });
}

void DrawMenuBar() {
    OnWholeScreen([] {
        int cw = CharWidth, ch = CharHeight;
        DrawRaisedPanel(0, 0, ScreenMaxX, int16_t(2 * ch));
        UseColor(BLACK);
        int b = bars.titleX[kMenuFile];
        OutTextXY(b, ch / 2, "File Edit Search Modes Misc Object Check");
        // Marks the Alt letters of kAltKeys. In "Misc" the mark is under the "i", as Alt-M already
        // belongs to "Modes".
        OutTextXY(b, ch / 2 + 1, "_    _    _      _      _   _      _    ");
        OutTextXY(bars.titleX[kMenuHelp], ch / 2, "Help");
        OutTextXY(bars.titleX[kMenuHelp], ch / 2 + 2, "_   ");
        for (int i = 0; i < kMenuButtonCount; i++)
            DrawBarButton(i, (i == 4 && Settings.GridVisible) || (i == 5 && Settings.GridSnap));
        (void)cw;
    });
    // The new panel has covered the readout, so it is drawn again, outside the block above because
    // it switches the viewport itself.
    bars.lastNodeCount = -1;
    DrawPointerReadout();
}

void FormatFlagsText(char *text, int size) {
    std::snprintf(text, size_t(size), "#AC Delay %d", Settings.ScrollDelay);
    // The three characters "#AC" only hold the places filled below; a buffer of 4 just has room
    // for them and the final zero.
    if (size < 4)
        return;
    text[0] = MapChanged ? '\x04' : LevelChanged ? '\x01' : ' ';
    text[1] = AutoPick ? '\x0a' : ' ';
    text[2] = CentreOnZoom ? '\x0f' : ' ';
}

// Below 1 the scale is shown as a fraction with its reciprocal rounded: 0.3333 gives int(3.0003 +
// 0.5) = 3, "1/3". The scale must be above 0.
void FormatScaleText(char *text, int size) {
    float scale = Settings.ViewScale;
    if (scale < 1.0f)
        std::snprintf(text, size_t(size), "Scale: 1/%d  Grid: %d", int(1.0 / double(scale) + 0.5),
                      Settings.GridStep);
    else
        std::snprintf(text, size_t(size), "Scale: %d/1  Grid: %d", int(scale), Settings.GridStep);
}

void DrawStatusLine() {
    OnWholeScreen([] {
        int cw = CharWidth, ch = CharHeight;
        int16_t maxX = ScreenMaxX, maxY = ScreenMaxY;
        int y = maxY - ch - 1;
        DrawRaisedPanel(0, int16_t(maxY - StatusHeight), maxX, maxY);
        UseColor(BLACK);
        DrawText(int16_t(cw / 2 + 1), int16_t(y), "Edit %s %s", GetObjectKindPluralName(EditMode),
                 LevelName);
        char text[64];
        DrawSunkenPanel(int16_t(23 * cw), int16_t(maxY - ch - 2), int16_t(37 * cw),
                        int16_t(maxY - 1), LIGHTGRAY);
        FormatFlagsText(text, sizeof text);
        UseColor(BLUE);
        OutTextXY(23 * cw + 4, y, text);
        DrawSunkenPanel(int16_t(maxX - 24 * cw), int16_t(maxY - ch - 2), int16_t(maxX - cw),
                        int16_t(maxY - 1), LIGHTGRAY);
        FormatScaleText(text, sizeof text);
        UseColor(BLUE);
        OutTextXY(maxX - 22 * cw, y, text);
        int32_t free = FarFreeBytes();
        UseColor(free < kVeryLowMemory ? LIGHTRED : free < kLowMemory ? RED : BLACK);
        std::snprintf(text, sizeof text, "Free mem: %lu", static_cast<unsigned long>(free));
        // A long figure on a narrow screen moves left rather than run into
        // the scale box.
        int freeX =
            std::min(CenterX - cw + 2, maxX - 24 * cw - int(std::strlen(text)) * cw - cw / 2);
        // With CharWidth 8, ScreenMaxX 639 and CenterX 319, a text of 16 characters starts at 313
        // and one of 17 at 307.
        DrawText(int16_t(freeX), int16_t(y), "%s", text);
        UseColor(BLACK);
        // Keeps the figure that was drawn, not a new reading, so StatusLineStale compares with
        // what the user sees.
        bars.lastFreeMemory = free;
    });
}

int PointerReadoutX() { return bars.readoutX1; }

void DrawPointerReadout() {
    OnWholeScreen([] {
        int ch = CharHeight;
        DrawSunkenPanel(int16_t(bars.readoutX1), 2, int16_t(bars.readoutX2), int16_t(ch + 6),
                        LIGHTGRAY);
        UseColor(BLUE);
        int x = ReadoutInPixels ? MouseMapX : PointerMapX();
        // MouseMapY counts from the top of the map area; two character heights make it a screen
        // row.
        int y = ReadoutInPixels ? MouseMapY + 2 * CharHeight : PointerMapY();
        char text[48];
        std::snprintf(text, sizeof text, "%2d  %d,%d", SelectionNodeCount, x, y);
        OutTextXY(bars.readoutX1 + CharWidth, ch / 2, text);
        UseColor(BLACK);
    });
    bars.lastNodeCount = SelectionNodeCount;
}

bool StatusLineStale() { return FarFreeBytes() != bars.lastFreeMemory; }
bool PointerReadoutStale() { return SelectionNodeCount != bars.lastNodeCount; }
