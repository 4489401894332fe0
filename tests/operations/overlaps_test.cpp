// The overlap check: merging Vertices on the same spot, splitting LineDefs
// that run through a Vertex, merging superimposed LineDefs.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/levelmodel.h"
#include "operations/geometryops.h"
#include "operations/scripted_dialogs.h"

namespace {

using Overlaps = OperationsTest;

// A two-sided LineDef from (0, 0) to (100, 0) and a Vertex at (50, offset)
// with a LineDef of its own running up from it.
int BuildVertexBeside(int offset) {
    // The numbers are fixed for the tests: Sectors 0 and 1, the LineDef's ends 0 and 1, v as
    // Vertex 2, and LineDef 1 running from v to Vertex 3.
    int s0 = AddTestSector();
    int s1 = AddTestSector();
    AddTestVertex(0, 0);
    AddTestVertex(100, 0);
    AddTestLineDef(0, 1, AddTestSideDef(s0), AddTestSideDef(s1));
    int v = AddTestVertex(50, offset);
    AddTestVertex(50, 200);
    AddTestLineDef(v, 3);
    return v;
}

TEST_F(Overlaps, AVertexTwoUnitsBesideALineDefSplitsIt) {
    struct {
        int offset;
        bool asking;
        std::vector<bool> answers;
        bool split;
    } cases[] = {
        {2, false, {}, true},      {-2, false, {}, true},
        {3, false, {}, true}, // the box reaches 3 units
        {4, false, {}, false},     {2, true, {true}, true},
        {2, true, {false}, false}, {4, true, {}, false},
    };
    for (const auto &c : cases) {
        BuildEmptyTestLevel();
        OverLapCheck = 1;
        // The cases share one fixture, so the script is replaced as well as the level; boxes and
        // questions left by an earlier case would spoil the comparisons below.
        Script = DialogScript{};
        Script.answers.assign(c.answers.begin(), c.answers.end());
        int v = BuildVertexBeside(c.offset);
        ObjectSelection list = ListOf({v});
        VerifyOverlaps(&list, c.asking);
        // A split adds a LineDef but no Vertex, so v keeps its number and stays selected.
        EXPECT_EQ(Numbers(list), std::vector<int>{v});
        // Answers left over would mean that an expected question was never asked.
        EXPECT_TRUE(Script.answers.empty()) << c.offset;
        if (c.split) {
            ASSERT_EQ(LineDefCount, 3) << c.offset;
            // LineDef 0 is shortened to end at v, and the other half is added at the end as number
            // 2, from v to the old end.
            EXPECT_EQ(LineDefArray[0].endVertex, v);
            EXPECT_EQ(LineDefArray[2].startVertex, v);
            EXPECT_EQ(LineDefArray[2].endVertex, 1);
            // The new half gets SideDefs of its own for both sides, so two become four, and its
            // second one still faces Sector 1.
            EXPECT_EQ(SideDefCount, 4);
            EXPECT_EQ(SideDefArray[LineDefArray[2].sideDef2].sector, 1);
            EXPECT_EQ(Script.boxes, std::vector<std::string>{"Split LineDef 0 Vertex 2"});
            EXPECT_TRUE(MapChanged);
        } else {
            EXPECT_EQ(LineDefCount, 2) << c.offset;
            EXPECT_EQ(SideDefCount, 2);
            EXPECT_FALSE(MapChanged);
        }
        if (c.asking) {
            EXPECT_EQ(Script.questions.size(), c.answers.size());
        }
        EXPECT_TRUE(LevelIsConsistent());
        ClearSelection(&list);
    }
}

TEST_F(Overlaps, NothingWhenAskingWithTheCheckOff) {
    OverLapCheck = 0;
    // One unit is well within reach, so the switch alone prevents the split. The empty titles
    // below show that not even the first phase began.
    int v = BuildVertexBeside(1);
    ObjectSelection list = ListOf({v});
    VerifyOverlaps(&list, true);
    EXPECT_EQ(LineDefCount, 2);
    EXPECT_TRUE(Script.titles.empty());
    ClearSelection(&list);
}

TEST_F(Overlaps, AVertexSplitsEveryLineDefThroughItInNumberOrder) {
    AddTestVertex(0, 0);
    AddTestVertex(100, 0);
    AddTestVertex(50, -50);
    AddTestVertex(50, 50);
    // The diagonal passes through (50, 0), as do the horizontal and the vertical LineDef, so v,
    // one unit above, is within reach of all three.
    AddTestVertex(0, -50);
    AddTestVertex(100, 50);
    int v = AddTestVertex(50, 1);
    AddTestLineDef(0, 1);
    AddTestLineDef(2, 3);
    AddTestLineDef(4, 5);
    OverLapCheck = 1;
    Script.answers = {true}; // the first yes answers for the rest
    ObjectSelection list = ListOf({v});
    VerifyOverlaps(&list, true);
    EXPECT_EQ(Script.questions.size(), 1u);
    EXPECT_EQ(Script.boxes,
              (std::vector<std::string>{"Split LineDef 0 Vertex 6", "Split LineDef 1 Vertex 6",
                                        "Split LineDef 2 Vertex 6"}));
    ASSERT_EQ(LineDefCount, 6);
    // The old end Vertices of LineDefs 0, 1 and 2. They pass to the added halves 3, 4 and 5,
    // numbered in the order of the splits.
    const int ends[3] = {1, 3, 5};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(LineDefArray[i].endVertex, v);
        EXPECT_EQ(LineDefArray[3 + i].startVertex, v);
        EXPECT_EQ(LineDefArray[3 + i].endVertex, ends[i]);
    }
    // The halves touch the Vertex, and nothing joins the same two Vertices.
    EXPECT_TRUE(LevelIsConsistent());
    ClearSelection(&list);
}

