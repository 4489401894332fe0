/*
 * Makes, divides and unites Sectors, chiefly by rewriting the Sector numbers that SideDefs hold. A
 * ray search finds the Sector a LineDef side looks at, either over all LineDefs or over the strips
 * of a prebuilt index, and DivideSector uses it to hand inner details to the right part. Making
 * and dividing test the room for all new records before creating the first, so a refusal there
 * leaves the level unchanged. Halving two LineDefs builds on dividing, and removing LineDefs
 * builds on uniting.
 */
#include "operations/sectorops.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "level/levelmodel.h"
#include "operations/geometryops.h"
#include "operations/geometryutil.h"
#include "operations/hittests.h"
#include "operations/objectlifetime.h"
#include "operations/operationdialogs.h"

namespace {

void MarkChanged() {
    LevelChanged = true;
    MapChanged = true;
}

struct Ends {
    int32_t x1, y1, x2, y2;
};

// Copies the coordinates into 32 bits, so differences of two 16-bit values cannot overflow. The
// LineDef and its Vertex numbers must be valid; nothing is tested here.
Ends EndsOf(int n) {
    const LineDef &ld = LineDefArray[n];
    return Ends{VertexArray[ld.startVertex].x, VertexArray[ld.startVertex].y,
                VertexArray[ld.endVertex].x, VertexArray[ld.endVertex].y};
}

// Where LineDef e meets the line through the ray's origin: with the
// differences up to 17 bits the product is formed in 64 bits, which gives
// the 32-bit result wherever that does not overflow.
int32_t CrossingY(const Ends &e, int32_t mx) {
    // The caller must have ruled out x1 == x2, which would divide by zero. For (0, 0) to (10, 5)
    // and mx 4 the result is 0 + 5 * 4 / 10 = 2; fractions are dropped.
    return static_cast<int32_t>(e.y1 +
                                static_cast<int64_t>(e.y2 - e.y1) * (mx - e.x1) / (e.x2 - e.x1));
}

int32_t CrossingX(const Ends &e, int32_t my) {
    return static_cast<int32_t>(e.x1 +
                                static_cast<int64_t>(e.x2 - e.x1) * (my - e.y1) / (e.y2 - e.y1));
}

bool InSector(int side, int sector) { return side >= 0 && SectorOfSide(side) == sector; }

} // namespace

