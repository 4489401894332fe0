#include <vector>

#include <gtest/gtest.h>

#include "app/settings.h"
#include "level/levelmodel.h"
#include "operations/hittests.h"
#include "screen/drawing.h"
#include "screen/graphics.h"
#include "screen/pointer.h"
#include "support/levelbuild.h"

namespace {

std::vector<int> Numbers(ObjectSelection list) {
    std::vector<int> out;
    for (SelectionEntry *e = list; e; e = e->next)
        out.push_back(e->objnum);
    return out;
}

class HitTests : public ::testing::Test {
  protected:
    void SetUp() override { BuildEmptyTestLevel(); }
    void TearDown() override { DiscardLevel(); }
};

TEST_F(HitTests, ThingsAndVerticesNearestTheBoxCentre) {
    AddTestThing(10, 0);  // 0: distance 10 from (0, 0)
    AddTestThing(3, 4);   // 1: distance 7
    AddTestThing(-4, -3); // 2: distance 7, ties with 1
    AddTestThing(50, 0);  // 3: outside
    for (int v : {0, 1, 2, 3})
        AddTestVertex(ThingArray[v].x, ThingArray[v].y);
    struct Case {
        int x1, y1, x2, y2;
        int want;
    } cases[] = {
        {-20, -20, 20, 20, 1}, // equal distances: the lower number
        {20, 20, -20, -20, 1}, // corners in any order
        {5, -20, 20, 20, 0},   // only Thing 0 inside
        {60, 60, 70, 70, -1},  // nothing inside
        {-20, -20, 60, 20, 0}, // centre (20, 0): Thing 0 at 10, Thing 3 at 30
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FindObjectInBox(false, kThing, c.x1, c.y1, c.x2, c.y2), c.want)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_EQ(FindObjectInBox(false, kVertex, c.x1, c.y1, c.x2, c.y2), c.want);
    }
}

TEST_F(HitTests, ZeroWidthBoxGivesTheLowestNumberNotTheNearest) {
    AddTestThing(7, 90); // 0: far from the centre (7, 0)
    AddTestThing(7, 0);  // 1: at the centre
    AddTestThing(8, 0);  // 2: off the segment
    EXPECT_EQ(FindObjectInBox(false, kThing, 7, -100, 7, 100), 0);
    // With any width the nearest wins again.
    EXPECT_EQ(FindObjectInBox(false, kThing, 6, -100, 8, 100), 1);
}

TEST_F(HitTests, LineDefCrossesBox) {
    struct Case {
        int sx, sy, ex, ey;
        bool want;
        const char *what;
    } cases[] = {
        {5, 5, 100, 100, true, "start inside"},
        {100, 100, 5, 5, true, "end inside"},
        {5, -50, 5, 50, true, "crosses bottom and top"},
        {-50, 5, 50, 5, true, "crosses left and right"},
        {-50, 5, -20, 5, false, "left of the box"},
        {20, -50, 40, 50, false, "right of the box"},
        {-10, 15, 15, -10, true, "diagonal through a corner"},
        {-10, 35, 35, -10, false, "diagonal past a corner"},
        {0, -50, 0, 50, true, "along the left edge"},
        {-50, 10, 50, 10, true, "along the top edge"},
    };
    for (const Case &c : cases) {
        BuildEmptyTestLevel();
        int s = AddTestVertex(c.sx, c.sy);
        int e = AddTestVertex(c.ex, c.ey);
        int n = AddTestLineDef(s, e);
        EXPECT_EQ(LineDefCrossesBox(n, 0, 0, 10, 10), c.want) << c.what;
    }
}

TEST_F(HitTests, LineDefAtTheCentreBeforeOneCrossingTheBox) {
    // 0 crosses the box away from its centre; 1 passes through the centre.
    AddTestLineDef(AddTestVertex(-20, -18), AddTestVertex(20, -18));
    AddTestLineDef(AddTestVertex(-20, 0), AddTestVertex(20, 0));
    EXPECT_EQ(FindObjectInBox(false, kLineDef, -20, -20, 20, 20), 1);
    // Off the centre the lowest number that crosses the box wins.
    EXPECT_EQ(FindObjectInBox(false, kLineDef, -20, -30, 20, -10), 0);
    EXPECT_EQ(FindObjectInBox(false, kLineDef, 100, 100, 120, 120), -1);
}

TEST_F(HitTests, SectorAroundAPoint) {
    // Two rooms side by side sharing the wall x = 100, and a room apart.
    int left = AddTestSector();
    int right = AddTestSector();
    int apart = AddTestSector();
    AddTestRoom(0, 0, 100, 100, left);
    AddTestRoom(100, 0, 200, 100, right);
    AddTestRoom(400, 0, 500, 100, apart);
    struct Case {
        int x, y;
        int want;
    } cases[] = {
        {50, 50, left}, {150, 50, right}, {450, 50, apart}, {300, 50, -1}, // between the rooms
        {-50, 50, -1},                                                     // left of everything
        {50, 150, -1},                                                     // above
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindObjectInBox(false, kSector, c.x - 2, c.y - 2, c.x + 2, c.y + 2), c.want)
            << c.x << "," << c.y;
}

