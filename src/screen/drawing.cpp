/*
 * Converts map coordinates to screen pixels and draws lines, panels, bars and text. The Plot
 * functions send map points through MapX and MapY, which read the shared view origin, centre and
 * scale. Panels, bars and labels take screen coordinates, fill through FillBox and leave BLACK as
 * the current colour. Labels and plain texts each keep their own last position, so call order
 * decides where a negative coordinate lands.
 */
#include "screen/drawing.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/settings.h"
#include "platform/graph.h"
#include "platform/timer.h"
#include "screen/graphics.h"

int16_t ViewOriginX = 0;
int16_t ViewOriginY = 0;

namespace {

constexpr int kTextBuffer = 120;

struct TextPositions {
    int16_t labelX = 0, labelY = 0;
    int16_t textX = 0, textY = 0;
};
TextPositions last;

// Screen coordinates as plain ints: a zoomed-in map reaches far outside the
// 16-bit range, and wrapping would draw lines across the screen.
int MapX(int32_t x) {
    // Only the difference wraps to 16 bits; the scaled result stays an int. With CenterX 320,
    // ViewOriginX 100 and scale 0.5, x = 301 gives 320 + trunc(100.5) = 420.
    return CenterX + int(std::trunc(int16_t(x - ViewOriginX) * double(Settings.ViewScale)));
}
// The operands are swapped because map y grows upwards and screen y downwards.
int MapY(int32_t y) {
    return CenterY + int(std::trunc(int16_t(ViewOriginY - y) * double(Settings.ViewScale)));
}

void ThinLines() { SetLineStyle(kSolidLine, 0, kNormalWidth); }
void PreferredLines() {
    SetLineStyle(kSolidLine, 0, Settings.lineThickness == kThickWidth ? kThickWidth : kNormalWidth);
}

// The arrow head's barbs towards (ex, ey) from the base point b, for the
// head vector h.
void Barbs(int ex, int ey, int bx, int by, int hx, int hy) {
    Line(bx - hy, by + hx, ex, ey);
    Line(bx + hy, by - hx, ex, ey);
}

} // namespace

int16_t ScreenX(int16_t x) { return int16_t(MapX(x)); }
int16_t ScreenY(int16_t y) { return int16_t(MapY(y)); }

void PlotLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    Line(MapX(x1), MapY(y1), MapX(x2), MapY(y2));
}

void PlotCross(int16_t x, int16_t y, int16_t s) {
    Line(MapX(x - s), MapY(y), MapX(x + s), MapY(y));
    Line(MapX(x), MapY(y + s), MapX(x), MapY(y - s));
}

void PlotBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    Rectangle(MapX(x1), MapY(y1), MapX(x2), MapY(y2));
}

void PlotCircle(int16_t x, int16_t y, int16_t r) {
    Circle(MapX(x), MapY(y), int(std::trunc(r * double(Settings.ViewScale))));
}

void PlotArrow(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    ScreenArrow(MapX(x1), MapY(y1), MapX(x2), MapY(y2));
}

void ScreenArrow(int sx1, int sy1, int sx2, int sy2) {
    double dx = sx1 - sx2, dy = sy1 - sy2, length = std::hypot(dx, dy);
    double scale = Settings.ViewScale;
    double h = scale * 16;
    int hx = 0, hy = 0;
    // Two ends on one pixel give length 0; the zero head vector then avoids dividing by it.
    if (length >= 0.5) {
        h = scale >= 1 ? 8 : scale >= 0.5 ? 5.3 : scale * 16;
        hx = int(std::trunc(dx * h / length));
        hy = int(std::trunc(dy * h / length));
    }
    Line(sx1, sy1, sx2, sy2);
    // The head vector points from the tip back to the start. At scale 1, from (0, 0) to (100, 0),
    // hx is -8 and the barbs start at (84, -8) and (84, 8).
    Barbs(sx2, sy2, sx2 + 2 * hx, sy2 + 2 * hy, hx, hy);
}

