/*
 * Builds levels that hold nothing but start things and checks what the start check makes of them,
 * first as text and counts, then through the boxes it shows. LevelWithStarts builds a new level
 * for each case, so things from the case before must not survive it; the level is discarded once
 * the test is over. The dialog test feeds scripted keys and reads the answer as 1 to go on or 0 to
 * stop.
 */
#include "tools/startcheck.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/dialog_fixture.h"
#include "level/levelmodel.h"
#include "support/levelbuild.h"
#include "tools/checks.h"

namespace {

void LevelWithStarts(const std::vector<int> &types) {
    BuildEmptyTestLevel();
    for (int type : types)
        AddTestThing(0, 0, type);
}

TEST(StartingPositions, TextNamesTheMissingPlayersInOrder) {
    struct Case {
        std::vector<int> types;
        const char *missing;
        bool tooFewDeathmatch;
    } cases[] = {
        {{}, "P1 P2 P3 P4 Starting positions missing.", true},
        {{1, 2, 3, 4}, "", true},
        {{2, 4, 11, 11, 11, 11}, "P1 P3 Starting positions missing.", false},
        {{1, 1, 1, 1, 5, 12}, "P2 P3 P4 Starting positions missing.", true},
        {{1, 2, 3, 4, 11, 11, 11}, "", true},
    };
    // Four things of type 1 fill just P1, so P2 to P4 stay missing. Three things of type 11 are
    // too few and four are enough; types 5 and 12 count towards neither.
    for (const Case &c : cases) {
        LevelWithStarts(c.types);
        StartingPositions starts = CountStartingPositions();
        EXPECT_EQ(MissingPlayerStartsText(starts), c.missing);
        EXPECT_EQ(TooFewDeathmatchStarts(starts), c.tooFewDeathmatch) << c.missing;
    }
    DiscardLevel();
}

class StartCheckDialog : public DialogTest {
    void TearDown() override {
        DiscardLevel();
        DialogTest::TearDown();
    }
};

TEST_F(StartCheckDialog, AnswersDecideWhetherTheSaveGoesOn) {
    struct Case {
        std::vector<int> types;
        const char *keys; // one key per box shown
        int result;
    } cases[] = {
        // Only the deathmatch box: "Y" lets the save continue.
        {{1, 2, 3, 4, 11, 11, 11}, "Y", 1},
        {{1, 2, 3, 4, 11, 11, 11}, "Esc", 0},
        // Both boxes; cancelling the first shows no second.
        {{1}, "Y Y", 1},
        {{1}, "Y N", 0},
        {{1}, "Esc", 0},
        {{1, 11, 11, 11, 11}, "Y", 1},
        // Nothing to warn about.
        {{1, 2, 3, 4, 11, 11, 11, 11}, "", 1},
    };
    for (const Case &c : cases) {
        LevelWithStarts(c.types);
        Script(*c.keys ? std::string("key ") + c.keys + "\n" : "", false);
        EXPECT_EQ(CheckStartingPositions(), c.result) << c.keys;
        // A key left over means a box did not appear: "Y Y" with one box shown would leave a "Y".
        // The case without keys has nothing to use up.
        EXPECT_TRUE(InputScriptExhausted() || *c.keys == 0) << c.keys;
    }
}

} // namespace
