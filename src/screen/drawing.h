// Drawing on the graphics screen: the map-to-screen transform and the
// primitives in map coordinates, the screen primitives, the framed panels
// and the text routines the dialog toolkit is built from. All colours are
// logical colours. Callers hide the pointer before drawing and show it
// afterwards.
#pragma once

#include <cstdint>

// The map view: the map point shown at (CenterX, CenterY). Set by the
// editing loop; the scale is Settings.ViewScale.
extern int16_t ViewOriginX;
extern int16_t ViewOriginY;

// Map to screen: CenterX + trunc((x - ViewOriginX) * ViewScale), and
// CenterY + trunc((ViewOriginY - y) * ViewScale), the differences 16-bit.
int16_t ScreenX(int16_t x);
int16_t ScreenY(int16_t y);

// In map coordinates, the current colour and line thickness.
void PlotLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// A cross of half size s: (x - s, y)-(x + s, y) and (x, y + s)-(x, y - s).
void PlotCross(int16_t x, int16_t y, int16_t s);
void PlotBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Screen radius trunc(r * ViewScale).
void PlotCircle(int16_t x, int16_t y, int16_t r);
// A line with an arrow head at (x2, y2).
void PlotArrow(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// The same between screen points (MapX, MapY of the map points).
void ScreenArrow(int sx1, int sy1, int sx2, int sy2);
// An arrow 50 map units long from (x, y) in a binary angle (65536 a turn).
void PlotVector(int16_t x, int16_t y, uint16_t angle);

// In screen coordinates within the viewport.
void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
// LIGHTGRAY inside, WHITE top and left, DARKGRAY bottom and right.
void DrawRaisedPanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Filled unless fill is -1; DARKGRAY top and left, WHITE bottom and right,
// a LIGHTGRAY inner line along the bottom and the right.
void DrawSunkenPanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t fill);
// A bar of percent (clamped to 0..100) with its "%d%" text; pauses 500 ms
// at 100.
void DrawPercentBar(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t percent);
// Formatted text in a white, framed box; a negative x or y continues below
// the previous label. Texts are cut at 119 characters.
void DrawLabel(int16_t x, int16_t y, const char *format, ...) __attribute__((format(printf, 3, 4)));
// Formatted text in the current colour; a negative x or y continues below
// the previous text. Returns the y of the next line.
int16_t DrawText(int16_t x, int16_t y, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
