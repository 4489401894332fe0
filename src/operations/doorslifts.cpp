/*
 * Builds doors and lifts by rewriting LineDefs, SideDefs and Sectors of the level in place.
 * BuildDoor sorts four selected LineDefs into two pairs of face and edge and encloses a newly
 * created Sector with them. BuildLift takes an existing Sector, collects its border by scanning
 * the LineDefs, and turns that border to face outwards before setting types, tags and textures.
 * Both make their refusals before the first change, so a refused call leaves the level as it was,
 * and both set LevelChanged and MapChanged on success.
 */
#include "operations/doorslifts.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/settings.h"
#include "level/levelmodel.h"
#include "operations/geometryops.h"
#include "operations/geometryutil.h"
#include "operations/objectlifetime.h"
#include "operations/operationdialogs.h"

namespace {

constexpr int kDoorType = 1;
constexpr int kLiftSwitchType = 62;
constexpr int kLiftWalkOverType = 88;
constexpr int kTwoSidedFlags = 4;
constexpr int kDoorTrackFlags = 17; // "Impassible" and "LowerTx Unpegged"
constexpr int kLiftWallFlags = 1;   // "Impassible"
constexpr int kLiftHeadRoom = 56;

struct Point {
    int32_t x, y;
};

Point EndOf(int l) {
    const Vertex &v = VertexArray[LineDefArray[l].endVertex];
    return Point{v.x, v.y};
}

Point MidpointOf(int l) {
    int16_t x, y;
    LineDefMidpoint32(l, &x, &y);
    return Point{x, y};
}

// A third of the LineDef's length off its right side, from its midpoint.
Point RightOf(int l) {
    const Vertex &s = VertexArray[LineDefArray[l].startVertex];
    const Vertex &e = VertexArray[LineDefArray[l].endVertex];
    Point m = MidpointOf(l);
    return Point{m.x + (e.y - s.y) / 3, m.y + (s.x - e.x) / 3};
}

// Squares suffice for comparing distances and need no root. They are 64-bit because a difference
// of 50000 already squares to 2.5 billion, past the signed 32-bit range.
int64_t SquaredDistance(Point a, Point b) {
    int64_t dx = a.x - b.x;
    int64_t dy = a.y - b.y;
    return dx * dx + dy * dy;
}

const char *DefaultTexture(int index) { return Settings.defaultTextures[index]; }

void ShowDoorPairingHelp() {
    OperationDialogs.noticeOk("LineDefs Not Selected Correctly",
                              {"The LineDefs must all touch each other",
                               "The 2 LineDefs that become the Door are counter-clockwise.",
                               "The 2 Door Edge linedefs are clockwise.", "",
                               "Use the Flip-LineDef option under Misc to fix.",
                               "Refer to the On-line Help/Search Door"});
}

// ReverseLineDefs works on a selection, so the single LineDef is wrapped in a temporary one that
// is released here.
void ReverseOne(int l) {
    ObjectSelection one = nullptr;
    SelectObject(&one, l);
    ReverseLineDefs(one, true);
    ClearSelection(&one);
}

} // namespace

