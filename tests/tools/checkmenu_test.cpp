// The check menu and the fault dialog in the editor: F10 and Alt-C, the
// questions answered by keys, and what "C_ancel" leaves the editor showing.
#include <cstdlib>
#include <string>

#include "mapedit/mapedit_fixture.h"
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

TEST_F(CheckMenuTest, EscInAQuestionEndsTheRunAndNoSelectsNothing) {
    struct Case {
        const char *answer;
        int sectors;
    } cases[] = {{"N", 3}, {"Esc", 3}, {"Del", 2}};
    for (const Case &c : cases) {
        BuildLevel();
        Start();
        Run(std::string("key F10\nkey 3\nkey ") + c.answer + "\n");
        EXPECT_EQ(SectorCount, c.sectors) << c.answer;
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
