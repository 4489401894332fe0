// Selecting, box selection, dragging, copying, inserting and drawing
// LineDefs with the pointer, driven through the editing loop by input
// scripts. Every test ends with the level's references consistent.
#include "mapedit/mapedit_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/menus.h"
#include "mapedit/editmenus.h"
#include "mapedit/pointeractions.h"
#include "operations/scripted_dialogs.h"
#include "screen/colors.h"
#include "screen/repaint.h"
#include "support/levelconsistency.h"

namespace {

struct Counts {
    int things, vertices, lineDefs, sideDefs, sectors;
    bool operator==(const Counts &) const = default;
};

class PointerActionTest : public MapEditTest {
  protected:
    void SetUp() override {
        MapEditTest::SetUp();
        Script = DialogScript{};
        InstallScriptedDialogs();
        Settings.GridStep = 8;
        Settings.GridSnap = 1;
        AdditiveSelect = 0;
        AutoInsertSector = 1;
        OverLapCheck = 1;
    }
    void TearDown() override {
        EXPECT_TRUE(LevelIsConsistent()) << "the level the test ended with";
        ResetOperationDialogs();
        MapEditTest::TearDown();
    }

    static std::string Tap(int x, int y, const char *button = "left") {
        return MoveTo(x, y) + "tap " + button + "\n";
    }
    // A press held while the pointer travels, released at the end.
    static std::string Drag(int x1, int y1, int x2, int y2, const char *button) {
        return MoveTo(x1, y1) + "press " + button + "\n" + MoveTo((x1 + x2) / 2, (y1 + y2) / 2) +
               MoveTo(x2, y2) + "release " + button + "\n";
    }
    static std::vector<int> Sorted(ObjectSelection list) {
        std::vector<int> v = SelectionOf(list);
        std::sort(v.begin(), v.end());
        return v;
    }
    static Counts Now() {
        return {ThingCount, VertexCount, LineDefCount, SideDefCount, SectorCount};
    }
};

std::ostream &operator<<(std::ostream &o, const Counts &c) {
    return o << c.things << " Things, " << c.vertices << " Vertices, " << c.lineDefs
             << " LineDefs, " << c.sideDefs << " SideDefs, " << c.sectors << " Sectors";
}

TEST_F(PointerActionTest, AQuickClickTogglesAndAHeldPressOpensABox) {
    Start(1.0f);
    Run(Tap(128, 64));
    EXPECT_EQ(SelectionOf(Selection), std::vector<int>{level.thingA}) << "a tap selects";
    EXPECT_FALSE(BoxSelecting);
    Run(Tap(128, 64));
    EXPECT_EQ(Selection, nullptr) << "a second tap unselects";
    // Held: the box opens at the press and closes at the release.
    Run(MoveTo(100, 40) + "press left\n");
    EXPECT_TRUE(BoxSelecting);
    EXPECT_EQ(BoxCornerX, 100);
    EXPECT_EQ(BoxCornerY, 40);
    Run(MoveTo(150, 90) + "release left\n");
    EXPECT_FALSE(BoxSelecting);
    EXPECT_EQ(SelectionOf(Selection), std::vector<int>{level.thingA});
    EXPECT_EQ(CurrentObject, level.thingA);
    // With Shift "M" opens the box at once; "M" then closes it.
    ClearSelection(&Selection);
    Run(MoveTo(400, 100));
    Run("key Shift+M\n");
    EXPECT_TRUE(BoxSelecting);
    Run(MoveTo(600, 200));
    Run("key M\n");
    EXPECT_EQ(SelectionOf(Selection), std::vector<int>{level.thingB});
    // With nothing under the pointer and nothing current, a tap changes nothing.
    CurrentObject = -1;
    ClearSelection(&Selection);
    Run(Tap(300, 200));
    EXPECT_EQ(Selection, nullptr);
}

TEST_F(PointerActionTest, ABoxOfSectorsTakesOnlySectorsWhollyInside) {
    struct Case {
        int x1, y1, x2, y2;
        std::vector<int> sectors;
    };
    // The lonely Sector has no LineDef outside any box: always taken.
    const Case cases[] = {
        {-20, -20, 300, 300, {0, 2}},
        {-20, -20, 500, 300, {0, 2}},
        {-20, -20, 660, 300, {0, 1, 2}},
        {10, 10, 240, 240, {2}},
    };
    EditMode = kSectorsMode;
    Start(0.5f);
    for (const Case &c : cases) {
        ClearSelection(&Selection);
        Run(Drag(c.x1, c.y1, c.x2, c.y2, "left"));
        EXPECT_EQ(Sorted(Selection), c.sectors)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST_F(PointerActionTest, AdditiveSelectAddsASecondBoxToTheFirst) {
    for (int additive : {0, 1}) {
        AdditiveSelect = int16_t(additive);
        Start(1.0f);
        Run(Drag(100, 40, 150, 90, "left"));
        Run(Drag(480, 100, 540, 150, "left"));
        std::vector<int> expected = additive ? std::vector<int>{level.thingA, level.thingB}
                                             : std::vector<int>{level.thingB};
        EXPECT_EQ(Sorted(Selection), expected) << "Additive Select " << additive;
        // An empty box leaves the selection empty (or as it was, additive).
        Run(Drag(300, 150, 310, 160, "left"));
        EXPECT_EQ(Selection == nullptr, !additive);
        if (!additive) {
            EXPECT_EQ(CurrentObject, -1);
        }
        FinishEditLoop();
    }
}

TEST_F(PointerActionTest, DraggingMovesByTheRoundedOffset) {
    struct Case {
        int16_t mode;
        bool snap;
        int fromX, fromY, toX, toY;
        std::vector<int> objects; // selected (empty: the one under the pointer)
        std::vector<std::pair<int, int>> after;
    };
    // Things move by the difference of the rounded points; Vertices each
    // land on the grid; without GridSnap both move by the exact offset.
    const Case cases[] = {
        {kThingsMode, true, 128, 64, 141, 66, {}, {{144, 64}}},
        {kThingsMode, false, 128, 64, 141, 66, {}, {{141, 66}}},
        {kVerticesMode, true, 64, 128, 69, 133, {8, 10}, {{72, 136}, {104, 56}}},
        {kVerticesMode, false, 64, 128, 69, 133, {8, 10}, {{69, 133}, {105, 55}}},
    };
    for (const Case &c : cases) {
        BuildLevel();
        int lone = AddTestVertex(100, 50);
        ASSERT_EQ(lone, 10);
        Settings.GridSnap = c.snap;
        EditMode = c.mode;
        Start(1.0f);
        for (int n : c.objects)
            SelectObject(&Selection, n);
        Counts before = Now();
        Run(Drag(c.fromX, c.fromY, c.toX, c.toY, "right"));
        EXPECT_FALSE(Dragging);
        std::vector<int> moved = c.objects.empty() ? std::vector<int>{level.thingA} : c.objects;
        for (size_t i = 0; i < moved.size(); i++) {
            int x = c.mode == kThingsMode ? ThingArray[moved[i]].x : VertexArray[moved[i]].x;
            int y = c.mode == kThingsMode ? ThingArray[moved[i]].y : VertexArray[moved[i]].y;
            EXPECT_EQ(std::make_pair(x, y), c.after[i])
                << "mode " << c.mode << " snap " << c.snap << " #" << i;
        }
        EXPECT_EQ(Now(), before);
        EXPECT_TRUE(MapChanged || c.mode == kThingsMode);
        EXPECT_TRUE(LevelChanged);
        FinishEditLoop();
        DiscardLevel();
    }
}

TEST_F(PointerActionTest, TheOutlineFollowsThePointerWithoutAMapRepaint) {
    Start(1.0f);
    Run(MoveTo(128, 64) + "press right\n" + MoveTo(160, 96), false);
    ASSERT_TRUE(Dragging);
    // A mark that only a map repaint would wipe out.
    int mx = MouseX(560), my = MouseY(220);
    FillBox(int16_t(mx - 1), int16_t(my - 2 * CharHeight - 1), int16_t(mx + 1),
            int16_t(my - 2 * CharHeight + 1), LIGHTMAGENTA);
    int mark = Pixel(mx, my);
    ASSERT_NE(mark, Pixel(mx + 4, my));
    std::vector<uint8_t> before = Snapshot();
    RedrawMap = true;
    Run(MoveTo(200, 120), false);
    EXPECT_EQ(Pixel(mx, my), mark) << "the map was repainted during the drag";
    std::vector<uint8_t> after = Snapshot();
    int changed = 0;
    for (size_t i = 0; i < before.size(); i++)
        changed += before[i] != after[i];
    EXPECT_GT(changed, 0) << "the outline moved with the pointer";
    Run("release right\n");
    EXPECT_FALSE(Dragging);
    EXPECT_EQ(ThingArray[level.thingA].x, 200);
    EXPECT_EQ(ThingArray[level.thingA].y, 120);
    EXPECT_NE(Pixel(mx, my), mark) << "the map is painted once the drag ends";
}

TEST_F(PointerActionTest, DraggingAnUnselectedObjectTakesItAloneAndDropsTheSelection) {
    Start(1.0f);
    SelectObject(&Selection, level.thingA);
    Run(Drag(512, 128, 544, 160, "right"));
    EXPECT_EQ(ThingArray[level.thingB].x, 544);
    EXPECT_EQ(ThingArray[level.thingB].y, 160);
    EXPECT_EQ(ThingArray[level.thingA].x, 128) << "the selected Thing stays";
    EXPECT_EQ(Selection, nullptr) << "the old selection is dropped, the temporary one cleared";
}

TEST_F(PointerActionTest, CopiesAreDraggedAndTheOriginalsStay) {
    // With DragCopy the selection of copies is kept even when the drag
    // starts over another object.
    Start(1.0f);
    SelectObject(&Selection, level.thingA);
    Run(MoveTo(128, 64));
    Run("key O\n");
    ASSERT_EQ(ThingCount, 3);
    EXPECT_TRUE(DragCopy);
    EXPECT_EQ(SelectionOf(Selection), std::vector<int>{2});
    Run(Drag(512, 128, 480, 96, "right"));
    EXPECT_EQ(ThingArray[2].x, 128 - 32);
    EXPECT_EQ(ThingArray[2].y, 64 - 32);
    EXPECT_EQ(ThingArray[level.thingA].x, 128);
    EXPECT_EQ(ThingArray[level.thingB].x, 512);
    EXPECT_FALSE(DragCopy);
    EXPECT_EQ(SelectionOf(Selection), std::vector<int>{2});

    // Room A's LineDefs: four copies on four new Vertices, moved; the room stays.
    FinishEditLoop();
    EditMode = kLineDefsMode;
    Start(0.5f);
    for (int i = level.roomA; i < level.roomA + 4; i++)
        SelectObject(&Selection, i);
    Counts before = Now();
    Run("key O\n" + Drag(128, 0, 128, 320, "right"));
    EXPECT_EQ(Now().lineDefs, before.lineDefs + 4);
    EXPECT_EQ(Now().vertices, before.vertices + 4);
    EXPECT_EQ(VertexArray[0].y, 0) << "the original corner";
    int movedCorners = 0;
    for (int v = before.vertices; v < VertexCount; v++)
        movedCorners += VertexArray[v].y == 320 || VertexArray[v].y == 576;
    EXPECT_EQ(movedCorners, 4);
}

TEST_F(PointerActionTest, ADragThatEndsWhereItStartedMovesNothingAndChecksNothing) {
    // A second Vertex on room A's corner: any overlap check would ask.
    BuildLevel();
    int twin = AddTestVertex(0, 0);
    EditMode = kVerticesMode;
    Start(0.5f);
    SelectObject(&Selection, twin);
    CurrentObject = int16_t(twin);
    Run(MoveTo(0, 0) + "press right\n" + MoveTo(40, 40) + MoveTo(0, 0) + "release right\n");
    EXPECT_TRUE(Script.questions.empty()) << Script.questions.front();
    EXPECT_EQ(VertexCount, twin + 1);
    EXPECT_FALSE(LevelChanged);
}

TEST_F(PointerActionTest, InsertWithTwoVerticesMakesOneLineDef) {
    EditMode = kVerticesMode;
    Start(1.0f);
    int first = 8, second = 9; // the tagged LineDef's ends, already joined
    int lone = AddTestVertex(100, 50);
    SelectObject(&Selection, first);
    SelectObject(&Selection, lone);
    int lineDefs = LineDefCount;
    Run("key Ins\n");
    ASSERT_EQ(LineDefCount, lineDefs + 1);
    EXPECT_EQ(LineDefArray[lineDefs].startVertex, first) << "from the earlier selected Vertex";
    EXPECT_EQ(LineDefArray[lineDefs].endVertex, lone);
    Run("key Ins\n");
    EXPECT_EQ(LineDefCount, lineDefs + 1) << "Ins again: none";
    ClearSelection(&Selection);
    SelectObject(&Selection, first);
    SelectObject(&Selection, second);
    Run("key Ins\n");
    EXPECT_EQ(LineDefCount, lineDefs + 1) << "joined already";
    EXPECT_FALSE(InsertingLineDefs);
}

TEST_F(PointerActionTest, InsertAddsThingsAndSectorsAtThePointer) {
    Start(1.0f);
    Run(MoveTo(128, 64));
    Run(MoveTo(203, 101));
    Run("key Ins\n");
    ASSERT_EQ(ThingCount, 3);
    EXPECT_EQ(ThingArray[2].x, 200) << "snapped to the grid";
    EXPECT_EQ(ThingArray[2].y, 104);
    EXPECT_EQ(ThingArray[2].type, ThingArray[level.thingA].type) << "a copy of the current Thing";
    EXPECT_EQ(CurrentObject, 2);
    // Sectors only after the question; the new Sector has no LineDefs.
    FinishEditLoop();
    EditMode = kSectorsMode;
    Start(1.0f);
    int sectors = SectorCount;
    Run("key Ins\nkey N\n");
    EXPECT_EQ(SectorCount, sectors);
    Run("key Ins\nkey Y\n");
    EXPECT_EQ(SectorCount, sectors + 1);
}

TEST_F(PointerActionTest, InsertInLineDefModeMakesASectorOrRefuses) {
    EditMode = kLineDefsMode;
    Start(1.0f);
    // Without a selection: nothing.
    Counts before = Now();
    Run("key Ins\n");
    EXPECT_EQ(Now(), before);
    // Room A's LineDefs have one side each: a new Sector outside them.
    for (int i = level.roomA; i < level.roomA + 4; i++)
        SelectObject(&Selection, i);
    Run("key Ins\n");
    EXPECT_EQ(SectorCount, before.sectors + 1);
    EXPECT_EQ(EditMode, kSectorsMode);
    EXPECT_EQ(CurrentObject, before.sectors);
    EXPECT_EQ(SelectionOf(Selection), std::vector<int>{before.sectors});
    // Now they have two sides each: refused with the notice, mode kept.
    EditMode = kLineDefsMode;
    ClearSelection(&Selection);
    SelectObject(&Selection, level.roomA);
    Counts two = Now();
    Run("key Ins\nkey Enter\n");
    EXPECT_EQ(Now(), two);
    EXPECT_EQ(EditMode, kLineDefsMode);
}

// Drawing in Vertex mode: points by left taps inside room A, closed in
// the case's way.
TEST_F(PointerActionTest, DrawingAPathMakesVerticesLineDefsAndASector) {
    struct Case {
        const char *name;
        int points;
        std::string close;
        bool autoSector;
        Counts added; // things, vertices, lineDefs, sideDefs, sectors
    };
    const Case cases[] = {
        {"triangle, right button", 3, "tap right\n", true, {0, 3, 3, 3, 1}},
        {"triangle, Ins", 3, "key Ins\n", true, {0, 3, 3, 3, 1}},
        {"triangle, Esc: no closing LineDef", 3, "key Esc\n", true, {0, 3, 2, 2, 1}},
        {"triangle without Auto Insert Sector", 3, "tap right\n", false, {0, 3, 2, 0, 0}},
        // Kept: an open path of two points still becomes a Sector.
        {"two points, right button", 2, "tap right\n", true, {0, 2, 1, 1, 1}},
        {"two points, Esc", 2, "key Esc\n", true, {0, 2, 1, 1, 1}},
        {"one point: no Sector without sides", 1, "tap right\n", true, {0, 1, 0, 0, 0}},
    };
    const int px[3] = {32, 96, 32}, py[3] = {32, 32, 96};
    for (const Case &c : cases) {
        BuildLevel();
        AutoInsertSector = c.autoSector;
        EditMode = kVerticesMode;
        Start(1.0f);
        Counts before = Now();
        std::string script = MoveTo(150, 200) + "key Ins\n";
        for (int i = 0; i < c.points; i++)
            script += Tap(px[i], py[i]);
        Run(script);
        EXPECT_TRUE(InsertingLineDefs) << c.name;
        EXPECT_TRUE(RubberLineShown()) << c.name;
        Run(c.close);
        Counts now = Now();
        Counts added = {now.things - before.things, now.vertices - before.vertices,
                        now.lineDefs - before.lineDefs, now.sideDefs - before.sideDefs,
                        now.sectors - before.sectors};
        EXPECT_EQ(added, c.added) << c.name;
        EXPECT_TRUE(InsertingLineDefs) << c.name << ": drawing goes on with an empty path";
        EXPECT_FALSE(RubberLineShown()) << c.name;
        EXPECT_EQ(PathVertices, nullptr);
        EXPECT_EQ(Selection, nullptr);
        if (c.added.sectors) {
            // The drawn LineDefs got first SideDefs in the new Sector.
            for (int i = before.lineDefs; i < LineDefCount; i++) {
                ASSERT_GE(LineDefArray[i].sideDef1, 0) << c.name;
                EXPECT_EQ(SideDefArray[LineDefArray[i].sideDef1].sector, before.sectors) << c.name;
                EXPECT_EQ(LineDefArray[i].sideDef2, -1) << c.name;
            }
        }
        // A right click with an empty path leaves drawing.
        Run(Tap(150, 200, "right"));
        EXPECT_FALSE(InsertingLineDefs) << c.name;
        EXPECT_TRUE(LevelIsConsistent()) << c.name;
        FinishEditLoop();
        DiscardLevel();
    }
}

TEST_F(PointerActionTest, ACounterClockwisePathGetsItsFirstSidesOutside) {
    // The first side lies right of each LineDef: drawn counter-clockwise,
    // right is outside. The Sector rule gives it those sides as they are.
    EditMode = kVerticesMode;
    Start(1.0f);
    int lineDefs = LineDefCount;
    Run(MoveTo(150, 200) + "key Ins\n" + Tap(32, 32) + Tap(96, 32) + Tap(96, 96) + Tap(32, 96) +
        "tap right\n");
    ASSERT_EQ(LineDefCount, lineDefs + 4);
    for (int i = lineDefs; i < LineDefCount; i++) {
        EXPECT_GE(LineDefArray[i].sideDef1, 0);
        EXPECT_EQ(LineDefArray[i].sideDef2, -1);
    }
    // LineDef from (32,32) to (96,32) runs east; its right side is south.
    EXPECT_EQ(VertexArray[LineDefArray[lineDefs].startVertex].x, 32);
    EXPECT_EQ(VertexArray[LineDefArray[lineDefs].endVertex].x, 96);
}

TEST_F(PointerActionTest, DrawingReusesExistingVertices) {
    // Room A's corners 0 (0,0) and 3 (256,0) are joined by LineDef 3: the
    // path along them takes the Vertices and the LineDef ("Old Line").
    AutoInsertSector = 0;
    EditMode = kVerticesMode;
    Start(0.5f);
    Counts before = Now();
    Run(MoveTo(150, 200) + "key Ins\n" + Tap(0, 0) + Tap(256, 0));
    EXPECT_EQ(Now(), before) << "no new Vertex, no new LineDef";
    EXPECT_EQ(SelectionOf(Selection), std::vector<int>{3});
    EXPECT_EQ(SelectionOf(PathVertices), (std::vector<int>{3, 0}));
    // A grid point exactly on a Vertex just outside the pick range: that
    // Vertex (8, at 64,128), not a second one on top of it.
    Settings.GridStep = 32;
    Run(Tap(76, 128));
    EXPECT_EQ(VertexCount, before.vertices);
    EXPECT_EQ(SelectionOf(Selection), std::vector<int>{8});
    EXPECT_EQ(LineDefCount, before.lineDefs + 1);
    EXPECT_EQ(LineDefArray[before.lineDefs].startVertex, 3);
    EXPECT_EQ(LineDefArray[before.lineDefs].endVertex, 8);
    // A second press on the end of the path does nothing.
    Run(Tap(64, 128));
    EXPECT_EQ(LineDefCount, before.lineDefs + 1);
    Run("key Esc\nkey Esc\n");
    EXPECT_FALSE(InsertingLineDefs);
}

TEST_F(PointerActionTest, DrawingStartsAtTheSelectedVertex) {
    EditMode = kVerticesMode;
    Start(1.0f);
    SelectObject(&Selection, 8);
    int lineDefs = LineDefCount;
    std::vector<uint8_t> before = Snapshot();
    Run(MoveTo(150, 200) + "key Ins\n");
    // The notice at the top left of the map outlives the repaint Ins asks for.
    std::vector<uint8_t> after = Snapshot();
    Framebuffer f = CurrentFramebuffer();
    int changed = 0;
    for (int y = 2 * CharHeight; y < 4 * CharHeight; y++)
        for (int x = 0; x < 20 * CharWidth; x++)
            changed += before[size_t(y) * f.width + x] != after[size_t(y) * f.width + x];
    EXPECT_GT(changed, 10 * CharWidth * CharHeight)
        << "\"Press Ins to end a LineDef\" is on the screen";
    Run(Tap(96, 32));
    ASSERT_EQ(LineDefCount, lineDefs + 1);
    EXPECT_EQ(LineDefArray[lineDefs].startVertex, 8);
    // Enter adds a point as a left click does.
    Run(MoveTo(160, 32) + "key Enter\n");
    EXPECT_EQ(LineDefCount, lineDefs + 2);
    Run("key C\n");
    EXPECT_FALSE(InsertingLineDefs);
    EXPECT_EQ(PathVertices, nullptr);
}

TEST_F(PointerActionTest, TheLengthReadoutHoldsForTheLongestLines) {
    struct Case {
        int16_t x1, y1, x2, y2;
        int length;
    };
    const Case cases[] = {
        {0, 0, 3, 4, 5},
        {0, 0, 0, 0, 0},
        {-32768, 0, 32767, 0, 65535},
        {-32768, -32768, 32767, 32767, 92680},
        {100, 100, 99, 99, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MapDistance(c.x1, c.y1, c.x2, c.y2), c.length)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
}

TEST_F(PointerActionTest, InsDuringADragCountsTheSelectionNotTheOutlineLists) {
    // One Vertex selected and dragged: the outline's LineDef list is
    // filled, but Ins sees one Vertex and starts drawing from it.
    EditMode = kVerticesMode;
    Start(1.0f);
    SelectObject(&Selection, 8);
    CurrentObject = 8;
    Run(MoveTo(64, 128) + "key D\n" + MoveTo(80, 140));
    ASSERT_TRUE(Dragging);
    ASSERT_NE(DragLineDefs, nullptr);
    ASSERT_GE(SelectionNodeCount, 2);
    int lineDefs = LineDefCount;
    Run("key Ins\n");
    EXPECT_FALSE(Dragging);
    EXPECT_TRUE(InsertingLineDefs);
    EXPECT_EQ(LineDefCount, lineDefs);
    EXPECT_EQ(SelectionOf(PathVertices), std::vector<int>{8});
    Run("key C\n");
}

TEST_F(PointerActionTest, ADragThatMergesLineDefsLeavesNoStaleSelection) {
    // LineDef 9 dragged onto the tagged LineDef 8: its Vertices fuse with
    // 8's, the two LineDefs merge and LineDef 10 moves into 9's place.
    struct Case {
        const char *then;
    };
    const Case cases[] = {
        {"key O\n"}, {"key M\n"}, {"key D\nkey D\n"}, {"key Ins\n"}, {"key Del\nkey Y\n"}};
    for (const Case &c : cases) {
        BuildLevel();
        int a = AddTestVertex(64, 160), b = AddTestVertex(192, 160);
        int moving = AddTestLineDef(a, b, -1);
        int c1 = AddTestVertex(200, 200), c2 = AddTestVertex(240, 200);
        int other = AddTestLineDef(c1, c2, -1);
        ASSERT_EQ(moving, 9);
        ASSERT_EQ(other, 10);
        EditMode = kLineDefsMode;
        Start(1.0f);
        SelectObject(&Selection, moving);
        CurrentObject = int16_t(moving);
        Script.answers = {true, true, true};
        Run(MoveTo(128, 160) + "key D\n" + MoveTo(128, 140) + MoveTo(128, 128) + "key D\n");
        ASSERT_EQ(LineDefCount, 10) << "merged";
        EXPECT_EQ(Selection, nullptr) << "the selection named LineDefs that moved";
        EXPECT_LT(CurrentObject, LineDefCount);
        Run(c.then);
        // The far LineDef was neither copied, moved nor deleted.
        int far = 0;
        for (int i = 0; i < LineDefCount; i++) {
            const Vertex &s = VertexArray[LineDefArray[i].startVertex],
                         &e = VertexArray[LineDefArray[i].endVertex];
            far += s.x == 200 && s.y == 200 && e.x == 240 && e.y == 200;
        }
        EXPECT_EQ(far, 1) << c.then;
        EXPECT_TRUE(LevelIsConsistent()) << c.then;
        FinishEditLoop();
        DiscardLevel();
    }
}

TEST_F(PointerActionTest, ACurrentObjectPastTheCountIsNone) {
    EditMode = kThingsMode;
    Start(1.0f);
    SelectObject(&Selection, 7);
    CurrentObject = 7;
    ForgetStaleObjects();
    EXPECT_EQ(CurrentObject, -1);
    EXPECT_EQ(Selection, nullptr);
    CurrentObject = 1;
    SelectObject(&Selection, 0);
    ForgetStaleObjects();
    EXPECT_EQ(CurrentObject, 1);
    EXPECT_EQ(SelectionOf(Selection), std::vector<int>{0});
}

// A press and release arriving between two passes is a click everywhere.
TEST_F(PointerActionTest, AFastClickCountsOnTheMenuBarAndInMenus) {
    Start(1.0f);
    int y = CharHeight / 2 + 2;
    Run("move " + std::to_string(MenuButtonX(4) + 3) + " " + std::to_string(y) + "\ntap left\n");
    EXPECT_EQ(Settings.GridVisible, 1) << "the button h";
    // The MODE title, then its item "Vertexes".
    std::vector<std::string> texts;
    char text[6][40];
    for (int i = 0; i < 6; i++)
        texts.push_back(ModeMenuText(i, text[i], sizeof text[i]));
    MenuBox box = ComputeMenuBox(MenuTitleX(kMenuModes), 0, false, "MODE", 6, true, texts, false);
    // The menu is drawn in the map area's viewport, below the menu bar.
    int itemY = 2 * CharHeight + box.itemsTop + CharHeight + 2 * LineHeight + 2;
    // The wait lets the menu open before the next click, as a hand would.
    Run("move " + std::to_string(MenuTitleX(kMenuModes) + 4) + " 4\ntap left\nwait 200\n" +
        "move " + std::to_string(box.x1 + 20) + " " + std::to_string(itemY) + "\ntap left\n");
    EXPECT_EQ(EditMode, kVerticesMode);
    // A fast right click on the map is a right click (a drag of the Thing
    // under the pointer, which drops the selection), not both buttons.
    EditMode = kThingsMode;
    SwitchEditMode();
    SelectObject(&Selection, level.thingB);
    Run(Tap(128, 64, "right"));
    EXPECT_FALSE(Dragging);
    EXPECT_EQ(Selection, nullptr);
    EXPECT_EQ(ThingArray[level.thingA].x, 128);
}

} // namespace
