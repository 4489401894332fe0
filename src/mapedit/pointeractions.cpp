/*
 * Carries out the pointer commands on the level and the feedback they leave on the screen between
 * commands. Each command works on Selection, or on CurrentObject when nothing is selected, and
 * switches the flags BoxSelecting, Dragging and DragCopy. ServePointerAction then runs once per
 * loop pass and follows the pointer for whichever flag is on, remembering in pa what it last drew.
 * A second press of the same command closes the box or ends the drag, and only then do the objects
 * get selected or moved. Commands forget stale object numbers first, since earlier operations may
 * have removed objects.
 */
#include "mapedit/pointeractions.h"

#include <cstdio>
#include <vector>

#include "app/messages.h"
#include "dialogs/boxes.h"
#include "level/levelmodel.h"
#include "mapedit/editbars.h"
#include "mapedit/editloop.h"
#include "mapedit/editstate.h"
#include "mapedit/mapdraw.h"
#include "mapedit/mapview.h"
#include "operations/geometryops.h"
#include "operations/hittests.h"
#include "operations/objectlifetime.h"
#include "operations/sectorops.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/timer.h"
#include "screen/colors.h"
#include "screen/drawing.h"
#include "screen/graphics.h"
#include "screen/pointer.h"
#include "screen/repaint.h"

int16_t BoxCornerX = 0, BoxCornerY = 0;