void PlotVector(int16_t x, int16_t y, uint16_t angle) {
    // The divisor is 65536 / (2 * pi): angle 16384 gives about 1.5708 radians, so the tip is (x, y
    // + 50).
    double a = angle / 10430.37835;
    int16_t ex = int16_t(x + int(std::trunc(std::cos(a) * 50)));
    int16_t ey = int16_t(y + int(std::trunc(std::sin(a) * 50)));
    int sx = MapX(x), sy = MapY(y), tx = MapX(ex), ty = MapY(ey);
    double dx = sx - tx, dy = sy - ty, length = std::hypot(dx, dy);
    double scale = Settings.ViewScale;
    double h = scale >= 1 ? 16 : scale * 16;
    int hx = 0, hy = 0;
    if (length >= 0.5) {
        hx = int(std::trunc(dx * h / length));
        hy = int(std::trunc(dy * h / length));
    }
    Line(sx, sy, tx, ty);
    // One head length back here, two in PlotArrow.
    Barbs(tx, ty, tx + hx, ty + hy, hx, hy);
}

void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
    SetFillStyle(kSolidFill, MapColor(colour));
    Bar(x1, y1, x2, y2);
}

void DrawRaisedPanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    ThinLines();
    FillBox(int16_t(x1 + 1), int16_t(y1 + 1), int16_t(x2 - 1), int16_t(y2 - 1), LIGHTGRAY);
    UseColor(WHITE);
    Line(x1, y1, x2, y1);
    Line(x1, y1, x1, y2);
    UseColor(DARKGRAY);
    Line(x1, y2, x2, y2);
    Line(x2, y1, x2, y2);
    UseColor(BLACK);
    PreferredLines();
}

void DrawSunkenPanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t fill) {
    ThinLines();
    if (fill != -1)
        FillBox(int16_t(x1 + 1), int16_t(y1 + 1), int16_t(x2 - 1), int16_t(y2 - 1), fill);
    UseColor(DARKGRAY);
    Line(x1, y1, x2, y1);
    Line(x1, y1, x1, y2);
    UseColor(WHITE);
    Line(x1, y2, x2, y2);
    Line(x2, y1, x2, y2);
    UseColor(LIGHTGRAY);
    Line(x1 + 1, y2 - 1, x2 - 1, y2 - 1);
    Line(x2 - 1, y1 + 1, x2 - 1, y2 - 1);
    UseColor(BLACK);
    PreferredLines();
}

void DrawPercentBar(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t percent) {
    int p = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    int w = x2 - x1 - 2;
    // The frame is drawn only at 0, so a run of calls has to start there; later ones paint over
    // it.
    if (p == 0)
        DrawSunkenPanel(x1, y1, x2, y2, WHITE);
    // With x1 = 10 and x2 = 112, w is 100 and 40 percent gives end = 50: blue covers 11 to 50,
    // white 51 to 112.
    int end = x1 + w * p / 100;
    // At 0 the blue part is empty (its right end lies left of its start).
    if (end >= x1 + 1)
        FillBox(int16_t(x1 + 1), int16_t(y1 + 1), int16_t(end), int16_t(y2 - 1), BLUE);
    // Up to 58 the white fill also wipes old digits right of the blue; above that, only the blue
    // part is repainted.
    if (p <= 58) {
        FillBox(int16_t(end + 1), int16_t(y1 + 1), x2, int16_t(y2 - 1), WHITE);
        UseColor(BLACK);
    } else {
        UseColor(WHITE);
    }
    // This also moves the position from which a later DrawText with negative coordinates
    // continues.
    DrawText(int16_t(x1 + (w + 3) / 2), int16_t(y1 + 2), "%d%%", p);
    if (p == 100)
        DelayMs(500);
    UseColor(BLACK);
}

void DrawLabel(int16_t x, int16_t y, const char *format, ...) {
    char text[kTextBuffer];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (x < 0)
        x = last.labelX;
    if (y < 0)
        y = last.labelY;
    // One character of padding on each side: "Hello" at x = 10 with CharWidth 8 ends at 10 + 7 * 8
    // = 66.
    int right = x + (int(strlen(text)) + 2) * CharWidth;
    FillBox(x, int16_t(y - 2), int16_t(right), int16_t(y + LineHeight), WHITE);
    ThinLines();
    UseColor(DARKGRAY);
    Rectangle(x, y - 2, right, y + LineHeight);
    UseColor(BLACK);
    OutTextXY(x + CharWidth, y, text);
    PreferredLines();
    last.labelX = x;
    last.labelY = int16_t(y + LineHeight);
}

int16_t DrawText(int16_t x, int16_t y, const char *format, ...) {
    char text[kTextBuffer];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Each coordinate is tested alone, so a negative x with a real y keeps just the last column.
    if (x < 0)
        x = last.textX;
    if (y < 0)
        y = last.textY;
    OutTextXY(x, y, text);
    last.textX = x;
    last.textY = int16_t(y + LineHeight);
    return last.textY;
}
