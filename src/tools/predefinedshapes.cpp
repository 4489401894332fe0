#include "tools/predefinedshapes.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "level/levelmodel.h"
#include "operations/doorslifts.h"
#include "operations/geometryops.h"
#include "operations/geometryutil.h"
#include "operations/objectlifetime.h"
#include "operations/operationdialogs.h"
#include "operations/selection.h"

namespace {

constexpr int16_t kTwoSidedFlags = 4;
constexpr double kRadiansPerDegree = 0.0174533;

struct Point32 {
    int32_t x, y;
};

// How many objects of each kind a piece adds.
struct PieceSize {
    int vertices, lineDefs, sideDefs, sectors;
};

const char *DefaultTexture(int index) { return Settings.defaultTextures[index]; }

Point32 PolygonPoint(int16_t x, int16_t y, int k, int sides, int radius) {
    double a = 6.2832 * k / sides;
    return Point32{x + static_cast<int32_t>(std::trunc(radius * std::cos(a))),
                   y + static_cast<int32_t>(std::trunc(radius * std::sin(a)))};
}

// The points fit the map, and the piece fits the level; otherwise the user
// is told why nothing is built.
bool PieceFits(const std::vector<Point32> &points, const PieceSize &size) {
    for (const Point32 &p : points) {
        if (!IsCoordinate(p.x) || !IsCoordinate(p.y)) {
            OperationDialogs.pressAnyKey(
                "The object does not fit there:",
                "a coordinate would pass the map's range, -32768 to 32767.");
            return false;
        }
    }
    if (!HasRoomFor(kVertex, size.vertices) || !HasRoomFor(kLineDef, size.lineDefs) ||
        !HasRoomFor(kSideDef, size.sideDefs) || !HasRoomFor(kSector, size.sectors)) {
        TellObjectLimit("The object cannot be built:");
        return false;
    }
    return true;
}

// Heights of a Sector moved by delta stay 16-bit.
bool HeightFits(int32_t height, int32_t delta) {
    int32_t h = height + delta;
    return h >= -32768 && h <= 32767;
}

int AddVertex(Point32 p) { return CreateObject(kVertex, -1, p.x, p.y); }

int AddSide(int sector) {
    int s = CreateObject(kSideDef, -1);
    SideDefArray[s].sector = static_cast<int16_t>(sector);
    return s;
}

// A new LineDef with a new first SideDef facing sector.
int AddLineDef(int from, int to, int sector) {
    int l = CreateObject(kLineDef, -1);
    LineDefArray[l].startVertex = static_cast<int16_t>(from);
    LineDefArray[l].endVertex = static_cast<int16_t>(to);
    int side = AddSide(sector);
    LineDefArray[l].sideDef1 = static_cast<int16_t>(side);
    return l;
}

// A two-sided LineDef: the first SideDef facing front with the default
// upper and lower textures, the second facing back, no middle textures.
int AddTwoSidedLineDef(int from, int to, int front, int back) {
    int l = AddLineDef(from, to, front);
    int side2 = AddSide(back);
    LineDef &ld = LineDefArray[l];
    ld.sideDef2 = static_cast<int16_t>(side2);
    ld.flags = kTwoSidedFlags;
    SideDef &s1 = SideDefArray[ld.sideDef1];
    SetTexture(s1.upperTexture, DefaultTexture(kTexUpper));
    SetTexture(s1.lowerTexture, DefaultTexture(kTexLower));
    SetTexture(s1.normalTexture, "-");
    SetTexture(SideDefArray[side2].normalTexture, "-");
    return l;
}

// The inner Sector of a pool, pedestal or light box behind the LineDefs
// from first on, set from the Sector their first SideDefs face.
void FinishInnerObject(int firstLineDef, int kind, int depth) {
    int inner = CreateObject(kSector, -1);
    for (int l = firstLineDef; l < LineDefCount; l++) {
        int side2 = AddSide(inner);
        LineDef &ld = LineDefArray[l];
        ld.sideDef2 = static_cast<int16_t>(side2);
        ld.flags = kTwoSidedFlags;
        SideDef &outer = SideDefArray[ld.sideDef1];
        SideDef &in = SideDefArray[side2];
        SetTexture(outer.normalTexture, "-");
        SetTexture(in.normalTexture, "-");
        int around = SectorOfSide(ld.sideDef1);
        if (around < 0)
            continue;
        const Sector &o = SectorArray[around];
        Sector &n = SectorArray[inner];
        n.ceilingHeight = o.ceilingHeight;
        switch (kind) {
        case kSunkenPool:
            n.floorHeight = static_cast<int16_t>(o.floorHeight - depth);
            std::copy(o.ceilingTexture, o.ceilingTexture + 8, n.ceilingTexture);
            SetTexture(n.floorTexture, DefaultTexture(kTexPoolBottom));
            SetTexture(in.lowerTexture, DefaultTexture(kTexPoolSide));
            break;
        case kPedestal:
            n.floorHeight = static_cast<int16_t>(o.floorHeight + depth);
            std::copy(o.ceilingTexture, o.ceilingTexture + 8, n.ceilingTexture);
            SetTexture(n.floorTexture, DefaultTexture(kTexPedestalTop));
            SetTexture(outer.lowerTexture, DefaultTexture(kTexPedestalSide));
            break;
        default: // light boxes
            n.floorHeight = static_cast<int16_t>(o.floorHeight + depth);
            n.ceilingHeight = static_cast<int16_t>(o.ceilingHeight - depth);
            SetTexture(n.floorTexture, DefaultTexture(kTexLight));
            SetTexture(n.ceilingTexture, DefaultTexture(kTexLight));
            SetTexture(outer.lowerTexture, DefaultTexture(kTexPedestalSide));
            SetTexture(outer.upperTexture, DefaultTexture(kTexPedestalSide));
            break;
        }
        n.lightLevel = o.lightLevel;
        // Built anyway: the user fixes the heights afterwards.
        if (n.ceilingHeight < n.floorHeight)
            OperationDialogs.pressAnyKey("The floor is GT ceiling, please fix!", "");
    }
}

// A closed loop through points: a room (a new Sector, the LineDefs running
// clockwise as the order gives them) or an object in place.sector, maybe
// finished as a pool, pedestal or light box.
bool BuildLoop(const PredefinedPlace &place, const std::vector<Point32> &points,
               const std::vector<std::pair<int, int>> &edges, bool room, int kind, int depth) {
    bool inner = !room && kind != kPillar;
    int n = static_cast<int>(edges.size());
    PieceSize size{static_cast<int>(points.size()), n, inner ? 2 * n : n, (room || inner) ? 1 : 0};
    if (!PieceFits(points, size))
        return false;
    if (inner) {
        const Sector &o = SectorArray[place.sector];
        if (!HeightFits(o.floorHeight, -depth) || !HeightFits(o.floorHeight, depth) ||
            !HeightFits(o.ceilingHeight, -depth)) {
            OperationDialogs.pressAnyKey("The object cannot be built:",
                                         "a height would pass -32768 to 32767.");
            return false;
        }
    }
    int target = room ? CreateObject(kSector, -1) : place.sector;
    int first = VertexCount;
    for (const Point32 &p : points)
        AddVertex(p);
    int firstLineDef = LineDefCount;
    for (const auto &[from, to] : edges)
        AddLineDef(first + from, first + to, target);
    if (inner)
        FinishInnerObject(firstLineDef, kind, depth);
    return true;
}

// Counts and change flags before a piece, so that a piece whose turn was
// refused can be taken away again.
struct LevelMark {
    int vertices, lineDefs, sectors;
    bool levelChanged, mapChanged;
};

LevelMark MarkLevel() {
    return LevelMark{VertexCount, LineDefCount, SectorCount, LevelChanged, MapChanged};
}

// Removes what was made since the mark: the LineDefs with their SideDefs,
// the Vertices and the Sectors, all last in their arrays.
void RemovePieceSince(const LevelMark &m) {
    while (LineDefCount > m.lineDefs)
        RemoveObject(kLineDef, LineDefCount - 1);
    while (VertexCount > m.vertices)
        RemoveObject(kVertex, VertexCount - 1);
    while (SectorCount > m.sectors)
        RemoveObject(kSector, SectorCount - 1);
    LevelChanged = m.levelChanged;
    MapChanged = m.mapChanged;
}

ObjectSelection LineDefsSince(const LevelMark &m) {
    ObjectSelection list = nullptr;
    for (int l = m.lineDefs; l < LineDefCount; l++)
        SelectObject(&list, l);
    return list;
}

// Turns the LineDefs made since the mark; a turn that would leave the map
// is refused (with the operation's message) and the piece taken away.
bool TurnPiece(const LevelMark &m, int degrees) {
    if (degrees == 0)
        return true;
    ObjectSelection list = LineDefsSince(m);
    bool turned = TurnAndScaleObjects(kLineDef, list, degrees * kRadiansPerDegree, 1.0);
    ClearSelection(&list);
    if (!turned)
        RemovePieceSince(m);
    return turned;
}

} // namespace

