// Doors and lifts built from small levels.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/levelmodel.h"
#include "operations/doorslifts.h"
#include "operations/scripted_dialogs.h"

namespace {

using DoorsLifts = OperationsTest;

int SectorOf(int side) { return side >= 0 ? SideDefArray[side].sector : -1; }
const SideDef &Side(int side) { return SideDefArray[side]; }

// A door opening 64 wide, 16 deep between room A (Sector 0, below) and room
// B (Sector 1, above); its edges face Sectors 2 (left, floor 8) and 3
// (right, floor 24). LineDefs: 0 the bottom face (0,0)-(64,0), 1 the top
// face (64,16)-(0,16), counter-clockwise around the opening; 2 the left
// edge (0,0)-(0,16), 3 the right edge (64,16)-(64,0), clockwise.
struct DoorOpening {
    int bottom = 0, top = 1, left = 2, right = 3;
};
DoorOpening BuildDoorOpening(bool bottomHasFront = true, bool facesHaveBacks = true) {
    AddTestSector(0, 128);
    AddTestSector(0, 128);
    AddTestSector(8, 128);
    AddTestSector(24, 128);
    int v00 = AddTestVertex(0, 0), v64 = AddTestVertex(64, 0);
    int v016 = AddTestVertex(0, 16), v6416 = AddTestVertex(64, 16);
    AddTestLineDef(v00, v64, bottomHasFront ? AddTestSideDef(0) : -1,
                   facesHaveBacks ? AddTestSideDef(2) : -1);
    AddTestLineDef(v6416, v016, AddTestSideDef(1), facesHaveBacks ? AddTestSideDef(2) : -1);
    AddTestLineDef(v00, v016, AddTestSideDef(2));
    AddTestLineDef(v6416, v64, AddTestSideDef(3));
    return DoorOpening{};
}

TEST_F(DoorsLifts, ADoorBetweenTwoFacesAndTwoEdges) {
    DoorOpening d = BuildDoorOpening();
    ObjectSelection list = ListOf({d.bottom, d.left, d.top, d.right});
    int door = BuildDoor(list);
    EXPECT_TRUE(Script.messages.empty());
    ASSERT_EQ(door, 4);
    // Edge, face, edge, face.
    EXPECT_EQ(Numbers(list), (std::vector<int>{d.right, d.bottom, d.left, d.top}));
    // Closed at the floor of the second edge's old Sector.
    EXPECT_EQ(SectorArray[door].floorHeight, 8);
    EXPECT_EQ(SectorArray[door].ceilingHeight, 8);
    for (int face : {d.bottom, d.top}) {
        const LineDef &ld = LineDefArray[face];
        EXPECT_EQ(ld.type, 1);
        EXPECT_EQ(ld.flags, 4);
        EXPECT_EQ(SectorOf(ld.sideDef2), door);
        EXPECT_EQ(Name8(Side(ld.sideDef1).upperTexture), "DOORWOOD");
        EXPECT_EQ(Name8(Side(ld.sideDef1).lowerTexture), "-");
        EXPECT_EQ(Name8(Side(ld.sideDef1).normalTexture), "-");
        EXPECT_EQ(Name8(Side(ld.sideDef2).upperTexture), "-");
        EXPECT_EQ(Name8(Side(ld.sideDef2).normalTexture), "-");
    }
    EXPECT_EQ(SectorOf(LineDefArray[d.bottom].sideDef1), 0);
    EXPECT_EQ(SectorOf(LineDefArray[d.top].sideDef1), 1);
    for (int edge : {d.left, d.right}) {
        const LineDef &ld = LineDefArray[edge];
        EXPECT_EQ(ld.flags, 17);
        EXPECT_EQ(SectorOf(ld.sideDef1), door);
        EXPECT_EQ(Name8(Side(ld.sideDef1).normalTexture), "WOODWL");
        EXPECT_EQ(Name8(Side(ld.sideDef1).upperTexture), "-");
    }
    EXPECT_TRUE(MapChanged);
    EXPECT_TRUE(LevelIsConsistent());
    ClearSelection(&list);
}

TEST_F(DoorsLifts, MissingSidesOfADoorAreAdded) {
    DoorOpening d = BuildDoorOpening(false, false);
    ObjectSelection list = ListOf({d.top, d.right, d.left, d.bottom});
    int door = BuildDoor(list);
    ASSERT_EQ(door, 4);
    EXPECT_EQ(Script.messages,
              std::vector<std::string>{"Missing SideDef1 was added, Check the sector ref!"});
    EXPECT_EQ(SectorOf(LineDefArray[d.bottom].sideDef1), door);
    EXPECT_EQ(SectorOf(LineDefArray[d.bottom].sideDef2), door);
    EXPECT_EQ(SectorOf(LineDefArray[d.top].sideDef2), door);
    EXPECT_EQ(SideDefCount, 3 + 3);
    EXPECT_TRUE(LevelIsConsistent());
    ClearSelection(&list);
}

TEST_F(DoorsLifts, DoorRefusals) {
    DoorOpening d = BuildDoorOpening();
    // A closed square running clockwise: no two LineDefs end at one point.
    int s = AddTestSector();
    int first = AddTestRoom(200, 0, 264, 64, s);
    struct {
        std::vector<int> lines;
        const char *message;
    } cases[] = {
        {{d.bottom, d.top, d.left}, "Select exactly Four LineDefs"},
        {{d.bottom, d.top, d.left, d.right, first}, "Select exactly Four LineDefs"},
        {{first, first + 1, first + 2, first + 3},
         "LineDefs Not Selected Correctly | The LineDefs must all touch each other"},
    };
    for (const auto &c : cases) {
        Script.messages.clear();
        ObjectSelection list = nullptr;
        for (auto it = c.lines.rbegin(); it != c.lines.rend(); ++it)
            SelectObject(&list, *it);
        int sectors = SectorCount, sides = SideDefCount;
        EXPECT_EQ(BuildDoor(list), -1);
        ASSERT_EQ(Script.messages.size(), 1u);
        EXPECT_EQ(Script.messages[0].rfind(c.message, 0), 0u) << Script.messages[0];
        EXPECT_EQ(SectorCount, sectors);
        EXPECT_EQ(SideDefCount, sides);
        EXPECT_EQ(LineDefArray[first].flags, 1);
        EXPECT_FALSE(MapChanged);
        ClearSelection(&list);
    }
    EXPECT_NE(Script.messages[0].find("| Refer to the On-line Help/Search Door"),
              std::string::npos);
}

// A lift square (Sector 0, floor 0, ceiling 100) with rooms at floor 0
// (west, Sector 1), 24 (north, Sector 2) and 64 (east, Sector 3), and a wall
// to the south. West and east run with the lift on their right, north with
// it on its left.
struct LiftLevel {
    int west, north, east, south;
};
LiftLevel BuildLiftLevel() {
    AddTestSector(0, 100);
    AddTestSector(0, 128);
    AddTestSector(24, 96);
    AddTestSector(64, 200);
    int a = AddTestVertex(0, 0), b = AddTestVertex(0, 64);
    int c = AddTestVertex(64, 64), d = AddTestVertex(64, 0);
    LiftLevel l;
    l.west = AddTestLineDef(a, b, AddTestSideDef(0, "-"), AddTestSideDef(1, "STARTAN3"));
    l.north = AddTestLineDef(c, b, AddTestSideDef(2, "-"), AddTestSideDef(0, "-"));
    l.east = AddTestLineDef(c, d, AddTestSideDef(0, "-"), AddTestSideDef(3, "-"));
    l.south = AddTestLineDef(d, a, AddTestSideDef(0, "-"));
    LineDefArray[l.west].tag = 1;
    LineDefArray[l.west].flags = 4;
    return l;
}

TEST_F(DoorsLifts, ALiftRaisedToItsHighestNeighbour) {
    LiftLevel l = BuildLiftLevel();
    ASSERT_TRUE(BuildLift(0));
    EXPECT_TRUE(Script.messages.empty());
    const Sector &lift = SectorArray[0];
    EXPECT_EQ(lift.floorHeight, 64);
    EXPECT_EQ(lift.ceilingHeight, 120);
    EXPECT_EQ(lift.tag, 2); // tag 1 is in use
    for (int line : {l.west, l.north, l.east}) {
        const LineDef &ld = LineDefArray[line];
        EXPECT_EQ(ld.flags, 4) << line;
        EXPECT_EQ(ld.tag, 2) << line;
        int back = line == l.east ? ld.sideDef1 : ld.sideDef2; // east: reversed back
        EXPECT_EQ(SectorOf(back), 0) << line;
        EXPECT_EQ(Name8(Side(back).normalTexture), "-");
    }
    // Towards the rooms lower than the lift: switches, the lift on the left.
    EXPECT_EQ(LineDefArray[l.west].type, 62);
    EXPECT_EQ(LineDefArray[l.west].startVertex, 1); // flipped to face out
    EXPECT_EQ(LineDefArray[l.north].type, 62);
    EXPECT_EQ(LineDefArray[l.north].startVertex, 2); // already did
    // Towards the room at 64: walk-over, and reversed once more.
    EXPECT_EQ(LineDefArray[l.east].type, 88);
    EXPECT_EQ(LineDefArray[l.east].startVertex, 2);
    EXPECT_EQ(SectorOf(LineDefArray[l.east].sideDef1), 0);
    EXPECT_EQ(SectorOf(LineDefArray[l.east].sideDef2), 3);
    // Textures: the front's middle texture moves down, or the lift texture.
    const SideDef &westFront = Side(LineDefArray[l.west].sideDef1);
    EXPECT_EQ(Name8(westFront.lowerTexture), "STARTAN3");
    EXPECT_EQ(Name8(westFront.normalTexture), "-");
    EXPECT_EQ(Name8(Side(LineDefArray[l.north].sideDef1).lowerTexture), "METL2");
    // The back's lower texture only where the neighbour is above the lowest.
    EXPECT_EQ(Name8(Side(LineDefArray[l.west].sideDef2).lowerTexture), "-");
    EXPECT_EQ(Name8(Side(LineDefArray[l.north].sideDef2).lowerTexture), "METL2");
    // Upper texture where the neighbour's ceiling is below the lift's.
    EXPECT_EQ(Name8(Side(LineDefArray[l.north].sideDef2).upperTexture), "GRSKULL1");
    EXPECT_EQ(Name8(Side(LineDefArray[l.west].sideDef2).upperTexture), "-");
    // The wall.
    EXPECT_EQ(LineDefArray[l.south].flags, 1);
    EXPECT_EQ(Name8(Side(LineDefArray[l.south].sideDef1).normalTexture), "GRSTNPB");
    EXPECT_TRUE(MapChanged);
    EXPECT_TRUE(LevelIsConsistent());
}

TEST_F(DoorsLifts, ALiftNeedsANeighbour) {
    int s = AddTestSector();
    AddTestRoom(0, 0, 64, 64, s);
    EXPECT_FALSE(BuildLift(s));
    EXPECT_EQ(Script.messages,
              std::vector<std::string>{"The lift must be connected to at least one other Sector."});
    EXPECT_EQ(SectorArray[s].tag, 0);
    EXPECT_EQ(LineDefArray[0].flags, 1);
    EXPECT_FALSE(LevelChanged);
}

TEST_F(DoorsLifts, ALiftWhoseCeilingWouldPassTheRangeIsRefused) {
    LiftLevel l = BuildLiftLevel();
    SectorArray[3].floorHeight = 32740;
    EXPECT_FALSE(BuildLift(0));
    ASSERT_EQ(Script.messages.size(), 1u);
    EXPECT_EQ(LineDefArray[l.west].startVertex, 0); // nothing flipped
    EXPECT_EQ(SectorArray[0].floorHeight, 0);
    EXPECT_FALSE(LevelChanged);
}

} // namespace