TEST_F(Overlaps, WithoutAskingAVertexOnALineDefsEndDoesNotSplitIt) {
    // Vertex 3 lies on the end of LineDef 0; splitting there would leave a
    // LineDef of no length. LineDef 1 runs through it and is split.
    AddTestVertex(0, 0);
    AddTestVertex(40, 0);
    AddTestVertex(40, -40);
    int v = AddTestVertex(40, 0);
    AddTestVertex(40, 40);
    AddTestLineDef(0, 1);
    AddTestLineDef(2, 4);
    ObjectSelection list = ListOf({v});
    VerifyOverlaps(&list, false);
    // The single box also shows that Vertices 1 and 3 were not taken up for merging, although they
    // share a spot.
    EXPECT_EQ(Script.boxes, std::vector<std::string>{"Split LineDef 1 Vertex 3"});
    ASSERT_EQ(LineDefCount, 3);
    for (int i = 0; i < LineDefCount; i++) {
        const Vertex &s = VertexArray[LineDefArray[i].startVertex];
        const Vertex &e = VertexArray[LineDefArray[i].endVertex];
        // Positions are compared, not numbers: a LineDef from Vertex 1 to Vertex 3 has two
        // different ends and still no length.
        EXPECT_FALSE(s.x == e.x && s.y == e.y) << "LineDef " << i << " has no length";
    }
    ClearSelection(&list);
}

TEST_F(Overlaps, VerticesOnTheSameSpotAreMergedIntoTheOther) {
    AddTestVertex(0, 0);           // 0
    int a = AddTestVertex(64, 64); // 1, listed
    AddTestVertex(0, 64);          // 2
    int b = AddTestVertex(64, 64); // 3, same spot
    AddTestLineDef(0, a);
    AddTestLineDef(b, 2);
    OverLapCheck = 1;
    Script.answers = {true};
    ObjectSelection list = ListOf({a});
    VerifyOverlaps(&list, true);
    // The box names the unlisted Vertex first. That one survives, and the listed one is merged
    // into it.
    EXPECT_EQ(Script.boxes.front(), "Vertex 3 & 1");
    EXPECT_EQ(
        Script.questions.front(),
        "One or more Vertices specify the same position | Do you want to merge them into one?");
    EXPECT_GE(Script.repaints, 1);
    ASSERT_EQ(VertexCount, 3);
    // b was above a: it is 2 now, and the list names it.
    EXPECT_EQ(Numbers(list), std::vector<int>{2});
    // LineDef 0 ended at a and is moved over to the survivor. LineDef 1 used b already and just
    // follows its change of number from 3 to 2.
    EXPECT_EQ(LineDefArray[0].endVertex, 2);
    EXPECT_EQ(LineDefArray[1].startVertex, 2);
    EXPECT_EQ(VertexArray[2].x, 64);
    EXPECT_TRUE(LevelIsConsistent());
    ClearSelection(&list);
}

TEST_F(Overlaps, ANoToAMergeEndsTheWholeCheck) {
    AddTestVertex(0, 0);
    AddTestVertex(100, 0);
    int a = AddTestVertex(50, 1);
    // On the same spot as a, and one unit from LineDef 0, so a split would follow if the check
    // went on after the no.
    AddTestVertex(50, 1);
    AddTestLineDef(0, 1);
    OverLapCheck = 1;
    Script.answers = {false};
    ObjectSelection list = ListOf({a});
    VerifyOverlaps(&list, true);
    EXPECT_EQ(VertexCount, 4);
    EXPECT_EQ(LineDefCount, 1); // no split either
    // The first phase's title is the only one, so the later phases were not entered.
    EXPECT_EQ(Script.titles, std::vector<std::string>{"Checking Vertex OverLap"});
    ClearSelection(&list);
}

