// Sector operations: facing Sectors, making Sectors from LineDefs, dividing
// and uniting Sectors, deleting LineDefs between Sectors.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/levelmodel.h"
#include "operations/objectlifetime.h"
#include "operations/scripted_dialogs.h"
#include "operations/sectorops.h"

namespace {

using SectorOps = OperationsTest;

// A missing side (-1) gives -1 instead of indexing before the array, so tests can compare
// one-sided LineDefs directly.
int SectorOf(int side) { return side >= 0 ? SideDefArray[side].sector : -1; }

// A 256 x 256 room of Sector 0 with Vertices in the middle of its left
// (1) and right (4) walls; LineDefs 0 to 5 clockwise from (0, 0).
void BuildSplitRoom() {
    int s = AddTestSector(8, 136);
    const int corners[6][2] = {{0, 0}, {0, 128}, {0, 256}, {256, 256}, {256, 128}, {256, 0}};
    for (const auto &c : corners)
        AddTestVertex(c[0], c[1]);
    // The remainder closes the loop: LineDef 5 runs from Vertex 5 back to 0. The Vertex numbers
    // are written out, so the level must have no Vertices before this call. Going clockwise puts
    // the room on the right of each LineDef, which is its first side.
    for (int i = 0; i < 6; i++)
        AddTestLineDef(i, (i + 1) % 6, AddTestSideDef(s));
}

// A square pillar facing outwards into Sector s (its LineDefs counter-
// clockwise); the number of its first LineDef.
int AddPillar(int x1, int y1, int x2, int y2, int s) {
    // Needs x1 < x2 and y1 < y2. The first LineDef then runs right along the lower edge with its
    // right side facing down, away from the pillar; corners given the other way round would turn
    // the sides inwards.
    int a = AddTestVertex(x1, y1);
    int b = AddTestVertex(x2, y1);
    int c = AddTestVertex(x2, y2);
    int d = AddTestVertex(x1, y2);
    int first = AddTestLineDef(a, b, AddTestSideDef(s));
    AddTestLineDef(b, c, AddTestSideDef(s));
    AddTestLineDef(c, d, AddTestSideDef(s));
    AddTestLineDef(d, a, AddTestSideDef(s));
    return first;
}

TEST_F(SectorOps, FacingSectorsOfARoomWall) {
    int inside = AddTestSector();
    int outside = AddTestSector();
    AddTestRoom(0, 0, 256, 256, inside);
    AddTestRoom(-100, -100, 400, 400, outside);
    // LineDef 0 runs up the inner room's left wall: its first side looks in.
    EXPECT_EQ(FacingSectorOf(0, 1), inside);
    // Looking left from LineDef 0, the next wall is LineDef 4 at x = -100, whose first side
    // belongs to the outer Sector.
    EXPECT_EQ(FacingSectorOf(0, 0), outside);
    EXPECT_EQ(FacingSectorOf(1, 1), inside);  // vertical ray down
    EXPECT_EQ(FacingSectorOf(1, 0), outside); // up
    // The outer room's walls look at nothing outwards.
    EXPECT_EQ(FacingSectorOf(4, 0), -1);
    // The two rooms make LineDefs 0 to 7, so 99 names none and the answer is -1, not a read past
    // the array.
    EXPECT_EQ(FacingSectorOf(99, 1), -1);
}

// The cut from (0, 128) to (256, 128) leaves one pillar on each side. No wall connects a pillar to
// the room's boundary, so walking the walls alone cannot find it; its sides have to be moved to
// the new Sector separately.
TEST_F(SectorOps, DividingASquareRoomMovesThePillarOfTheCutOffPart) {
    BuildSplitRoom();
    int top = AddPillar(100, 180, 140, 220, 0);
    int bottom = AddPillar(100, 30, 140, 70, 0);
    SectorArray[0].special = 9;
    int s = DivideSector(1, 4);
    // The streamed messages[0] is evaluated only when the check fails, that is when a message
    // exists, so an empty list is never indexed.
    EXPECT_TRUE(Script.messages.empty()) << Script.messages[0];
    ASSERT_EQ(s, 1);
    ASSERT_EQ(SectorCount, 2);
    EXPECT_EQ(SectorArray[1].floorHeight, 8); // a copy of the divided Sector
    EXPECT_EQ(SectorArray[1].special, 9);
    // Six walls, two pillars of four LineDefs and the cut make 6 + 8 + 1 = 15, so the cut is
    // LineDef 14.
    ASSERT_EQ(LineDefCount, 15);
    const LineDef &cut = LineDefArray[14];
    EXPECT_EQ(cut.startVertex, 1);
    EXPECT_EQ(cut.endVertex, 4);
    EXPECT_EQ(cut.flags, 4);
    // The cut runs left to right, so its first side looks down into the old Sector 0 and its
    // second side up into the new one.
    EXPECT_EQ(SectorOf(cut.sideDef1), 0);
    EXPECT_EQ(SectorOf(cut.sideDef2), 1);
    EXPECT_EQ(Name8(SideDefArray[cut.sideDef1].normalTexture), "-");
    EXPECT_EQ(Name8(SideDefArray[cut.sideDef2].normalTexture), "-");
    // The walls walked from Vertex 1 to 4 (the top half) went to the new Sector.
    const int wallSector[6] = {0, 1, 1, 1, 0, 0};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(SectorOf(LineDefArray[i].sideDef1), wallSector[i]) << "wall " << i;
    // The pillars took LineDefs 6 to 9 (top) and 10 to 13 (bottom). Only the top one may change
    // Sector.
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(SectorOf(LineDefArray[top + i].sideDef1), 1) << "top pillar " << i;
        EXPECT_EQ(SectorOf(LineDefArray[bottom + i].sideDef1), 0) << "bottom pillar " << i;
    }
    EXPECT_TRUE(MapChanged);
    EXPECT_TRUE(LevelIsConsistent());
}

