// Random edits, undos and redos on Freedoom levels: after every undo and
// redo the level is byte for byte the level of that point of the history,
// and the level it ends with is consistent and built by mavobsp.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/levelmodel.h"
#include "mapedit/editstate.h"
#include "mapedit/undo.h"
#include "operations/geometryops.h"
#include "operations/objectlifetime.h"
#include "operations/scripted_dialogs.h"
#include "support/freedoom_level.h"
#include "support/temp_dir.h"

namespace {

std::vector<std::vector<uint8_t>> Capture() { return LevelModelBytes(); }

struct UndoOnFreedoom : OperationsTest, ::testing::WithParamInterface<const char *> {
    void SetUp() override {
        OperationsTest::SetUp();
        if (!LoadFreedoomLevel(GetParam()))
            GTEST_SKIP() << "Freedoom is not installed";
        loaded = true;
        dir = MakeTempDir();
        EditMode = kThingsMode;
        CurrentObject = -1;
        LevelChanged = MapChanged = false;
        StartUndoHistory();
    }
    void TearDown() override {
        EndUndoHistory();
        ClearSelection(&Selection);
        if (loaded) {
            UnloadFreedoomLevel();
            RemoveTempDir(dir);
        }
        OperationsTest::TearDown();
    }
    bool loaded = false;
    TempDir dir;
};

// One random edit of the kinds the editor's commands make.
void RandomEdit(std::mt19937 &random) {
    auto pick = [&](int count) { return int(random() % unsigned(count)); };
    ObjectSelection list = nullptr;
    switch (random() % 6) {
    case 0: // move a few Vertices
        for (int i = 0; i < 3; ++i)
            if (!IsInSelection(list, pick(VertexCount)))
                SelectObject(&list, pick(VertexCount));
        ShiftObjects(kVertex, nullptr, 0, 0, 0);
        ShiftObjects(kVertex, list, int(random() % 64) - 32, int(random() % 64) - 32, 0);
        break;
    case 1: // move a Thing
        SelectObject(&list, pick(ThingCount));
        ShiftObjects(kThing, nullptr, 0, 0, 0);
        ShiftObjects(kThing, list, 16, -16, 0);
        break;
    case 2: // delete a LineDef, a Thing or a Sector (renumbering the rest)
    {
        ObjectKind kinds[3] = {kLineDef, kThing, kSector};
        ObjectKind kind = kinds[random() % 3];
        int count = kind == kLineDef ? LineDefCount : kind == kThing ? ThingCount : SectorCount;
        if (count > 10)
            RemoveObject(kind, pick(count));
        break;
    }
    case 3: // copy LineDefs
        SelectObject(&list, pick(LineDefCount));
        DuplicateObjects(kLineDef, list);
        break;
    case 4: // a Sector's heights
        SectorArray[pick(SectorCount)].floorHeight += 8;
        LevelChanged = true;
        break;
    default: // a new Thing
        CreateObject(kThing, pick(ThingCount), int(random() % 512), int(random() % 512));
        break;
    }
    ClearSelection(&list);
}

TEST_P(UndoOnFreedoom, RandomEditsUndosAndRedosKeepEveryStateAndBuild) {
    std::mt19937 random(12345);
    std::vector<std::vector<std::vector<uint8_t>>> states = {Capture()};
    size_t position = 0;
    for (int i = 0; i < 150; ++i) {
        unsigned action = random() % 10;
        if (action < 2 && position > 0) {
            ASSERT_TRUE(UndoStep());
            --position;
        } else if (action < 3 && position + 1 < states.size()) {
            ASSERT_TRUE(RedoStep());
            ++position;
        } else {
            BeginUndoPass();
            RandomEdit(random);
            RecordUndoStep();
            if (Capture() != states[position]) {
                states.resize(position + 1);
                states.push_back(Capture());
                ++position;
            }
        }
        ASSERT_EQ(UndoStepCount(), int(position)) << "action " << i;
        ASSERT_TRUE(Capture() == states[position]) << "action " << i;
        ASSERT_EQ(LevelChanged, position != 0) << "action " << i;
    }
    ASSERT_TRUE(LevelIsConsistent());

    std::string built = BuildLevelModelWithMavobsp(dir.path);
    EXPECT_EQ(built, "") << "the level it ended with, built as a user would build it";
}

INSTANTIATE_TEST_SUITE_P(Levels, UndoOnFreedoom, ::testing::Values("MAP01", "MAP12", "E1M1"));

} // namespace