namespace {

// The search of FacingSectorOf over the LineDefs that candidates(vertical,
// visit) visits, in ascending order; they must include every LineDef the
// ray's line crosses.
template <typename Candidates> int FacingSectorSearch(int n, int side, Candidates candidates) {
    if (n < 0 || n >= LineDefCount)
        return -1;
    Ends self = EndsOf(n);
    int16_t mx16, my16;
    LineDefMidpoint32(n, &mx16, &my16);
    int32_t mx = mx16;
    int32_t my = my16;
    // The direction turned a quarter to the right, so it points out of the first side: a LineDef
    // going up from (0, 0) to (0, 10) gives (10, 0), to the right. Side 0 flips it towards the
    // second side; other values keep it.
    int32_t nx = self.y2 - self.y1;
    int32_t ny = -(self.x2 - self.x1);
    if (side == 0) {
        nx = -nx;
        ny = -ny;
    }
    // The ray runs along one axis, the one the normal leans to; at exactly 45 degrees it runs
    // horizontally. That leaves one coordinate fixed and makes each crossing a single division.
    bool vertical = std::abs(nx) < std::abs(ny);
    bool positive = vertical ? ny > 0 : nx > 0; // up or right
    int32_t best = positive ? 32767 : -32767;
    int32_t bestMid = 0;
    int hit = -1;
    candidates(vertical, mx, my, [&](int i) {
        if (i == n)
            return;
        Ends e = EndsOf(i);
        int32_t at, mid;
        if (vertical) {
            // Half-open test: x ends 0 and 10 are crossed for mx 0 to 9, not 10. A corner between
            // two LineDefs that continue in the same direction is thus hit once, and a LineDef
            // parallel to the ray drops out before the division.
            if ((mx < e.x1) == (mx < e.x2))
                return;
            at = CrossingY(e, mx);
            mid = e.y1 + (e.y2 - e.y1) / 2;
            // Crossings at the origin or behind it do not count.
            if (positive ? at <= my : at >= my)
                return;
        } else {
            if ((my < e.y1) == (my < e.y2))
                return;
            at = CrossingX(e, my);
            mid = e.x1 + (e.x2 - e.x1) / 2;
            if (positive ? at <= mx : at >= mx)
                return;
        }
        bool nearer = positive ? at < best : at > best;
        // Two LineDefs can meet the ray at the same point, for example in a shared corner. The one
        // whose middle lies further back against the ray wins; with equal middles the earlier
        // visited stays. The hit test also admits a first crossing that equals the starting limit.
        bool tieWon = at == best && (hit < 0 || (positive ? mid < bestMid : mid > bestMid));
        if (nearer || tieWon) {
            best = at;
            bestMid = mid;
            hit = i;
        }
    });
    if (hit < 0)
        return -1;
    Ends e = EndsOf(hit);
    // Picks the side the ray arrives at. A LineDef going from left to right has its first side
    // below, so a ray going up meets sideDef1 and one going down meets sideDef2.
    bool second = vertical ? (e.x1 < e.x2 && !positive) || (e.x1 >= e.x2 && positive)
                           : (e.y1 < e.y2 && positive) || (e.y1 >= e.y2 && !positive);
    const LineDef &ld = LineDefArray[hit];
    return SectorOfSide(second ? ld.sideDef2 : ld.sideDef1);
}

int StripOf(int32_t value, int32_t base, int32_t width, size_t count) {
    // With base -100 and width 50, value 30 falls into strip 130 / 50 = 2. Results outside the
    // strips are clamped to the first or last, so the index is valid as long as there is a strip.
    int32_t s = (value - base) / width;
    return s < 0 ? 0 : s >= static_cast<int32_t>(count) ? static_cast<int>(count) - 1 : s;
}

// Puts each LineDef into the strips of its range [low, high) on one axis.
void FillStrips(std::vector<std::vector<int16_t>> &strips, int32_t base, int32_t width, bool byX) {
    // Going through the LineDefs in number order leaves every strip ascending, so ties fall as
    // they do in the full scan.
    for (int i = 0; i < LineDefCount; i++) {
        Ends e = EndsOf(i);
        int32_t a = byX ? e.x1 : e.y1, b = byX ? e.x2 : e.y2;
        int32_t low = a < b ? a : b, high = a < b ? b : a;
        if (low == high)
            continue; // crosses no line of that axis
        int first = StripOf(low, base, width, strips.size());
        // high - 1 matches the half-open crossing test: a LineDef ending exactly where a strip
        // begins is not crossed there.
        int last = StripOf(high - 1, base, width, strips.size());
        for (int s = first; s <= last; s++)
            strips[static_cast<size_t>(s)].push_back(static_cast<int16_t>(i));
    }
}

} // namespace

// Visits all LineDefs on each call and needs no preparation, so it suits callers that change the
// level between calls.
int FacingSectorOf(int n, int side) {
    return FacingSectorSearch(n, side, [](bool, int32_t, int32_t, auto visit) {
        for (int i = 0; i < LineDefCount; i++)
            visit(i);
    });
}