TEST_F(SectorOps, DividingRefusals) {
    // Each case builds its own level, then names the two Vertices to divide between and how the
    // expected message begins. The lambdas capture nothing, which lets them convert to plain
    // function pointers.
    struct {
        const char *name;
        void (*build)();
        int a, b;
        const char *message;
    } cases[] = {
        {"outside every Sector",
         [] {
             BuildSplitRoom();
             // These become Vertices 6 and 7; the point halfway between them, (1050, 1000), is far
             // outside the room.
             AddTestVertex(1000, 1000);
             AddTestVertex(1100, 1000);
         },
         6, 7, "No Sector between Vertex 6 and 7"},
        {"a Vertex inside the room, on no wall",
         [] {
             BuildSplitRoom();
             // The midpoint (100, 128) lies in Sector 0, so a Sector is found, but no side of it
             // touches Vertex 6.
             AddTestVertex(200, 128);
         },
         1, 6, "Vertex 6 is not on the same Sector (0) as Vertex 1"},
        {"an open room",
         [] {
             BuildSplitRoom();
             // The walk from Vertex 1 passes 2 and stops at 3, where LineDef 3 used to start. Both
             // change flags are cleared after this removal so that the MapChanged check below
             // judges only the division.
             RemoveObject(kLineDef, 3);
             LevelChanged = MapChanged = false;
         },
         1, 5,
         "Cannot find a closed path from Vertex 1 to 5 | Check if Sector 0 is closed (cannot "
         "go past Vertex 3)"},
        {"no side starting at a",
         [] {
             // With LineDef 1 turned round, LineDefs 0 and 1 both end at Vertex 1 and none starts
             // there, so the walk has no first step.
             BuildSplitRoom();
             LineDefArray[1].startVertex = 2; // now ends at Vertex 1
             LineDefArray[1].endVertex = 1;
         },
         1, 4,
         "Cannot find a closed path from Vertex 1 to 4 | There is no SideDef starting from "
         "Vertex 1 on Sector 0"},
        {"a boundary that circles without passing a or b",
         [] {
             // A loop at the room's corner (Vertex 2) with lower numbers
             // than the walls: the walk enters it and goes round.
             int s = AddTestSector();
             const int corners[6][2] = {{0, 0},     {0, 128},   {0, 256},
                                        {256, 256}, {256, 128}, {256, 0}};
             for (const auto &c : corners)
                 AddTestVertex(c[0], c[1]);
             int p = AddTestVertex(20, 200);
             int q = AddTestVertex(40, 230);
             AddTestLineDef(2, p, AddTestSideDef(s));
             AddTestLineDef(p, q, AddTestSideDef(s));
             AddTestLineDef(q, 2, AddTestSideDef(s));
             // The walls become LineDefs 3 to 8. At Vertex 2 the walk meets the loop's LineDef 0
             // before wall 5 and goes 2, 6, 7, 2 and so on without reaching 1 or 4, so it needs a
             // stop of its own to end.
             for (int i = 0; i < 6; i++)
                 AddTestLineDef(i, (i + 1) % 6, AddTestSideDef(s));
         },
         1, 4, "Cannot find a closed path from Vertex 1 to 4 | Check if Sector 0 is closed"},
        {"a Vertex and itself", [] { BuildSplitRoom(); }, 1, 1,
         "Cannot divide a Sector from Vertex 1 to itself"},
        {"two Vertices on one spot",
         [] {
             BuildSplitRoom();
             // Vertex 6 has the same coordinates as Vertex 1, so a cut between them would have no
             // length.
             AddTestVertex(0, 128);
         },
         1, 6, "Vertex 1 and 6 lie on the same spot"},
        {"Vertices joined already",
         [] {
             BuildSplitRoom();
             // Runs from 4 to 1 while the division is asked from 1 to 4: an existing LineDef
             // counts in either direction.
             AddTestLineDef(4, 1, AddTestSideDef(0), AddTestSideDef(0));
         },
         1, 4, "Vertex 1 and 4 are already joined by LineDef 6"},
    };
    for (const auto &c : cases) {
        // A fresh level for each case keeps the Vertex and LineDef numbers in the expected
        // messages valid.
        BuildEmptyTestLevel();
        c.build();
        Script.messages.clear();
        int lineDefs = LineDefCount, sideDefs = SideDefCount, sectors = SectorCount;
        EXPECT_EQ(DivideSector(c.a, c.b), -1) << c.name;
        // ASSERT rather than EXPECT, because the next check reads messages[0].
        ASSERT_EQ(Script.messages.size(), 1u) << c.name;
        // rfind with position 0 can match only at the very start, so this tests a prefix; a
        // message may go on after the expected text.
        EXPECT_EQ(Script.messages[0].rfind(c.message, 0), 0u)
            << c.name << ": " << Script.messages[0];
        // The counts were taken after the build, so a refusal that had already added a LineDef or
        // a Sector would show here.
        EXPECT_EQ(LineDefCount, lineDefs);
        EXPECT_EQ(SideDefCount, sideDefs);
        EXPECT_EQ(SectorCount, sectors);
        EXPECT_FALSE(MapChanged) << c.name;
    }
}

