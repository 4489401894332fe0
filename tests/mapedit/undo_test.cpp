/*
 * Checks the undo history by comparing byte copies of the level, taken around edits, with what
 * undo and redo bring back. Some tests type keys into the edit loop; the others call Pass, which
 * puts an edit function between the begin and record calls, as the loop would. Two tests keep a
 * list of copies in which a copy's index is the number of edits made before it, so a step count
 * tells which copy to expect. The level, its change flags and the history are global state, so
 * Start has to come before the first capture or edit.
 */
#include "mapedit/undo.h"

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "mapedit_fixture.h"
#include "objects/typetables.h"
#include "operations/geometryops.h"
#include "operations/objectlifetime.h"
#include "support/levelconsistency.h"

namespace {

using LevelBytes = std::vector<std::vector<uint8_t>>;
LevelBytes Capture() { return LevelModelBytes(); }

struct UndoTest : MapEditTest {
    // UndoBudget is a global that the budget test lowers to 20000; left that way, it would cut the
    // history of the tests that run after it.
    void TearDown() override {
        UndoBudget = kUndoBudgetBytes;
        MapEditTest::TearDown();
    }
    // One pass of the loop that runs edit (as a command would).
    static void Pass(const std::function<void()> &edit, uint16_t key = 0) {
        // The begin call has to come before the edit and the record call after it, since the step
        // is what changed between the two. However many operations the edit runs, they are to
        // count as one step.
        BeginUndoPass();
        NoteUndoCommand(key, 0);
        edit();
        RecordUndoStep();
    }
    // Builds the selection one number at a time from an empty list. The caller owns the result and
    // releases it with ClearSelection.
    static ObjectSelection List(std::initializer_list<int> numbers) {
        ObjectSelection l = nullptr;
        for (int n : numbers)
            SelectObject(&l, n);
        return l;
    }
};

TEST_F(UndoTest, ADeleteTypedInTheEditorIsUndoneAndRedoneByteForByte) {
    EditMode = kLineDefsMode;
    Start();
    LevelBytes before = Capture();
    // Set directly, without moving the pointer, so that Del acts on a known LineDef with others
    // numbered after it.
    CurrentObject = int16_t(level.roomA + 1);
    Run("key Del\nkey Del\n");
    ASSERT_EQ(LineDefCount, 8) << "a LineDef from the middle went, the later ones renumbered";
    LevelBytes after = Capture();
    EXPECT_EQ(UndoStepName(), "Delete 1 LineDef");
    EXPECT_TRUE(LevelChanged);
    Run("key Ctrl+Z\n");
    EXPECT_TRUE(Capture() == before);
    EXPECT_EQ(CurrentObject, level.roomA + 1) << "the current object is back";
    EXPECT_FALSE(LevelChanged) << "back at the state the level was read in";
    EXPECT_FALSE(MapChanged);
    EXPECT_EQ(RedoStepName(), "Delete 1 LineDef");
    Run("key Ctrl+Y\n");
    EXPECT_TRUE(Capture() == after);
    EXPECT_TRUE(LevelChanged);
    EXPECT_TRUE(MapChanged);
    Run("key Ctrl+Shift+Z\nkey Ctrl+Shift+Z\n");
    EXPECT_TRUE(Capture() == after) << "Ctrl-Shift-Z redoes; nothing more to redo";
    EXPECT_EQ(UndoStepCount(), 1);
    EXPECT_TRUE(LevelIsConsistent());
}

TEST_F(UndoTest, EveryKindOfEditComesBackAndGoesAgain) {
    Start();
    struct Case {
        const char *name;
        std::function<void()> edit;
    } cases[] = {
        {"move Things",
         [] {
             ObjectSelection l = List({0, 1});
             ShiftObjects(kThing, nullptr, 0, 0, 0);
             ShiftObjects(kThing, l, 40, -24, 0);
             ClearSelection(&l);
         }},
        {"delete a Vertex (renumbers LineDefs)", [] { RemoveObject(kVertex, 2); }},
        {"copy LineDefs",
         [] {
             ObjectSelection l = List({1, 5});
             DuplicateObjects(kLineDef, l);
             ClearSelection(&l);
         }},
        {"copy a Sector",
         [] {
             ObjectSelection l = List({1});
             DuplicateObjects(kSector, l);
             ClearSelection(&l);
         }},
        {"a Sector's fields",
         [] {
             // These writes go straight to the arrays, past the editing operations, so the edit
             // has to raise LevelChanged itself.
             SectorArray[0].floorHeight = 24;
             SectorArray[2].tag = 9;
             LevelChanged = true;
         }},
        {"a SideDef texture",
         [] {
             // The literal spells out two zero bytes after the six letters, so the copy fills all
             // eight bytes and nothing of the old name is left behind.
             std::memcpy(SideDefArray[3].upperTexture, "BRICK1\0\0", 8);
             LevelChanged = true;
         }},
        {"delete a Sector", [] { RemoveObject(kSector, 0); }},
        {"a new Thing", [] { CreateObject(kThing, -1, 300, 300); }},
    };
    // states[i] is the level after i edits, with states[0] as it started. The eight cases give
    // nine states, so undoing the eighth edit must land on states[7] and redoing it on states[8].
    std::vector<LevelBytes> states = {Capture()};
    for (const Case &c : cases) {
        Pass(c.edit);
        states.push_back(Capture());
        EXPECT_FALSE(states.back() == states[states.size() - 2]) << c.name << " changed nothing";
        EXPECT_TRUE(LevelIsConsistent()) << c.name;
    }
    // One step for each case, although moving the Things takes two ShiftObjects calls.
    ASSERT_EQ(UndoStepCount(), int(std::size(cases)));
    for (int i = int(std::size(cases)); i > 0; --i) {
        ASSERT_TRUE(UndoStep());
        EXPECT_TRUE(Capture() == states[size_t(i) - 1]) << "undo of " << cases[i - 1].name;
        EXPECT_TRUE(LevelIsConsistent()) << "undo of " << cases[i - 1].name;
    }
    // With the history used up, a further undo reports false and must not disturb the flags
    // checked next.
    EXPECT_FALSE(UndoStep());
    EXPECT_FALSE(LevelChanged);
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(RedoStep());
        EXPECT_TRUE(Capture() == states[i]) << "redo of " << cases[i - 1].name;
    }
    EXPECT_FALSE(RedoStep());
    // A new edit after an undo drops what could be redone.
    UndoStep();
    // One of the eight steps has just been undone and could be redone; this edit takes a different
    // course from there, so that step must go.
    Pass([] {
        VertexArray[0].x += 8;
        MapChanged = LevelChanged = true;
    });
    EXPECT_EQ(RedoStepCount(), 0);
}

