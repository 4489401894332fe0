/*
 * Moves, turns, joins, splits and reverses the objects of a selection by editing the level arrays
 * in place. For moves and turns, PointsOf reduces the selection to distinct coordinate pairs; the
 * new positions are all worked out and checked before the first is written, so a refusal changes
 * nothing. ShiftObjects relies on a reference point kept between calls: a call without a list
 * records it, a later one with a list moves by the difference. The LineDef and Vertex edits refer
 * to objects by number, and numbers shift when an object is removed, so their order of steps
 * matters.
 */
#include "operations/geometryops.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "app/settings.h"
#include "level/levelmodel.h"
#include "operations/geometryutil.h"
#include "operations/hittests.h"
#include "operations/objectlifetime.h"
#include "operations/operationdialogs.h"

// Set by a ShiftObjects call without a list and again after Things were moved; moves of other
// kinds leave it as it was.
int16_t ShiftReferenceX = 0;
int16_t ShiftReferenceY = 0;

namespace {

// A map point that an operation moves: a Thing's or a Vertex's coordinates.
struct MovedPoint {
    // Points straight into ThingArray or VertexArray, so a list of these must be used up before
    // any object is created or removed.
    int16_t *x;
    int16_t *y;
    int vertex; // its Vertex number, -1 for a Thing
};

// The points that stand for the listed objects: the Things or Vertices
// themselves; the end Vertices of the listed LineDefs, or of every LineDef
// with a SideDef in a listed Sector; each point once.
std::vector<MovedPoint> PointsOf(ObjectKind kind, ObjectSelection list) {
    std::vector<MovedPoint> points;
    // LineDefs share their Vertices. A corner entered twice would weigh double in the average that
    // TurnAndScaleObjects takes as its centre.
    std::vector<bool> taken(VertexCount > 0 ? VertexCount : 0, false);
    auto addVertex = [&](int v) {
        if (v >= 0 && v < VertexCount && !taken[v]) {
            taken[v] = true;
            points.push_back({&VertexArray[v].x, &VertexArray[v].y, v});
        }
    };
    switch (kind) {
    case kThing: {
        std::vector<bool> things(ThingCount > 0 ? ThingCount : 0, false);
        for (SelectionEntry *e = list; e; e = e->next) {
            int t = e->objnum;
            if (t >= 0 && t < ThingCount && !things[t]) {
                things[t] = true;
                points.push_back({&ThingArray[t].x, &ThingArray[t].y, -1});
            }
        }
        break;
    }
    case kVertex:
        for (SelectionEntry *e = list; e; e = e->next)
            addVertex(e->objnum);
        break;
    case kLineDef:
        for (SelectionEntry *e = list; e; e = e->next) {
            if (e->objnum < 0 || e->objnum >= LineDefCount)
                continue;
            addVertex(LineDefArray[e->objnum].startVertex);
            addVertex(LineDefArray[e->objnum].endVertex);
        }
        break;
    case kSector:
        for (int i = 0; i < LineDefCount; i++) {
            const LineDef &ld = LineDefArray[i];
            // One side in a listed Sector is enough, so Vertices shared with a neighbouring Sector
            // move too and change the neighbour's shape.
            if (IsInSelection(list, SectorOfSide(ld.sideDef1)) ||
                IsInSelection(list, SectorOfSide(ld.sideDef2))) {
                addVertex(ld.startVertex);
                addVertex(ld.endVertex);
            }
        }
        break;
    default: break;
    }
    return points;
}

void MarkMoved(ObjectKind kind) {
    LevelChanged = true;
    if (kind != kThing)
        MapChanged = true;
}

void RefuseOutOfRange(const char *what) {
    OperationDialogs.pressAnyKey(what, "a coordinate would pass the map's range, -32768 to 32767.");
}

// (v + half) AND mask, the grid point nearest v when the mask is -grid for
// a power-of-two grid. The point past 32767 is replaced by the one below.
int32_t RoundToGrid(int32_t v, int32_t half, int32_t mask, int32_t grid) {
    int32_t r = (v + half) & mask;
    // With grid 8, 32767 becomes 32771 and masks to 32768, one past the range, so 32760 is used
    // instead.
    if (r > kMaxCoordinate && grid > 0)
        r -= grid;
    return r;
}

} // namespace

