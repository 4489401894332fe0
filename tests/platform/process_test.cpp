/*
 * Checks how programs are found, run as children and started in place of the current process,
 * using real scripts in scratch directories. Lookups compare returned paths; runs compare the
 * reported end of the child and the files it wrote. Recorder scripts write down the arguments they
 * receive, which shows what really crossed the process boundary. Current directory and PATH belong
 * to the whole process, so the test that changes them puts them back.
 */
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/process.h"
#include "relaunch/scratch.h"

namespace {

using scratch::Lines;
using scratch::ReadFile;

TEST(FindProgram, LooksUpDosNamesIgnoringCase) {
    scratch::Dir dir("find");
    // WriteScript makes an executable file and WriteFile one that is not. "TOOL" and "Tool" differ
    // only in case, so this needs a file system that tells them apart.
    scratch::WriteScript(dir / "heretic", "exit 0\n");
    scratch::WriteScript(dir / "Mavo.exe", "exit 0\n");
    scratch::WriteScript(dir / "PROG.COM", "exit 0\n");
    scratch::WriteScript(dir / "prog.exe", "exit 0\n");
    scratch::WriteScript(dir / "TOOL", "exit 0\n");
    scratch::WriteScript(dir / "Tool", "exit 0\n");
    scratch::WriteFile(dir / "HERETIC.WAD", "IWAD");
    scratch::WriteFile(dir / "plain", "not a program");
    std::filesystem::create_directory(dir / "Folder");

    struct Case {
        const char *name;
        const char *found; // "" for none
    } cases[] = {
        {"HERETIC", "heretic"},
        {"Heretic", "heretic"},
        {"Mavo", "Mavo.exe"},     // ".EXE" appended
        {"MAVO.EXE", "Mavo.exe"}, // an extension is taken as given
        {"Mavo.com", ""},         // ... and nothing else is tried
        {"prog", "PROG.COM"},     // ".COM" before ".EXE"
        {"Tool", "Tool"},         // the exact spelling wins
        {"tool", "TOOL"},         // else the first variant in byte order
        {"plain", ""},            // not executable
        {"heretic.wad", ""},      // not executable
        {"Folder", ""},           // a directory
        {"missing", ""},
        {"", ""},
        {"..", ""},
        {"../heretic", ""}, // a name, never a path
    };
    // For "tool" no file has that exact spelling, and "TOOL" comes before "Tool" because the byte
    // for "O" is smaller than that for "o".
    for (const Case &c : cases) {
        std::string expect = *c.found ? dir / c.found : "";
        EXPECT_EQ(FindProgram(dir.str(), c.name), expect) << c.name;
        // A trailing slash on the directory must give the very same path, without a doubled slash.
        EXPECT_EQ(FindProgram(dir.str() + "/", c.name), expect) << c.name << " with a trailing /";
    }
    EXPECT_EQ(FindProgram(dir / "nowhere", "heretic"), "");
}

TEST(FindOnSearchPath, TakesTheFirstDirectoryAndNeverTheCurrentOne) {
    scratch::Dir here("path-here"), first("path-first"), second("path-second");
    scratch::WriteScript(here / "lp", "exit 0\n");
    scratch::WriteScript(first / "PRINT.EXE", "exit 0\n");
    scratch::WriteScript(second / "print", "exit 0\n");
    scratch::WriteScript(second / "lp", "exit 0\n");
    std::filesystem::path old = std::filesystem::current_path();
    // "lp" exists here, so a lookup that took an empty PATH entry as the current directory would
    // find it.
    std::filesystem::current_path(here.path);
    const char *saved = std::getenv("PATH");
    // Copied, because the pointer from getenv may no longer hold the old value once setenv has
    // run.
    std::string savedPath = saved ? saved : "";
    struct Case {
        std::string path, name, found;
    } cases[] = {
        {":" + first.str() + "::" + second.str() + ":", "print", first / "PRINT.EXE"},
        {second.str() + ":" + first.str(), "print", second / "print"},
        {"::", "lp", ""}, // empty entries: not the current directory
        {first.str(), "lp", ""},
        {":" + second.str(), "lp", second / "lp"},
    };
    // The order of the directories counts for more than the spelling: in the first case
    // "PRINT.EXE" in the first directory wins over the exact "print" in the second.
    for (const Case &c : cases) {
        setenv("PATH", c.path.c_str(), 1);
        EXPECT_EQ(FindOnSearchPath(c.name), c.found) << c.path << " " << c.name;
    }
    setenv("PATH", savedPath.c_str(), 1);
    std::filesystem::current_path(old);
}

TEST(RunProgram, PassesArgumentsVerbatimWithoutAShell) {
    scratch::Dir dir("run");
    std::string rec = dir / "rec";
    // The recorder writes the number of arguments and then each argument on its own line to
    // rec.args, and exits with the status given last.
    scratch::WriteRecorder(dir / "game", rec, 0);
    // A shell would change most of these: join or split at blanks, drop the empty one, expand the
    // star, strip quotes and backslashes, or run the two touch commands.
    std::vector<std::string> args = {"@/some dir/Rilk.RSP",
                                     "two  blanks",
                                     "",
                                     "$(touch " + (dir / "pwned") + ")",
                                     "a;touch " + (dir / "pwned2"),
                                     "*",
                                     "'quoted' \"too\"",
                                     "back\\slash",
                                     "-warp 2 4"};
    ChildResult r = RunProgram(dir / "game", args);
    ASSERT_TRUE(r.started);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 0);
    std::vector<std::string> lines = Lines(ReadFile(rec + ".args"));
    // One line more than there are arguments, for the count in front. The check is fatal because
    // the loop below indexes lines.
    ASSERT_EQ(lines.size(), args.size() + 1);
    EXPECT_EQ(lines[0], std::to_string(args.size()));
    for (size_t i = 0; i < args.size(); i++)
        EXPECT_EQ(lines[i + 1], args[i]);
    // These files appear only if something ran the touch commands hidden in the arguments.
    EXPECT_FALSE(scratch::Exists(dir / "pwned"));
    EXPECT_FALSE(scratch::Exists(dir / "pwned2"));
}