void AddPolygonVertices(int16_t x, int16_t y, int sides, int radius) {
    for (int k = 0; k < sides; k++)
        AddVertex(PolygonPoint(x, y, k, sides, radius));
}

bool BuildRectangle(const PredefinedPlace &place, int width, int length, bool room, int kind,
                    int depth) {
    int32_t x = place.x, y = place.y;
    // A (x, y), B (x + W, y), C (x + W, y + L), D (x, y + L).
    std::vector<Point32> points = {
        {x, y}, {x + width, y}, {x + width, y + length}, {x, y + length}};
    std::vector<std::pair<int, int>> edges;
    if (room)
        edges = {{3, 2}, {2, 1}, {1, 0}, {0, 3}};
    else
        edges = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
    return BuildLoop(place, points, edges, room, kind, depth);
}

bool BuildPolygon(const PredefinedPlace &place, int sides, int radius, bool room, int kind,
                  int depth) {
    std::vector<Point32> points;
    for (int k = 0; k < sides; k++)
        points.push_back(PolygonPoint(place.x, place.y, k, sides, radius));
    std::vector<std::pair<int, int>> edges;
    for (int j = 0; j < sides; j++) {
        int next = (j + 1) % sides;
        if (room)
            edges.push_back(j < sides - 1 ? std::pair{j + 1, j} : std::pair{0, sides - 1});
        else
            edges.push_back({j, next});
    }
    return BuildLoop(place, points, edges, room, kind, depth);
}

