// The editor's state while a level is edited: the edit mode, the current
// object and the selection, the pointer action flags, and the places where
// the commands of other subsystems plug into the editing loop.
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

// Kept in the settings record, so the editor starts in the mode it last
// ended in.
inline int16_t &EditMode = Settings.preferences[kPrefEditMode];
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

// Settings of the editor read by name.
inline int16_t &MapScrollSpeed = Settings.preferences[kPrefMapScrollSpeed];
inline int16_t &AutoPick = Settings.preferences[kPrefAutoPick];
inline int16_t &CentreOnZoom = Settings.preferences[kPrefCentreOnZoom];
inline int16_t &SelectObject0 = Settings.preferences[kPrefSelectObject0];
inline int16_t &InfoObjects = Settings.preferences[kPrefInfoObjects];
inline int16_t &InfoPicture = Settings.preferences[kPrefInfoPicture];

// The ObjectKind of an edit mode (its value) and the count of its objects.
inline ObjectKind ModeKind(int16_t mode) { return static_cast<ObjectKind>(mode); }
int ModeObjectCount(int16_t mode);

// Ends drag, copy and box selection.
void EndPointerActions();
// Empties the three work lists.
void ClearWorkLists();
// The state EditLoop starts from: no pointer action, empty lists.
void ResetEditorState();

// What the commands of later subsystems plug in. A null entry means the
// command is not there yet: its key beeps, its loop step is skipped.
struct EditorHookTable {
    // Key commands, each with the key as typed: Enter (and info panel
    // clicks with panel 1 or 2), F2/F3/Alt-F2/Alt-F3 saves, F4 and "F"
    // find, F5 and Alt-F5..Alt-F7 preferences, F8 misc, F9 objects, F10 and
    // Alt-C checks, Shift-F1 test.
    void (*editObjects)(ObjectSelection list, int panel);
    void (*save)(uint16_t key);
    void (*find)(uint16_t key);
    void (*preferences)(uint16_t key);
    // The menus return the menu result: -2 and -3 travel to the right and
    // left neighbour, -4 a click on the menu bar.
    int (*miscMenu)(ObjectSelection list);
    int (*objectsMenu)();
    int (*checks)(uint16_t key);
    void (*testLevel)();
    // The "I" key's effect on the info panel beyond cycling the settings.
    void (*infoCycled)();
    // Loop steps: the info panel (ShowObjectInfo) for the current object,
    // the info panel object last shown in a mode (-1 none), the panel (1 or
    // 2) whose picture lies under the screen point (0 none), forgetting the
    // panel's remembered pictures after a map repaint.
    void (*showObjectInfo)(int object);
    int (*infoPanelObject)(int16_t mode);
    int (*infoPanelAt)(int x, int y);
    void (*forgetInfoPictures)();
    // The number box of the jump command: a number of the kind from 0 to
    // its count - 1, starting at start.
    int (*askObjectNumber)(int x, int y, ObjectKind kind, int start);
};
extern EditorHookTable EditorHooks;
