// Moving, rotating and scaling, adding and reversing LineDefs, dissolving
// and fusing Vertices, halving LineDefs, on small levels built in code.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/levelmodel.h"
#include "operations/geometryops.h"
#include "operations/scripted_dialogs.h"

namespace {

using GeometryOps = OperationsTest;

// One move of Things: (refX, refY) is given first without a list, then (toX, toY) with it. While
// snapping, both points are rounded to the grid before they are subtracted. With grid 64, going
// from (0, 0) to (31, 33) moves by (0, 64), since 31 lies below the halfway point 32 and 33 above
// it.
struct ThingShiftCase {
    int snap, grid;
    int refX, refY, toX, toY;
    int movedX, movedY; // how far a Thing moves
};

// The grid applies to the move and not to the Things: the second one, at (-7, 5), goes to (9, 5)
// in the first row and stays off the grid of 8.
TEST_F(GeometryOps, ThingsMoveByTheRoundedDifference) {
    const ThingShiftCase cases[] = {
        {1, 8, 3, 3, 13, 2, 16, 0}, // both points rounded: (0, 0) and (16, 0)
        {0, 8, 3, 3, 13, 2, 10, -1},
        {1, 8, -3, -5, -20, 9, -16, 16}, // -3 -> 0, -5 -> -8, -20 -> -16, 9 -> 8
        {1, 0, 3, 3, 13, 2, 10, -1},     // grid 0: no rounding
        {1, 64, 0, 0, 31, 33, 0, 64},
    };
    for (const ThingShiftCase &c : cases) {
        BuildEmptyTestLevel();
        Settings.GridSnap = static_cast<int16_t>(c.snap);
        AddTestThing(100, 100);
        AddTestThing(-7, 5);
        ObjectSelection list = ListOf({0, 1});
        // Without a list the call stores the point as the reference and moves nothing. It has to
        // come before the call with the list, which measures its move from that point.
        EXPECT_EQ(ShiftObjects(kThing, nullptr, c.refX, c.refY, c.grid), 1);
        int moved = ShiftObjects(kThing, list, c.toX, c.toY, c.grid);
        EXPECT_EQ(moved, c.movedX || c.movedY ? 1 : 0);
        EXPECT_EQ(ThingArray[0].x, 100 + c.movedX) << c.refX << "," << c.toX;
        EXPECT_EQ(ThingArray[0].y, 100 + c.movedY);
        EXPECT_EQ(ThingArray[1].x, -7 + c.movedX);
        EXPECT_EQ(ThingArray[1].y, 5 + c.movedY);
        EXPECT_EQ(LevelChanged, moved == 1);
        // Moving Things sets LevelChanged but not MapChanged, unlike the moves of Vertices below.
        EXPECT_FALSE(MapChanged);
        ClearSelection(&list);
    }
}

// Each move leaves its target as the new reference, so a drag in steps adds up: 10 to 15 and 15 to
// 20 give 10 units in all. Measured from the first point both times, the Thing would end at 5 + 10
// = 15.
TEST_F(GeometryOps, ThingsKeepTheTargetAsTheNextReference) {
    Settings.GridSnap = 0;
    AddTestThing(0, 0);
    ObjectSelection list = ListOf({0});
    ShiftObjects(kThing, nullptr, 10, 10, 8);
    ShiftObjects(kThing, list, 15, 10, 8);
    ShiftObjects(kThing, list, 20, 10, 8);
    EXPECT_EQ(ThingArray[0].x, 10);
    // The target equals the stored reference, so the difference is zero and the result 0 says that
    // nothing moved.
    EXPECT_EQ(ShiftObjects(kThing, list, 20, 10, 8), 0);
    ClearSelection(&list);
}

// Here the grid applies to the place where the Vertex ends, not to the move: the exact (dx, dy) is
// added first and the sum is then rounded to the nearest grid point.
struct VertexShiftCase {
    int snap, grid;
    int x, y;   // the Vertex
    int dx, dy; // the move
    int endX, endY;
};

// The reference (101, 203) is off the grid on purpose. In the first row 16 + (106 - 101) = 21 goes
// to 24; with both points rounded, 101 and 106 would each become 104 and the Vertex would stay at
// 16.
TEST_F(GeometryOps, VerticesLandOnTheGridWhileSnapping) {
    const VertexShiftCase cases[] = {
        {1, 8, 16, 16, 5, 5, 24, 24},     // 21 rounds to 24
        {0, 8, 16, 16, 5, 5, 21, 21},     // exactly (5, 5)
        {1, 8, 16, 16, 2, 3, 16, 16},     // 18, 19 round down to 16
        {1, 8, -13, -3, 1, 1, -8, 0},     // -12 -> -8, -2 -> 0
        {1, 16, 5, 5, 0, 1, 0, 0},        // the Vertex itself is off the grid
        {1, 0, 16, 16, 5, 5, 21, 21},     // grid 0 never collapses to the origin
        {1, 8, 32760, 0, 5, 0, 32760, 0}, // 32768 is past the range: the point below
    };
    for (const VertexShiftCase &c : cases) {
        BuildEmptyTestLevel();
        Settings.GridSnap = static_cast<int16_t>(c.snap);
        AddTestVertex(c.x, c.y);
        ObjectSelection list = ListOf({0});
        // The reference of a Vertex move is not rounded.
        ShiftObjects(kVertex, nullptr, 101, 203, c.grid);
        // The result is 1 even where rounding brings the Vertex back to its old place, as in the
        // row that moves (16, 16) by (2, 3): a nonzero difference counts as a move.
        EXPECT_EQ(ShiftObjects(kVertex, list, 101 + c.dx, 203 + c.dy, c.grid), 1);
        EXPECT_EQ(VertexArray[0].x, c.endX) << c.x << "+" << c.dx << " grid " << c.grid;
        EXPECT_EQ(VertexArray[0].y, c.endY) << c.y << "+" << c.dy << " grid " << c.grid;
        EXPECT_TRUE(MapChanged);
        ClearSelection(&list);
    }
}

// Two LineDefs sharing a Vertex, and one elsewhere.
void BuildPath() {
    // Vertex 1 is the shared one. LineDef 2, on Vertices 3 and 4, is the part that a move of the
    // other two must leave alone.
    AddTestVertex(3, 5);
    AddTestVertex(100, 5);
    AddTestVertex(100, 50);
    AddTestVertex(-40, -40);
    AddTestVertex(-40, 40);
    AddTestLineDef(0, 1);
    AddTestLineDef(1, 2);
    AddTestLineDef(3, 4);
}

// The Vertices of the listed LineDefs are moved as a set, by one rounded difference. Moving per
// LineDef would shift Vertex 1 twice, to 116 instead of 108, and tear the path out of shape.
TEST_F(GeometryOps, LineDefsMoveTheirVerticesOnceAndExactly) {
    BuildPath();
    Settings.GridSnap = 1;
    ObjectSelection list = ListOf({0, 1});
    ShiftObjects(kLineDef, nullptr, 0, 0, 8);
    EXPECT_EQ(ShiftObjects(kLineDef, list, 10, 0, 8), 1); // (10, 0) rounds to (8, 0)
    EXPECT_EQ(VertexArray[0].x, 11);                      // moved, not put on the grid
    EXPECT_EQ(VertexArray[0].y, 5);
    EXPECT_EQ(VertexArray[1].x, 108); // shared: moved once
    EXPECT_EQ(VertexArray[2].x, 108);
    EXPECT_EQ(VertexArray[3].x, -40);
    // A move widens the level's bounds to take in the new positions, which turning does not do.
    EXPECT_GE(LevelMaxX, 108);
    EXPECT_TRUE(LevelIsConsistent());
    ClearSelection(&list);
}

// The second room owns Vertices 4 to 7. Moved down by 32, its corners lie at y = -32 and 32, so a
// corner left behind at 64 would fail the check, as would a corner of the first room pulled below
// 0.
TEST_F(GeometryOps, SectorsMoveTheVerticesOfTheirLineDefs) {
    int s0 = AddTestSector();
    int s1 = AddTestSector();
    AddTestRoom(0, 0, 64, 64, s0);
    AddTestRoom(200, 0, 264, 64, s1);
    Settings.GridSnap = 0;
    ObjectSelection list = ListOf({s1});
    ShiftObjects(kSector, nullptr, 0, 0, 8);
    ShiftObjects(kSector, list, 0, -32, 8);
    for (int v = 0; v < 4; v++)
        EXPECT_GE(VertexArray[v].y, 0) << v;
    for (int v = 4; v < 8; v++)
        EXPECT_LE(VertexArray[v].y, 32) << v;
    EXPECT_EQ(VertexArray[4].y, -32);
    EXPECT_TRUE(LevelIsConsistent());
    ClearSelection(&list);
}

// Each row goes just past the 16-bit range: 3 + 32765 = 32768, -40 - 32740 = -32780 and -32760 - 9
// = -32769. In the second row the other end of the LineDef would still fit at -32700, but the
// whole move is refused.
TEST_F(GeometryOps, AMoveOutOfTheMapRangeIsRefused) {
    BuildPath();
    AddTestThing(-32760, 0);
    Settings.GridSnap = 0;
    struct {
        ObjectKind kind;
        int object, dx, dy;
    } cases[] = {
        {kVertex, 0, 32765, 0},
        {kLineDef, 2, 0, -32740},
        {kThing, 0, -9, 0},
    };
    for (const auto &c : cases) {
        // The level is built once for all rows, so flags and messages are reset here. The rows can
        // share it because a refused move leaves every position as it was.
        LevelChanged = MapChanged = false;
        Script.messages.clear();
        std::vector<Vertex> vertices(VertexArray, VertexArray + VertexCount);
        int16_t thingX = ThingArray[0].x;
        ObjectSelection list = ListOf({c.object});
        ShiftObjects(c.kind, nullptr, 0, 0, 8);
        EXPECT_EQ(ShiftObjects(c.kind, list, c.dx, c.dy, 8), 0);
        ASSERT_EQ(Script.messages.size(), 1u);
        EXPECT_NE(Script.messages[0].find("-32768 to 32767"), std::string::npos);
        for (int v = 0; v < VertexCount; v++) {
            EXPECT_EQ(VertexArray[v].x, vertices[v].x);
            EXPECT_EQ(VertexArray[v].y, vertices[v].y);
        }
        EXPECT_EQ(ThingArray[0].x, thingX);
        EXPECT_FALSE(LevelChanged);
        ClearSelection(&list);
    }
}

TEST_F(GeometryOps, TurningAndScalingAboutTheCentre) {
    // The centre of (0, 0) and (100, 0) is (50, 0); each point is
    // trunc(... + 0.5), so -50 gives -49.
    AddTestThing(0, 0);
    AddTestThing(100, 0);
    ObjectSelection list = ListOf({0, 1});
    // Thing 0 lies at (-50, 0) from the centre and turns to (0, -50), where -50 + 0.5 = -49.5
    // truncates to -49. Thing 1 turns to (0, 50), and 50.5 truncates to 50.
    EXPECT_TRUE(TurnAndScaleObjects(kThing, list, M_PI / 2, 1.0));
    EXPECT_EQ(ThingArray[0].x, 50);
    EXPECT_EQ(ThingArray[0].y, -49);
    EXPECT_EQ(ThingArray[1].x, 50);
    EXPECT_EQ(ThingArray[1].y, 50);
    EXPECT_FALSE(MapChanged);
    ClearSelection(&list);

    // Scaling by 50 % (the menu's percentage x 0.01) about (n / 2 rounded)
    // centre: (0 + 10 + 21 + 1) / 3 = 10.
    BuildEmptyTestLevel();
    AddTestVertex(0, 0);
    AddTestVertex(10, 0);
    AddTestVertex(21, 0);
    list = ListOf({0, 1, 2});
    EXPECT_TRUE(TurnAndScaleObjects(kVertex, list, 0.0, 50 * 0.01));
    EXPECT_EQ(VertexArray[0].x, 10 - 4); // -10 * 0.5 + 0.5 = -4.5 -> -4
    EXPECT_EQ(VertexArray[1].x, 10);
    EXPECT_EQ(VertexArray[2].x, 10 + 6); // 11 * 0.5 + 0.5 = 6
    EXPECT_TRUE(MapChanged);
    ClearSelection(&list);
}

// A half turn takes Vertex 1 from (32, -15) off the centre to (-32, 15). Turned once for each of
// its two LineDefs, it would come back close to where it started.
TEST_F(GeometryOps, TurningLineDefsMovesSharedVerticesOnceAndLeavesTheBounds) {
    BuildPath();
    LevelMinX = LevelMinY = -40;
    LevelMaxX = LevelMaxY = 100;
    ObjectSelection list = ListOf({0, 1});
    // Vertices (3, 5), (100, 5), (100, 50): centre (68, 20) by (sum + 1) / 3.
    EXPECT_TRUE(TurnAndScaleObjects(kLineDef, list, M_PI, 1.0));
    EXPECT_EQ(VertexArray[1].x, 68 - 32 + 1); // -32 + 0.5 truncates to -31
    EXPECT_EQ(VertexArray[1].y, 20 + 15);
    EXPECT_EQ(VertexArray[2].y, 20 - 29);
    EXPECT_EQ(VertexArray[3].x, -40); // not listed
    // Vertex 0 lands at (133, 35), right of the old bound, yet LevelMaxX keeps the value set
    // above: turning does not update the bounds.
    EXPECT_EQ(LevelMaxX, 100);
    EXPECT_EQ(LevelMinY, -40);
    ClearSelection(&list);
}

// The centre is 15000, so factor 2.5 would put the right end at 15000 + 37500 = 52500, out of
// range. The left end would fit near -22500 but stays put too, as the check covers all points
// before one is written.
TEST_F(GeometryOps, ScalingFarOutIsRefused) {
    AddTestVertex(0, 0);
    AddTestVertex(30000, 0);
    AddTestLineDef(0, 1);
    ObjectSelection list = ListOf({0});
    EXPECT_FALSE(TurnAndScaleObjects(kLineDef, list, 0.0, 2.5));
    EXPECT_EQ(VertexArray[0].x, 0);
    EXPECT_EQ(VertexArray[1].x, 30000);
    ASSERT_EQ(Script.messages.size(), 1u);
    EXPECT_FALSE(LevelChanged);
    // Converting such a value to an integer is undefined in C++, so the range has to be tested
    // while it is still a double. NaN compares false with everything, so a test for "too large"
    // alone would let it through.
    EXPECT_FALSE(TurnAndScaleObjects(kLineDef, list, 0.0, 1e300));
    EXPECT_FALSE(TurnAndScaleObjects(kLineDef, list, 0.0, std::nan("")));
    EXPECT_EQ(VertexArray[1].x, 30000);
    ClearSelection(&list);
}

// The second argument becomes the start and the first the end. Equal ends are refused with -1,
// since the LineDef would have no length.
TEST_F(GeometryOps, AddLineDefBetweenMakesOneFromBToA) {
    AddTestVertex(0, 0);
    AddTestVertex(64, 0);
    EXPECT_EQ(AddLineDefBetween(0, 0), -1);
    EXPECT_EQ(LineDefCount, 0);
    int l = AddLineDefBetween(0, 1);
    ASSERT_EQ(l, 0);
    EXPECT_EQ(LineDefArray[0].startVertex, 1);
    EXPECT_EQ(LineDefArray[0].endVertex, 0);
    EXPECT_EQ(LineDefArray[0].flags, 1);
    EXPECT_EQ(LineDefArray[0].sideDef1, -1);
    EXPECT_EQ(LineDefArray[0].sideDef2, -1);
    // A pair of Vertices that already has a LineDef is refused in either direction.
    EXPECT_EQ(AddLineDefBetween(0, 1), -1);
    EXPECT_EQ(AddLineDefBetween(1, 0), -1);
    EXPECT_EQ(LineDefCount, 1);
    EXPECT_TRUE(LevelIsConsistent());
}

// The answer is the lowest positive tag used by neither a LineDef nor a Sector. Tag 0 does not
// count as used, repeats do no harm, and gaps are filled: 1, 1, 2 and 7 give 3, not 8.
TEST_F(GeometryOps, FirstFreeTag) {
    struct {
        std::vector<int> lineTags, sectorTags;
        int expected;
    } cases[] = {
        {{1, 2, 4}, {3}, 5},
        {{}, {}, 1},
        {{0, 2, 3}, {0}, 1},
        {{1, 1}, {2, 7}, 3},
    };
    for (const auto &c : cases) {
        BuildEmptyTestLevel();
        AddTestVertex(0, 0);
        AddTestVertex(1, 1);
        for (int t : c.lineTags)
            LineDefArray[AddTestLineDef(0, 1)].tag = static_cast<int16_t>(t);
        for (int t : c.sectorTags)
            AddTestSector(0, 128, t);
        EXPECT_EQ(FirstFreeTag(), c.expected);
    }
}

TEST_F(GeometryOps, ReversingSwapsSidesAndOptionallyEnds) {
    int s = AddTestSector();
    AddTestVertex(0, 0);
    AddTestVertex(64, 0);
    int side = AddTestSideDef(s);
    AddTestLineDef(0, 1, side);
    ObjectSelection list = ListOf({0});
    ReverseLineDefs(list, false);
    EXPECT_EQ(LineDefArray[0].sideDef1, -1);
    EXPECT_EQ(LineDefArray[0].sideDef2, side);
    EXPECT_EQ(LineDefArray[0].startVertex, 0);
    EXPECT_TRUE(MapChanged);
    // This call starts from the swapped state, so the SideDef returns to the first side while the
    // ends change places. With false, as above, the ends stay and only the sides swap.
    ReverseLineDefs(list, true);
    EXPECT_EQ(LineDefArray[0].sideDef1, side);
    EXPECT_EQ(LineDefArray[0].sideDef2, -1);
    EXPECT_EQ(LineDefArray[0].startVertex, 1);
    EXPECT_EQ(LineDefArray[0].endVertex, 0);
    EXPECT_TRUE(LevelIsConsistent());
    ClearSelection(&list);
}

TEST_F(GeometryOps, DissolvingTheMiddleOfAPath) {
    // A - B - C - D - E; dissolving B and D leaves A - C - E.
    for (int i = 0; i < 5; i++)
        AddTestVertex(i * 10, i * i);
    for (int i = 0; i < 4; i++)
        AddTestLineDef(i, i + 1);
    // Deleting B renumbers the Vertices above it, so D becomes 2 and the number 3 would then mean
    // E. The list has to be worked through with that in mind.
    ObjectSelection list = ListOf({1, 3});
    DissolveVertices(list);
    EXPECT_TRUE(Script.messages.empty());
    ASSERT_EQ(VertexCount, 3);
    ASSERT_EQ(LineDefCount, 2);
    EXPECT_EQ(VertexArray[1].x, 20); // C
    EXPECT_EQ(LineDefArray[0].startVertex, 0);
    EXPECT_EQ(LineDefArray[0].endVertex, 1);
    EXPECT_EQ(LineDefArray[1].startVertex, 1);
    EXPECT_EQ(LineDefArray[1].endVertex, 2);
    EXPECT_TRUE(LevelIsConsistent());
    ClearSelection(&list);
}

TEST_F(GeometryOps, DissolvingRefusesAVertexThatDoesNotJoinTwo) {
    // A T-junction at 1 (three LineDefs), the end 3 of one LineDef.
    AddTestVertex(0, 0);
    AddTestVertex(10, 0);
    AddTestVertex(20, 0);
    AddTestVertex(10, 10);
    AddTestLineDef(0, 1);
    AddTestLineDef(1, 2);
    AddTestLineDef(1, 3);
    // 4 and 5 joined there and back: joining them would give a LineDef
    // from 4 to itself.
    AddTestVertex(50, 0);
    AddTestVertex(60, 0);
    AddTestLineDef(4, 5);
    AddTestLineDef(5, 4);
    ObjectSelection list = ListOf({1, 3, 5});
    DissolveVertices(list);
    // Each refused Vertex gets its own message, in the order of the list, so one refusal does not
    // end the work on the rest.
    ASSERT_EQ(Script.messages.size(), 3u);
    EXPECT_EQ(Script.messages[2],
              "Cannot delete Vertex 5 and join the LineDefs. The Vertex | joins two LineDefs "
              "between the same two Vertices.");
    EXPECT_EQ(Script.messages[0],
              "Cannot delete Vertex 1 and join the LineDefs. The Vertex | must be the start "
              "of one LineDef and the end of another.");
    // Searching backwards from position 0 can match at the start alone, so this compares just the
    // beginning of the message.
    EXPECT_EQ(Script.messages[1].rfind("Cannot delete Vertex 3 ", 0), 0u);
    EXPECT_EQ(VertexCount, 6);
    EXPECT_EQ(LineDefCount, 5);
    EXPECT_FALSE(LevelChanged);
    ClearSelection(&list);
}

// Once the three corners are one Vertex, each side of the triangle would start and end there, so
// all three go. Two Vertices below the outside one are removed, which turns its number from 3 into
// 1.
TEST_F(GeometryOps, FusingATriangleRemovesItsLineDefs) {
    AddTestVertex(0, 0);
    AddTestVertex(64, 0);
    AddTestVertex(0, 64);
    AddTestVertex(500, 500);
    AddTestLineDef(0, 1);
    AddTestLineDef(1, 2);
    AddTestLineDef(2, 0);
    AddTestLineDef(3, 1);
    ObjectSelection list = ListOf({0, 1, 2});
    FuseVertices(&list);
    // FuseVertices takes the address of the list because it empties it: the numbers in it are
    // stale after the deletions.
    EXPECT_EQ(list, nullptr);
    ASSERT_EQ(VertexCount, 2);
    ASSERT_EQ(LineDefCount, 1);
    // The LineDef from the outside Vertex now ends at the kept one.
    EXPECT_EQ(LineDefArray[0].startVertex, 1);
    EXPECT_EQ(LineDefArray[0].endVertex, 0);
    EXPECT_EQ(VertexArray[0].x, 0);
    EXPECT_TRUE(LevelIsConsistent());
}

TEST_F(GeometryOps, FusingNothingOrOneVertex) {
    AddTestVertex(0, 0);
    AddTestVertex(64, 0);
    AddTestLineDef(0, 1);
    ObjectSelection list = nullptr;
    FuseVertices(&list);
    ASSERT_EQ(Script.messages.size(), 1u);
    EXPECT_EQ(Script.messages[0], "You must select at least two vertices");
    list = ListOf({1});
    FuseVertices(&list);
    EXPECT_EQ(VertexCount, 2);
    EXPECT_EQ(LineDefCount, 1);
    EXPECT_FALSE(LevelChanged);
    ClearSelection(&list);
}

// The old LineDef keeps its start and the new one takes over its end, so both halves run the same
// way and keep their sides. The midpoint (2.5, -2.5) becomes (2, -2); rounding down would give -3
// for y.
TEST_F(GeometryOps, HalvingATwoSidedLineDef) {
    int s0 = AddTestSector();
    int s1 = AddTestSector();
    AddTestVertex(0, 0);
    AddTestVertex(5, -5);
    int a = AddTestSideDef(s0, "BROWN1");
    int b = AddTestSideDef(s1, "-");
    AddTestLineDef(0, 1, a, b);
    LineDefArray[0].flags = 4;
    LineDefArray[0].type = 62;
    ObjectSelection list = ListOf({0});
    HalveLineDefs(list);
    ASSERT_EQ(VertexCount, 3);
    ASSERT_EQ(LineDefCount, 2);
    ASSERT_EQ(SideDefCount, 4);
    EXPECT_EQ(VertexArray[2].x, 2); // truncated towards zero
    EXPECT_EQ(VertexArray[2].y, -2);
    EXPECT_EQ(LineDefArray[0].endVertex, 2);
    EXPECT_EQ(LineDefArray[1].startVertex, 2);
    EXPECT_EQ(LineDefArray[1].endVertex, 1);
    EXPECT_EQ(LineDefArray[1].type, 62);
    EXPECT_EQ(LineDefArray[1].flags, 4);
    EXPECT_EQ(SideDefArray[LineDefArray[1].sideDef1].sector, s0);
    EXPECT_EQ(SideDefArray[LineDefArray[1].sideDef2].sector, s1);
    EXPECT_EQ(Name8(SideDefArray[LineDefArray[1].sideDef1].normalTexture), "BROWN1");
    // The new half has SideDefs of its own, hence four in all, so a later change to one half's
    // textures does not show on the other.
    EXPECT_NE(LineDefArray[1].sideDef1, a);
    EXPECT_TRUE(LevelIsConsistent());
    ClearSelection(&list);
}

// LineDef 0 could be halved, but all listed LineDefs are checked before the first change, so one
// that is too short stops the whole operation. The midpoint of (0, 0) and (-1, 1) truncates to (0,
// 0).
TEST_F(GeometryOps, HalvingALineDefTooShortIsRefusedAsAWhole) {
    // LineDef 1 is too short: its midpoint, truncated, is its start.
    AddTestVertex(0, 0);
    AddTestVertex(64, 0);
    AddTestVertex(-1, 1);
    AddTestLineDef(0, 1);
    AddTestLineDef(0, 2);
    ObjectSelection list = ListOf({0, 1});
    HalveLineDefs(list);
    EXPECT_EQ(Script.messages, std::vector<std::string>{"LineDef 1 is too short to be split"});
    EXPECT_EQ(VertexCount, 3);
    EXPECT_EQ(LineDefCount, 2);
    EXPECT_FALSE(LevelChanged);
    ClearSelection(&list);
}

// In 16 bits the sum 50000 would wrap to -15536 and put the new Vertex at -7768, far outside the
// LineDef.
TEST_F(GeometryOps, HalvingFarOutPutsTheVertexBetweenTheEnds) {
    // 20000 + 30000 does not fit in 16 bits; the midpoint must not wrap.
    AddTestVertex(20000, 30000);
    AddTestVertex(30000, 20000);
    AddTestLineDef(0, 1);
    ObjectSelection list = ListOf({0});
    HalveLineDefs(list);
    EXPECT_EQ(VertexArray[2].x, 25000);
    EXPECT_EQ(VertexArray[2].y, 25000);
    ClearSelection(&list);
}

} // namespace