TEST_F(SectorOps, HalvingTwoWallsAndDividingBetweenThem) {
    int s = AddTestSector();
    AddTestRoom(0, 0, 256, 256, s); // LineDef 0 the left wall, 2 the right
    EXPECT_EQ(HalveLineDefsAndDivideSector(0, 2), 1);
    ASSERT_EQ(VertexCount, 6);
    // The second LineDef's new Vertex came first.
    EXPECT_EQ(VertexArray[4].x, 256);
    EXPECT_EQ(VertexArray[5].x, 0);
    EXPECT_EQ(VertexArray[5].y, 128);
    // Four walls, one extra half for each of the two halved walls and the cut: 4 + 2 + 1 = 7, with
    // the cut last as LineDef 6.
    ASSERT_EQ(LineDefCount, 7);
    // The cut still runs from the first LineDef given to the second, although their new Vertices
    // were made in the opposite order.
    EXPECT_EQ(LineDefArray[6].startVertex, 5);
    EXPECT_EQ(LineDefArray[6].endVertex, 4);
    EXPECT_EQ(SectorCount, 2);
    EXPECT_TRUE(LevelIsConsistent());
}

TEST_F(SectorOps, AHalvingWhoseDivisionIsRefusedIsUndone) {
    // An L-shaped room: the midpoint between the middles of its two outer
    // walls (0 and 5) lies outside it, so no Sector is found there.
    int s = AddTestSector();
    const int corners[6][2] = {{0, 0}, {0, 256}, {64, 256}, {64, 64}, {256, 64}, {256, 0}};
    for (const auto &c : corners)
        AddTestVertex(c[0], c[1]);
    for (int i = 0; i < 6; i++)
        AddTestLineDef(i, (i + 1) % 6, AddTestSideDef(s));
    // Halving changes LineDefs in place, so matching counts would not prove the undo. This copy
    // lets the ends and first sides be compared one by one.
    std::vector<LineDef> lineDefs(LineDefArray, LineDefArray + LineDefCount);
    // LineDefs 0 and 4 have their middles at (0, 128) and (256, 32). Halfway between is (128, 80),
    // above the room, which reaches only y = 64 there. The pair 2, 2 is refused because a LineDef
    // cannot be paired with itself.
    for (auto [a, b] : {std::pair{0, 4}, std::pair{2, 2}}) {
        Script.messages.clear();
        EXPECT_EQ(HalveLineDefsAndDivideSector(a, b), -1);
        ASSERT_EQ(Script.messages.size(), 1u);
        EXPECT_EQ(VertexCount, 6);
        EXPECT_EQ(SideDefCount, 6);
        ASSERT_EQ(LineDefCount, 6);
        for (int i = 0; i < 6; i++) {
            EXPECT_EQ(LineDefArray[i].startVertex, lineDefs[i].startVertex) << i;
            EXPECT_EQ(LineDefArray[i].endVertex, lineDefs[i].endVertex) << i;
            EXPECT_EQ(LineDefArray[i].sideDef1, lineDefs[i].sideDef1) << i;
        }
        // The level is as it was before the call, so neither flag may report a change.
        EXPECT_FALSE(LevelChanged);
        EXPECT_FALSE(MapChanged);
    }
    // The messages are cleared in each round, so this one comes from the last pair, 2 and 2.
    EXPECT_EQ(Script.messages[0], "Cannot divide a Sector between LineDef 2 and itself");
}

