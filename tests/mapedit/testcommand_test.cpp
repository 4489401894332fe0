// The test command on a headless screen with scripted keys. Each run is a
// death-test child: a command that hands over becomes the fake stub (exit 0),
// one that returns ends with kReturned.
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "dialogs/dialog_fixture.h"
#include "level/levelmodel.h"
#include "level/leveltest.h"
#include "mapedit/testcommand.h"
#include "platform/files.h"
#include "relaunch/scratch.h"
#include "wad/wadfiles.h"

#include "platform/process.h"

namespace {

using Strings = std::vector<std::string>;
constexpr int kReturned = 42;

class TestCommandDeathTest : public DialogTest {
  public:
    scratch::Dir dir{"testcmd"};
    char pwad[kPathField] = {};

    void SetUp() override {
        DialogTest::SetUp();
        scratch::WriteRecorder(dir / "rilkroot", dir / "stub");
        scratch::WriteFile(dir / "e2m4.wad", "PWAD");
        std::snprintf(Settings.main, sizeof Settings.main, "/games/heretic/HERETIC.WAD");
        std::snprintf(pwad, sizeof pwad, "E2M4.WAD");
    }

    // The editor in the level, from the PWAD or from the main WAD.
    void InLevel(bool fromPwad, bool mapChanged, int naming = 1, int episode = 2, int mission = 4) {
        ASSERT_TRUE(ChangeDirectory(dir.str().c_str()));
        StartupDirectory = dir.str() + "/";
        OwnProgramDirectoryForTests = dir.str() + "/";
        CurrentLevelWad = {};
        CurrentLevelWad.name = fromPwad ? pwad : MainWadFile.name;
        if (!fromPwad)
            MainWadFile.name = CurrentLevelWad.name = Settings.main;
        std::snprintf(LevelName, sizeof LevelName, naming == 1 ? "E%dM%d" : "MAP%02d",
                      naming == 1 ? episode : mission, mission);
        MapChanged = mapChanged;
        SetWarpArgument(naming, episode, mission);
    }

    bool HandedOver() const { return scratch::Exists(dir / "stub.cwd"); }
    std::string Response() const { return scratch::ReadFile(dir / "Rilk.RSP"); }
};

TEST_F(TestCommandDeathTest, ALevelFromTheMainWadIsRefused) {
    EXPECT_EXIT(
        {
            InLevel(false, false);
            Script("key Enter\n", false);
            TestLevel();
            // The notice took the key: the script is used up.
            std::_Exit(InputScriptExhausted() ? kReturned : 1);
        },
        testing::ExitedWithCode(kReturned), "");
    EXPECT_FALSE(HandedOver());
    EXPECT_FALSE(scratch::Exists(dir / "Rilk.RSP"));
}

TEST_F(TestCommandDeathTest, CancellingOrEmptyingTheOptionsKeepsThemAndRunsNothing) {
    std::string empty;
    for (int i = 0; i < 30; i++)
        empty += "key Backspace\n";
    for (const std::string &keys : {std::string("key Esc\n"), empty + "key Enter\n"}) {
        EXPECT_EXIT(
            {
                InLevel(true, false);
                Script(keys);
                TestLevel();
                std::_Exit(
                    std::strcmp(Settings.testOptions, "-skill 4 -nomonsters") == 0 ? kReturned : 1);
            },
            testing::ExitedWithCode(kReturned), "")
            << keys;
    }
    EXPECT_FALSE(HandedOver());
    EXPECT_FALSE(scratch::Exists(dir / "Rilk.RSP"));
}

TEST_F(TestCommandDeathTest, NoToTheMapChangeWarningEndsTheCommand) {
    EXPECT_EXIT(
        {
            InLevel(true, true);
            Script("key N\n", false);
            TestLevel();
            std::_Exit(InputScriptExhausted() ? kReturned : 1);
        },
        testing::ExitedWithCode(kReturned), "");
    EXPECT_FALSE(HandedOver());
}

// The map changed: "Y" to the warning (were it not asked, the Y would land
// in the options), new options typed, Enter: the hand-over.
TEST_F(TestCommandDeathTest, AConfirmedTestRunWritesTheResponseFileAndHandsOver) {
    EXPECT_EXIT(
        {
            InLevel(true, true);
            Script("key Y\ntext -skill 2 -fast\nkey Enter\n");
            TestLevel();
            std::_Exit(kReturned);
        },
        testing::ExitedWithCode(0), "");
    ASSERT_TRUE(HandedOver());
    EXPECT_EQ(Response(), "-devparm -warp 2 4\n-file " + (dir / "e2m4.wad") + " -SKILL 2 -FAST\n");
    EXPECT_EQ(scratch::Lines(scratch::ReadFile(dir / "stub.args")),
              (Strings{"4", "/games/heretic", dir.str(), "HERETIC", "@" + (dir / "Rilk.RSP")}));
    // The new options were saved for the restarted editor.
    SettingsRecord before = Settings;
    ASSERT_EQ(LoadSettingsFrom((dir / "Rilk.cfg").c_str()), 1);
    std::string saved = Settings.testOptions;
    Settings = before;
    EXPECT_EQ(saved, "-SKILL 2 -FAST");
}

TEST_F(TestCommandDeathTest, AMapNamedLevelWarpsByItsNumber) {
    EXPECT_EXIT(
        {
            InLevel(true, false, 2, 0, 7);
            Script(ShotCmd("testlevel-options.png") + "key Enter\n");
            TestLevel();
            std::_Exit(kReturned);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(Response(),
              "-devparm -warp 7\n-file " + (dir / "e2m4.wad") + " -skill 4 -nomonsters\n");
}

} // namespace
