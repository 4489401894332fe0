// The hand-over replaces the running program, so each run happens in a
// death-test child; the fakes it starts record what they saw.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

#include "app/messages.h"
#include "app/settings.h"
#include "level/leveltest.h"
#include "platform/files.h"
#include "platform/process.h"
#include "relaunch/scratch.h"

namespace {

using scratch::Lines;
using scratch::ReadFile;
using Strings = std::vector<std::string>;

std::string StepLog;

// Each step notes whether "Rilk.cfg" was already written when it ran.
void LogStep(const char *step) {
    std::FILE *f = std::fopen(StepLog.c_str(), "a");
    if (f) {
        std::fprintf(f, "%s%s\n", step, scratch::Exists("Rilk.cfg") ? " after save" : "");
        std::fclose(f);
    }
}
void DiscardLevelStep() { LogStep("discard level"); }
void TermGraphicStep() { LogStep("leave graphics"); }

[[noreturn]] void FatalToStderr(const char *message) {
    std::fprintf(stderr, "fatal:%s\n", message);
    std::fflush(stderr);
    std::_Exit(kFatalExitCode);
}

[[noreturn]] void FatalThrows(const char *message) { throw std::runtime_error(message); }

// Puts the editor's state for a hand-over from `startup`, in the child.
void EnterEditor(const std::string &startup) {
    ASSERT_TRUE(ChangeDirectory(startup.c_str()));
    StartupDirectory = startup + "/";
    // As RegisterExitHandlers: graphics last, so it is left first.
    AtExit(DiscardLevelStep);
    AtExit(TermGraphicStep);
}

std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == '\n')
        s.pop_back();
    return s;
}

TEST(HandOverDeathTest, SavesReleasesLeavesGraphicsThenBecomesTheStub) {
    scratch::Dir dir("handover");
    StepLog = dir / "steps";
    std::string stub = dir / "stub";
    scratch::WriteRecorder(dir / "rilkroot", stub, 0); // found as "Rilkroot"
    Strings args = {"/games/heretic", dir.str(), "HERETIC", "@" + (dir / "Rilk.RSP")};

    EXPECT_EXIT(
        {
            EnterEditor(dir.str());
            OwnProgramDirectoryForTests = dir.str() + "/";
            HandOver(args);
        },
        testing::ExitedWithCode(0), "");

    EXPECT_EQ(ReadFile(StepLog), "leave graphics after save\ndiscard level after save\n");
    EXPECT_EQ(std::filesystem::file_size(dir / "Rilk.cfg"), 2081u);
    EXPECT_EQ(Trimmed(ReadFile(stub + ".cwd")), dir.str());
    Strings expect = {"4"};
    expect.insert(expect.end(), args.begin(), args.end());
    EXPECT_EQ(Lines(ReadFile(stub + ".args")), expect);
}

// The whole round: the editor hands over to the real stub (beside the
// editor), which runs the fake game in the main WAD's directory and then
// the fake editor beside itself, in the start-up directory.
TEST(HandOverDeathTest, ATestRunReachesTheGameAndComesBackToTheEditor) {
    scratch::Dir game("game");
    scratch::Dir edit("edit");
    scratch::Dir rec("rec");
    scratch::Dir bin("bin");
    std::filesystem::copy_file(std::string(MAVO_BIN_DIR) + "/rilkroot", bin / "rilkroot");
    scratch::WriteRecorder(game / "heretic", rec / "game", 0, true);
    scratch::WriteRecorder(bin / "mavo", rec / "editor", 0);
    // A planted editor in the user's directory is not the one started.
    scratch::WriteRecorder(edit / "mavo", rec / "planted", 0);
    scratch::WriteFile(game / "heretic.wad", "IWAD");
    scratch::WriteFile(edit / "e2m4.wad", "PWAD");

    EXPECT_EXIT(
        {
            EnterEditor(edit.str());
            OwnProgramDirectoryForTests = bin.str() + "/";
            ResetSettings();
            std::snprintf(Settings.main, sizeof Settings.main, "%s",
                          (game / "HERETIC.WAD").c_str());
            SetWarpArgument(1, 2, 4);
            StartTestRun("E2M4.WAD");
        },
        testing::ExitedWithCode(0), "");

    std::string rsp = edit / "Rilk.RSP";
    std::string lines =
        "-devparm -warp 2 4\n-file " + (edit / "e2m4.wad") + " -skill 4 -nomonsters\n";
    EXPECT_EQ(ReadFile(rsp), lines);
    EXPECT_EQ(Trimmed(ReadFile(rec / "game.cwd")), game.str());
    EXPECT_EQ(Lines(ReadFile(rec / "game.args")), (Strings{"1", "@" + rsp}));
    EXPECT_EQ(ReadFile(rec / "game.rsp"), lines);
    EXPECT_EQ(Trimmed(ReadFile(rec / "editor.cwd")), edit.str());
    EXPECT_EQ(Lines(ReadFile(rec / "editor.args")), (Strings{"0"}));
    EXPECT_EQ(std::filesystem::file_size(edit / "Rilk.cfg"), 2081u);
    EXPECT_FALSE(scratch::Exists(rec / "planted.cwd"));
}

TEST(HandOverDeathTest, AStubThatCannotStartIsFatal) {
    scratch::Dir dir("nostub");
    StepLog = dir / "steps";
    scratch::WriteScript(dir / "Rilkroot.EXE", "exit 0\n");
    // Found, but its interpreter is missing: the replacement fails.
    scratch::WriteFile(dir / "Rilkroot.EXE", "#!/nonexistent/interpreter\n");
    EXPECT_EXIT(
        {
            EnterEditor(dir.str());
            OwnProgramDirectoryForTests = dir.str() + "/";
            FatalTrap = FatalToStderr;
            HandOver({"a", "b", "c", "d"});
        },
        testing::ExitedWithCode(kFatalExitCode), "fatal: 2 ,refer to Testing Help");
    // By then the settings are saved and everything released.
    EXPECT_TRUE(scratch::Exists(dir / "Rilk.cfg"));
    EXPECT_EQ(ReadFile(StepLog), "leave graphics after save\ndiscard level after save\n");
}

TEST(StartTestRun, AResponseFileThatCannotBeCreatedIsFatal) {
    scratch::Dir dir("norsp");
    std::string savedStartup = StartupDirectory;
    FatalTrap = FatalThrows;
    StartupDirectory = dir / "gone/";
    std::string message;
    try {
        StartTestRun(dir / "E1M1.WAD");
    } catch (const std::runtime_error &e) {
        message = e.what();
    }
    FatalTrap = nullptr;
    StartupDirectory = savedStartup;
    EXPECT_EQ(message, "Unable to create @" + (dir / "gone/Rilk.RSP"));
    EXPECT_FALSE(scratch::Exists(dir / "gone"));
}

} // namespace