TEST_F(HitTests, SectorAroundAPointOfAMapSpanningTriangle) {
    // The ray from (-16200, -16000) meets the diagonal at x = -16000; the
    // crossing's product (-64000 x -48000) does not fit in 32 bits.
    int s = AddTestSector();
    int a = AddTestVertex(-32000, -32000);
    int b = AddTestVertex(-32000, 32000);
    int c = AddTestVertex(32000, 32000);
    AddTestLineDef(a, b, AddTestSideDef(s));
    AddTestLineDef(b, c, AddTestSideDef(s));
    AddTestLineDef(c, a, AddTestSideDef(s));
    EXPECT_EQ(FindObjectInBox(false, kSector, -16201, -16001, -16199, -15999), s);
    EXPECT_EQ(FindObjectInBox(false, kSector, -15801, -16001, -15799, -15999), -1);
}

TEST_F(HitTests, FarOutTheCentreAndTheCrossingsDoNotWrap) {
    // Two rooms at x 20000 to 30000; a 16-bit sum of the box corners would
    // put the centre near x -12768.
    int low = AddTestSector();
    int high = AddTestSector();
    AddTestRoom(20000, 20000, 30000, 24000, low);
    AddTestRoom(20000, 24000, 30000, 28000, high);
    EXPECT_EQ(FindObjectInBox(false, kSector, 24990, 25990, 25010, 26010), high);
    EXPECT_EQ(FindObjectInBox(false, kSector, 24990, 21990, 25010, 22010), low);
    AddTestThing(24991, 25991); // nearest to the wrapped centre
    AddTestThing(25000, 26000); // at the centre
    EXPECT_EQ(FindObjectInBox(false, kThing, 24990, 25990, 25010, 26010), 1);
    EXPECT_EQ(FindObjectInBox(false, kVertex, 19990, 27990, 20010, 28010), 5);
    int16_t x, y;
    ObjectPosition(kLineDef, 5, &x, &y); // from (20000, 28000) to (30000, 28000)
    EXPECT_EQ(x, 25000);
    EXPECT_EQ(y, 28000);

    // A LineDef longer than 32767 units: its difference takes 17 bits.
    int a = AddTestVertex(-30000, -100);
    int b = AddTestVertex(30000, 100);
    int wide = AddTestLineDef(a, b);
    EXPECT_TRUE(LineDefCrossesBox(wide, -5, -5, 5, 5));
    EXPECT_FALSE(LineDefCrossesBox(wide, -5, 50, 5, 60));
}

TEST_F(HitTests, OtherKindsFindNothing) {
    AddTestThing(0, 0);
    for (ObjectKind k : {kSideDef, kSegment, kNode, kReject})
        EXPECT_EQ(FindObjectInBox(false, k, -10, -10, 10, 10), -1);
}

TEST_F(HitTests, ScreenBoxesGoThroughTheMapView) {
    // The view and the pointer as the screen and the editing loop keep them.
    int16_t saved[] = {CenterX, CenterY, ViewOriginX, ViewOriginY, MouseMapX, MouseMapY};
    float savedScale = Settings.ViewScale;
    CenterX = 320;
    CenterY = 200;
    ViewOriginX = 1000;
    ViewOriginY = -500;
    Settings.ViewScale = 0.5f;
    // Screen (330, 180) is map (1000 + 20, -500 + 40).
    AddTestThing(1020, -460);
    AddTestThing(1000, -500);
    EXPECT_EQ(FindObjectInBox(true, kThing, 328, 178, 332, 182), 0);
    EXPECT_EQ(FindObjectInBox(true, kThing, 319, 199, 321, 201), 1);
    // Zoomed out the pick range keeps its 4 pixels (8 map units here): the
    // box around (1020, -460) holds Thing 0 but not Thing 1.
    MouseMapX = 330;
    MouseMapY = 180;
    EXPECT_EQ(PickObjectAtPointer(kThing, 4), 0);
    MouseMapX = 340; // map x 1040: 20 units from Thing 0, out of reach
    EXPECT_EQ(PickObjectAtPointer(kThing, 4), -1);
    Settings.ViewScale = 4.0f; // zoomed in: the range grows to 16 pixels, 4 map units
    MouseMapX = 320 + 4 * 23;  // map x 1023
    MouseMapY = 200 - 4 * 40;  // map y -460
    EXPECT_EQ(PickObjectAtPointer(kThing, 4), 0);
    CenterX = saved[0];
    CenterY = saved[1];
    ViewOriginX = saved[2];
    ViewOriginY = saved[3];
    MouseMapX = saved[4];
    MouseMapY = saved[5];
    Settings.ViewScale = savedScale;
}

