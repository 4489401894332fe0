// The relaunch stub, run as the built program with fake games and a fake
// editor that record where they ran and what they got.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/process.h"
#include "relaunch/relaunch.h"
#include "relaunch/scratch.h"

namespace {

using scratch::Lines;
using scratch::ReadFile;
using Strings = std::vector<std::string>;

// A run directory with the game, a return directory, a copy of the stub
// with the editor beside it, and the output of one run of the stub.
struct StubFixture : testing::Test {
    scratch::Dir run{"run"};
    scratch::Dir back{"back"};
    scratch::Dir rec{"rec"};
    scratch::Dir bin{"bin"};
    // Built from `bin`, so it has to stay declared after it.
    std::string stub = bin / "rilkroot";
    std::string output;

    // Not the program but the path its records start with: a recorder leaves files such as .cwd
    // and .args under this name when it runs.
    std::string Game() const { return rec / "game"; }
    std::string Editor() const { return rec / "editor"; }

    void SetUp() override {
        // The stub is copied because it looks for its companions beside itself; this way the test
        // decides what lies there.
        std::filesystem::copy_file(std::string(MAVO_BIN_DIR) + "/rilkroot", stub);
        // Stored in small letters while the tests mostly ask for HERETIC, so they also rely on the
        // lookup ignoring case.
        scratch::WriteRecorder(run / "heretic", Game(), 0, true);
        scratch::WriteRecorder(bin / "mavo", Editor(), 0);
    }

    // Runs the stub with standard input at end of file; its exit code, -1
    // when it did not end by itself.
    int Stub(const Strings &args) {
        ChildResult r = RunProgram(stub, args, {"/dev/null", rec / "stub.out"});
        output = ReadFile(rec / "stub.out");
        return r.started && r.exited ? r.exitCode : -1;
    }