// Returns the new door Sector's number, or -1 when refused. On success the caller's entries are
// renumbered to the order edge, face, edge, face.
int BuildDoor(ObjectSelection list) {
    if (SelectionLength(list) != 4) {
        OperationDialogs.pressAnyKey("Select exactly Four LineDefs", "");
        return -1;
    }
    int lines[4];
    int i = 0;
    for (SelectionEntry *e = list; e; e = e->next, i++) {
        lines[i] = e->objnum;
        // The numbers index LineDefArray in the pairing below, so each is checked first.
        if (lines[i] < 0 || lines[i] >= LineDefCount) {
            OperationDialogs.pressAnyKey("Select exactly Four LineDefs", "");
            return -1;
        }
    }
    // Pairs of LineDefs ending at the same point: (face, edge) once sorted.
    bool paired[4] = {false, false, false, false};
    int faces[2], edges[2];
    int pairs = 0;
    for (int j = 0; j < 4 && pairs < 2; j++) {
        if (paired[j])
            continue;
        // The first unpaired LineDef with the same end point becomes the partner. A LineDef
        // without one is passed over, which leaves fewer than two pairs and ends in the help
        // notice.
        for (int k = 0; k < 4; k++) {
            if (k == j || paired[k])
                continue;
            Point ej = EndOf(lines[j]);
            Point ek = EndOf(lines[k]);
            if (ej.x != ek.x || ej.y != ek.y)
                continue;
            paired[j] = paired[k] = true;
            int face = lines[j];
            int edge = lines[k];
            // An edge lies on its face's left: k on j's right means j is the edge.
            Point mk = MidpointOf(edge);
            // Take a face from (0,0) to (90,0) and an edge from (90,60) to (90,0). Starting from
            // the face, the edge's midpoint (90,30) is at squared distance 2925 from the face's
            // midpoint and 5625 from its right point, so the guess stands. Starting from the edge,
            // the values are 2925 and 1525, so the two are swapped.
            if (SquaredDistance(mk, MidpointOf(face)) > SquaredDistance(mk, RightOf(face))) {
                face = lines[k];
                edge = lines[j];
            }
            faces[pairs] = face;
            edges[pairs] = edge;
            pairs++;
            break;
        }
    }
    if (pairs < 2) {
        ShowDoorPairingHelp();
        return -1;
    }
    // Edges sit at even positions and faces at odd ones; the loops below rely on that parity.
    const int order[4] = {edges[0], faces[0], edges[1], faces[1]};
    int newSides = 0;
    for (int n = 0; n < 4; n++) {
        const LineDef &ld = LineDefArray[order[n]];
        // An edge needs only its first SideDef, a face needs both. Counting them beforehand lets
        // the limit check refuse before anything is created.
        newSides += (ld.sideDef1 < 0) + (n % 2 == 1 && ld.sideDef2 < 0);
    }
    if (!HasRoomFor(kSector, 1) || !HasRoomFor(kSideDef, newSides)) {
        TellObjectLimit("The door cannot be made:");
        return -1;
    }
    i = 0;
    for (SelectionEntry *e = list; e; e = e->next, i++)
        e->objnum = static_cast<int16_t>(order[i]);

    // The Sector has to be created before any SideDef, since new SideDefs attach to the last
    // Sector.
    int door = CreateObject(kSector, -1);
    for (int n = 0; n < 4; n++) {
        int l = order[n];
        if (LineDefArray[l].sideDef1 < 0) {
            // A new SideDef's Sector is the last one: the door.
            LineDefArray[l].sideDef1 = static_cast<int16_t>(CreateObject(kSideDef, -1));
            OperationDialogs.pressAnyKey("Missing SideDef1 was added, Check the sector ref!", "");
        }
        if (n % 2 == 0)
            continue;
        if (LineDefArray[l].sideDef2 < 0)
            LineDefArray[l].sideDef2 = static_cast<int16_t>(CreateObject(kSideDef, -1));
        // Both SideDef numbers are valid from here on, so they can be used as indexes.
        LineDef &face = LineDefArray[l];
        SideDef &front = SideDefArray[face.sideDef1];
        SideDef &back = SideDefArray[face.sideDef2];
        // Only the back of a face moves into the door; an existing front keeps the Sector outside
        // it.
        back.sector = static_cast<int16_t>(door);
        face.type = kDoorType;
        face.flags = kTwoSidedFlags;
        SetTexture(front.lowerTexture, "-");
        // The closed door's ceiling is down at floor level, so what is seen from outside is the
        // front's upper texture.
        SetTexture(front.upperTexture, DefaultTexture(kTexDoor));
        SetTexture(front.normalTexture, "-");
        SetTexture(back.upperTexture, "-");
        SetTexture(back.normalTexture, "-");
    }
    int closedHeight = 0;
    for (int n = 0; n < 4; n += 2) {
        LineDef &edge = LineDefArray[order[n]];
        SideDef &side = SideDefArray[edge.sideDef1];
        // The old Sector must be read before the SideDef is moved to the door, because its floor
        // supplies the closed height.
        int before = SectorOfSide(edge.sideDef1);
        closedHeight = before >= 0 ? SectorArray[before].floorHeight : 0;
        side.sector = static_cast<int16_t>(door);
        edge.flags = kDoorTrackFlags;
        SetTexture(side.normalTexture, DefaultTexture(kTexDoorTrack));
        SetTexture(side.upperTexture, "-");
        SetTexture(side.lowerTexture, "-");
    }
    // The door starts closed, at the floor on the second edge's side.
    SectorArray[door].floorHeight = static_cast<int16_t>(closedHeight);
    SectorArray[door].ceilingHeight = static_cast<int16_t>(closedHeight);
    LevelChanged = true;
    MapChanged = true;
    return door;
}

