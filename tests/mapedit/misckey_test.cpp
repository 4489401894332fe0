// F8 in the editor: the misc menu below "Misc" works on the editor's own
// selection, or on the current object for the one call.
#include "mapedit_fixture.h"

namespace {

using MiscKeyTest = MapEditTest;

TEST_F(MiscKeyTest, TheCurrentObjectStandsInForAnEmptySelection) {
    EditMode = kVerticesMode;
    Start();
    // A corner of room A: the end of one wall and the start of the next.
    Run(MoveTo(256, 256));
    int vertex = CurrentObject;
    ASSERT_GE(vertex, 0);
    int vertices = VertexCount, lines = LineDefCount;
    EXPECT_EQ(Run("key F8\nkey 3\n"), kContinueEditing);
    EXPECT_EQ(VertexCount, vertices - 1) << "the corner was dissolved";
    EXPECT_EQ(LineDefCount, lines - 1);
    EXPECT_EQ(Selection, nullptr) << "the stand-in selection is gone";
    EXPECT_LT(CurrentObject, VertexCount);
}

TEST_F(MiscKeyTest, EscInTheMenuStaysInTheLevel) {
    EditMode = kSectorsMode;
    Start();
    EXPECT_EQ(Run("key F8\nkey Esc\n"), kContinueEditing);
    EXPECT_EQ(Run("key Alt+I\nkey Esc\n"), kContinueEditing);
    // Three Sectors selected, the lonely one in the middle of the list: the
    // floors are spread from the first to the last.
    SelectObject(&Selection, 1);
    SelectObject(&Selection, level.lonelySector);
    SelectObject(&Selection, 0);
    SectorArray[1].floorHeight = 90;
    EXPECT_EQ(Run("key F8\nkey 4\n"), kContinueEditing);
    EXPECT_EQ(SectorArray[level.lonelySector].floorHeight, 45) << "half way from 0 to 90";
    EXPECT_EQ(SelectionOf(Selection).size(), 3u);
}

} // namespace

namespace {

// Right (or Left) in any menu of the bar opens its neighbour, all the way
// round; an Esc left in the last menu closes it and stays in the level. A
// menu that did not open would let the arrows move the pointer and the Esc
// leave the level.
TEST_F(MiscKeyTest, LeftAndRightTravelThroughAllEightMenus) {
    for (const char *arrow : {"Right", "Left"}) {
        EditMode = kLineDefsMode;
        Start();
        std::string script = "key Alt+F\n";
        for (int i = 0; i < 8; ++i)
            script += std::string("key ") + arrow + "\n";
        EXPECT_EQ(Run(script + "key Esc\n"), kContinueEditing) << arrow;
        EXPECT_FALSE(LevelChanged) << arrow;
        FinishEditLoop();
    }
}

} // namespace
