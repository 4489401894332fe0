// The overlap check: coincident Vertices, LineDefs running through
// Vertices, superimposed LineDefs.
#include <cstdio>

#include "app/settings.h"
#include "level/levelmodel.h"
#include "operations/geometryops.h"
#include "operations/geometryutil.h"
#include "operations/hittests.h"
#include "operations/objectlifetime.h"
#include "operations/operationdialogs.h"

namespace {

struct OverlapRun {
    bool confirmed;
    bool changed;
    bool touching;
};

void ShowAt00(const char *format, int a, int b) {
    char line[80];
    std::snprintf(line, sizeof line, format, a, b);
    OperationDialogs.messageBox(line);
}

// Takes the entry out of the list (by identity, not by number) and frees it.
void DropEntry(ObjectSelection *list, SelectionEntry *entry) {
    for (SelectionEntry **link = list; *link; link = &(*link)->next) {
        if (*link == entry) {
            *link = entry->next;
            entry->next = nullptr;
            ClearSelection(&entry);
            return;
        }
    }
}

// Vertices on the same spot as a listed one are merged into the other one.
// False when the user refused.
bool MergeCoincidentVertices(ObjectSelection *list, OverlapRun *run) {
    SelectionEntry *next = nullptr;
    for (SelectionEntry *e = *list; e; e = next) {
        next = e->next;
        int a = e->objnum;
        if (a < 0 || a >= VertexCount)
            continue;
        int b = -1;
        for (int v = 0; v < VertexCount; v++) {
            if (v != a && VertexArray[v].x == VertexArray[a].x &&
                VertexArray[v].y == VertexArray[a].y) {
                b = v;
                break;
            }
        }
        if (b < 0)
            continue;
        ShowAt00("Vertex %d & %d", b, a);
        OperationDialogs.requestMapRepaint();
        if (!run->confirmed &&
            !OperationDialogs.confirmYes("One or more Vertices specify the same position",
                                         "Do you want to merge them into one?"))
            return false;
        run->confirmed = true;
        run->changed = true;
        ObjectSelection pair = nullptr;
        SelectObject(&pair, a);
        SelectObject(&pair, b); // b at the head: b is kept
        FuseVertices(&pair);
        DropEntry(list, e);
        for (SelectionEntry *o = *list; o; o = o->next)
            if (o->objnum > a)
                o->objnum--;
        if (b > a)
            b--;
        if (!IsInSelection(*list, b))
            SelectObject(list, b);
    }
    return true;
}

// LineDefs that run within 3 units of a listed Vertex are split there.
// False when the user refused or the level is full.
bool SplitLineDefsAtVertices(ObjectSelection list, OverlapRun *run) {
    for (SelectionEntry *e = list; e; e = e->next) {
        int a = e->objnum;
        if (a < 0 || a >= VertexCount)
            continue;
        int existing = LineDefCount;
        for (int i = 0; i < existing; i++) {
            const LineDef &ld = LineDefArray[i];
            if (ld.startVertex == a || ld.endVertex == a) {
                run->touching = true;
                continue;
            }
            int ax = VertexArray[a].x;
            int ay = VertexArray[a].y;
            if (!LineDefCrossesBox(i, ax - 3, ay - 3, ax + 3, ay + 3))
                continue;
            // An end on a's very spot (left when the check does not merge
            // Vertices) would leave a piece of no length.
            const Vertex &s = VertexArray[ld.startVertex];
            const Vertex &e = VertexArray[ld.endVertex];
            if ((s.x == ax && s.y == ay) || (e.x == ax && e.y == ay))
                continue;
            ShowAt00("Split LineDef %d Vertex %d", i, a);
            if (!run->confirmed &&
                !OperationDialogs.confirmYes("One or more Vertices are on a LineDef",
                                             "Do you want to split the LineDef there?"))
                return false;
            run->confirmed = true;
            run->changed = true;
            int sides = (ld.sideDef1 >= 0) + (ld.sideDef2 >= 0);
            if (!HasRoomFor(kLineDef, 1) || !HasRoomFor(kSideDef, sides)) {
                TellObjectLimit("The LineDef cannot be split:");
                return false;
            }
            SplitLineDefAt(i, a);
        }
    }
    return true;
}

bool JoinSameVertices(const LineDef &i, const LineDef &j) {
    return (i.startVertex == j.startVertex && i.endVertex == j.endVertex) ||
           (i.startVertex == j.endVertex && i.endVertex == j.startVertex);
}

// LineDefs joining the same two Vertices become one: the first takes the
// SideDefs it lacks from the other, which goes.
void MergeSuperimposedLineDefs(OverlapRun *run) {
    for (int i = 0; i < LineDefCount; i++) {
        for (int j = i + 1; j < LineDefCount;) {
            if (!JoinSameVertices(LineDefArray[i], LineDefArray[j])) {
                j++;
                continue;
            }
            ShowAt00("SuperImposed %d & %d", i, j);
            if (!run->confirmed &&
                !OperationDialogs.confirmYes("Some LineDefs are Superimposed",
                                             "Do you want to merge them into one?")) {
                j++;
                continue;
            }
            LineDef &li = LineDefArray[i];
            LineDef &lj = LineDefArray[j];
            bool reversed = li.startVertex == lj.endVertex;
            if (li.sideDef1 < 0) {
                int16_t &from = reversed ? lj.sideDef2 : lj.sideDef1;
                li.sideDef1 = from;
                from = -1;
            }
            if (li.sideDef2 < 0) {
                int16_t &from = reversed ? lj.sideDef1 : lj.sideDef2;
                li.sideDef2 = from;
                from = -1;
            }
            if (li.sideDef1 >= 0 && li.sideDef2 >= 0 && !(li.flags & 4))
                li.flags = 4;
            // The LineDef moving into j's place is looked at next.
            RemoveObject(kLineDef, j);
        }
    }
}

} // namespace

void VerifyOverlaps(ObjectSelection *list, bool asking) {
    if (asking && !OverLapCheck)
        return;
    OperationDialogs.titleMessage("Checking Vertex OverLap");
    OverlapRun run{!asking, false, false};
    if (asking && !MergeCoincidentVertices(list, &run))
        return;
    OperationDialogs.titleMessage(" Checking LineDef Split");
    if (asking)
        run.confirmed = false;
    if (!SplitLineDefsAtVertices(*list, &run))
        return;
    if (!run.touching || !run.changed)
        return;
    OperationDialogs.titleMessage(" Checking LineDef SuperImposed");
    if (asking)
        run.confirmed = false;
    MergeSuperimposedLineDefs(&run);
}