int ShiftObjects(ObjectKind kind, ObjectSelection list, int x, int y, int grid) {
    // Grid 0 means no grid; a mask of 0 would put everything at the origin.
    if (!Settings.GridSnap || grid <= 0)
        grid = 0;
    // For grid 8 the mask is -8 and half is 4, so 99 goes to 96 and 100 to 104. Without a grid,
    // mask -1 and half 0 leave a value as it is.
    int32_t mask = grid ? -grid : -1;
    int32_t half = grid / 2;
    // Vertices skip this because each is rounded on its own below; rounding only the target would
    // leave an off-grid Vertex off the grid.
    if (grid != 0 && kind != kVertex) {
        x = RoundToGrid(x, half, mask, grid);
        y = RoundToGrid(y, half, mask, grid);
    }
    if (!list) {
        ShiftReferenceX = ClampToCoordinate(x);
        ShiftReferenceY = ClampToCoordinate(y);
        return 1;
    }
    int32_t dx = x - ShiftReferenceX;
    int32_t dy = y - ShiftReferenceY;
    if (dx == 0 && dy == 0)
        return 0;
    std::vector<MovedPoint> points = PointsOf(kind, list);
    if (points.empty())
        return 0;
    std::vector<int32_t> newX(points.size()), newY(points.size());
    for (size_t i = 0; i < points.size(); i++) {
        newX[i] = *points[i].x + dx;
        newY[i] = *points[i].y + dy;
        // The range is tested before rounding as well as after. Otherwise 32770 on grid 8 would
        // round to 32768, be pulled down to 32760 and pass, although the move had left the map.
        if (kind == kVertex && IsCoordinate(newX[i]) && IsCoordinate(newY[i])) {
            newX[i] = RoundToGrid(newX[i], half, mask, grid);
            newY[i] = RoundToGrid(newY[i], half, mask, grid);
        }
        if (!IsCoordinate(newX[i]) || !IsCoordinate(newY[i])) {
            RefuseOutOfRange("The objects cannot be moved there:");
            return 0;
        }
    }
    for (size_t i = 0; i < points.size(); i++) {
        *points[i].x = static_cast<int16_t>(newX[i]);
        *points[i].y = static_cast<int16_t>(newY[i]);
        // Must follow the two writes above, because the bounds are widened from the coordinates
        // now stored in VertexArray.
        if (points[i].vertex >= 0)
            UpdateMapBounds(points[i].vertex);
    }
    // With the reference moved along, repeated calls during one drag each add only the step since
    // the last call. For other kinds the next call still measures from the old point until a call
    // without a list records a new one.
    if (kind == kThing) {
        ShiftReferenceX = static_cast<int16_t>(x);
        ShiftReferenceY = static_cast<int16_t>(y);
    }
    MarkMoved(kind);
    return 1;
}

// Each point's offset from the centre is turned and scaled, then added back to the centre. A
// selection that yields no points counts as success and leaves the change flags alone.
bool TurnAndScaleObjects(ObjectKind kind, ObjectSelection list, double angle, double factor) {
    std::vector<MovedPoint> points = PointsOf(kind, list);
    if (points.empty())
        return true;
    int32_t n = static_cast<int32_t>(points.size());
    int32_t sumX = 0;
    int32_t sumY = 0;
    for (const MovedPoint &p : points) {
        sumX += *p.x;
        sumY += *p.y;
    }
    // The centre is the mean of the points, not the middle of their extent, so a cluster of
    // Vertices draws it closer. Adding n / 2 rounds a positive mean to the nearest unit: a sum of
    // 30 over 4 points gives 32 / 4 = 8.
    int32_t cx = (sumX + n / 2) / n;
    int32_t cy = (sumY + n / 2) / n;
    std::vector<int16_t> newX(points.size()), newY(points.size());
    for (size_t i = 0; i < points.size(); i++) {
        int32_t x = *points[i].x - cx;
        int32_t y = *points[i].y - cy;
        if (!RotateScaleOffset(&x, &y, angle, factor) || !IsCoordinate(cx + x) ||
            !IsCoordinate(cy + y)) {
            RefuseOutOfRange("The objects cannot be rotated or scaled so far:");
            return false;
        }
        newX[i] = static_cast<int16_t>(cx + x);
        newY[i] = static_cast<int16_t>(cy + y);
    }
    // The map bounds are not widened here.
    for (size_t i = 0; i < points.size(); i++) {
        *points[i].x = newX[i];
        *points[i].y = newY[i];
    }
    MarkMoved(kind);
    return true;
}

