// F9 in the editor, driven by keys and clicks on the small level of the
// map editor's tests: the menu, the insertion point on the grid, the
// refusals, the boxes asked again or cancelled, and the LineDefs selected.
#include <string>
#include <vector>

#include "mapedit/mapedit_fixture.h"
#include "support/levelconsistency.h"

namespace {

class PredefinedEditorTest : public MapEditTest {
  protected:
    void TearDown() override {
        EXPECT_TRUE(LevelIsConsistent());
        ClearSelection(&Selection);
        MapEditTest::TearDown();
    }
    // F9, the item, "Ok!" to the notice, a click at the map point (a
    // moment later, as a hand makes it: the notice's wait for released
    // buttons would take a click at once).
    std::string PieceAt(int item, int x, int y) {
        return "key F9\nkey " + std::to_string(item) + "\nkey Enter\nwait 100\n" + MoveTo(x, y) +
               kClick;
    }
    struct Counts {
        int vertices, lineDefs, sideDefs, sectors;
        bool operator==(const Counts &) const = default;
    };
    static Counts Now() { return Counts{VertexCount, LineDefCount, SideDefCount, SectorCount}; }
};

TEST_F(PredefinedEditorTest, ARoomAtThePointerOnTheGridBecomesTheSelection) {
    Start();
    EditMode = kThingsMode;
    SelectObject(&Selection, 0);
    int first = LineDefCount;
    // East of room B, off the grid by a unit or two.
    // No pass after the key: the next would pick the LineDef under the
    // pointer as the current object.
    EXPECT_EQ(Run(PieceAt(1, 801, 199) + "key Enter\nkey Enter\n", false), kContinueEditing);
    ASSERT_EQ(LineDefCount, first + 4);
    int a = VertexCount - 4;
    EXPECT_EQ(VertexArray[a].x, 800);
    EXPECT_EQ(VertexArray[a].y, 200);
    EXPECT_EQ(VertexArray[a + 2].x, 1056);
    EXPECT_EQ(VertexArray[a + 2].y, 328);
    EXPECT_EQ(EditMode, kLineDefsMode);
    EXPECT_EQ(SelectionOf(Selection), (std::vector<int>{first + 3, first + 2, first + 1, first}));
    EXPECT_EQ(CurrentObject, first + 3);
    EXPECT_TRUE(LevelChanged);
}

TEST_F(PredefinedEditorTest, TheWrongSideOfASectorBoundaryBuildsNothing) {
    struct Case {
        int item, x, y;
    };
    // A room inside room A; a pillar, stairs and a door east of room B.
    const Case cases[] = {
        {1, 128, 200}, {3, 128, 200}, {2, 900, 100}, {6, 900, 100}, {7, 900, 100}};
    for (const Case &c : cases) {
        BuildLevel();
        Start();
        Counts before = Now();
        // The "Error" box takes the next key.
        EXPECT_EQ(Run(PieceAt(c.item, c.x, c.y) + "key Enter\n"), kContinueEditing) << c.item;
        EXPECT_EQ(Now(), before) << c.item;
        EXPECT_FALSE(LevelChanged) << c.item;
        FinishEditLoop();
    }
}

TEST_F(PredefinedEditorTest, APoolInsideASector) {
    Start();
    Counts before = Now();
    // 64 x 64 at (32, 32) in room A, kind 1 (sunken pool), depth 24.
    Run(PieceAt(2, 32, 32) +
        "text 64\nkey Enter\ntext 64\nkey Enter\ntext 1\nkey Enter\nkey Enter\n");
    EXPECT_EQ(Now(), (Counts{before.vertices + 4, before.lineDefs + 4, before.sideDefs + 8,
                             before.sectors + 1}));
    const Sector &pool = SectorArray[SectorCount - 1];
    EXPECT_EQ(pool.floorHeight, -24);
    EXPECT_EQ(pool.ceilingHeight, 128);
    EXPECT_EQ(SelectionOf(Selection).size(), 4u);
}

TEST_F(PredefinedEditorTest, StairsTooHighAreAskedAgainAndCancelBuildsNothing) {
    Start();
    Counts before = Now();
    // Room B is 128 high: 6 steps of 24 do not fit; the box comes back with
    // the values as typed, and Esc leaves it.
    std::string stairs =
        PieceAt(6, 400, 16) +
        "key Enter\nkey Enter\nkey Enter\ntext 24\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n";
    Run(stairs + "key Esc\n");
    EXPECT_EQ(Now(), before);
    // Asked again, 5 steps of 24 fit.
    Run(stairs +
        "key Enter\nkey Enter\ntext 5\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n");
    EXPECT_EQ(Now(), (Counts{before.vertices + 12, before.lineDefs + 15, before.sideDefs + 30,
                             before.sectors + 5}));
    EXPECT_EQ(SectorArray[SectorCount - 1].floorHeight, 120);
}

TEST_F(PredefinedEditorTest, LeavingTheMenuStaysInTheEditor) {
    Start();
    Counts before = Now();
    // The menu, the insertion notice, the wait for the place, a box.
    for (const char *script : {"key F9\nkey Esc\n", "key Alt+O\nkey Esc\n",
                               "key F9\nkey 1\nkey Esc\n", "key F9\nkey 7\nkey Enter\nkey Esc\n",
                               "key F9\nkey 1\nkey Enter\nkey Enter\nkey Esc\n"}) {
        EXPECT_EQ(Run(script), kContinueEditing) << script;
        EXPECT_EQ(Now(), before) << script;
    }
    EXPECT_EQ(Run("key Esc\n"), kBackToPrompt) << "a plain Esc still leaves";
}

} // namespace