// The index stores LineDef numbers sorted by position, so moving Vertices or adding, removing or
// rejoining LineDefs makes it stale. Changing the Sector of a SideDef does not, because the search
// reads that from the arrays.
FacingIndex BuildFacingIndex() {
    FacingIndex index;
    int32_t minX = 32767, minY = 32767, maxX = -32768, maxY = -32768;
    for (int v = 0; v < VertexCount; v++) {
        minX = std::min<int32_t>(minX, VertexArray[v].x);
        maxX = std::max<int32_t>(maxX, VertexArray[v].x);
        minY = std::min<int32_t>(minY, VertexArray[v].y);
        maxY = std::max<int32_t>(maxY, VertexArray[v].y);
    }
    // Without Vertices the limits would still be reversed and give a negative strip count.
    if (VertexCount == 0)
        minX = minY = maxX = maxY = 0;
    // About as many strips as LineDefs on the longer side, so that a strip
    // holds a few LineDefs of a real level.
    int32_t span = std::max(maxX - minX, maxY - minY) + 1;
    // A quarter as many strips as LineDefs, from 1 to 4096. With 40 LineDefs and a span of 1001
    // that is 10 strips, each (1001 + 9) / 10 = 101 wide; rounding up keeps the number within the
    // target.
    int32_t strips = std::clamp<int32_t>(LineDefCount / 4, 1, 4096);
    index.width = std::max<int32_t>(1, (span + strips - 1) / strips);
    index.minX = minX;
    index.minY = minY;
    // The + 1 gives the highest coordinate a strip too, and at least one strip when all Vertices
    // share a coordinate.
    index.byX.resize(static_cast<size_t>((maxX - minX) / index.width + 1));
    index.byY.resize(static_cast<size_t>((maxY - minY) / index.width + 1));
    FillStrips(index.byX, minX, index.width, true);
    FillStrips(index.byY, minY, index.width, false);
    return index;
}

int FacingSectorOf(int n, int side, const FacingIndex &index) {
    return FacingSectorSearch(n, side, [&index](bool vertical, int32_t mx, int32_t my, auto visit) {
        // A vertical ray keeps its x, so the one strip holding mx contains every LineDef it can
        // cross. Others in that strip are rejected by the crossing test.
        const std::vector<std::vector<int16_t>> &strips = vertical ? index.byX : index.byY;
        int s = vertical ? StripOf(mx, index.minX, index.width, strips.size())
                         : StripOf(my, index.minY, index.width, strips.size());
        for (int16_t i : strips[static_cast<size_t>(s)])
            visit(i);
    });
}

// Runs through the list three times: to count the SideDefs needed, to find a Sector to take after,
// and to attach the sides. The first pass must mirror the last, or the room test would not cover
// what is created.
int MakeSectorFromLineDefs(int mode, ObjectSelection lineDefs) {
    int b = -1;
    int newSides = 0;
    for (SelectionEntry *e = lineDefs; e; e = e->next) {
        if (e->objnum < 0 || e->objnum >= LineDefCount)
            continue;
        const LineDef &ld = LineDefArray[e->objnum];
        if (ld.sideDef1 < 0)
            newSides++;
        else if (mode != kMakeSectorRetrace && ld.sideDef2 < 0)
            newSides++;
    }
    for (SelectionEntry *e = lineDefs; e; e = e->next) {
        if (e->objnum < 0 || e->objnum >= LineDefCount)
            continue;
        const LineDef &ld = LineDefArray[e->objnum];
        // A LineDef with just a first side settles the choice and ends the search. Otherwise the
        // last listed LineDef with a first side decides, and b stays -1 when there is none.
        if (ld.sideDef1 >= 0) {
            b = SectorOfSide(ld.sideDef1);
            if (ld.sideDef2 < 0)
                break;
        }
    }
    // Retracing reuses the Sector found and needs a new one just when there is none.
    bool newSector = b < 0 || mode != kMakeSectorRetrace;
    if ((newSector && !HasRoomFor(kSector, 1)) || !HasRoomFor(kSideDef, newSides)) {
        TellObjectLimit("The Sector cannot be made:");
        return -1;
    }
    int c = b;
    if (newSector)
        c = CreateObject(kSector, -1);
    if (b >= 0) {
        // Heights, light and floor and ceiling textures are taken over; a new Sector keeps the
        // default special and tag. Both references are taken after CreateObject may have moved the
        // array.
        Sector &to = SectorArray[c];
        const Sector &from = SectorArray[b];
        to.floorHeight = from.floorHeight;
        to.ceilingHeight = from.ceilingHeight;
        to.lightLevel = from.lightLevel;
        std::memcpy(to.floorTexture, from.floorTexture, 8);
        std::memcpy(to.ceilingTexture, from.ceilingTexture, 8);
    }
    for (SelectionEntry *e = lineDefs; e; e = e->next) {
        int l = e->objnum;
        if (l < 0 || l >= LineDefCount)
            continue;
        // A LineDef without a first side gets that one alone, in either mode. One that has it gets
        // a second side, or has its existing second side moved to Sector c, unless retracing.
        if (LineDefArray[l].sideDef1 < 0) {
            int side = CreateObject(kSideDef, -1);
            SideDefArray[side].sector = static_cast<int16_t>(c);
            LineDefArray[l].sideDef1 = static_cast<int16_t>(side);
        } else if (mode != kMakeSectorRetrace) {
            if (LineDefArray[l].sideDef2 < 0) {
                int side = CreateObject(kSideDef, -1);
                LineDefArray[l].sideDef2 = static_cast<int16_t>(side);
            }
            SideDefArray[LineDefArray[l].sideDef2].sector = static_cast<int16_t>(c);
            // Replaces the whole field, so other flags the LineDef had are dropped.
            LineDefArray[l].flags = 4;
            SetTexture(SideDefArray[LineDefArray[l].sideDef1].normalTexture, "-");
            SetTexture(SideDefArray[LineDefArray[l].sideDef2].normalTexture, "-");
        }
    }
    MarkChanged();
    return c;
}