    // The record stays from one run to the next. A test that runs the stub more than once must
    // remove the .cwd file before it can tell whether the program ran again.
    bool Ran(const std::string &record) const { return scratch::Exists(record + ".cwd"); }
    // Drops the last character, the line end after the directory; an empty record stays empty.
    std::string Cwd(const std::string &record) const {
        std::string s = ReadFile(record + ".cwd");
        return s.empty() ? s : s.substr(0, s.size() - 1);
    }
    // The first line is the number of arguments, then each argument has its own line. No arguments
    // therefore reads as a single "0".
    Strings Args(const std::string &record) const { return Lines(ReadFile(record + ".args")); }
};

TEST_F(StubFixture, FewerThanFourArgumentsDoNothing) {
    // From none to three arguments. Even the last row, with both directories and a program, is one
    // short, and nothing may run.
    const Strings cases[] = {
        {},
        {run.str()},
        {run.str(), back.str()},
        {run.str(), back.str(), "HERETIC"},
    };
    for (const Strings &args : cases) {
        EXPECT_EQ(Stub(args), 0) << args.size() << " arguments";
        EXPECT_EQ(output, "");
    }
    EXPECT_FALSE(Ran(Game()));
    EXPECT_FALSE(Ran(Editor()));
}

TEST_F(StubFixture, RunsTheGameInItsDirectoryThenTheEditorInTheReturnDirectory) {
    scratch::WriteFile(back / "Rilk.RSP", "-devparm -warp 2 4\n-file /x/E2M4.WAD -skill 4\n");
    // The editor's exit code is the stub's: the stub has become the editor.
    scratch::WriteRecorder(bin / "mavo", Editor(), 9);
    std::string rsp = "@" + back.str() + "/Rilk.RSP";
    EXPECT_EQ(Stub({run.str(), back.str(), "HERETIC", rsp}), 9);
    EXPECT_EQ(output, "");

    ASSERT_TRUE(Ran(Game()));
    EXPECT_EQ(Cwd(Game()), run.str());
    EXPECT_EQ(Args(Game()), (Strings{"1", rsp}));
    // The game could read the response file while it ran, through the path passed after the @.
    EXPECT_EQ(ReadFile(Game() + ".rsp"), ReadFile(back / "Rilk.RSP"));

    ASSERT_TRUE(Ran(Editor()));
    EXPECT_EQ(Cwd(Editor()), back.str());
    EXPECT_EQ(Args(Editor()), (Strings{"0"}));
}

TEST_F(StubFixture, PassesTheProgramsArgumentsOnUnchangedWithoutAShell) {
    // This recorder writes under the game's record name, so Game() in this test stands for the
    // node builder.
    scratch::WriteRecorder(bin / "mavobsp", Game());
    // A shell would change nearly all of these: split at the spaces and the semicolon, drop the
    // empty one, expand the star and run the touch. The record must show 7 arguments, each as
    // given.
    Strings passed = {
        "~Rilk.WAD", "/levels/my level.wad", "", "$(touch " + (run / "x") + ")", "a;b", "*",
        "-warp 2 4"};
    Strings args = {back.str(), back.str(), "Mavobsp"};
    args.insert(args.end(), passed.begin(), passed.end());
    EXPECT_EQ(Stub(args), 0);
    EXPECT_EQ(Cwd(Game()), back.str());
    Strings expect = {std::to_string(passed.size())};
    expect.insert(expect.end(), passed.begin(), passed.end());
    EXPECT_EQ(Args(Game()), expect);
    // The file would exist if the touch in the argument had been carried out.
    EXPECT_FALSE(scratch::Exists(run / "x"));
    EXPECT_TRUE(Ran(Editor()));
}

// Whatever happened to the program, it is reported and the editor comes back
// in its own directory.
TEST_F(StubFixture, AProgramThatDoesNotRunWellIsReportedAndTheEditorStartsAllTheSame) {
    scratch::WriteScript(run / "fails", "exit 3\n");
    scratch::WriteScript(run / "crashes", "kill -SEGV $$\n");
    // Exists but is plain data, and is expected to be reported as not found, just like a missing
    // name.
    scratch::WriteFile(run / "notaprogram", "data");
    struct Case {
        std::string dir, program, report;
    } cases[] = {
        {run.str(), "missing", "missing not found in " + run.str()},
        {run.str(), "notaprogram", "notaprogram not found in " + run.str()},
        {run.str(), "MAVOBSP", "MAVOBSP not found beside rilkroot (" + bin.str() + "/)"},
        {run.str(), "FAILS", "FAILS failed (exit 3)"},
        {run.str(), "crashes", "crashes was ended by signal " + std::to_string(SIGSEGV)},
        {run / "gone", "HERETIC",
         "cannot change to directory " + (run / "gone") + ", HERETIC not run"},
    };
    for (const Case &c : cases) {
        // Removes the mark of the row before, so that Ran below speaks of this run alone.
        std::filesystem::remove(Editor() + ".cwd");
        // The exit code is 0 even though the program failed, because the editor that follows ends
        // with 0. The failure shows only in the output.
        EXPECT_EQ(Stub({c.dir, back.str(), c.program, "arg"}), 0) << c.program;
        EXPECT_NE(output.find("rilkroot: " + c.report), std::string::npos) << output;
        // Nobody at a terminal: no waiting for Enter.
        EXPECT_EQ(output.find("Press Enter"), std::string::npos);
        ASSERT_TRUE(Ran(Editor())) << c.program;
        EXPECT_EQ(Cwd(Editor()), back.str());
    }
    // The last row names a game that does exist in the run directory, but its own directory is
    // gone, so it must not be started from elsewhere.
    EXPECT_FALSE(Ran(Game()));
}

TEST_F(StubFixture, TheReturnIsToTheEditorsDirectoryEvenWhenTheProgramMovedAway) {
    scratch::WriteScript(run / "wanders", "cd / && mkdir -p '" + (run / "deeper") + "' && cd '" +
                                              (run / "deeper") + "' && exit 0\n");
    EXPECT_EQ(Stub({run.str(), back.str(), "wanders", "x"}), 0);
    EXPECT_EQ(output, "");
    // Shows that the script really ran and made its move.
    EXPECT_TRUE(scratch::Exists(run / "deeper"));
    EXPECT_EQ(Cwd(Editor()), back.str());
}

TEST_F(StubFixture, DirectoriesMayBeWrittenTheDosWay) {
    // Turns /tmp/run into D:\tmp\run. The stub has to drop the drive and turn the slashes to find
    // the directory again.
    auto dos = [](std::string path) {
        std::replace(path.begin(), path.end(), '/', '\\');
        return "D:" + path;
    };
    EXPECT_EQ(Stub({dos(run.str()), dos(back.str()), "HERETIC", "@x"}), 0);
    EXPECT_EQ(output, "");
    EXPECT_EQ(Cwd(Game()), run.str());
    EXPECT_EQ(Cwd(Editor()), back.str());
}

TEST_F(StubFixture, DirectoriesAreFoundIgnoringCase) {
    std::filesystem::create_directory(run / "Game");
    scratch::WriteRecorder(run / "Game/HERETIC.EXE", Game());
    // GAME must find Game, and heretic must find HERETIC.EXE, so both the case and the ending
    // differ from what is on the disk.
    EXPECT_EQ(Stub({run / "GAME", back.str(), "heretic", "@x"}), 0);
    EXPECT_EQ(output, "");
    // The directory is entered under its real spelling, not the one that was passed.
    EXPECT_EQ(Cwd(Game()), run / "Game");
    EXPECT_TRUE(Ran(Editor()));
}

// The project's programs come from beside the stub, never from the user's
// directories, which may hold files of strangers under those names; the
// game is found where the user put it, not beside the stub.
TEST_F(StubFixture, OwnProgramsComeFromBesideTheStubAndTheGameFromItsDirectory) {
    // All the planted programs share one record, so a single check at the end covers each of them
    // in both directories.
    std::string planted = rec / "planted";
    for (const char *name : {"MAVO.COM", "Mavo", "mavobsp", "MAVOBSP.EXE", "rilkroot"}) {
        scratch::WriteRecorder(back / name, planted);
        scratch::WriteRecorder(run / name, planted);
    }
    std::string installed = rec / "installed";
    scratch::WriteRecorder(bin / "MAVOBSP.EXE", installed);
    // The opposite trap: a game beside the stub, which must not be taken in place of the one in
    // the run directory.
    scratch::WriteRecorder(bin / "HERETIC", installed);

    EXPECT_EQ(Stub({back.str(), back.str(), "Mavobsp", "~Rilk.WAD", "E1M1.WAD"}), 0);
    EXPECT_EQ(output, "");
    ASSERT_TRUE(Ran(installed));
    EXPECT_EQ(Cwd(installed), back.str()) << "it runs in the user's directory";
    EXPECT_EQ(Args(installed), (Strings{"2", "~Rilk.WAD", "E1M1.WAD"}));
    EXPECT_TRUE(Ran(Editor()));
    EXPECT_EQ(Cwd(Editor()), back.str());

    // The node builder's run left this mark. Without its removal the check that the game beside
    // the stub stayed idle would fail.
    std::filesystem::remove(installed + ".cwd");
    EXPECT_EQ(Stub({run.str(), back.str(), "HERETIC", "@x"}), 0);
    EXPECT_TRUE(Ran(Game()));
    EXPECT_FALSE(Ran(installed));
    EXPECT_FALSE(Ran(planted));

    // With no editor beside the stub, it must end with 1 and say so, although programs of that
    // name lie in both user directories.
    std::filesystem::remove(bin / "mavo");
    EXPECT_EQ(Stub({run.str(), back.str(), "HERETIC", "@x"}), 1);
    EXPECT_NE(output.find("rilkroot: Mavo not found beside rilkroot (" + bin.str() + "/)"),
              std::string::npos)
        << output;
    EXPECT_FALSE(Ran(planted));
}

TEST(IsOwnProgram, TheProjectsProgramNamesInAnySpelling) {
    for (const char *name : {"Mavo", "MAVO.COM", "mavo.exe", "Mavobsp", "MAVOBSP.EXE", "rilkroot"})
        EXPECT_TRUE(IsOwnProgram(name)) << name;
    // Another ending, a longer name and an empty one do not count as the project's own.
    for (const char *name : {"HERETIC", "mavo.bat", "mavobsp2", "", "lp"})
        EXPECT_FALSE(IsOwnProgram(name)) << name;
}

TEST_F(StubFixture, AReturnDirectoryThatIsGoneEndsTheStub) {
    // The missing return directory is noticed only after the game has run. The editor is then not
    // started anywhere else, and the stub ends with 1.
    EXPECT_EQ(Stub({run.str(), back / "gone", "HERETIC", "@x"}), 1);
    EXPECT_NE(output.find("rilkroot: cannot return to directory " + (back / "gone")),
              std::string::npos);
    EXPECT_TRUE(Ran(Game()));
    EXPECT_FALSE(Ran(Editor()));
}

TEST(ChildFailureText, NamesHowTheProgramEnded) {
    struct Case {
        // The values are, in order: started, exited, exit code, signal, and the errno of a failed
        // start.
        ChildResult result;
        const char *text;
    } cases[] = {
        {{true, true, 0, 0, 0}, ""},
        {{true, true, 1, 0, 0}, "Mavobsp failed (exit 1)"},
        {{true, true, 5, 0, 0}, "Mavobsp failed (exit 5)"},
        {{true, false, 0, 6, 0}, "Mavobsp was ended by signal 6"},
        {{false, false, 0, 0, ENOENT}, nullptr},
    };
    // The row without a text is compared with SystemErrorText, since the system's wording for
    // ENOENT is not the same everywhere.
    for (const Case &c : cases) {
        std::string text = ChildFailureText("Mavobsp", c.result);
        if (c.text)
            EXPECT_EQ(text, c.text);
        else
            EXPECT_EQ(text, "cannot start Mavobsp: " + SystemErrorText(ENOENT));
    }
}

} // namespace
