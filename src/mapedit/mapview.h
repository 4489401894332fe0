// The map view: the pointer's map point, zooming about the pointer, the
// grid, scrolling by keys and at the screen edge, centring the view and
// jumping to an object. The view is ViewOriginX/Y (screen/drawing.h) and the
// settings' ViewScale; the pointer is MouseMapX/Y in map-area pixels.
#pragma once

#include <cstdint>

#include "level/records.h"

inline constexpr float kLargestScale = 4.0f;
// Compared with the stored float: the float nearest 1/20 lies above it, so
// zooming out goes one step further, to 1/21.
inline constexpr double kSmallestScale = 0.05;

// Set by ScrollAtEdge when it moved the view.
extern bool AutoScrolling;

// The map point under a map-area pixel, and under the pointer: differences
// from the centre as 16-bit values, the division in floating point,
// truncated towards zero.
int16_t MapXAt(int sx);
int16_t MapYAt(int sy);
int16_t PointerMapX();
int16_t PointerMapY();

// The view's centre on (x, y), the pointer to the centre and the mouse there.
void CentreViewOn(int16_t x, int16_t y);
// Keeps the map point under the pointer where it is while the scale
// becomes newScale; requests a map repaint.
void ZoomAboutPointer(float newScale);
// The next scale in and out: 1 / (1 / s -+ 1) below 1, doubled or halved
// from 1 on.
float ScaleStepIn(float scale);
float ScaleStepOut(float scale);
// The zoom keys: "+" (also jumping to the current object with CentreOnZoom
// when the pointer is below the menu bar), "-", and the digits "1".."9" and
// "0" (1/10). "+" and "-" do nothing while dragging or box selecting.
void ZoomIn();
void ZoomOut();
void ZoomToDigit(int digit);

// Grid keys: "G" (shift false) 0 -> 256, halves above 8, else 0; Shift-G
// 0 -> 8, doubles below 256, else 0. "H" toggles GridVisible, Shift-H sets
// the step 0. "/" toggles GridSnap.
void GridKey(bool shift);
void GridVisibleKey(bool shift);
void GridSnapKey();
// Home, End, PgUp, PgDn: half a screen, not further out than the map bounds.
void ScrollHalfScreen(uint16_t key);
// "[" and "]": ScrollDelay by -10 or +10 within 0..500.
void ChangeScrollDelay(int by);
// Space: ScrollStep between 1 and "Map Scroll Speed".
void ToggleScrollStep();

// The edge scrolling test of one loop pass; keyMoved: the pointer was moved
// by keys this pass. Nothing happens while Scroll Lock is on. True when the
// view moved (AutoScrolling is then set and a map repaint requested).
bool ScrollAtEdge(bool keyMoved);

// Centres the view on the object; a Sector is searched for near the middle
// of its first LineDef until it lies under the pointer; with zoom, zooms in
// until the object is under the pointer. Requests all repaints.
void JumpToObject(ObjectKind kind, int n, bool zoom);

// Rounds to the grid (halves up) when GridStep is not 0 and GridSnap is on.
void SnapPoint(int16_t *x, int16_t *y);
