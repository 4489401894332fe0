// Random edits, undos and redos on Freedoom levels: after every undo and
// redo the level is byte for byte the level of that point of the history,
// and the level it ends with is consistent and built by mavobsp.
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/levelmodel.h"
#include "mapedit/editstate.h"
#include "mapedit/undo.h"
#include "nodebuilder/bspcheck.h"
#include "nodebuilder/buildrun.h"
#include "nodebuilder/testlevel.h"
#include "operations/geometryops.h"
#include "operations/objectlifetime.h"
#include "operations/scripted_dialogs.h"
#include "platform/console.h"
#include "support/temp_dir.h"
#include "wad/wadfiles.h"

namespace {

template <typename T> std::vector<uint8_t> BytesOf(const T *a, int n) {
    const uint8_t *p = reinterpret_cast<const uint8_t *>(a);
    return std::vector<uint8_t>(p, p + size_t(n) * sizeof(T));
}

std::vector<std::vector<uint8_t>> Capture() {
    return {BytesOf(ThingArray, ThingCount), BytesOf(LineDefArray, LineDefCount),
            BytesOf(SideDefArray, SideDefCount), BytesOf(VertexArray, VertexCount),
            BytesOf(SectorArray, SectorCount)};
}

struct UndoOnFreedoom : OperationsTest, ::testing::WithParamInterface<const char *> {
    void SetUp() override {
        OperationsTest::SetUp();
        std::string wad = std::string("/usr/share/games/doom/") +
                          (GetParam()[0] == 'M' ? "freedoom2.wad" : "freedoom1.wad");
        if (!std::filesystem::exists(wad))
            GTEST_SKIP() << wad << " is not installed";
        std::snprintf(path, sizeof path, "%s", wad.c_str());
        LoadMainWad(path);
        std::snprintf(LevelName, sizeof LevelName, "%s", GetParam());
        LoadLevel(false);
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
            DiscardLevel();
            CloseWads(kCloseAllFiles, 1);
            RemoveTempDir(dir);
        }
        OperationsTest::TearDown();
    }
    char path[128] = "";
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

    // The level it ended with, built as a user would build it.
    TestLevel level;
    level.things.assign(ThingArray, ThingArray + ThingCount);
    level.lineDefs.assign(LineDefArray, LineDefArray + LineDefCount);
    level.sideDefs.assign(SideDefArray, SideDefArray + SideDefCount);
    level.vertices.assign(VertexArray, VertexArray + VertexCount);
    level.sectors.assign(SectorArray, SectorArray + SectorCount);
    std::string input = (dir.path / "edited.wad").string(), output = (dir.path / "built.wad").string();
    WriteBytes(input, MakeWad(LevelLumps(level, LevelName)));
    std::vector<std::string> args = {"mavobsp", input, output};
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string console;
    SetConsoleCapture(&console);
    std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    int code = RunMavobsp(int(args.size()), argv.data());
    std::filesystem::current_path(here);
    SetConsoleCapture(nullptr);
    ASSERT_EQ(code, 0) << console;
    std::vector<std::string> problems = CheckBspWad(ReadWholeFile(output));
    EXPECT_TRUE(problems.empty()) << problems.front();
}

INSTANTIATE_TEST_SUITE_P(Levels, UndoOnFreedoom, ::testing::Values("MAP01", "MAP12", "E1M1"));

} // namespace