int DivideSector(int a, int b) {
    if (a < 0 || b < 0 || a >= VertexCount || b >= VertexCount)
        return -1;
    // The Sector to divide is the one around the point midway between the two Vertices.
    int h = FindObjectInBox(false, kSector, VertexArray[a].x, VertexArray[a].y, VertexArray[b].x,
                            VertexArray[b].y);
    if (h < 0) {
        TellUser("", "No Sector between Vertex %d and %d", a, b);
        return -1;
    }
    // A LineDef from a Vertex to itself, or one lying on another, would
    // give the new Sector no area.
    if (a == b) {
        TellUser("", "Cannot divide a Sector from Vertex %d to itself", a);
        return -1;
    }
    if (VertexArray[a].x == VertexArray[b].x && VertexArray[a].y == VertexArray[b].y) {
        TellUser("", "Vertex %d and %d lie on the same spot", a, b);
        return -1;
    }
    for (int i = 0; i < LineDefCount; i++) {
        const LineDef &ld = LineDefArray[i];
        if ((ld.startVertex == a && ld.endVertex == b) ||
            (ld.startVertex == b && ld.endVertex == a)) {
            TellUser("", "Vertex %d and %d are already joined by LineDef %d", a, b, i);
            return -1;
        }
    }
    // The walk keeps h on its right. A boundary that crosses itself could
    // circle without passing a or b: no path is longer than the LineDefs.
    std::vector<int> path;
    int cur = a;
    while (cur != b) {
        int next = -1;
        int to = -1;
        for (int i = 0; i < LineDefCount && next < 0; i++) {
            const LineDef &ld = LineDefArray[i];
            // A LineDef has its first side on the right, so it is followed from start to end where
            // that side is in h, and from end to start where the second side is. Of several that
            // fit, the lowest number is taken.
            if (InSector(ld.sideDef1, h) && ld.startVertex == cur) {
                next = i;
                to = ld.endVertex;
            } else if (InSector(ld.sideDef2, h) && ld.endVertex == cur) {
                next = i;
                to = ld.startVertex;
            }
        }
        if (next < 0 || static_cast<int>(path.size()) >= LineDefCount) {
            char first[80];
            std::snprintf(first, sizeof first, "Cannot find a closed path from Vertex %d to %d", a,
                          b);
            char second[80];
            if (cur == a)
                std::snprintf(second, sizeof second,
                              "There is no SideDef starting from Vertex %d on Sector %d", a, h);
            else
                std::snprintf(second, sizeof second,
                              "Check if Sector %d is closed (cannot go past Vertex %d)", h, cur);
            OperationDialogs.pressAnyKey(first, second);
            return -1;
        }
        path.push_back(next);
        cur = to;
        // Back at the start without meeting b: the two lie on separate loops, such as the outer
        // wall and a pillar.
        if (cur == a && cur != b) {
            TellUser("", "Vertex %d is not on the same Sector (%d) as Vertex %d", b, h, a);
            return -1;
        }
    }
    // Up to here nothing has been changed, so every refusal above leaves the level as it was.
    if (!HasRoomFor(kSector, 1) || !HasRoomFor(kLineDef, 1) || !HasRoomFor(kSideDef, 2)) {
        TellObjectLimit("The Sector cannot be divided:");
        return -1;
    }
    // A full copy of h, its special and tag included.
    int s = CreateObject(kSector, h);
    int l = CreateObject(kLineDef, -1);
    // Direction matters: the path from a to b had h on its right, so the part it encloses lies
    // left of a straight line from a to b. The right side therefore keeps h and the left gets the
    // new Sector.
    LineDefArray[l].startVertex = static_cast<int16_t>(a);
    LineDefArray[l].endVertex = static_cast<int16_t>(b);
    LineDefArray[l].flags = 4;
    int right = CreateObject(kSideDef, -1);
    int left = CreateObject(kSideDef, -1); // its default Sector is the new one
    SideDefArray[right].sector = static_cast<int16_t>(h);
    SetTexture(SideDefArray[right].normalTexture, "-");
    SetTexture(SideDefArray[left].normalTexture, "-");
    LineDefArray[l].sideDef1 = static_cast<int16_t>(right);
    LineDefArray[l].sideDef2 = static_cast<int16_t>(left);
    for (int i : path) {
        LineDef &ld = LineDefArray[i];
        int side = InSector(ld.sideDef1, h) ? ld.sideDef1 : ld.sideDef2;
        SideDefArray[side].sector = static_cast<int16_t>(s);
    }
    // What stands inside the part cut off (pillars, inner details) goes with it.
    for (int i = 0; i < LineDefCount; i++) {
        // The path's sides must already name s, because the ray search reads the current Sector
        // numbers. Sides moved in this loop count for later LineDefs as well.
        const LineDef &ld = LineDefArray[i];
        if (InSector(ld.sideDef1, h) && FacingSectorOf(i, 1) == s)
            SideDefArray[ld.sideDef1].sector = static_cast<int16_t>(s);
        if (InSector(ld.sideDef2, h) && FacingSectorOf(i, 0) == s)
            SideDefArray[ld.sideDef2].sector = static_cast<int16_t>(s);
    }
    MarkChanged();
    return s;
}

