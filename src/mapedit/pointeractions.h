// The pointer actions of the map editor: "M" selects (a click toggles the
// current object, a held or shifted click opens a selection box), "D"
// drags the selection with an outline, "O" copies it for a drag, Ins adds
// an object or, in Vertex mode, starts drawing LineDefs point by point;
// and the upkeep the editing loop runs for them once per pass. At most one
// of BoxSelecting, Dragging and InsertingLineDefs is on at a time.
#pragma once

#include <cstdint>

// "M": ends an open box, selecting what lies in it; otherwise a held left
// button (200 ms) or a Shift key (shifted) opens a box at the pointer, and
// a plain click toggles the current object in the selection.
void ToggleOrBoxSelect(bool shifted);
// "D": starts a drag of the selection (or of the current object), or ends
// the running one: the objects move by the pointer's offset, rounded to
// the grid, and the overlap check tidies the moved Vertices.
void StartOrEndDrag();
// "O": the selection (or the current object) is replaced by copies lying
// on the originals, ready to be dragged with "D".
void CopyForDrag();
// Ins outside LineDef drawing: in Vertex mode a LineDef between two
// selected Vertices or the start of LineDef drawing; in LineDef mode a
// Sector from the selected LineDefs; in Thing and Sector mode a new object
// at the pointer, copying the current one.
void InsertObjectAtPointer();

// Loop step 6 with the buttons of the pass: keeps the dragged selection
// and redraws the outline when the pointer moved; during LineDef drawing
// makes the Vertex under the pointer current (the pointer set onto it) and
// runs one drawing step; draws the selection box.
void ServePointerAction(int16_t buttons);
// After a map repaint: the feedback on the screen is gone and is drawn
// afresh by the next pass (the rubber line at once).
void PointerFeedbackRepainted();
// No pointer action running or remembered (the start of the editing loop).
void ResetPointerActions();
// Loop step 15: when a drag on a temporary one-entry selection has ended,
// that selection is cleared.
void DropTemporarySelection();
// The box's fixed corner (a map point), while BoxSelecting.
extern int16_t BoxCornerX, BoxCornerY;

// The stale references left by an operation that removed objects: a
// current object at or past the count of its mode becomes none, and a
// selection naming an object past the count is cleared.
void ForgetStaleObjects();

// LineDef drawing (linedefdrawing.cpp). The modes of a step: the loop's
// pass with its buttons (1 left, 2 right), Enter (a left press), Ins
// (closes the path with its closing LineDef), Esc (ends the path without).
enum LineDefDrawingMode { kDrawPass = 0, kDrawEnter = 1, kDrawIns = 2, kDrawEsc = 3 };
void StartLineDefDrawing();
void LineDefDrawingStep(int mode, int16_t buttons);
// The map was repainted: the rubber line is drawn again.
void RubberLineRepainted();
// The rubber line with its length is on the screen where the pointer
// readout would be.
bool RubberLineShown();
// The truncated distance between two map points (exact for any two 16-bit
// points).
int MapDistance(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// The first Vertex lying exactly on (x, y), -1 none.
int VertexAt(int16_t x, int16_t y);