TEST_F(SectorOps, HalvingLineDefsOfDifferentSectorsIsRefused) {
    int s0 = AddTestSector();
    int s1 = AddTestSector();
    AddTestRoom(0, 0, 64, 64, s0);
    AddTestRoom(100, 0, 164, 64, s1);
    // LineDef 1 is the top of the first room and 6 the right wall of the second. The unchanged 8
    // Vertices and 8 LineDefs below show that neither was left halved.
    EXPECT_EQ(HalveLineDefsAndDivideSector(1, 6), -1);
    ASSERT_EQ(Script.messages.size(), 1u);
    EXPECT_EQ(Script.messages[0], "LineDefs 1 and 6 are not adjacent to the same Sector");
    EXPECT_EQ(VertexCount, 8);
    EXPECT_EQ(LineDefCount, 8);
    EXPECT_FALSE(LevelChanged);
}

// Nine Sectors (light 100 + number) with one one-sided LineDef each, and a
// two-sided LineDef 9 between Sectors `first` and `second`.
void BuildNineSectors(int first, int second) {
    for (int s = 0; s < 9; s++) {
        AddTestSector();
        // The light level serves as a name tag: Sector numbers shift when one is deleted, but the
        // light still tells which Sector it was.
        SectorArray[s].lightLevel = static_cast<int16_t>(100 + s);
        int a = AddTestVertex(s * 100, 0);
        int b = AddTestVertex(s * 100, 64);
        AddTestLineDef(a, b, AddTestSideDef(s));
    }
    // Shares its ends with LineDef 0, as only the Sectors on its sides matter here. C++ leaves the
    // order in which the two SideDefs are made open, so reach them through the LineDef and not by
    // number.
    AddTestLineDef(0, 1, AddTestSideDef(first), AddTestSideDef(second));
}

// The Sector on the first side survives whichever number is lower. In the second case Sector 3
// goes and the kept Sector 7 moves down to 6.
TEST_F(SectorOps, DeletingALineDefBetweenTwoSectorsKeepsTheFirstSide) {
    struct {
        int first, second;
        int kept;       // the surviving Sector's old number...
        int keptNumber; // ...and its new one
        int gone;
    } cases[] = {
        {3, 7, 3, 3, 7},
        {7, 3, 7, 6, 3},
    };
    for (const auto &c : cases) {
        BuildEmptyTestLevel();
        BuildNineSectors(c.first, c.second);
        ObjectSelection list = ListOf({9});
        RemoveLineDefsUniteSectors(&list);
        EXPECT_EQ(list, nullptr);
        ASSERT_EQ(SectorCount, 8);
        ASSERT_EQ(LineDefCount, 9);
        // Eleven SideDefs less the two of LineDef 9.
        EXPECT_EQ(SideDefCount, 9);
        EXPECT_EQ(SectorArray[c.keptNumber].lightLevel, 100 + c.kept);
        // The one-sided LineDef of each old Sector names it by its new number.
        for (int s = 0; s < 9; s++) {
            int now = SectorOf(LineDefArray[s].sideDef1);
            // Sides of the deleted Sector go to the kept one, and numbers above the deleted one
            // drop by 1. With 7 kept and 3 gone, old Sector 3 becomes 6, 8 becomes 7 and 2 stays
            // 2.
            int expected = s == c.gone ? c.keptNumber : (s > c.gone ? s - 1 : s);
            EXPECT_EQ(now, expected) << c.first << "/" << c.second << " old Sector " << s;
        }
        EXPECT_TRUE(LevelIsConsistent());
    }
}