namespace {

constexpr int kHeldClickMs = 200;
constexpr int kSelectTone = 440;
constexpr int kToneMs = 10;

struct PointerActionState {
    // The drag's selection was made of the current object alone.
    bool temporarySelection = false;
    // The box on the screen, from the corner to this pointer point.
    bool boxDrawn = false;
    // Map coordinates, unlike the outline's point below, which is in map-area pixels.
    int16_t boxX = 0, boxY = 0;
    // Where the pointer was when the drag outline was last drawn; the
    // outline is drawn again when the pointer moved or the map was painted.
    int16_t outlineMouseX = -1, outlineMouseY = -1;
    bool outlineWiped = true;
};
PointerActionState pa;

ObjectKind ModeObjects() { return ModeKind(EditMode); }

// The buttons alone: the pointer stays where this pass read it, which is
// where the press was.
int16_t ReadButtons() {
    int16_t buttons = 0;
    GetMouse(nullptr, nullptr, &buttons);
    return buttons;
}

// The box in XOR, dotted when "Select Dashed" is on, unless a dotted grid
// is visible (the two would not be told apart).
void DrawSelectionBox(int16_t x, int16_t y) {
    bool dottedGrid = Settings.gridDashed && Settings.GridVisible && Settings.GridStep != 0;
    int16_t style = Settings.selectDashed && !dottedGrid ? kDottedLine : kSolidLine;
    DrawInXor(SelectBoxColor, style, kNormalWidth, [&] { PlotBox(BoxCornerX, BoxCornerY, x, y); });
}

// Drawing the same box a second time in XOR restores the pixels beneath it. This works only while
// the corner, colour and line style are those it was drawn with, so the box must be erased before
// any of them changes.
void EraseSelectionBox() {
    if (pa.boxDrawn)
        DrawSelectionBox(pa.boxX, pa.boxY);
    pa.boxDrawn = false;
}

void EndBox() {
    EraseSelectionBox();
    BoxSelecting = false;
}

// Only records the corner. The box first appears in the next ServePointerAction, which sees
// boxDrawn false and so has nothing to erase.
void OpenBox() {
    BoxCornerX = PointerMapX();
    BoxCornerY = PointerMapY();
    pa.boxDrawn = false;
    BoxSelecting = true;
}

// "M" on an open box: the box's objects become the selection, added to the
// old one with "Additive Select".
void CloseBox() {
    EndBox();
    RedrawMap = true;
    ObjectSelection old = nullptr;
    if (AdditiveSelect) {
        // The old list is taken over by a local pointer, so that assigning the box's list to
        // Selection does not lose it.
        old = Selection;
        Selection = nullptr;
    } else {
        ClearSelection(&Selection);
    }
    TitleMessage("Selecting Objects");
    Selection =
        CollectObjectsInBox(ModeObjects(), BoxCornerX, BoxCornerY, PointerMapX(), PointerMapY());
    // Old entries are added by number unless the box already holds them: an old selection of 3 and
    // 5 and a box around 5 and 8 give 3, 5 and 8, with 5 once. An additive box therefore never
    // deselects anything.
    for (SelectionEntry *e = old; e; e = e->next)
        if (!IsInSelection(Selection, e->objnum))
            SelectObject(&Selection, e->objnum);
    ClearSelection(&old);
    if (Selection) {
        TitleMessage("Use Button 2 to Move or O to Copy");
        CurrentObject = Selection->objnum;
        PlayTone(kSelectTone, kToneMs);
    } else {
        CurrentObject = -1;
        RedrawMenuBar = true;
    }
}

// The Vertices the overlap check looks at after a drag of the selection.
ObjectSelection MovedVertices() {
    // The caller owns the returned list and must clear it. It stays empty in modes other than
    // LineDefs and Sectors.
    ObjectSelection list = nullptr;
    // Skips missing Vertices and those already listed, as neighbouring LineDefs share their end
    // points.
    auto add = [&](int v) {
        if (v >= 0 && !IsInSelection(list, v))
            SelectObject(&list, v);
    };
    if (EditMode == kLineDefsMode) {
        for (SelectionEntry *e = Selection; e; e = e->next)
            if (e->objnum < LineDefCount) {
                add(LineDefArray[e->objnum].startVertex);
                add(LineDefArray[e->objnum].endVertex);
            }
    } else if (EditMode == kSectorsMode) {
        // One flag per Sector, so that testing a LineDef's sides below does not walk the selection
        // each time.
        std::vector<bool> selected(size_t(SectorCount), false);
        for (SelectionEntry *e = Selection; e; e = e->next)
            if (e->objnum < SectorCount)
                selected[size_t(e->objnum)] = true;
        auto inSelected = [&](int side) {
            int s = side >= 0 && side < SideDefCount ? SideDefArray[side].sector : -1;
            return s >= 0 && s < SectorCount && selected[size_t(s)];
        };
        // One side in a selected Sector is enough: a LineDef between selected Sector 4 and
        // unselected Sector 7 still adds both its Vertices.
        for (int i = 0; i < LineDefCount; i++)
            if (inSelected(LineDefArray[i].sideDef1) || inSelected(LineDefArray[i].sideDef2)) {
                add(LineDefArray[i].startVertex);
                add(LineDefArray[i].endVertex);
            }
    }
    return list;
}

// Moves the objects by the pointer's way since StartOrEndDrag set the reference point, then merges
// what came to lie on top of other geometry. A failed shift skips the overlap check.
void EndDrag() {
    Dragging = false;
    DragCopy = false;
    RedrawMap = true;
    RedrawMenuBar = true;
    TitleMessage("Moving Objects, Please Wait");
    ClearSelection(&DragLineDefs);
    ClearSelection(&SectorLineDefs);
    // Without a list ShiftObjects would only set its reference point.
    if (!Selection ||
        !ShiftObjects(ModeObjects(), Selection, PointerMapX(), PointerMapY(), Settings.GridStep))
        return;
    if (EditMode == kThingsMode)
        return;
    // Taken before the check, because a smaller count afterwards is the only sign here that
    // objects were merged away.
    int before = ModeObjectCount(EditMode);
    if (EditMode == kVerticesMode) {
        // The check keeps this list up to date with the Vertices it merges.
        VerifyOverlaps(&Selection, true);
    } else {
        ObjectSelection moved = MovedVertices();
        VerifyOverlaps(&moved, true);
        ClearSelection(&moved);
    }
    // Merged objects leave the numbers of the selection and the current
    // object naming other objects, or none.
    if (ModeObjectCount(EditMode) < before) {
        // A selection of Vertices was kept up to date by the check itself; one of LineDefs or
        // Sectors was not, and its numbers may now mean other objects.
        if (EditMode != kVerticesMode)
            ClearSelection(&Selection);
        CurrentObject = -1;
    }
}

} // namespace

