/*
 * Runs the operations of the Misc menu without a screen, first on a small level of three rooms and
 * then at random on Freedoom levels. A test puts object numbers into the editor's global
 * Selection, sets the replies in Script, calls RunMiscOperation with a mode and an item, and then
 * reads the level's arrays, the Selection and the messages left in Script. Items count from 1,
 * while the list from MiscMenuItems counts from 0. The Selection is handed over by address because
 * an operation may empty it, and since it outlives a test, each fixture clears it in TearDown.
 */
#include "tools/miscmenu.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/levelmodel.h"
#include "mapedit/editstate.h"
#include "operations/scripted_dialogs.h"
#include "support/freedoom_level.h"
#include "support/temp_dir.h"

namespace {

// Three rooms side by side, each its own Sector, sharing their walls:
// Sectors 0, 1, 2 from x 0 to 768, LineDefs 0..9.
struct MiscMenuTest : OperationsTest {
    void SetUp() override {
        OperationsTest::SetUp();
        // The floors 0, 16 and 64 are uneven on purpose for the test that grades them: the middle
        // one has to become 32.
        int s[3] = {AddTestSector(0, 128), AddTestSector(16, 112), AddTestSector(64, 128)};
        int top[4], bottom[4];
        // Vertices are made in pairs, so bottom[i] is 2i and top[i] is 2i + 1; Vertices 0 and 1
        // are the two ends of the left wall.
        for (int i = 0; i < 4; ++i) {
            bottom[i] = AddTestVertex(256 * i, 0);
            top[i] = AddTestVertex(256 * i, 256);
        }
        // Clockwise: each room on the right side of its walls.
        for (int i = 0; i < 3; ++i) {
            // Room i gets LineDef 2i below and 2i + 1 above, so 2 and 3 are the middle room's. The
            // outer walls follow as 6 and 7, the inner ones as 8 and 9.
            AddTestLineDef(bottom[i + 1], bottom[i], AddTestSideDef(s[i]));
            AddTestLineDef(top[i], top[i + 1], AddTestSideDef(s[i]));
        }
        AddTestLineDef(bottom[0], top[0], AddTestSideDef(s[0]));
        AddTestLineDef(top[3], bottom[3], AddTestSideDef(s[2]));
        // Running upwards, the wall has room i on its right, the first side, and room i - 1 on its
        // left. C++ leaves open which of the two SideDefs is made first, so no test may count on
        // their numbers.
        for (int i = 1; i < 3; ++i) // the inner walls, two-sided
            AddTestLineDef(bottom[i], top[i], AddTestSideDef(s[i]), AddTestSideDef(s[i - 1]));
        AddTestThing(64, 64);
        AddTestThing(320, 64);
    }
    void TearDown() override {
        ClearSelection(&Selection);
        OperationsTest::TearDown();
    }
    // Clears first, so that the list holds just these numbers and nothing an earlier step left.
    static void Select(std::initializer_list<int> numbers) {
        ClearSelection(&Selection);
        for (int n : numbers)
            SelectObject(&Selection, n);
    }
};

TEST_F(MiscMenuTest, EachModeOffersItsItems) {
    EXPECT_EQ(MiscMenuItems(kLineDefsMode).size(), 10u);
    EXPECT_EQ(MiscMenuItems(kVerticesMode).size(), 5u);
    EXPECT_EQ(MiscMenuItems(kSectorsMode).size(), 5u);
    EXPECT_EQ(MiscMenuItems(kThingsMode).size(), 2u);
    EXPECT_EQ(MiscMenuItems(kLineDefsMode)[0], "Rotate and scale LineDefs");
    EXPECT_EQ(MiscMenuItems(kVerticesMode)[4], "Add a LineDef and split Sector");
}

TEST_F(MiscMenuTest, RefusedSelectionsAreToldAndChangeNothing) {
    struct Case {
        int mode, item;
        std::vector<int> selection;
        const char *message;
    } cases[] = {
        {kSectorsMode, 4, {0, 1}, "Select three or more Sectors"},
        {kSectorsMode, 5, {2, 0}, "Select three or more Sectors"},
        {kSectorsMode, 3, {0, 1}, "Select only one Sector"},
        {kLineDefsMode, 4, {0}, "Select exactly two LineDefs"},
        {kVerticesMode, 5, {0, 1, 2}, "Select exactly two Vertices"},
        {kThingsMode, 1, {}, "You must select more than one Thing"},
        {kVerticesMode, 1, {}, "You must select more than one Vertex"},
        {kThingsMode, 2, {}, "You must select at least one Thing"},
        {kSectorsMode, 3, {}, "You must select at least one Sector"},
        {kVerticesMode, 4, {}, "You must select at least one Vertex"},
    };
    // Run with nothing selected. Item 1 is left out of this loop, which looks only at the message;
    // the level's bytes are compared in the cases after it.
    for (int item = 2; item <= 10; ++item) {
        Script.messages.clear();
        RunMiscOperation(kLineDefsMode, item, &Selection);
        ASSERT_EQ(Script.messages.size(), 1u) << "item " << item;
        EXPECT_EQ(Script.messages[0], "You must select at least one LineDef") << "item " << item;
    }
    auto before = LevelModelBytes();
    for (const Case &c : cases) {
        ClearSelection(&Selection);
        for (auto it = c.selection.rbegin(); it != c.selection.rend(); ++it)
            SelectObject(&Selection, *it);
        // Cleared before each run, so that a count of one means this operation spoke exactly once.
        Script.messages.clear();
        RunMiscOperation(c.mode, c.item, &Selection);
        ASSERT_EQ(Script.messages.size(), 1u) << c.message;
        EXPECT_EQ(Script.messages[0], c.message);
        EXPECT_EQ(LevelModelBytes(), before) << c.message;
    }
}

TEST_F(MiscMenuTest, SwapSideDefsOnlyAfterTheWarning) {
    Select({8});
    auto before = LevelModelBytes();
    // A copy, not a reference: the entry in the array changes below and is compared with its old
    // values.
    LineDef line = LineDefArray[8];
    // The same item is run twice: a refusal must leave every byte of the level as it was, and only
    // the second reply lets the swap happen.
    Script.answers = {false};
    RunMiscOperation(kLineDefsMode, 7, &Selection);
    EXPECT_EQ(Script.questions.back(),
              "WARNING: the Sector references are also swapped.  You may | get strange results if "
              "you don't know what you are doing ?");
    EXPECT_EQ(LevelModelBytes(), before);
    Script.answers = {true};
    RunMiscOperation(kLineDefsMode, 7, &Selection);
    EXPECT_EQ(LineDefArray[8].sideDef1, line.sideDef2);
    EXPECT_EQ(LineDefArray[8].sideDef2, line.sideDef1);
    EXPECT_EQ(LineDefArray[8].startVertex, line.startVertex) << "the ends stay";
    // Flip swaps the ends too.
    RunMiscOperation(kLineDefsMode, 6, &Selection);
    EXPECT_EQ(LineDefArray[8].startVertex, line.endVertex);
}

TEST_F(MiscMenuTest, OperationsThatEmptyTheListLeaveTheEditorsSelectionEmpty) {
    // Merging Vertices: the list ends empty, and no entry is left dangling.
    Select({0, 1});
    // Vertices 0 and 1 are joined by LineDef 6, so merging them leaves that wall without length;
    // the consistency check at the end covers what becomes of it.
    int vertices = VertexCount;
    RunMiscOperation(kVerticesMode, 4, &Selection);
    EXPECT_EQ(Selection, nullptr);
    EXPECT_EQ(VertexCount, vertices - 1);
    ASSERT_TRUE(LevelIsConsistent());
}

TEST_F(MiscMenuTest, DeletingAWallJoinsTheSectorsAndEmptiesTheSelection) {
    // The wall between Sectors 1 and 2 deleted and the Sectors joined.
    Select({9});
    int sectors = SectorCount, lines = LineDefCount;
    RunMiscOperation(kLineDefsMode, 5, &Selection);
    EXPECT_EQ(Selection, nullptr);
    // If the count is wrong, the operation's own first message is printed, as it may tell why it
    // refused.
    EXPECT_EQ(SectorCount, sectors - 1) << (Script.messages.empty() ? "" : Script.messages[0]);
    EXPECT_EQ(LineDefCount, lines - 1);
    ASSERT_TRUE(LevelIsConsistent());
}

TEST_F(MiscMenuTest, SectorItemsReachTheirOperations) {
    Select({0, 1, 2});
    // The outer two floors set the ends and the middle one lies halfway: (0 + 64) / 2 = 32, where
    // it was 16.
    RunMiscOperation(kSectorsMode, 4, &Selection);
    EXPECT_EQ(SectorArray[1].floorHeight, 32) << "evenly from 0 to 64";
    Select({1});
    RunMiscOperation(kSectorsMode, 3, &Selection);
    EXPECT_GT(SectorArray[1].tag, 0) << "made a lift";
    // Split the middle room between its floor and ceiling walls.
    Select({2, 3});
    // Counted here and not at the start, so that the steps above have no part in the difference of
    // one.
    int sectors = SectorCount;
    RunMiscOperation(kLineDefsMode, 4, &Selection);
    EXPECT_EQ(SectorCount, sectors + 1) << (Script.messages.empty() ? "" : Script.messages[0]);
    ASSERT_TRUE(LevelIsConsistent());
}

// Random selections and items of every mode's menu on Freedoom levels,
// questions answered at random: the level stays consistent after each, and
// the result is built by mavobsp.
struct MiscOnFreedoom : OperationsTest, ::testing::WithParamInterface<const char *> {
    void SetUp() override {
        OperationsTest::SetUp();
        if (!LoadFreedoomLevel(GetParam()))
            GTEST_SKIP() << "Freedoom is not installed";
        // Set only once a level is there: after a skip, TearDown neither unloads a level nor
        // removes a directory.
        loaded = true;
        dir = MakeTempDir();
    }
    void TearDown() override {
        ClearSelection(&Selection);
        if (loaded) {
            UnloadFreedoomLevel();
            RemoveTempDir(dir);
        }
        brokenOnPurpose = !loaded;
        OperationsTest::TearDown();
    }
    bool loaded = false;
    TempDir dir;
};

TEST_P(MiscOnFreedoom, RandomMenuOperationsKeepTheLevelBuildable) {
    // The seed is fixed, so every run makes the same choices and a failing step can be repeated.
    // Adding or moving a call to random changes all the steps after it.
    std::mt19937 random(2026);
    // Things mode cannot simply be added: its menu has two items, and the modulo by items - 2
    // below would divide by zero.
    const int modes[3] = {kLineDefsMode, kVerticesMode, kSectorsMode};
    for (int step = 0; step < 120; ++step) {
        int mode = modes[random() % 3];
        // Counted anew at each step, because the steps work on one level in turn and add and
        // delete objects as they go.
        int count = mode == kLineDefsMode   ? LineDefCount
                    : mode == kVerticesMode ? VertexCount
                                            : SectorCount;
        ClearSelection(&Selection);
        // Neighbours in number are often neighbours on the map.
        int first = int(random() % unsigned(count)), n = 1 + int(random() % 4);
        // The run stops at the last object: with 100 objects, first 98 and n 4 select only 98 and
        // 99.
        for (int i = 0; i < n && first + i < count; ++i)
            SelectObject(&Selection, first + i);
        int items = int(MiscMenuItems(mode).size());
        int item =
            3 + int(random() % unsigned(items - 2)); // the boxes of items 1 and 2 need a screen
        // One throw decides all eight replies, so a step answers either yes throughout or no
        // throughout.
        Script.answers.assign(8, random() % 2 == 0);
        Script.menuChoice = -1; // the X alignment's menu is left
        Script.messages.clear();
        RunMiscOperation(mode, item, &Selection);
        ASSERT_TRUE(LevelIsConsistent()) << "step " << step << " mode " << mode << " item " << item;
        // Whatever the operation left selected must still exist, so the counts are read again
        // here: deleting may have made the earlier one too high.
        for (ObjectSelection e = Selection; e; e = e->next)
            ASSERT_LT(e->objnum, mode == kLineDefsMode   ? LineDefCount
                                 : mode == kVerticesMode ? VertexCount
                                                         : SectorCount);
    }
    Script.answers.clear();
    // The return value is empty on success and otherwise shown by the failed check.
    std::string built = BuildLevelModelWithMavobsp(dir.path);
    EXPECT_EQ(built, "") << "the level it ended with, built as a user would build it";
}

INSTANTIATE_TEST_SUITE_P(Levels, MiscOnFreedoom, ::testing::Values("MAP01", "E1M1", "MAP12"));

} // namespace