int HalveLineDefsAndDivideSector(int a, int b) {
    if (a < 0 || b < 0 || a >= LineDefCount || b >= LineDefCount)
        return -1;
    int sa1 = SectorOfSide(LineDefArray[a].sideDef1);
    int sa2 = SectorOfSide(LineDefArray[a].sideDef2);
    int sb1 = SectorOfSide(LineDefArray[b].sideDef1);
    int sb2 = SectorOfSide(LineDefArray[b].sideDef2);
    // The >= 0 tests keep two missing sides from passing as a common Sector. With a between
    // Sectors 2 and 3 and b between 3 and 5, Sector 3 is shared.
    bool shared =
        (sa1 >= 0 && (sa1 == sb1 || sa1 == sb2)) || (sa2 >= 0 && (sa2 == sb1 || sa2 == sb2));
    if (!shared) {
        TellUser("", "LineDefs %d and %d are not adjacent to the same Sector", a, b);
        return -1;
    }
    if (a == b) {
        TellUser("", "Cannot divide a Sector between LineDef %d and itself", a);
        return -1;
    }
    ObjectSelection list = nullptr;
    SelectObject(&list, a);
    SelectObject(&list, b); // b at the head: its new Vertex comes first
    // These counts are also the numbers the new objects get: b's middle Vertex is vertices and a's
    // is vertices + 1, and the second halves start at lineDefs in the same order.
    int vertices = VertexCount;
    int lineDefs = LineDefCount;
    bool levelChanged = LevelChanged;
    bool mapChanged = MapChanged;
    HalveLineDefs(list);
    ClearSelection(&list);
    if (VertexCount != vertices + 2)
        return -1;
    int s = DivideSector(vertices + 1, vertices);
    if (s >= 0)
        return s;
    // Refused: join the halves again, so that the refusal changes nothing.
    // The copies and the new Vertices are the last of their arrays.
    const int halved[2] = {b, a};
    // Runs backwards so that lineDefs + i still names the right half. Each LineDef first gets its
    // far end back, then the half goes along with its SideDefs.
    for (int i = 1; i >= 0; i--) {
        LineDefArray[halved[i]].endVertex = LineDefArray[lineDefs + i].endVertex;
        RemoveObject(kLineDef, lineDefs + i);
    }
    // Must follow the joining, since deleting a Vertex deletes the LineDefs still using it. The
    // higher number goes first and leaves the lower one valid.
    RemoveObject(kVertex, vertices + 1);
    RemoveObject(kVertex, vertices);
    // The deletions set both flags, so the values from before the halving are put back.
    LevelChanged = levelChanged;
    MapChanged = mapChanged;
    return -1;
}