TEST_F(HitTests, CollectThingsVerticesAndLineDefsInABox) {
    AddTestThing(0, 0);
    AddTestThing(50, 50);
    AddTestThing(10, 10);
    AddTestThing(10, 11);
    ObjectSelection things = CollectObjectsInBox(kThing, 10, 11, -5, -5);
    EXPECT_EQ(Numbers(things), (std::vector<int>{3, 2, 0})); // bounds inclusive
    ClearSelection(&things);

    int a = AddTestVertex(0, 0);
    int b = AddTestVertex(10, 0);
    int c = AddTestVertex(30, 0);
    AddTestLineDef(a, b); // inside
    AddTestLineDef(b, c); // half inside
    AddTestLineDef(b, a); // inside
    ObjectSelection lines = CollectObjectsInBox(kLineDef, 0, -1, 20, 1);
    EXPECT_EQ(Numbers(lines), (std::vector<int>{2, 0}));
    ClearSelection(&lines);
    ObjectSelection vertices = CollectObjectsInBox(kVertex, 0, -1, 20, 1);
    EXPECT_EQ(Numbers(vertices), (std::vector<int>{1, 0}));
    ClearSelection(&vertices);
}

TEST_F(HitTests, CollectSectorsWhollyInsideTheBox) {
    int s0 = AddTestSector();
    int s1 = AddTestSector();
    int s2 = AddTestSector(); // no LineDefs: always collected
    AddTestRoom(0, 0, 100, 100, s0);
    AddTestRoom(200, 0, 300, 100, s1);
    ObjectSelection list = CollectObjectsInBox(kSector, -10, -10, 150, 150);
    EXPECT_EQ(Numbers(list), (std::vector<int>{s2, s0}));
    ClearSelection(&list);
}

TEST_F(HitTests, ObjectPositions) {
    int room = AddTestSector();
    AddTestRoom(0, 0, 100, 60, room); // LineDefs 0-3, SideDefs 0-3
    int unusedSide = AddTestSideDef(room);
    int unusedSector = AddTestSector();
    AddTestThing(-7, 9);
    int odd = AddTestLineDef(AddTestVertex(-3, -3), AddTestVertex(0, 0));
    LevelMinX = -100;
    LevelMaxX = 300;
    LevelMinY = 20;
    LevelMaxY = 41;
    struct Case {
        ObjectKind kind;
        int n;
        int x, y;
        const char *what;
    } cases[] = {
        {kThing, 0, -7, 9, "Thing"},
        {kVertex, 2, 100, 60, "Vertex"},
        {kLineDef, 0, 0, 30, "LineDef midpoint"},
        {kLineDef, odd, -1, -1, "midpoint truncates towards zero"},
        {kSideDef, 1, 50, 60, "SideDef: its LineDef's midpoint"},
        {kSideDef, unusedSide, 100, 30, "unused SideDef: centre of the bounds"},
        {kSector, room, 50, 30, "Sector: mean of its LineDefs' ends"},
        {kSector, unusedSector, 100, 30, "unused Sector: centre of the bounds"},
    };
    for (const Case &c : cases) {
        int16_t x = 12345, y = 12345;
        ObjectPosition(c.kind, c.n, &x, &y);
        EXPECT_EQ(x, c.x) << c.what;
        EXPECT_EQ(y, c.y) << c.what;
    }
}

TEST_F(HitTests, LastObjectNumbers) {
    AddTestThing(0, 0);
    AddTestThing(0, 0);
    AddTestSector();
    SegCount = 12;
    SSectorCount = 5;
    NodeCount = 4;
    struct Case {
        ObjectKind kind;
        int want;
    } cases[] = {{kThing, 1},   {kLineDef, -1}, {kSideDef, -1}, {kVertex, -1}, {kSegment, 11},
                 {kSSector, 4}, {kSector, 0},   {kNode, -1},    {kReject, -1}, {kBlockmap, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(LastObjectNumber(c.kind), c.want) << c.kind;
}

TEST_F(HitTests, MapBoundsOnlyWiden) {
    int v = AddTestVertex(-40, 70);
    UpdateMapBounds(v);
    EXPECT_EQ(LevelMinX, -40);
    EXPECT_EQ(LevelMaxX, -40);
    EXPECT_EQ(LevelMinY, 70);
    EXPECT_EQ(LevelMaxY, 70);
    UpdateMapBounds(AddTestVertex(10, 10));
    EXPECT_EQ(LevelMinX, -40);
    EXPECT_EQ(LevelMaxX, 10);
    EXPECT_EQ(LevelMinY, 10);
    EXPECT_EQ(LevelMaxY, 70);
}

} // namespace