// With Sector 4 on both sides there is nothing to unite. Only the LineDef and its two SideDefs may
// go; uniting 4 with itself must not delete it.
TEST_F(SectorOps, DeletingALineDefWithOneSectorOnBothSides) {
    BuildNineSectors(4, 4);
    ObjectSelection list = ListOf({9});
    RemoveLineDefsUniteSectors(&list);
    EXPECT_EQ(SectorCount, 9);
    EXPECT_EQ(LineDefCount, 9);
    EXPECT_EQ(SideDefCount, 9);
    for (int s = 0; s < 9; s++)
        EXPECT_EQ(SectorOf(LineDefArray[s].sideDef1), s);
    EXPECT_TRUE(LevelIsConsistent());
}

TEST_F(SectorOps, DeletingLineDefsIsRefusedAsAWhole) {
    BuildNineSectors(3, 7);
    AddTestLineDef(2, 3, AddTestSideDef(1));                                 // 10: one side only
    int broken = AddTestLineDef(4, 5, AddTestSideDef(1), AddTestSideDef(2)); // 11
    struct {
        int bad;
        const char *message;
    } cases[] = {
        {10, "ERROR: LineDef 10 has only one side"},
        {11, "ERROR: LineDef 11 has two sides, but one | side is not bound to any Sector"},
    };
    // Unbinds the side directly in the array. The level stays faulty to the end of the test, so
    // brokenOnPurpose turns off the consistency check in TearDown.
    SideDefArray[LineDefArray[broken].sideDef2].sector = -1;
    brokenOnPurpose = true;
    for (const auto &c : cases) {
        Script.messages.clear();
        // LineDef 9 could be deleted and stands first in the list, so the unchanged counts below
        // show that one bad entry stops the deletion of the good one too.
        ObjectSelection list = ListOf({9, c.bad});
        RemoveLineDefsUniteSectors(&list);
        ASSERT_EQ(Script.messages.size(), 1u);
        EXPECT_EQ(Script.messages[0], c.message);
        EXPECT_EQ(SectorCount, 9);
        EXPECT_EQ(LineDefCount, 12);
        // Selection entries still held at the end would fail the count in TearDown, so each round
        // frees its own list.
        ClearSelection(&list);
    }
}

TEST_F(SectorOps, UnitingSectorsKeepsTheHeadUnderItsNewNumber) {
    for (int s = 0; s < 4; s++) {
        AddTestSector();
        SectorArray[s].lightLevel = static_cast<int16_t>(100 + s);
        AddTestVertex(s * 10, 0);
        AddTestVertex(s * 10, 5);
        AddTestLineDef(2 * s, 2 * s + 1, AddTestSideDef(s), AddTestSideDef(s));
    }
    // Sector 2 is the head and survives. Deleting 0 and 3 moves it down to number 1 and the
    // unlisted Sector 1 down to 0.
    ObjectSelection list = ListOf({2, 0, 3});
    UniteSectors(&list);
    ASSERT_EQ(SectorCount, 2);
    // The list comes back with just the head, already under its new number, so the caller can go
    // on using it.
    EXPECT_EQ(Numbers(list), std::vector<int>{1});
    EXPECT_EQ(SectorArray[1].lightLevel, 102);
    EXPECT_EQ(SectorArray[0].lightLevel, 101);
    // LineDef i was built with Sector i on both sides, so those of the three united Sectors must
    // now name Sector 1.
    for (int i : {0, 2, 3})
        EXPECT_EQ(SectorOf(LineDefArray[i].sideDef2), 1) << i;
    EXPECT_EQ(SectorOf(LineDefArray[1].sideDef1), 0);
    EXPECT_TRUE(LevelIsConsistent());
    ClearSelection(&list);
}