void ForgetStaleObjects() {
    int count = ModeObjectCount(EditMode);
    if (CurrentObject >= count)
        CurrentObject = -1;
    for (SelectionEntry *e = Selection; e; e = e->next)
        if (e->objnum >= count) {
            // The entry e belongs to the list just cleared, so the walk has to stop here.
            ClearSelection(&Selection);
            break;
        }
}

void ToggleOrBoxSelect(bool shifted) {
    ForgetStaleObjects();
    if (BoxSelecting) {
        CloseBox();
        return;
    }
    Dragging = false;
    // A left button still down after a moment is a held click.
    if (ReadButtons() & kLeftButton) {
        // The button is read again 200 ms later, and only if it is down both times does the click
        // count as held. Without a pressed left button there is no delay.
        DelayMs(kHeldClickMs);
        if (ReadButtons() & kLeftButton)
            shifted = true;
    }
    if (shifted) {
        OpenBox();
        return;
    }
    if (CurrentObject < 0) {
        ErrorBeep();
        return;
    }
    if (IsInSelection(Selection, CurrentObject))
        UnSelectObject(&Selection, CurrentObject);
    else
        SelectObject(&Selection, CurrentObject);
    MarkObject(ModeObjects(), CurrentObject, GREEN);
    // Silent when the toggle has removed the last entry.
    if (Selection)
        PlayTone(kSelectTone, kToneMs);
}

void StartOrEndDrag() {
    ForgetStaleObjects();
    if (BoxSelecting)
        EndBox();
    if (Dragging) {
        EndDrag();
        return;
    }
    if (!Selection && CurrentObject < 0)
        return;
    // Selection may still be empty here; the next ServePointerAction then makes a temporary one
    // from the current object.
    Dragging = true;
    StartDragOutline(PointerMapX(), PointerMapY());
    // Forces the first outline even if the pointer does not move.
    pa.outlineWiped = true;
    TitleMessage("When done, Press C to Clear Selected Objects");
    DrawPointerReadout();
    // With no list this moves nothing and only sets the point from which EndDrag's shift is
    // measured.
    ShiftObjects(ModeObjects(), nullptr, PointerMapX(), PointerMapY(), Settings.GridStep);
}

void CopyForDrag() {
    ForgetStaleObjects();
    if (BoxSelecting)
        EndBox();
    if (!Selection && CurrentObject < 0)
        return;
    // Unlike the one made for a plain drag, this selection is not marked temporary, so it outlives
    // the drag.
    if (!Selection)
        SelectObject(&Selection, CurrentObject);
    DragCopy = true;
    TitleMessage("Copying Objects");
    if (!DuplicateObjects(ModeObjects(), Selection)) {
        DragCopy = false;
        RedrawMenuBar = true;
        return;
    }
    // The copies are now the selection, and DragCopy stays on so that the drag keeps them even
    // when the pointer is over another object.
    CurrentObject = Selection->objnum;
    TitleMessage("Press Button 2 to Drag Copy");
}

namespace {

void InsertSectorFromLineDefs() {
    // All selected LineDefs are checked before anything is created, so a refusal leaves the level
    // as it was.
    for (SelectionEntry *e = Selection; e; e = e->next) {
        if (e->objnum >= LineDefCount)
            continue;
        const LineDef &ld = LineDefArray[e->objnum];
        if (ld.sideDef1 >= 0 && ld.sideDef2 >= 0) {
            char line[48];
            std::snprintf(line, sizeof line, "LineDef #%d already has two SideDefs", e->objnum);
            NoticeBox(-1, -1, true, "OK!", 1, nullptr, 0, "Error: Cannot add the new Sector",
                      {{line}});
            return;
        }
    }
    int sector = MakeSectorFromLineDefs(kMakeSectorInsert, Selection);
    if (sector < 0)
        return;
    // The mode changes before the selection is refilled, because the numbers in Selection and
    // CurrentObject are read as objects of the current mode.
    EditMode = kSectorsMode;
    CurrentObject = int16_t(sector);
    ClearSelection(&Selection);
    SelectObject(&Selection, sector);
    RedrawStatusLine = true;
}

void InsertAtPointer() {
    int16_t x = PointerMapX(), y = PointerMapY();
    SnapPoint(&x, &y);
    int n = CreateObject(ModeObjects(), CurrentObject, x, y);
    if (n >= 0)
        CurrentObject = int16_t(n);
}

} // namespace

