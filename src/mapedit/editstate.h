// The editor's state while a level is edited: the edit mode, the current
// object and the selection, the pointer action flags and the work lists.
#pragma once

#include <cstdint>

#include "app/settings.h"
#include "level/records.h"
#include "operations/selection.h"

// Edit modes: the values are the ObjectKind of the mode's objects.
enum EditModeValue : int16_t {
    kThingsMode = 1,
    kLineDefsMode = 2,
    kVerticesMode = 4,
    kSectorsMode = 8,
};

// EditMode, a word of the settings record (app/settings.h), and the mode
// before the last change.
extern int16_t PreviousEditMode;
// Number of the current object of EditMode, -1 none.
extern int16_t CurrentObject;
// Selected objects of EditMode, the most recently added first.
extern ObjectSelection Selection;
// Found under the pointer by the last click while AutoPick is off, -1 none.
extern int16_t ClickedObject;

// Pointer action states.
extern bool Dragging, DragCopy, BoxSelecting, InsertingLineDefs;
// The pointer is over a clickable picture of the info panel.
extern bool OverInfoPanel;
// The arrow keys moved the pointer since the last loop pass.
extern bool PointerMovedByKeys;
// Pixels the pointer moves per arrow key and per edge-scroll step.
extern int16_t ScrollStep;
// The pointer readout shows screen instead of map coordinates ("@").
extern bool ReadoutInPixels;
// The full-screen cross-hair is on ("R").
extern bool CrosshairVisible;
// The "I" key's position in its cycle of info panel settings.
extern int16_t InfoCycle;
// The drag's LineDef list, the Sector LineDef list of a Sector drag and the
// path of the LineDefs being drawn.
extern ObjectSelection DragLineDefs, SectorLineDefs, PathVertices;

// The ObjectKind of an edit mode (its value) and the count of its objects.
inline ObjectKind ModeKind(int16_t mode) { return static_cast<ObjectKind>(mode); }
int ModeObjectCount(int16_t mode);

// Ends drag, copy and box selection.
void EndPointerActions();
// Empties the three work lists.
void ClearWorkLists();
// The state EditLoop starts from: no pointer action, empty lists.
void ResetEditorState();
