// The return half of a test run with the real programs: rilkroot runs a fake
// game, then starts the real editor (beside the stub) without arguments in
// the start-up directory, where the saved settings bring its PWAD back.
#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/settings.h"
#include "level/leveltest.h"
#include "platform/process.h"
#include "relaunch/scratch.h"
#include "support/wad_builder.h"

namespace {

void WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes) {
    scratch::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

TEST(Restart, TheStubBringsTheEditorBackWithItsSavedPwads) {
    scratch::Dir game("game");
    scratch::Dir edit("edit");
    scratch::WriteRecorder(game / "HERETIC", game / "game", 0, true);
    WriteBytes(game / "main.wad", BuildWad("IWAD", TestLevel("E2M4")));
    WriteBytes(edit / "e2m4.wad", BuildWad("PWAD", TestLevel("E2M4")));
    for (const char *f : {"Mavo.HLP", "Rilk.Ini"})
        std::filesystem::copy_file(std::string(MAVO_BIN_DIR) + "/" + f, edit / f);

    // What the hand-over leaves behind: the settings naming the PWAD, the
    // response file, and the stub's arguments for the game's directory.
    SettingsRecord saved = Settings;
    ResetSettings();
    std::snprintf(Settings.main, sizeof Settings.main, "%s",
                  std::filesystem::relative(game / "main.wad", edit.path).c_str());
    std::snprintf(Settings.PwadList[0], sizeof Settings.PwadList[0], "E2M4.WAD");
    ASSERT_EQ(SaveSettingsTo((edit / "Rilk.cfg").c_str()), 1);
    ASSERT_TRUE(WriteResponseFile(edit / "Rilk.RSP",
                                  ResponseFileLines("2 4", "E2M4.WAD", "-skill 4", edit.str())));
    std::vector<std::string> args =
        TestRunArguments(GameDirectory(Settings.main, edit.str()), edit.str());
    Settings = saved;

    ChildResult r =
        RunProgram(std::string(MAVO_BIN_DIR) + "/rilkroot", args, {"/dev/null", edit / "out"});
    std::string out = scratch::ReadFile(edit / "out");
    EXPECT_TRUE(r.exited && r.exitCode == 0) << out;

    EXPECT_EQ(scratch::ReadFile(game / "game.rsp"),
              "-devparm -warp 2 4\n-file " + (edit / "e2m4.wad") + " -skill 4\n");
    // The editor came up in the start-up directory with its PWAD, and at the
    // end of input quit, saving the settings again.
    EXPECT_NE(out.find("Loading PWAD file:"), std::string::npos) << out;
    EXPECT_NE(out.find(" Contains level E2M4"), std::string::npos) << out;
    EXPECT_NE(out.find("Rilk Ended"), std::string::npos) << out;
    ASSERT_EQ(LoadSettingsFrom((edit / "Rilk.cfg").c_str()), 1);
    std::string slot0 = Settings.PwadList[0];
    Settings = saved;
    EXPECT_NE(slot0.find("E2M4.WAD"), std::string::npos) << slot0;
}

} // namespace
