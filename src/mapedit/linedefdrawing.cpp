// Drawing LineDefs point by point in Vertex mode: each left press adds a
// Vertex (or takes the one under the pointer) and a LineDef from the
// previous point; a rubber line with its length follows the pointer; a
// right press, Ins or Esc closes the path, with "Auto Insert Sector" into
// a Sector, and drawing goes on with an empty path.
#include <cmath>

#include "dialogs/boxes.h"
#include "level/levelmodel.h"
#include "mapedit/editbars.h"
#include "mapedit/editloop.h"
#include "mapedit/editstate.h"
#include "mapedit/mapdraw.h"
#include "mapedit/mapview.h"
#include "mapedit/pointeractions.h"
#include "operations/geometryops.h"
#include "operations/objectlifetime.h"
#include "operations/sectorops.h"
#include "platform/graph.h"
#include "platform/mouse.h"
#include "screen/drawing.h"
#include "screen/graphics.h"
#include "screen/pointer.h"
#include "screen/repaint.h"

namespace {

void ShowDrawingNotice();

struct Drawing {
    // Vertex numbers where the path began and where it stands, -1 none.
    int16_t first = -1, last = -1;
    int points = 0;
    // The fixed end of the rubber line and its free end.
    int16_t anchorX = 0, anchorY = 0;
    int16_t rubberX = 0, rubberY = 0;
    bool rubberDrawn = false;
    int16_t lastButtons = -1;
    int16_t mouseX = -1, mouseY = -1;
    // The notice waits for the map repaint already asked for, which would
    // wipe it at once.
    bool noticeOwed = false;
};
Drawing d;

void XorLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    DrawInXor(InsertVertexColor, kSolidLine, kNormalWidth, [&] { PlotLine(x1, y1, x2, y2); });
}

void EraseRubberLine() {
    if (d.rubberDrawn)
        XorLine(d.anchorX, d.anchorY, d.rubberX, d.rubberY);
    d.rubberDrawn = false;
}

// The free end on the pointer (on the Vertex under it, else snapped to the
// grid), the line to it and its length where the pointer readout stands.
void DrawRubberLine() {
    if (CurrentObject >= 0 && CurrentObject < VertexCount) {
        d.rubberX = VertexArray[CurrentObject].x;
        d.rubberY = VertexArray[CurrentObject].y;
    } else {
        d.rubberX = PointerMapX();
        d.rubberY = PointerMapY();
        SnapPoint(&d.rubberX, &d.rubberY);
    }
    XorLine(d.anchorX, d.anchorY, d.rubberX, d.rubberY);
    d.rubberDrawn = true;
    HidePointer();
    SetMapViewport(false);
    DrawLabel(int16_t(PointerReadoutX()), 2, " length  %4d ",
              MapDistance(d.anchorX, d.anchorY, d.rubberX, d.rubberY));
    SetMapViewport(true);
    ShowPointer();
}

// A left press: the Vertex under the pointer, or a new one on the grid
// point, joins the path with a LineDef from the previous point.
void AddPoint() {
    EraseRubberLine();
    bool created = false;
    if (CurrentObject < 0 || CurrentObject >= VertexCount) {
        int16_t x = PointerMapX(), y = PointerMapY();
        SnapPoint(&x, &y);
        // A Vertex just outside the pick range but on the very grid point
        // is taken, not doubled (the LineDef to it would have no length).
        int v = VertexAt(x, y);
        if (v < 0) {
            v = CreateObject(kVertex, -1, x, y);
            if (v < 0)
                return;
            created = true;
        }
        CurrentObject = int16_t(v);
    }
    // A press on the current end of the path does nothing.
    if (IsInSelection(Selection, CurrentObject))
        return;
    int16_t r = CurrentObject;
    if (d.first < 0)
        d.first = r;
    d.last = r;
    const Vertex vr = VertexArray[r];
    if (created)
        DrawVertexMark(vr.x, vr.y);
    int t = d.points > 0 && Selection ? Selection->objnum : -1;
    SelectObject(&Selection, r);
    if (!IsInSelection(PathVertices, r))
        SelectObject(&PathVertices, r);
    if (t >= 0 && t < VertexCount) {
        int line = LineDefBetween(t, r);
        if (line >= 0) {
            MessageBox(0, 0, "Old Line %d", line);
        } else if ((line = CreateObject(kLineDef, -1)) >= 0) {
            LineDefArray[line].startVertex = int16_t(t);
            LineDefArray[line].endVertex = r;
            // Shown in the rubber line's colour until the map is painted.
            XorLine(VertexArray[t].x, VertexArray[t].y, vr.x, vr.y);
            MessageBox(0, 0, "New Line %d", line);
        }
        ClearSelection(&Selection);
        SelectObject(&Selection, r);
    }
    d.points = 1;
    d.anchorX = vr.x;
    d.anchorY = vr.y;
    d.rubberX = vr.x;
    d.rubberY = vr.y;
}