TEST_F(UndoTest, TheSavedStateDecidesTheChangeFlags) {
    Start();
    Pass([] {
        ThingArray[0].angle = 90;
        LevelChanged = true;
    });
    Pass([] {
        VertexArray[0].x += 8;
        LevelChanged = MapChanged = true;
    });
    // A save: the flags go off and the arrays stay.
    Pass([] { LevelChanged = MapChanged = false; });
    // The two edits stay as two steps, and the saved state is now the one after the second. The
    // undos below move away from it, so the flags come on even at the state the level started in.
    EXPECT_EQ(UndoStepCount(), 2) << "a save is no step";
    ASSERT_TRUE(UndoStep());
    EXPECT_TRUE(LevelChanged) << "undone past the save";
    EXPECT_TRUE(MapChanged) << "the Vertex moved back: the saved nodes no longer fit";
    ASSERT_TRUE(UndoStep());
    EXPECT_TRUE(LevelChanged);
    ASSERT_TRUE(RedoStep());
    ASSERT_TRUE(RedoStep());
    EXPECT_FALSE(LevelChanged) << "redone to the saved state";
    EXPECT_FALSE(MapChanged);
    // Thing-only steps leave the nodes alone.
    Pass([] {
        ThingArray[1].angle = 180;
        LevelChanged = true;
    });
    // The undone step changed only a Thing and the saved state lies just before it, so MapChanged
    // has to stay off.
    ASSERT_TRUE(UndoStep());
    EXPECT_FALSE(MapChanged);
    // A save that read the level in again (the arrays differ) starts afresh.
    Pass([] {
        ThingArray[1].angle = 45;
        LevelChanged = true;
    });
    Pass([] {
        VertexArray[1].x += 8;
        // The flag goes off in the same pass that changes a Vertex, unlike the plain save above,
        // where the arrays stayed. The history held three steps by now, and both counts must fall
        // to 0.
        LevelChanged = false;
    });
    EXPECT_EQ(UndoStepCount(), 0);
    EXPECT_EQ(RedoStepCount(), 0);
}

TEST_F(UndoTest, TheBudgetDropsTheOldestSteps) {
    Start();
    // Small enough that 200 passes, each moving a Vertex and adding a Thing, cannot all be kept.
    UndoBudget = 20000;
    std::vector<LevelBytes> states = {Capture()};
    for (int i = 0; i < 200; ++i) {
        Pass([i] {
            VertexArray[i % VertexCount].x += 1;
            CreateObject(kThing, 0, i, i);
        });
        states.push_back(Capture());
        // The total may pass the budget by up to 512 bytes.
        ASSERT_LE(UndoHistoryBytes(), UndoBudget + 512) << "step " << i;
    }
    int kept = UndoStepCount();
    EXPECT_GT(kept, 3);
    EXPECT_LT(kept, 200);
    while (UndoStep()) {
    }
    // There are 201 states, so with 50 steps kept, for example, undoing them all ends at
    // states[150]. The state the level was read in, states[0], is then out of reach, which is why
    // LevelChanged stays on.
    EXPECT_TRUE(Capture() == states[states.size() - 1 - size_t(kept)]);
    EXPECT_TRUE(LevelChanged) << "the saved state is no longer in the history";
}

TEST_F(UndoTest, TheEditMenuNamesTheStepsAndLeavingForgetsThem) {
    Start();
    EXPECT_EQ(UndoStepName(), "");
    Run("key Ctrl+Z\n");
    EXPECT_TRUE(LevelIsConsistent());
    Run(MoveTo(128, 64));
    ASSERT_EQ(CurrentObject, level.thingA);
    Run("key Del\n");
    EXPECT_EQ(UndoStepName(), "Delete 1 Thing");
    // The menu item returns Ctrl-Z like the key.
    Run("key Alt+E\nkey U\n");
    EXPECT_EQ(ThingCount, 2);
    EXPECT_EQ(RedoStepName(), "Delete 1 Thing");
    FinishEditLoop();
    // The undo from the menu had left one step to redo, so a count of 0 here shows that finishing
    // the loop emptied the history.
    EXPECT_EQ(RedoStepCount(), 0);
    StartEditLoop();
    EXPECT_FALSE(UndoStep());
}

} // namespace