// Returns false without changing the level when the Sector number is invalid, no other Sector
// adjoins, no tag is free or the ceiling would go out of range.
bool BuildLift(int a) {
    if (a < 0 || a >= SectorCount)
        return false;
    ObjectSelection lift = nullptr, neighbours = nullptr, flip = nullptr, walls = nullptr;
    // Adds each adjoining Sector once and leaves out the lift itself.
    auto addNeighbour = [&](int side) {
        int s = SectorOfSide(side);
        if (s >= 0 && s != a && !IsInSelection(neighbours, s))
            SelectObject(&neighbours, s);
    };
    for (int i = 0; i < LineDefCount; i++) {
        const LineDef &ld = LineDefArray[i];
        // Two-sided LineDefs go to lift when the Sector is on side 2 and to flip when it is on
        // side 1; one with the Sector on both sides lands in both lists. One-sided ones become
        // walls.
        if (ld.sideDef1 >= 0 && ld.sideDef2 >= 0) {
            if (SectorOfSide(ld.sideDef2) == a) {
                SelectObject(&lift, i);
                addNeighbour(ld.sideDef1);
            }
            if (SectorOfSide(ld.sideDef1) == a) {
                SelectObject(&flip, i);
                addNeighbour(ld.sideDef2);
            }
        } else if (ld.sideDef1 >= 0 && SectorOfSide(ld.sideDef1) == a) {
            SelectObject(&walls, i);
        }
    }
    auto clearAll = [&]() {
        ClearSelection(&lift);
        ClearSelection(&neighbours);
        ClearSelection(&flip);
        ClearSelection(&walls);
    };
    if (!neighbours) {
        OperationDialogs.pressAnyKey("The lift must be connected to at least one other Sector.",
                                     "");
        clearAll();
        return false;
    }
    int tag = FirstFreeTag();
    int lowest = SectorArray[neighbours->objnum].floorHeight;
    int highest = lowest;
    for (SelectionEntry *e = neighbours; e; e = e->next) {
        int f = SectorArray[e->objnum].floorHeight;
        if (f < lowest)
            lowest = f;
        if (f > highest)
            highest = f;
    }
    if (tag < 0) {
        OperationDialogs.pressAnyKey("The lift cannot be made:", "every tag is in use.");
        clearAll();
        return false;
    }
    // A highest neighbour floor of 32720 would need a ceiling of 32776, which a 16-bit height
    // cannot hold.
    if (highest + kLiftHeadRoom > kMaxCoordinate &&
        SectorArray[a].ceilingHeight < highest + kLiftHeadRoom) {
        OperationDialogs.pressAnyKey("The lift cannot be made:",
                                     "its ceiling would pass the height range (32767).");
        clearAll();
        return false;
    }
    // The lift on the left of every LineDef of its border.
    ReverseLineDefs(flip, true);
    // After the reversal the flipped LineDefs join the rest. The membership test keeps out those
    // that were already in both lists.
    for (SelectionEntry *e = flip; e; e = e->next)
        if (!IsInSelection(lift, e->objnum))
            SelectObject(&lift, e->objnum);

    Sector &sector = SectorArray[a];
    // The floor rises to the highest neighbour and the ceiling keeps 56 units above that. With
    // neighbour floors 0 and 64, a lift of 0 to 72 becomes 64 to 120; larger values are kept.
    if (sector.floorHeight < highest)
        sector.floorHeight = static_cast<int16_t>(highest);
    if (sector.ceilingHeight < highest + kLiftHeadRoom)
        sector.ceilingHeight = static_cast<int16_t>(highest + kLiftHeadRoom);
    sector.tag = static_cast<int16_t>(tag);

    const char *liftTexture = DefaultTexture(kTexLift);
    for (SelectionEntry *e = lift; e; e = e->next) {
        int l = e->objnum;
        LineDef &ld = LineDefArray[l];
        ld.type = kLiftSwitchType;
        ld.flags = kTwoSidedFlags;
        ld.tag = static_cast<int16_t>(tag);
        SideDef &front = SideDefArray[ld.sideDef1]; // in the neighbour, facing out
        SideDef &back = SideDefArray[ld.sideDef2];  // facing into the lift
        // A middle texture on the outer side would hang across the opening, so it moves to the
        // lower part, unless that already has a texture, and is then removed.
        if (!TextureIsEmpty(front.normalTexture)) {
            if (TextureIsEmpty(front.lowerTexture))
                std::memcpy(front.lowerTexture, front.normalTexture, 8);
            SetTexture(front.normalTexture, "-");
        }
        if (TextureIsEmpty(front.lowerTexture))
            SetTexture(front.lowerTexture, liftTexture);
        SetTexture(back.normalTexture, "-");
        int p = SectorOfSide(ld.sideDef1);
        if (p < 0)
            continue;
        const Sector &next = SectorArray[p];
        // When the lift is down at the lowest neighbour floor, the step up to any higher neighbour
        // shows on the inner side and needs a texture. With floors 0 and 64, only the neighbour at
        // 64 gets one.
        if (next.floorHeight > lowest) {
            if (TextureIsEmpty(back.lowerTexture))
                SetTexture(back.lowerTexture, liftTexture);
        } else {
            SetTexture(back.lowerTexture, "-");
        }
        if (next.ceilingHeight < sector.ceilingHeight && TextureIsEmpty(back.upperTexture))
            SetTexture(back.upperTexture, DefaultTexture(kTexUpper));
        // A neighbour level with the lift's floor or above it gets the walk-over type, and its
        // LineDef is turned round to face the lift. This has to come last, as the code above
        // relies on side 1 being the neighbour's.
        if (next.floorHeight >= sector.floorHeight) {
            ld.type = kLiftWalkOverType;
            ReverseOne(l);
        }
    }
    // One-sided walls show only their middle texture, so that one is filled in when empty and the
    // other two are removed.
    for (SelectionEntry *e = walls; e; e = e->next) {
        LineDef &ld = LineDefArray[e->objnum];
        ld.flags = kLiftWallFlags;
        SideDef &side = SideDefArray[ld.sideDef1];
        if (TextureIsEmpty(side.normalTexture))
            SetTexture(side.normalTexture, DefaultTexture(kTexWall));
        SetTexture(side.upperTexture, "-");
        SetTexture(side.lowerTexture, "-");
    }
    clearAll();
    LevelChanged = true;
    MapChanged = true;
    return true;
}