TEST_F(Overlaps, ThreeSuperimposedLineDefsBecomeOne) {
    int s0 = AddTestSector();
    int s1 = AddTestSector();
    int a = AddTestVertex(0, 0);
    int b = AddTestVertex(64, 0);
    int moved = AddTestVertex(64, 0); // dragged onto b
    AddTestVertex(0, 64);
    int front = AddTestSideDef(s0);
    int back = AddTestSideDef(s1);
    AddTestLineDef(a, b, front);
    AddTestLineDef(b, a, back); // reversed: its first side becomes the back
    AddTestLineDef(a, moved);
    AddTestLineDef(b, 3);
    OverLapCheck = 1;
    // One yes merges the Vertices moved and b, and two more bring three LineDefs down to one.
    Script.answers = {true, true, true};
    ObjectSelection list = ListOf({moved});
    VerifyOverlaps(&list, true);
    EXPECT_TRUE(Script.answers.empty());
    EXPECT_EQ(Script.titles.back(), " Checking LineDef SuperImposed");
    EXPECT_EQ(Script.boxes.back(), "SuperImposed 0 & 1");
    ASSERT_EQ(LineDefCount, 2);
    // The numbers a and b are still good here, because the Vertex that went, moved, had a higher
    // number than both.
    EXPECT_EQ(LineDefArray[0].startVertex, a);
    EXPECT_EQ(LineDefArray[0].endVertex, b);
    EXPECT_EQ(LineDefArray[0].sideDef1, front);
    EXPECT_EQ(LineDefArray[0].sideDef2, back);
    EXPECT_EQ(LineDefArray[0].flags, 4);
    // Neither SideDef is lost: the reversed LineDef's first side is now the second side of the
    // LineDef that stays.
    EXPECT_EQ(SideDefCount, 2);
    EXPECT_EQ(VertexCount, 3);
    EXPECT_TRUE(LevelIsConsistent());
    ClearSelection(&list);
}

TEST_F(Overlaps, SuperimposedLineDefsStayWhenNothingChanged) {
    AddTestVertex(0, 0);
    AddTestVertex(64, 0);
    AddTestLineDef(0, 1);
    AddTestLineDef(1, 0);
    ObjectSelection list = ListOf({0});
    VerifyOverlaps(&list, false);
    EXPECT_EQ(LineDefCount, 2);
    // The two LineDefs do lie on each other, but no Vertex was merged and no LineDef split, so the
    // superimposed phase, which would add a third title, does not run.
    EXPECT_EQ(Script.titles.size(), 2u);
    ClearSelection(&list);
}

TEST_F(Overlaps, ANoToASuperimposedPairSkipsOnlyThatPair) {
    int a = AddTestVertex(0, 0), b = AddTestVertex(64, 0);
    int c = AddTestVertex(0, 64), d = AddTestVertex(64, 64);
    int f = AddTestVertex(200, 0), g = AddTestVertex(300, 0);
    int v = AddTestVertex(250, 1), e = AddTestVertex(250, 100);
    AddTestLineDef(a, b);
    AddTestLineDef(b, a);
    AddTestLineDef(c, d);
    AddTestLineDef(d, c);
    AddTestLineDef(f, g); // split by v, so that the last phase runs
    AddTestLineDef(v, e);
    OverLapCheck = 1;
    // Yes to the split, no to the pair 0 and 1, yes to the pair 2 and 3. Unlike a no to merging
    // Vertices, this no lets the check go on.
    Script.answers = {true, false, true};
    ObjectSelection list = ListOf({v});
    VerifyOverlaps(&list, true);
    EXPECT_TRUE(Script.answers.empty());
    ASSERT_EQ(Script.boxes.size(), 3u);
    EXPECT_EQ(Script.boxes[1], "SuperImposed 0 & 1");
    EXPECT_EQ(Script.boxes[2], "SuperImposed 2 & 3");
    // Question 0 was about the split, so the superimposed pairs start at index 1.
    EXPECT_EQ(Script.questions[1],
              "Some LineDefs are Superimposed | Do you want to merge them into one?");
    // Six LineDefs, one more from the split and one fewer from the merge.
    ASSERT_EQ(LineDefCount, 6);
    EXPECT_EQ(LineDefArray[1].startVertex, b); // kept
    EXPECT_EQ(LineDefArray[2].startVertex, c);
    // Old LineDef 4, the first half of the split one, has moved down into the place of the merged
    // LineDef.
    EXPECT_EQ(LineDefArray[3].startVertex, f); // d -> c went
    EXPECT_TRUE(LevelIsConsistent());
    ClearSelection(&list);
}

} // namespace