void InsertObjectAtPointer() {
    ForgetStaleObjects();
    if (BoxSelecting)
        EndBox();
    Dragging = false;
    DragCopy = false;
    RedrawMap = true;
    switch (EditMode) {
    case kVerticesMode: {
        // The selected Vertices themselves: the work lists of a drag may
        // still hold entries.
        int selected = SelectionLength(Selection);
        if (selected >= 3)
            PressAnyKey(-1, -1,
                        "Select 0 - 1 Vertices to Insert vertex (make them into LineDefs later).",
                        "Select 2 Vertices to close a Sector or Drag a Vertex to close Sector.");
        else if (selected == 2)
            AddLineDefBetween(Selection->objnum, Selection->next->objnum);
        else
            StartLineDefDrawing();
        break;
    }
    case kLineDefsMode:
        if (Selection)
            InsertSectorFromLineDefs();
        break;
    case kSectorsMode:
        if (ConfirmYes(-1, -1, "Are you sure you want", "to create a Sector?"))
            InsertAtPointer();
        break;
    default: InsertAtPointer(); break;
    }
}

void ServePointerAction(int16_t buttons) {
    if (Dragging) {
        // Starting a drag on an object outside the selection drags that object alone. Copies are
        // exempt, as they lie on their originals and the pointer may pick either.
        if (!DragCopy && Selection && CurrentObject >= 0 &&
            !IsInSelection(Selection, CurrentObject))
            ClearSelection(&Selection);
        if (!Selection && CurrentObject >= 0 && CurrentObject < ModeObjectCount(EditMode)) {
            SelectObject(&Selection, CurrentObject);
            pa.temporarySelection = true;
        }
        // Neither a selection nor a usable current object is left, so the drag ends without moving
        // anything.
        if (!Selection) {
            Dragging = false;
            return;
        }
        int16_t mx = MouseMapX, my = MouseMapY;
        if (pa.outlineWiped || mx != pa.outlineMouseX || my != pa.outlineMouseY) {
            DrawDragOutline(true);
            DrawDragOutline(false);
            pa.outlineMouseX = mx;
            pa.outlineMouseY = my;
            pa.outlineWiped = false;
            RedrawMap = false;
        }
    } else if (InsertingLineDefs) {
        int v = PickObjectAtPointer(kVertex, Settings.selectRange);
        CurrentObject = int16_t(v);
        // The pointer is put on the Vertex before the drawing step runs, so the step sees the
        // Vertex's place and not the pixel the mouse was on.
        if (v >= 0) {
            MouseMapX = ScreenX(VertexArray[v].x);
            MouseMapY = ScreenY(VertexArray[v].y);
        }
        LineDefDrawingStep(kDrawPass, buttons);
    } else if (BoxSelecting) {
        int16_t x = PointerMapX(), y = PointerMapY();
        // Redrawn only when the pointer's map point changes, the old box first, since XOR would
        // otherwise leave both on the screen.
        if (!pa.boxDrawn || x != pa.boxX || y != pa.boxY) {
            EraseSelectionBox();
            DrawSelectionBox(x, y);
            pa.boxDrawn = true;
            pa.boxX = x;
            pa.boxY = y;
        }
    }
}

void PointerFeedbackRepainted() {
    // The box is only marked as gone, not erased: the repaint has already removed it, and another
    // XOR would draw it again.
    pa.boxDrawn = false;
    pa.outlineWiped = true;
    ForgetDragOutlineImage();
    if (InsertingLineDefs)
        RubberLineRepainted();
}

void ResetPointerActions() { pa = PointerActionState{}; }

void DropTemporarySelection() {
    // Called every pass, so it must wait for the drag to end; until then the objects still have to
    // be moved through this selection.
    if (Dragging || !pa.temporarySelection)
        return;
    pa.temporarySelection = false;
    ClearSelection(&Selection);
}