// Four LineDefs of a square without SideDefs, clockwise from (0, 0).
void BuildBareSquare() {
    AddTestVertex(0, 0);
    AddTestVertex(0, 64);
    AddTestVertex(64, 64);
    AddTestVertex(64, 0);
    // Without SideDefs given, the LineDefs belong to no Sector. Their clockwise direction puts the
    // inside of the square on the first side.
    for (int i = 0; i < 4; i++)
        AddTestLineDef(i, (i + 1) % 4);
}

TEST_F(SectorOps, MakingASectorFromFourBareLineDefs) {
    BuildBareSquare();
    ObjectSelection list = ListOf({3, 2, 1, 0});
    // No LineDef has a Sector to copy from, so the new one gets the starting values checked below.
    EXPECT_EQ(MakeSectorFromLineDefs(kMakeSectorInsert, list), 0);
    ASSERT_EQ(SectorCount, 1);
    EXPECT_EQ(SectorArray[0].floorHeight, 0);
    EXPECT_EQ(SectorArray[0].ceilingHeight, 128);
    EXPECT_EQ(Name8(SectorArray[0].floorTexture), "FLOOR25");
    EXPECT_EQ(SectorArray[0].lightLevel, 255);
    // One SideDef for each LineDef, on the side that faces into the square; the second sides stay
    // empty.
    ASSERT_EQ(SideDefCount, 4);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(SectorOf(LineDefArray[i].sideDef1), 0);
        EXPECT_EQ(LineDefArray[i].sideDef2, -1);
        EXPECT_EQ(LineDefArray[i].flags, 1);
    }
    EXPECT_TRUE(MapChanged);
    EXPECT_TRUE(LevelIsConsistent());
    ClearSelection(&list);
}

TEST_F(SectorOps, MakingASectorAgainstAnExistingWall) {
    // LineDef 0 already faces Sector 0 on its first side; the drawn
    // LineDefs 1 to 3 have no SideDefs.
    for (int mode : {kMakeSectorRightButton, kMakeSectorRetrace}) {
        BuildEmptyTestLevel();
        int old = AddTestSector(16, 200);
        SectorArray[old].lightLevel = 144;
        BuildBareSquare();
        // Set by hand after the square is built, so that LineDef 0 alone starts with a side and a
        // wall texture.
        LineDefArray[0].sideDef1 = static_cast<int16_t>(AddTestSideDef(old, "STONE2"));
        ObjectSelection list = ListOf({3, 2, 1, 0});
        int c = MakeSectorFromLineDefs(mode, list);
        if (mode == kMakeSectorRetrace) {
            // In this mode the existing Sector is taken over: no new one is made, and the three
            // drawn LineDefs join Sector 0.
            EXPECT_EQ(c, old);
            EXPECT_EQ(SectorCount, 1);
            EXPECT_EQ(LineDefArray[0].sideDef2, -1); // left alone
            EXPECT_EQ(Name8(SideDefArray[LineDefArray[0].sideDef1].normalTexture), "STONE2");
        } else {
            EXPECT_EQ(c, 1);
            ASSERT_EQ(SectorCount, 2);
            // Both heights and the light come from the Sector already on LineDef 0: 16, 200 and
            // 144.
            EXPECT_EQ(SectorArray[1].floorHeight, 16);
            EXPECT_EQ(SectorArray[1].ceilingHeight, 200);
            EXPECT_EQ(SectorArray[1].lightLevel, 144);
            EXPECT_EQ(Name8(SectorArray[1].floorTexture), "FLOOR4_8");
            EXPECT_EQ(LineDefArray[0].flags, 4);
            EXPECT_EQ(SectorOf(LineDefArray[0].sideDef1), old);
            // The new Sector goes on the free second side of LineDef 0. Now that it has two sides,
            // STONE2 is replaced by "-" on the first as well.
            EXPECT_EQ(SectorOf(LineDefArray[0].sideDef2), 1);
            EXPECT_EQ(Name8(SideDefArray[LineDefArray[0].sideDef1].normalTexture), "-");
            EXPECT_EQ(Name8(SideDefArray[LineDefArray[0].sideDef2].normalTexture), "-");
        }
        // Holds in both modes: the drawn LineDefs face the returned Sector, 1 when it is new and 0
        // when the old one is reused.
        for (int i = 1; i < 4; i++)
            EXPECT_EQ(SectorOf(LineDefArray[i].sideDef1), c) << mode << " " << i;
        EXPECT_TRUE(LevelIsConsistent());
        ClearSelection(&list);
    }
}

} // namespace
