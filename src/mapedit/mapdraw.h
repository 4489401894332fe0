// Drawing the level in the map area: the full repaint for each edit mode
// with the grid, the fast XOR repaint of edge scrolling, the XOR highlight
// of one object (with its tag partners) and of a selection, the vertex mark
// and the outline of dragged objects. Everything is drawn with the pointer
// hidden; the pointer is shown again afterwards.
#pragma once

#include <cstdint>
#include <functional>

#include "app/settings.h"
#include "level/records.h"
#include "operations/selection.h"

// The device colour of the vertex mark's pixels (EditLoop sets it from
// MapColor(LIGHTGREEN) when it starts).
extern int16_t VertexMarkColor;

// The full repaint of the map area for EditMode; fast: only the LineDefs,
// in XOR, in the "2-Sided LineDef" colour (a second call erases them).
void PaintMap(bool fast);
// The colour of LineDef n in the full repaint of the mode.
int16_t LineDefColor(int16_t mode, int n);

// XOR highlight of one object; a second call with the same arguments
// removes it. A tagged LineDef also marks the Sectors of its tag, a tagged
// Sector the LineDefs of its tag, both in LIGHTRED (unless the colour is
// LIGHTRED). Numbers outside the level draw nothing.
void MarkObject(ObjectKind kind, int n, int16_t colour);
// MarkObject in GREEN for every entry of the list.
void MarkSelection(ObjectKind kind, ObjectSelection list);
// The vertex mark at a map point, in XOR; its size grows with the scale.
void DrawVertexMark(int16_t x, int16_t y);
// Width and height values of the vertex mark at a scale.
void VertexMarkSize(float scale, int *width, int *height);

// The drag: the anchor (the pointer's map point when the drag started) and
// the outline. DrawDragOutline(false) draws the outline of the selection
// moved by the pointer's offset from the anchor and remembers the offset;
// DrawDragOutline(true) draws it again at the remembered offset (XOR erases
// it) and does nothing when none was drawn yet. The LineDef lists of the
// outline are filled the first time and kept until the drag ends.
extern int16_t DragAnchorX, DragAnchorY;
void StartDragOutline(int16_t anchorX, int16_t anchorY);
void DrawDragOutline(bool erase);
// Runs draw in XOR mode in the colour and line style with the pointer
// hidden; mode, colour and line style are put back afterwards.
void DrawInXor(int16_t colour, int16_t lineStyle, int16_t lineThickness,
               const std::function<void()> &draw);
// The map was repainted under the outline: nothing of it is on the screen,
// so the next DrawDragOutline(true) has nothing to erase.
void ForgetDragOutlineImage();
