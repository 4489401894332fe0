/*
 * Drives the command prompt at two levels. RunCommandLine gets a single line directly, while
 * CommandPrompt reads lines from the console input set by the test and goes on until a quit
 * command or the end of that input. The results are read from QuitFlag, the captured text in out,
 * Settings, and the level and WAD tables. Files put into the fixture's directory serve as PWADs on
 * top of a small main WAD, and a test that changes the current directory changes it back at its
 * end.
 */
#include <cctype>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/prompt.h"
#include "platform/files.h"
#include "platform/inputscript.h"
#include "support/fatal_trap.h"
#include "support/wad_fixture.h"

namespace {

// The main WAD holds E1M1, E1M2 and E3M4, and the tests count on this set: E2M5 is absent, and
// E4M1 is new when a PWAD brings it. The two flags are globals and would otherwise carry over from
// the test before.
struct PromptTest : WadFixture {
    void SetUp() override {
        WadFixture::SetUp();
        std::vector<TestLump> main =
            Concat(Concat(TestLevel("E1M1"), TestLevel("E1M2")), TestLevel("E3M4"));
        LoadMain(main);
        QuitFlag = 0;
        AutoStartRequest = 0;
    }
};

// The first word alone decides, so "X Q" does not quit and "QUIT  now" does. A lower-case q is no
// command here, because RunCommandLine expects upper case; typed lines are matched without regard
// to case only when they come through CommandPrompt.
TEST_F(PromptTest, CommandsMatchWholeWordsOfShortOrLongName) {
    struct Case {
        const char *line;
        bool quits;
    } cases[] = {
        {"Q", true},  {"QUIT", true}, {"  QUIT  now", true}, {"QUITS", false}, {"QU", false},
        {"q", false}, {"", false},    {"   ", false},        {"X Q", false},
    };
    for (const Case &c : cases) {
        QuitFlag = 0;
        RunCommandLine(c.line);
        EXPECT_EQ(QuitFlag, c.quits ? 1 : 0) << "\"" << c.line << "\"";
    }
    // Whole words only: DIRMX is no DIRM, READX no READ.
    EXPECT_FALSE(RunCommandLine("DIRMX"));
    EXPECT_FALSE(RunCommandLine("READX A.WAD"));
}

TEST_F(PromptTest, AnUnknownWordSaysSoInOneLineAndAnEmptyLineSaysNothing) {
    struct Case {
        const char *line;
        const char *said; // null: nothing at all
    } cases[] = {
        {"DIRMX", "Unknown command DIRMX; type ? for the list"},
        {"  READX A.WAD", "Unknown command READX; type ? for the list"},
        {"", nullptr},
        {"    ", nullptr},
    };
    for (const Case &c : cases) {
        out.clear();
        EXPECT_FALSE(RunCommandLine(c.line));
        if (c.said) {
            EXPECT_NE(out.find(c.said), std::string::npos) << c.line << ": " << out;
            // The search for a line break starts at the message itself, so breaks printed before
            // it do not count.
            EXPECT_EQ(out.find('\n', out.find(c.said)), std::string::npos) << "one line: " << out;
        } else {
            EXPECT_EQ(out, "") << "\"" << c.line << "\"";
        }
    }
}

TEST_F(PromptTest, TypedLinesAreUpperCasedAndEndOfInputQuits) {
    SetConsoleInputText("quit\n");
    CommandPrompt();
    EXPECT_EQ(QuitFlag, 1);
    // The echo keeps the case that was typed, although the command is matched as QUIT.
    EXPECT_NE(out.find("Rilk [?=help] > quit"), std::string::npos) << out;
    EXPECT_NE(out.find("Rilk Ended"), std::string::npos);
    // QuitFlag is still 1 from the first run, so the proof that the second run ended is the "Rilk
    // Ended" text in the emptied out.
    out.clear();
    SetConsoleInputText("nothing here\n");
    CommandPrompt();
    EXPECT_EQ(QuitFlag, 1);
    EXPECT_NE(out.find("Rilk Ended"), std::string::npos) << "the end of input acts as QUIT";
}

TEST_F(PromptTest, AnOverlongLineIsRefusedNotCut) {
    // Cut at 87 characters this would list to a file of a shorter name.
    std::string name = std::string(80, 'L') + ".TXT";
    std::string old = CurrentDirectory();
    ASSERT_TRUE(ChangeDirectory(dir.path.string().c_str()));
    // "DIRM * " takes 7 characters and the name 84, which makes 91. Cut at 87, the line would
    // still be a valid command and would write to a file named by the 80 letters L alone.
    const std::string input = "DIRM * " + name + "\nQ\n";
    SetConsoleInputText(input.c_str());
    CommandPrompt();
    EXPECT_NE(out.find("Command line longer than 87 characters"), std::string::npos) << out;
    EXPECT_EQ(QuitFlag, 1) << "the next line ran";
    // Tries each beginning of the name up to the full 84 characters, so a file made by a cut at
    // any point is found.
    for (size_t cut = 1; cut <= name.size(); cut++)
        EXPECT_FALSE(FileExists(name.substr(0, cut).c_str())) << cut;
    ChangeDirectory(old.c_str());
}

TEST_F(PromptTest, AutoStartBuildsTheEditLine) {
    char line[kCommandLineSize];
    Settings.Episode = 2;
    Settings.Mission = 5;
    BuildAutoStartLine(line, sizeof line);
    EXPECT_STREQ(line, "E 2 5");
    // With this naming the episode is left out but its blanks stay, hence the two spaces in "E
    // 7".
    LevelNaming = 2;
    Settings.Mission = 7;
    BuildAutoStartLine(line, sizeof line);
    EXPECT_STREQ(line, "E  7");
    LevelNaming = 1;
    AutoStartRequest = 1;
    SetConsoleInputText("");
    // E2M5 is not in the WAD: the editor says so and waits for a key.
    std::string error;
    // The scripted Esc answers the editor's wait for a key. The empty console input then ends the
    // prompt, as the end of input acts as QUIT.
    ASSERT_TRUE(LoadInputScriptText("key Esc\n", error)) << error;
    CommandPrompt();
    ClearInputScript();
    EXPECT_EQ(AutoStartRequest, 0) << "the request is consumed";
}

// A maximum of 8 is strict: the nine characters of E1M1XXXXX and any dot are refused. With 12 the
// argument is a file name, and both the 16 characters of VERYLONGNAME.WAD and the two dots of
// A.B.C pass. A refused or missing name gives 0 and leaves the destination empty.
TEST_F(PromptTest, NameArguments) {
    struct Case {
        const char *args;
        int max;
        const char *label;
        int result;
        const char *taken;
        const char *message;
    } cases[] = {
        {"", 12, "Wad File", 0, "", "Wad File name missing"},
        {"   ", 8, "Object Name", 0, "", "Object Name name missing"},
        {"E1M1XXXXX", 8, "Object Name", 0, "", "maxname length is 8"},
        {"E1.M1", 8, "Object Name", 0, "", "name cannot have a ."},
        {"E1M1 RAW.LMP", 8, "Object Name", 1, "E1M1", nullptr},
        {"EIGHTCHR", 8, "Object name", 1, "EIGHTCHR", nullptr},
        {"VERYLONGNAME.WAD", 12, "Wad File", 1, "VERYLONGNAME.WAD", nullptr},
        {"A.B.C", 12, "Raw File", 1, "A.B.C", nullptr},
    };
    for (const Case &c : cases) {
        out.clear();
        SetCommandArguments(c.args);
        char dest[kPathField] = "";
        EXPECT_EQ(GetNameArg(dest, c.max, c.label), c.result) << c.args;
        EXPECT_STREQ(dest, c.taken) << c.args;
        if (c.message) {
            EXPECT_NE(out.find(c.message), std::string::npos) << c.args << ": " << out;
        }
    }
    // The words are handed out one per call, and null marks the end.
    SetCommandArguments("ONE TWO");
    EXPECT_STREQ(NextCommandArg(), "ONE");
    EXPECT_STREQ(NextCommandArg(), "TWO");
    EXPECT_EQ(NextCommandArg(), nullptr);
}

TEST_F(PromptTest, ReadMakesTheFirstLevelCurrent) {
    // The first level in the level table that the PWAD supplies: E1M2, which
    // stands before E3M4 there.
    Put("mylevel.wad", BuildWad("PWAD", Concat(TestLevel("E3M4"), TestLevel("E1M2"))));
    SetConsoleInputText("r mylevel\nq\n");
    CommandPrompt();
    EXPECT_EQ(Settings.Episode, 1);
    EXPECT_EQ(Settings.Mission, 2);
    EXPECT_EQ(std::string(Settings.PwadList[0]), dir.path.string() + "/mylevel.wad")
        << "the name on disk";
    EXPECT_NE(out.find(" Contains level E3M4"), std::string::npos);
    // Slot 0 is the main WAD, so any other value shows that the PWAD now supplies this level as
    // well.
    EXPECT_NE(SlotOf("E3M4"), 0);
}

TEST_F(PromptTest, CreatedFilesKeepTheTypedCaseAndLookUpIgnoresIt) {
    std::string old = CurrentDirectory();
    ASSERT_TRUE(ChangeDirectory(dir.path.string().c_str()));
    Put("Level.wad", BuildWad("PWAD", TestLevel("E1M2")));
    struct Case {
        const char *line;
        const char *created; // the file the line makes, exactly so
        const char *said;    // in the output
    } cases[] = {
        {"x e1m1 Out.Raw\n", "Out.Raw", nullptr},
        {"X E1M1 lower.raw\n", "lower.raw", nullptr},
        {"dirm e1m* List.txt\n", "List.txt", nullptr},
        {"r LEVEL\n", nullptr, "Loading PWAD file: "},
    };
    // No line here quits; each run of the prompt ends because its input does.
    for (const Case &c : cases) {
        out.clear();
        SetConsoleInputText(c.line);
        CommandPrompt();
        if (c.created) {
            EXPECT_TRUE(FileExists(c.created)) << c.line << out;
            std::string upper = c.created;
            for (char &ch : upper)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            // Looks for the exact upper-case name, so Out.Raw must not also exist as OUT.RAW. This
            // can only hold on a file system that tells the two apart.
            EXPECT_FALSE(std::filesystem::exists(dir.path / upper)) << c.line;
        }
        if (c.said) {
            EXPECT_NE(out.find(std::string(c.said) + dir.path.string() + "/Level.wad"),
                      std::string::npos)
                << "the name as it is on disk: " << out;
        }
        EXPECT_EQ(out.find("Unknown command"), std::string::npos) << out;
    }
    ChangeDirectory(old.c_str());
}

TEST_F(PromptTest, ReadOfAFileWithoutLevelsKeepsTheLevel) {
    // The only lump is a texture list, so there is no level to switch to. The file must be
    // dropped, its place in PwadList given back, and the level set below left alone.
    Put("tex.wad", BuildWad("PWAD", {{"TEXTURE1", {1, 2}}}));
    Settings.Episode = 1;
    Settings.Mission = 2;
    out.clear();
    RunCommandLine("R TEX.WAD");
    EXPECT_EQ(Settings.Episode, 1);
    EXPECT_EQ(Settings.Mission, 2);
    for (auto &slot : Settings.PwadList)
        EXPECT_EQ(slot[0], 0);
    EXPECT_NE(out.find(dir.path.string() + "/tex.wad holds no level and is dropped"),
              std::string::npos)
        << out;
}

// The two lines differ in case and extension but lead to the same file, so a repeat has to be
// recognised by the name found on disk and not by the text typed.
TEST_F(PromptTest, ReadingTheSameFileTwiceKeepsOneSlot) {
    Put("twice.wad", BuildWad("PWAD", TestLevel("E1M1")));
    RunCommandLine("R TWICE");
    RunCommandLine("R twice.wad");
    int used = 0;
    for (auto &slot : Settings.PwadList)
        used += slot[0] != 0;
    EXPECT_EQ(used, 1);
}

TEST_F(PromptTest, MapNamingReadsTheMissionOnly) {
    // The fixture has already loaded a main WAD with episode names; it must be closed before one
    // with MAP names can take its place.
    CloseWads(kCloseAllFiles, 1);
    LoadMain(Concat(TestLevel("MAP01"), TestLevel("MAP02")));
    Put("m.wad", BuildWad("PWAD", TestLevel("MAP17")));
    // A value that the file name and the level name do not contain, so an unwanted change of the
    // episode would show.
    Settings.Episode = 4;
    RunCommandLine("READ M");
    EXPECT_EQ(Settings.Mission, 17);
    EXPECT_EQ(Settings.Episode, 4);
}

TEST_F(PromptTest, FullPwadListIsFatal) {
    for (auto &slot : Settings.PwadList)
        std::strcpy(slot, "X.WAD");
    EXPECT_FATAL(FreePwadListSlot(), "Max 32 files exceeded");
    // A slot counts as free when its first character is zero; the rest of the old name may stay
    // behind.
    Settings.PwadList[20][0] = 0;
    EXPECT_EQ(FreePwadListSlot(), 20);
}

TEST_F(PromptTest, ForgettingPwadsReturnsLevelsToTheMainWad) {
    Put("p.wad", BuildWad("PWAD", Concat(TestLevel("E1M1"), TestLevel("E4M1"))));
    RunCommandLine("R P");
    ASSERT_NE(SlotOf("E1M1"), 0);
    // E1M1 replaces the entry of the main WAD and E4M1 adds one, so three levels become four and
    // not five.
    ASSERT_EQ(LevelTable.size(), 4u);
    ForgetPwads();
    // E4M1 disappears, as the main WAD has no such level to fall back on, while E1M1 stays and
    // points to slot 0 again.
    EXPECT_EQ(LevelNames(), (std::vector<std::string>{"E1M1", "E1M2", "E3M4"}));
    for (const LevelEntry &e : LevelTable)
        EXPECT_EQ(e.slot, 0);
    // Starts at 1 because slot 0 belongs to the main WAD, which stays loaded.
    for (int i = 1; i < kWadSlots; i++)
        EXPECT_EQ(WadTable[i].state, 0);
    EXPECT_EQ(Settings.PwadList[0][0], 0);
}

} // namespace