void UniteSectors(ObjectSelection *list) {
    if (!*list)
        return;
    // The head of the list survives. Its entries are taken out so that neither the renaming nor
    // the deletion touches it.
    int k = (*list)->objnum;
    while (IsInSelection(*list, k))
        UnSelectObject(list, k);
    for (int i = 0; i < SideDefCount; i++)
        if (IsInSelection(*list, SideDefArray[i].sector))
            SideDefArray[i].sector = static_cast<int16_t>(k);
    // Each deleted Sector with a lower number moves the survivor down by one. With 7, 3, 9 listed,
    // k is 7 and below is 1, so the list ends up holding 6.
    int below = 0;
    for (SelectionEntry *e = *list; e; e = e->next)
        if (e->objnum >= 0 && e->objnum < k)
            below++;
    // No SideDef names them now: only their records leave.
    RemoveObjects(kSector, list);
    SelectObject(list, k - below);
    MarkChanged();
}

void RemoveLineDefsUniteSectors(ObjectSelection *list) {
    // All LineDefs are tested before any is changed, so an error leaves the level and the list
    // untouched.
    for (SelectionEntry *e = *list; e; e = e->next) {
        int l = e->objnum;
        if (l < 0 || l >= LineDefCount)
            continue;
        const LineDef &ld = LineDefArray[l];
        if (ld.sideDef1 < 0 || ld.sideDef2 < 0 || ld.sideDef1 >= SideDefCount ||
            ld.sideDef2 >= SideDefCount) {
            TellUser("", "ERROR: LineDef %d has only one side", l);
            return;
        }
        if (SectorOfSide(ld.sideDef1) < 0 || SectorOfSide(ld.sideDef2) < 0) {
            TellUser("side is not bound to any Sector", "ERROR: LineDef %d has two sides, but one",
                     l);
            return;
        }
    }
    for (SelectionEntry *e = *list; e; e = e->next) {
        int l = e->objnum;
        if (l < 0 || l >= LineDefCount)
            continue;
        // Read afresh each round, as the previous union may have renumbered Sectors. Equal numbers
        // mean an earlier LineDef already joined the two.
        int s1 = SectorOfSide(LineDefArray[l].sideDef1);
        int s2 = SectorOfSide(LineDefArray[l].sideDef2);
        if (s1 == s2)
            continue;
        ObjectSelection pair = nullptr;
        SelectObject(&pair, s2);
        SelectObject(&pair, s1); // s2 is merged into s1
        UniteSectors(&pair);
        ClearSelection(&pair);
    }
    // Comes last, because the unions need the SideDefs that go with the LineDefs.
    RemoveObjects(kLineDef, list);
    MarkChanged();
}
