/*
 * Checks the ways options reach the program: an early search for the config file name, the full
 * command line pass, and the ini file. All of them write to the same globals, such as Settings,
 * VideoMode and FileList, so the fixture resets these before and after each test. Bad command
 * lines are fatal, while a bad ini line is reported, waits for a key and is skipped. The captured
 * console text in out shows which reports were made.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "app/options.h"
#include "app/settings.h"
#include "platform/console.h"
#include "support/fatal_trap.h"
#include "support/temp_dir.h"

namespace {

struct OptionsTest : ::testing::Test {
    TempDir dir = MakeTempDir();
    std::string out;
    void SetUp() override {
        ResetSettings();
        ResetOptions();
        SetConsoleCapture(&out);
        // With no input supplied, a key wait gets -1 at once instead of depending on a real
        // keyboard.
        SetConsoleInputText("");
    }
    void TearDown() override {
        // The console holds a pointer to the member out, so the capture must end before the
        // fixture is destroyed.
        SetConsoleCapture(nullptr);
        ResetOptions();
        ResetSettings();
        RemoveTempDir(dir);
    }
    // Runs ParseOptions on the words (no program name).
    void Parse(std::vector<std::string> words) {
        // The pointers refer to the strings in words, which live only until Parse returns. The
        // checks on FileList and Settings come later, so ParseOptions has to keep copies of the
        // text.
        std::vector<char *> args;
        for (std::string &w : words)
            args.push_back(w.data());
        ParseOptions(static_cast<int>(args.size()), args.data());
    }
    std::string Ini(const std::string &text) {
        // The name is the same on each call, so a later call in one test replaces the earlier
        // file.
        std::string path = (dir.path / "Test.Ini").string();
        std::vector<uint8_t> bytes(text.begin(), text.end());
        WriteBytes(path, bytes);
        return path;
    }
};

// The first exact -config with a word behind it wins: given c.ini and then d.ini, the result is
// c.ini. A plus sign, capitals, or a -config at the very end leave the default Rilk.Ini in place.
TEST_F(OptionsTest, ConfigIsFoundOnlyInItsExactMinusForm) {
    struct Case {
        std::vector<std::string> args;
        const char *config;
    } cases[] = {
        {{"mavo", "-config", "a.ini"}, "a.ini"},
        {{"mavo", "-v", "3", "-config", "b.ini", "-n"}, "b.ini"},
        {{"mavo", "-config", "c.ini", "-config", "d.ini"}, "c.ini"},
        {{"mavo", "+config", "e.ini"}, "Rilk.Ini"},
        {{"mavo", "-CONFIG", "f.ini"}, "Rilk.Ini"},
        {{"mavo", "-n", "-config"}, "Rilk.Ini"},
    };
    for (Case &c : cases) {
        ResetSettings();
        std::vector<char *> argv;
        for (std::string &a : c.args)
            argv.push_back(a.data());
        // This search gets the program name as argv[0], unlike ParseOptions, which the fixture
        // calls with the options alone.
        FindConfigArgument(static_cast<int>(argv.size()), argv.data());
        EXPECT_STREQ(Settings.config, c.config) << c.args[1];
    }
    // In the option pass -CONFIG is an option like any other.
    Parse({"-CONFIG", "g.ini"});
    EXPECT_STREQ(Settings.config, "g.ini");
}

TEST_F(OptionsTest, CommandLineSetsEachKind) {
    // -f collects words up to the next option, so it takes one.wad and two.wad and stops at -v.
    // Option names work in short and long form and in either case, as -M and -SP show. The value
    // /lv is taken as it stands although it starts with a slash.
    Parse({"-f",  "one.wad", "two.wad", "-v",      "2",   "-M",    "x.wad",    "-fc",
           "+fm", "-bgi",    "VGA256",  "-noload", "-SP", "s.wad", "-texture", "t.wad",
           "-fl", "f.wad",   "-p",      "/lv",     "-h",  "h.hlp"});
    ASSERT_EQ(FileListCount(), 2);
    EXPECT_STREQ(FileList[0], "one.wad");
    EXPECT_STREQ(FileList[1], "two.wad");
    EXPECT_EQ(VideoMode, 2);
    EXPECT_STREQ(Settings.main, "x.wad");
    EXPECT_EQ(FakeCursor, 1);
    EXPECT_EQ(FakeMouse, 0);
    EXPECT_STREQ(BgiDriver, "VGA256");
    EXPECT_EQ(NoLoad, 1);
    EXPECT_STREQ(Settings.sprite, "s.wad");
    EXPECT_STREQ(Settings.texture, "t.wad");
    EXPECT_STREQ(Settings.flat, "f.wad");
    EXPECT_STREQ(Settings.patch, "/lv");
    EXPECT_STREQ(Settings.help, "h.hlp");
    // Nothing is reset between the two passes, so +n has to undo the 1 left by -noload, and abc
    // has to replace the video mode 2.
    Parse({"+n", "-v", "abc"});
    EXPECT_EQ(NoLoad, 0);
    EXPECT_EQ(VideoMode, 0) << "text that is not a number gives 0";
}

// The text cases sit just past or well past their limits: 44 letters against 43, and the 12
// letters of VERYLONGNAME against 8. An option that needs a value fails when it is the last word,
// even after a valid -n.
TEST_F(OptionsTest, BadCommandLinesAreFatal) {
    struct Case {
        std::vector<std::string> args;
        const char *message;
    } cases[] = {
        {{"x.wad"}, "options start with '-' or '+'"},
        {{"-bogus"}, "invalid argument: \"-bogus\""},
        {{"-n", "-f"}, "missing argument after -f"},
        {{"-main"}, "missing argument after -main"},
        {{"-v", "40000"}, "out of range"},
        {{"-m", std::string(44, 'a')}, "longer than 43 characters"},
        {{"-bgi", "VERYLONGNAME"}, "longer than 8 characters"},
    };
    for (Case &c : cases)
        EXPECT_FATAL(Parse(c.args), c.message);
}

TEST_F(OptionsTest, IniLinesSetTheLongOptions) {
    // A comment mark at the start of a line wins even when the line holds an '=', as in "; comment
    // = 1". A value of one word ends at the first blank, so "the real game" is dropped from main,
    // while the slash that begins the path is kept. Blanks around '=' are optional, and a line may
    // end in CR LF.
    std::string path = Ini("# comment\n"
                           "* comment\n"
                           "; comment = 1\n"
                           "/ comment\n"
                           "\n"
                           "\r\n"
                           "main = /games/HERETIC.WAD    the real game\n"
                           "  sprite=spr.wad\n"
                           "NoLoad = Yes\n"
                           "fakecursor = on\n"
                           "fakemouse = TRUE\r\n"
                           "video = 3\n"
                           "file = a.wad   b.wad c.wad\n"
                           "file = d.wad\n"
                           "bgi = VGAONLY\n");
    ParseIniFile(path.c_str());
    EXPECT_STREQ(Settings.main, "/games/HERETIC.WAD");
    EXPECT_STREQ(Settings.sprite, "spr.wad");
    EXPECT_EQ(NoLoad, 1);
    EXPECT_EQ(FakeCursor, 1);
    EXPECT_EQ(FakeMouse, 1);
    EXPECT_EQ(VideoMode, 3);
    // File lines add up instead of replacing each other: three names from the first line and one
    // from the second.
    ASSERT_EQ(FileListCount(), 4);
    EXPECT_STREQ(FileList[1], "b.wad");
    EXPECT_STREQ(FileList[3], "d.wad");
    EXPECT_STREQ(BgiDriver, "VGAONLY");
    EXPECT_EQ(out, "") << "no reports";
}

// Each bad line is followed by a good one, video = 5, so the mode shows whether parsing went on.
// The short name m is refused here although the command line accepts it. A %s in the expected
// report stands for the path of the ini file, which is known only at run time.
TEST_F(OptionsTest, BadIniLinesAreReportedAndSkipped) {
    struct Case {
        const char *line;
        std::string report;
    } cases[] = {
        {"noload", "no option ? (%s) noload"},
        {"noload yes", "missing '=' (%s) noload yes"},
        {"noload   ", "missing '=' (%s) noload   "},
        {"m=x.wad", "invalid option in %s, m=x.wad"},
        {"bogus = 1", "invalid option in %s, bogus = 1"},
        {"noload = maybe", "invalid value for option noload: maybe"},
        {"video = 70000", "invalid value for option video: 70000"},
    };
    for (const Case &c : cases) {
        ResetSettings();
        ResetOptions();
        out.clear();
        std::string path = Ini(std::string(c.line) + "\nvideo = 5\n");
        // Supplies a single key. If the report did not wait, the k would still be there and the
        // ConsoleWaitKey check below would get it instead of -1.
        SetConsoleInputText("k");
        ParseIniFile(path.c_str());
        std::string report = c.report;
        size_t at = report.find("%s");
        // The reports about an invalid value do not name the file, so they have no %s to fill in.
        if (at != std::string::npos)
            report.replace(at, 2, path);
        EXPECT_NE(out.find(report + ", press a key"), std::string::npos)
            << c.line << ": the wait says so; gave: " << out;
        EXPECT_EQ(ConsoleWaitKey(), -1) << c.line << ": one key was awaited";
        EXPECT_EQ(VideoMode, 5) << c.line << ": parsing went on";
        EXPECT_EQ(NoLoad, 0) << c.line;
        EXPECT_STREQ(Settings.main, "c:\\heretic\\HERETIC.Wad") << c.line;
    }
}

TEST_F(OptionsTest, MissingIniFileIsFatal) {
    std::string path = (dir.path / "none.ini").string();
    EXPECT_FATAL(ParseIniFile(path.c_str()), "Rilk.INI File " + path + " not found");
}

} // namespace
