/*
 * Defines the globals that the editor's loops and drawing routines share, and the resets that
 * clear them in groups. ResetEditorState builds on the two narrower resets, which can also be
 * called on their own.
 */
#include "mapedit/editstate.h"

#include "level/levelmodel.h"

int16_t PreviousEditMode = kThingsMode;
int16_t CurrentObject = -1;
ObjectSelection Selection = nullptr;
int16_t ClickedObject = -1;

bool Dragging = false, DragCopy = false, BoxSelecting = false, InsertingLineDefs = false;
bool OverInfoPanel = false;
bool PointerMovedByKeys = false;
int16_t ScrollStep = 10;
bool ReadoutInPixels = false;
bool CrosshairVisible = false;
int16_t InfoCycle = 0;
ObjectSelection DragLineDefs = nullptr, SectorLineDefs = nullptr, PathVertices = nullptr;

int ModeObjectCount(int16_t mode) {
    switch (mode) {
    case kThingsMode: return ThingCount;
    case kLineDefsMode: return LineDefCount;
    case kVerticesMode: return VertexCount;
    case kSectorsMode: return SectorCount;
    default: return 0;
    }
}

// InsertingLineDefs is not touched here, so ending a drag or a box selection leaves LineDef
// drawing as it was.
void EndPointerActions() {
    Dragging = false;
    DragCopy = false;
    BoxSelecting = false;
}

void ClearWorkLists() {
    ClearSelection(&DragLineDefs);
    ClearSelection(&SectorLineDefs);
    ClearSelection(&PathVertices);
}

void ResetEditorState() {
    EndPointerActions();
    InsertingLineDefs = false;
    OverInfoPanel = false;
    ClickedObject = -1;
    ClearSelection(&Selection);
    ClearWorkLists();
}