const char *StairsProblem(const StairsValues &v) {
    int32_t room = static_cast<int32_t>(v.ceiling) - v.floor;
    if (room < static_cast<int32_t>(v.steps) * v.stepHeight)
        return "The stairs are too high for sector";
    if (room >= 1024)
        return "The maximum difference (ceiling - floor)= 1023";
    return nullptr;
}

bool BuildStairs(const PredefinedPlace &place, const StairsValues &v, bool room) {
    int32_t x = place.x, y = place.y;
    int steps = v.steps;
    std::vector<Point32> points;
    for (int k = 0; k <= steps; k++) {
        points.push_back({x, y + k * v.stepDepth});
        points.push_back({x + v.stepWidth, y + k * v.stepDepth});
    }
    PieceSize size{2 * (steps + 1), 3 * steps, (room ? 4 : 6) * steps, steps};
    if (!PieceFits(points, size))
        return false;
    LevelMark mark = MarkLevel();
    int first = VertexCount;
    for (const Point32 &p : points)
        AddVertex(p);
    auto left = [&](int k) { return first + 2 * k; };
    auto right = [&](int k) { return first + 2 * k + 1; };
    int below = place.sector;
    for (int k = 1; k <= steps; k++) {
        int step = CreateObject(kSector, -1);
        SectorArray[step].floorHeight = static_cast<int16_t>(v.floor + k * v.stepHeight);
        SectorArray[step].ceilingHeight = v.ceiling;
        if (room) {
            AddLineDef(left(k - 1), left(k), step);
            AddTwoSidedLineDef(left(k - 1), right(k - 1), below, step);
            AddLineDef(right(k), right(k - 1), step);
        } else {
            AddTwoSidedLineDef(left(k), left(k - 1), place.sector, step);
            AddTwoSidedLineDef(left(k - 1), right(k - 1), below, step);
            AddTwoSidedLineDef(right(k - 1), right(k), place.sector, step);
        }
        below = step;
    }
    // The top edge of the last step gets no LineDef: the stairs open onto
    // whatever the user joins them to.
    return TurnPiece(mark, v.angle);
}

bool BuildPredefinedDoor(const PredefinedPlace &place, int width, int length, int angle) {
    int32_t x = place.x, y = place.y;
    std::vector<Point32> points = {
        {x, y}, {x + width, y}, {x + width, y + length}, {x, y + length}};
    if (!PieceFits(points, PieceSize{4, 4, 4, 0}))
        return false;
    LevelMark mark = MarkLevel();
    int a = VertexCount;
    for (const Point32 &p : points)
        AddVertex(p);
    int b = a + 1, c = a + 2, d = a + 3;
    // The sides along y run counter-clockwise (the door's faces), those
    // along x clockwise (its tracks), as the door maker wants them.
    AddLineDef(b, a, place.sector);
    AddLineDef(b, c, place.sector);
    AddLineDef(d, c, place.sector);
    AddLineDef(d, a, place.sector);
    if (!TurnPiece(mark, angle))
        return false;
    ObjectSelection list = LineDefsSince(mark);
    BuildDoor(list);
    ClearSelection(&list);
    return true;
}
