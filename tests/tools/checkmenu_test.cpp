// The check menu and the fault dialog in the editor: F10 and Alt-C, the
// questions answered by keys, and what "C_ancel" leaves the editor showing.
#include <cstdlib>
#include <string>

#include "mapedit/mapedit_fixture.h"
#include "tools/check_recorder.h"
#include "tools/checks.h"

namespace {

class CheckMenuTest : public MapEditTest {
  protected:
    // A screenshot while the dialog waits, when MAVO_DIALOG_SHOTS is set.
    static std::string Shot(const char *name) {
        if (!std::getenv("MAVO_DIALOG_SHOTS"))
            return "";
        return "wait 50\nscreenshot " + std::string(MAVO_BIN_DIR) + "/" + name + "\n";
    }
};

TEST_F(CheckMenuTest, DeletingUnusedObjectsForgetsTheSelectionOfTheOldNumbers) {
    for (const char *key : {"F10", "Alt+C"}) {
        BuildLevel();
        Start();
        EditMode = kSectorsMode;
        SelectObject(&Selection, level.lonelySector);
        SelectObject(&Selection, 1);
        CurrentObject = static_cast<int16_t>(level.lonelySector);
        // Item 3: cross-references; the only question is the unused Sector.
        Run(std::string("key ") + key + "\n" + Shot("check_menu.png") + "key 3\n" +
            Shot("check_unused.png") + "key Del\n");
        EXPECT_EQ(SectorCount, 2) << key;
        EXPECT_EQ(Selection, nullptr) << key;
        EXPECT_EQ(CurrentObject, -1) << key;
        EXPECT_TRUE(LevelChanged) << key;
        ClearSelection(&Selection);
        FinishEditLoop();
    }
}

TEST_F(CheckMenuTest, EscInAQuestionEndsTheRunWhereNoOnlyRefuses) {
    // A stray Vertex and the lonely Sector: two questions of item 3.
    struct Case {
        const char *keys;
        int vertices, sectors;
        int16_t mode; // "T" after the run reaches the editor
    } cases[] = {
        {"N Del", 11, 2, kLineDefsMode},
        {"Del N", 10, 3, kLineDefsMode},
        {"Esc T", 11, 3, kThingsMode},
    };
    for (const Case &c : cases) {
        BuildLevel();
        AddTestVertex(900, 900);
        Start();
        EditMode = kLineDefsMode;
        Run(std::string("key F10\nkey 3\nkey ") + c.keys + "\n");
        EXPECT_EQ(VertexCount, c.vertices) << c.keys;
        EXPECT_EQ(SectorCount, c.sectors) << c.keys;
        EXPECT_EQ(EditMode, c.mode) << c.keys;
        FinishEditLoop();
    }
}

TEST_F(CheckMenuTest, CancelInTheFaultDialogShowsTheObjectInItsMode) {
    Start();
    EditMode = kLineDefsMode;
    SelectObject(&Selection, 0);
    SelectObject(&Selection, 1);
    // The tagged LineDef inside room A leaves Sector 0 open at both of its
    // Vertices; the first fault is its start Vertex.
    int start = LineDefArray[level.taggedLine].startVertex;
    Run("key F10\nkey 2\n" + Shot("check_fault.png") + "key Esc\n");
    EXPECT_EQ(EditMode, kVerticesMode);
    EXPECT_EQ(Selection, nullptr) << "LineDef numbers must not stay selected as Vertices";
    EXPECT_EQ(CurrentObject, start);
}

TEST_F(CheckMenuTest, ASideDefIsShownAsItsLineDef) {
    SetTestNameLists({"STARTAN3"}, {"FLOOR4_8", "CEIL3_5"});
    std::memcpy(SideDefArray[5].normalTexture, "NOSUCH\0\0", 8);
    Start();
    EditMode = kThingsMode;
    float scale = Settings.ViewScale;
    Run("key F10\nkey 5\nkey Esc\n");
    EXPECT_EQ(EditMode, kLineDefsMode);
    EXPECT_EQ(CurrentObject, 5);
    float now = Settings.ViewScale; // a packed field: compared as a copy
    EXPECT_EQ(now, scale) << "LineDef 5 was under the pointer at once";
    UnsetTestNameLists();
}

TEST_F(CheckMenuTest, ContinueGoesToTheNextFaultAndKeepsTheMode) {
    Start();
    EditMode = kLineDefsMode;
    SelectObject(&Selection, 0);
    int16_t current = CurrentObject;
    Run("key F10\nkey 2\nkey Y\nkey Y\nkey Y\nkey Y\nkey Y\nkey Y\n");
    EXPECT_EQ(EditMode, kLineDefsMode);
    EXPECT_NE(Selection, nullptr);
    EXPECT_EQ(CurrentObject, current);
    EXPECT_FALSE(LevelChanged);
    ClearSelection(&Selection);
}

TEST_F(CheckMenuTest, StatisticsWaitForAKey) {
    Start();
    Run("key F10\nkey 1\n" + Shot("check_statistics.png") + "key Space\nkey T\n");
    EXPECT_EQ(EditMode, kThingsMode) << "the key after the statistics reaches the editor";
}

} // namespace