int LineDefBetween(int a, int b) {
    for (int i = 0; i < LineDefCount; i++) {
        const LineDef &ld = LineDefArray[i];
        if ((ld.startVertex == a && ld.endVertex == b) ||
            (ld.startVertex == b && ld.endVertex == a))
            return i;
    }
    return -1;
}

int AddLineDefBetween(int a, int b) {
    if (a == b || a < 0 || b < 0 || a >= VertexCount || b >= VertexCount)
        return -1;
    if (LineDefBetween(a, b) >= 0)
        return -1;
    int n = CreateObject(kLineDef, -1);
    if (n < 0)
        return -1;
    // The arguments run end first: a = 3 and b = 7 make a LineDef from 7 to 3. The array is
    // indexed only now because CreateObject may have moved it.
    LineDefArray[n].startVertex = static_cast<int16_t>(b);
    LineDefArray[n].endVertex = static_cast<int16_t>(a);
    return n;
}

int FirstFreeTag() {
    // One flag per tag number, so a single pass over each array is enough. Tag 0 means no tag and
    // is not entered. With tags 1, 2 and 4 in use the result is 3; -1 means that 1 to 32767 are
    // all taken.
    std::vector<bool> used(kMaxCoordinate + 1, false);
    for (int i = 0; i < LineDefCount; i++)
        if (LineDefArray[i].tag > 0)
            used[LineDefArray[i].tag] = true;
    for (int i = 0; i < SectorCount; i++)
        if (SectorArray[i].tag > 0)
            used[SectorArray[i].tag] = true;
    for (int t = 1; t <= kMaxCoordinate; t++)
        if (!used[t])
            return t;
    return -1;
}

// Swapping the ends turns a LineDef's right side into its left, so swapping the SideDefs along
// with them keeps each SideDef facing the same Sector. Without swapEnds the SideDefs change places
// on the map. A LineDef listed twice is reversed twice and ends as it began.
void ReverseLineDefs(ObjectSelection list, bool swapEnds) {
    for (SelectionEntry *e = list; e; e = e->next) {
        if (e->objnum < 0 || e->objnum >= LineDefCount)
            continue;
        LineDef &ld = LineDefArray[e->objnum];
        if (swapEnds) {
            int16_t t = ld.startVertex;
            ld.startVertex = ld.endVertex;
            ld.endVertex = t;
        }
        int16_t t = ld.sideDef1;
        ld.sideDef1 = ld.sideDef2;
        ld.sideDef2 = t;
        LevelChanged = true;
        MapChanged = true;
    }
}

// The LineDef ending at the Vertex survives and takes over the far end of the one starting there.
// With LineDefs 2 to 5 and 5 to 7, dissolving Vertex 5 leaves the first running 2 to 7, with its
// own SideDefs, and deletes the second.
void DissolveVertices(ObjectSelection list) {
    for (SelectionEntry *e = list; e; e = e->next) {
        int v = e->objnum;
        int starting = -1, ending = -1;
        int starts = 0, ends = 0;
        for (int i = 0; i < LineDefCount; i++) {
            if (LineDefArray[i].startVertex == v) {
                starting = i;
                starts++;
            }
            if (LineDefArray[i].endVertex == v) {
                ending = i;
                ends++;
            }
        }
        if (starts != 1 || ends != 1) {
            TellUser("must be the start of one LineDef and the end of another.",
                     "Cannot delete Vertex %d and join the LineDefs. The Vertex", v);
            continue;
        }
        // Two LineDefs there and back would join into one of no length,
        // which no node builder can split by.
        if (starting != ending &&
            LineDefArray[ending].startVertex == LineDefArray[starting].endVertex) {
            TellUser("joins two LineDefs between the same two Vertices.",
                     "Cannot delete Vertex %d and join the LineDefs. The Vertex", v);
            continue;
        }
        // This comes first, while both LineDef numbers still hold and before the Vertex goes,
        // since removing a Vertex takes along the LineDefs still using it.
        LineDefArray[ending].endVertex = LineDefArray[starting].endVertex;
        RemoveObject(kLineDef, starting);
        RemoveObject(kVertex, v);
        // Vertices above the removed one have moved down a number, so the entries still to come
        // must follow: after Vertex 3 goes, a listed 8 means 7.
        for (SelectionEntry *later = e->next; later; later = later->next)
            if (later->objnum > v)
                later->objnum--;
    }
}

