#include "dialogs/ui.h"

#include <algorithm>

#include "platform/graph.h"
#include "platform/events.h"
#include "platform/keyboard.h"
#include "screen/drawing.h"
#include "screen/graphics.h"
#include "screen/keys.h"
#include "screen/pointer.h"

namespace {

// Runs a drawing with thickness 1 and the given line style, then restores
// the line settings.
template <typename Draw> void WithThinLine(int16_t style, int colour, Draw draw) {
    int16_t oldStyle = GetLineStyle();
    int16_t oldThickness = GetLineThickness();
    SetLineStyle(style, 0, kNormalWidth);
    UseColor(static_cast<int16_t>(colour));
    draw();
    SetLineStyle(oldStyle, 0, oldThickness);
}

} // namespace

void PutLine(int x1, int y1, int x2, int y2, int colour) {
    WithThinLine(kSolidLine, colour, [&] { Line(x1, y1, x2, y2); });
}

void PutFrame(int x1, int y1, int x2, int y2, int colour) {
    WithThinLine(kSolidLine, colour, [&] { Rectangle(x1, y1, x2, y2); });
}

void PutDottedFrame(int x1, int y1, int x2, int y2, int colour) {
    WithThinLine(kDottedLine, colour, [&] { Rectangle(x1, y1, x2, y2); });
}

void PutText(int x, int y, int colour, const std::string &text) {
    UseColor(static_cast<int16_t>(colour));
    OutTextXY(x, y, text.c_str());
}

void PutTextClipped(int x, int y, int colour, const std::string &text, int maxWidth) {
    std::string cut;
    int width = 0;
    for (char c : text) {
        char one[2] = {c, 0};
        int w = TextWidth(one);
        if (width + w > maxWidth)
            break;
        width += w;
        cut += c;
    }
    PutText(x, y, colour, cut);
}

int TextPixels(const std::string &text) { return TextWidth(text.c_str()); }

void ReadPointer(int *x, int *y, int *buttons) {
    int16_t mx = 0, my = 0, mb = 0;
    GetMouse(&mx, &my, &mb);
    // Dialogs draw in viewport coordinates: make the pointer match.
    int16_t vx1, vy1, vx2, vy2;
    bool clip;
    GetViewport(&vx1, &vy1, &vx2, &vy2, &clip);
    *x = mx - vx1;
    *y = my - vy1;
    *buttons = mb;
}

int PointerOffsetY() {
    int16_t vx1, vy1, vx2, vy2;
    bool clip;
    GetViewport(&vx1, &vy1, &vx2, &vy2, &clip);
    return vy1;
}

void WaitMouseReleased() {
    int16_t buttons = 0;
    WaitButtonsReleased(&buttons);
}

bool KeyWaiting() { return KeyReady(); }

int ReadKeyCode() { return ToKeyCode(ReadKeyWord()); }

void PauseForRepeat() { DelayPumping(60); }

void PlaceBox(int *x, int *y, int width, int height) {
    if (*x < 0)
        *x = (ScreenMaxX - width) / 2;
    if (*y < 0)
        *y = (ScreenMaxY - height) / 2;
    KeepBoxInView(x, y, width, height);
}

void KeepBoxInView(int *x, int *y, int width, int height) {
    // Boxes are drawn in viewport coordinates: under the menu bar the map
    // viewport is shorter than ScreenMaxY.
    int16_t vx1, vy1, vx2, vy2;
    bool clip;
    GetViewport(&vx1, &vy1, &vx2, &vy2, &clip);
    int maxX = std::min<int>(ScreenMaxX, vx2 - vx1);
    int maxY = std::min<int>(ScreenMaxY, vy2 - vy1);
    if (*x + width > maxX)
        *x = maxX - width;
    if (*y + height > maxY)
        *y = maxY - height;
    if (*x < 0)
        *x = 0;
    if (*y < 0)
        *y = 0;
}

void UsePickerFont(bool on) {
    // The 8 x 8 console font is the library's smallest (the console fonts
    // have nothing smaller both ways: Terminus 12x6 is narrower but taller),
    // so the pickers keep it at size 1 and switching only settles the metrics.
    (void)on;
    SetTextStyle(kDefaultFont, kHorizDir, 1);
    UpdateScreenMetrics();
}