// A right press, Ins or Esc.
void ClosePath(int mode) {
    int makeMode = mode == kDrawIns   ? kMakeSectorRetrace
                   : mode == kDrawEsc ? kMakeSectorEndDrawing
                                      : kMakeSectorRightButton;
    EraseRubberLine();
    ClearSelection(&DragLineDefs);
    ClearSelection(&Selection);
    WaitEditorButtonsReleased();
    RedrawMenuBar = true;
    RedrawMap = true;
    if (!PathVertices) {
        InsertingLineDefs = false;
        return;
    }
    if (mode != kDrawEsc && AutoInsertSector)
        AddLineDefBetween(d.first, d.last);
    VerifyOverlaps(&PathVertices, false);
    if (AutoInsertSector) {
        for (int i = 0; i < LineDefCount; i++)
            if (IsInSelection(PathVertices, LineDefArray[i].startVertex) &&
                IsInSelection(PathVertices, LineDefArray[i].endVertex))
                SelectObject(&Selection, i);
        ClearSelection(&PathVertices);
        // A path of one point has no LineDef: no Sector without sides.
        if (Selection)
            MakeSectorFromLineDefs(makeMode, Selection);
        ClearSelection(&Selection);
    }
    ClearSelection(&PathVertices);
    StartLineDefDrawing();
}

void ShowDrawingNotice() {
    NoticeBox(0, 0, true, nullptr, 0, nullptr, 0, "Press Ins to end a LineDef",
              {{"retrace for Door Creation!"}});
}

} // namespace

int MapDistance(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    double dx = double(x2) - x1, dy = double(y2) - y1;
    return int(std::sqrt(dx * dx + dy * dy));
}

int VertexAt(int16_t x, int16_t y) {
    for (int v = 0; v < VertexCount; v++)
        if (VertexArray[v].x == x && VertexArray[v].y == y)
            return v;
    return -1;
}

void StartLineDefDrawing() {
    d = Drawing{};
    InsertingLineDefs = true;
    RedrawMenuBar = false;
    if (AutoInsertSector) {
        TitleMessage(" LeftButton=Insert, Right=Close/Quit, End=Quit ");
        d.noticeOwed = RedrawMap;
        if (!d.noticeOwed)
            ShowDrawingNotice();
    } else {
        TitleMessage(" Select LineDef+Ins to add SideDefs/Sectors ");
    }
    ClearWorkLists();
    if (Selection && Selection->objnum < VertexCount) {
        d.first = Selection->objnum;
        SelectObject(&PathVertices, d.first);
        d.points = 1;
        d.anchorX = VertexArray[d.first].x;
        d.anchorY = VertexArray[d.first].y;
    } else {
        d.anchorX = PointerMapX();
        d.anchorY = PointerMapY();
    }
    d.last = d.first;
    d.rubberX = d.anchorX;
    d.rubberY = d.anchorY;
}

void LineDefDrawingStep(int mode, int16_t buttons) {
    if (!InsertingLineDefs)
        return;
    int16_t b = mode == kDrawEnter ? kLeftButton : mode != kDrawPass ? kRightButton : buttons;
    if (b == kRightButton) {
        ClosePath(mode == kDrawPass ? kDrawPass : mode);
        return;
    }
    if (b == kLeftButton && (mode == kDrawEnter || b != d.lastButtons))
        AddPoint();
    if (mode != kDrawPass)
        return;
    d.lastButtons = b;
    bool moved = MouseMapX != d.mouseX || MouseMapY != d.mouseY;
    d.mouseX = MouseMapX;
    d.mouseY = MouseMapY;
    if (d.points > 0 && (moved || !d.rubberDrawn)) {
        EraseRubberLine();
        DrawRubberLine();
    }
}

void RubberLineRepainted() {
    if (d.noticeOwed)
        ShowDrawingNotice();
    d.noticeOwed = false;
    d.rubberDrawn = false;
    if (d.points > 0)
        DrawRubberLine();
}

bool RubberLineShown() { return InsertingLineDefs && d.points > 0; }