void FuseVertices(ObjectSelection *list) {
    if (!*list) {
        OperationDialogs.pressAnyKey("You must select at least two vertices", "");
        return;
    }
    int k = (*list)->objnum;
    // Drops every entry for the surviving Vertex, duplicates too, because whatever is left in the
    // list is deleted at the end.
    while (IsInSelection(*list, k))
        UnSelectObject(list, k);
    if (!*list)
        return;
    // Only a LineDef with exactly one end among the merged Vertices, k included, is moved to k.
    // Merging 4, 7 and 9 into 4 turns 7 to 12 into 4 to 12, while 7 to 9 and 4 to 9 stay as they
    // are and so go with the deleted Vertices.
    for (int i = 0; i < LineDefCount; i++) {
        LineDef &ld = LineDefArray[i];
        if (IsInSelection(*list, ld.startVertex)) {
            if (!IsInSelection(*list, ld.endVertex) && ld.endVertex != k)
                ld.startVertex = static_cast<int16_t>(k);
        } else if (IsInSelection(*list, ld.endVertex)) {
            if (ld.startVertex != k)
                ld.endVertex = static_cast<int16_t>(k);
        }
    }
    // The others go, with every LineDef still using one of them.
    RemoveObjects(kVertex, list);
}

// The first pass only checks and counts, so a refusal comes before any LineDef has been split; the
// second pass does the work.
void HalveLineDefs(ObjectSelection list) {
    int lines = 0;
    int sides = 0;
    for (SelectionEntry *e = list; e; e = e->next) {
        if (e->objnum < 0 || e->objnum >= LineDefCount)
            continue;
        // A midpoint on an end would leave a half of no length.
        int16_t mx, my;
        // Halves are truncated: a LineDef from (10, 0) to (11, 0) gets midpoint (10, 0), its own
        // start, and is refused.
        LineDefMidpoint32(e->objnum, &mx, &my);
        const Vertex &s = VertexArray[LineDefArray[e->objnum].startVertex];
        const Vertex &t = VertexArray[LineDefArray[e->objnum].endVertex];
        if ((mx == s.x && my == s.y) || (mx == t.x && my == t.y)) {
            TellUser("", "LineDef %d is too short to be split", e->objnum);
            return;
        }
        lines++;
        // Each half needs its own SideDefs, so a LineDef costs one new SideDef per side it has,
        // besides one Vertex and one LineDef.
        sides += (LineDefArray[e->objnum].sideDef1 >= 0) + (LineDefArray[e->objnum].sideDef2 >= 0);
    }
    if (!HasRoomFor(kVertex, lines) || !HasRoomFor(kLineDef, lines) ||
        !HasRoomFor(kSideDef, sides)) {
        TellObjectLimit("The LineDefs cannot be split:");
        return;
    }
    for (SelectionEntry *e = list; e; e = e->next) {
        int l = e->objnum;
        if (l < 0 || l >= LineDefCount)
            continue;
        int16_t mx, my;
        LineDefMidpoint32(l, &mx, &my);
        // The result is used unchecked because the room for it was tested above.
        int v = CreateObject(kVertex, -1, mx, my);
        SplitLineDefAt(l, v);
    }
}