TEST(RunProgram, ReportsHowTheChildEnded) {
    scratch::Dir dir("ends");
    scratch::WriteScript(dir / "fails", "exit 3\n");
    // The shell replaces $$ with its own process number, so the script kills itself and there is a
    // signal to report instead of an exit code.
    scratch::WriteScript(dir / "killed", "kill -9 $$\n");
    // A valid script without execute permission, so that starting it fails with EACCES.
    scratch::WriteFile(dir / "noexec", "#!/bin/sh\nexit 0\n");

    ChildResult r = RunProgram(dir / "fails", {});
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 3);

    r = RunProgram(dir / "killed", {});
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.exited);
    EXPECT_EQ(r.signal, SIGKILL);

    // A program that cannot be started is told apart from one that ran and failed: started is
    // false and error holds the errno value.
    r = RunProgram(dir / "missing", {});
    EXPECT_FALSE(r.started);
    EXPECT_EQ(r.error, ENOENT);
    EXPECT_FALSE(SystemErrorText(r.error).empty());

    r = RunProgram(dir / "noexec", {});
    EXPECT_FALSE(r.started);
    EXPECT_EQ(r.error, EACCES);
}

TEST(RunProgram, RedirectsTheChildsStreams) {
    scratch::Dir dir("streams");
    scratch::WriteFile(dir / "in", "typed line\n");
    scratch::WriteScript(dir / "echo", "read line; echo \"out:$line\"; echo err >&2; exit 0\n");
    // The second path takes both output streams, so the line written to standard error follows the
    // normal output in the same file.
    ChildResult r = RunProgram(dir / "echo", {}, {dir / "in", dir / "out"});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ReadFile(dir / "out"), "out:typed line\nerr\n");
}

// Ctrl-C at the terminal reaches the whole foreground group; the waiting
// parent must survive it so that it can go on after the child.
TEST(RunProgram, TheWaitingParentIgnoresTheInterruptKey) {
    scratch::Dir dir("sigint");
    // $PPID is the test process itself. If RunProgram left the default handling of either signal
    // in place, the whole test binary would die here instead of reading exit code 4.
    scratch::WriteScript(dir / "interrupts", "kill -INT $PPID\nkill -QUIT $PPID\nexit 4\n");
    ChildResult r = RunProgram(dir / "interrupts", {});
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 4);
}

TEST(ReplaceProgram, ReturnsTheErrorWhenTheProgramCannotRun) {
    scratch::Dir dir("replace");
    // This call comes back only on failure, since success leaves no caller to return to. The test
    // goes on in the same process.
    EXPECT_EQ(ReplaceProgram(dir / "missing", {"x"}), ENOENT);
}

TEST(ReplaceProgramDeathTest, TheNewProgramTakesOverTheProcess) {
    scratch::Dir dir("replaced");
    std::string rec = dir / "rec";
    scratch::WriteRecorder(dir / "next", rec, 6);
    // Runs in a child process made by EXPECT_EXIT, so it is the child that gets replaced and not
    // the test binary. Exit code 6 can only come from the recorder.
    EXPECT_EXIT(ReplaceProgram(dir / "next", {"one", "two words"}), testing::ExitedWithCode(6), "");
    // The count is 2: the program's own name is not among the arguments passed.
    EXPECT_EQ(Lines(ReadFile(rec + ".args")), (std::vector<std::string>{"2", "one", "two words"}));
}

TEST(RunningProgramDirectory, IsTheDirectoryOfTheRunningBinary) {
    std::string dir = RunningProgramDirectory();
    // Fatal, because back() on an empty string is undefined.
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    // Both sides are made canonical, so that symbolic links and the trailing slash make no
    // difference.
    EXPECT_EQ(std::filesystem::canonical(dir), std::filesystem::canonical(MAVO_BIN_DIR));
}

} // namespace
