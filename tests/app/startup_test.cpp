#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/prompt.h"
#include "app/startup.h"
#include "platform/files.h"
#include "support/fatal_trap.h"
#include "support/wad_fixture.h"

namespace {

// Whole runs of the editor in a temporary working directory, each as a
// fresh start would see it.
struct StartupTest : WadFixture {
    std::string oldDir;
    void SetUp() override {
        WadFixture::SetUp();
        oldDir = CurrentDirectory();
        ASSERT_TRUE(ChangeDirectory(dir.path.string().c_str()));
        Put("main.wad", BuildWad("IWAD", Concat(TestLevel("E1M1"), TestLevel("E1M2"))));
        Text("Rilk.Ini", "main = main.wad\nhelp = Mavo.HLP\n");
        Text("Mavo.HLP", "| MAIN\n help\n");
    }
    void TearDown() override {
        ChangeDirectory(oldDir.c_str());
        WadFixture::TearDown();
    }
    void Text(const std::string &name, const std::string &text) {
        WriteBytes(dir.path / name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    // One run with the arguments and the typed input; returns its output.
    std::string Run(std::vector<std::string> args, const char *input) {
        ResetSettings();
        ResetOptions();
        ResetLevelNameConversion();
        out.clear();
        args.insert(args.begin(), "mavo");
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        SetConsoleInputText(input);
        EXPECT_EQ(MavoMain(static_cast<int>(argv.size()) - 1, argv.data()), 0);
        return out;
    }
    std::vector<uint8_t> Cfg() { return ReadBytes(dir.path / "Rilk.cfg"); }
    // The editor needs a main WAD with textures: Freedoom's, when installed.
    bool UseFreedoomMain() {
        const char *freedoom = "/usr/share/games/doom/freedoom1.wad";
        if (!std::filesystem::exists(freedoom))
            return false;
        Text("Rilk.Ini", std::string("main = ") + freedoom + "\nhelp = Mavo.HLP\n");
        return true;
    }
    // A PWAD whose E1M1 loading refuses: its one SideDef faces Sector 5000.
    void PutRefusedLevel(const std::string &name) {
        std::vector<TestLump> level = TestLevel("E1M1");
        std::vector<uint8_t> side(30, 0);
        side[28] = 5000 & 0xFF;
        side[29] = 5000 >> 8;
        level[3].data = side;
        Put(name, BuildWad("PWAD", level));
    }
    std::string CfgSlot(const std::vector<uint8_t> &cfg, int slot) {
        return std::string(reinterpret_cast<const char *>(&cfg[627 + 44 * slot]));
    }
};

TEST_F(StartupTest, ScriptedReadIsSavedAndAutoLoadedNextTime) {
    Put("mylevel.wad", BuildWad("PWAD", TestLevel("E1M1")));
    std::string first = Run({}, "R mylevel.wad\nQ\n");
    EXPECT_NE(first.find("Init "), std::string::npos);
    EXPECT_NE(first.find("Free "), std::string::npos);
    EXPECT_NE(first.find(" Contains level E1M1"), std::string::npos) << first;
    EXPECT_NE(first.find("Rilk Ended"), std::string::npos);
    std::vector<uint8_t> cfg = Cfg();
    ASSERT_EQ(cfg.size(), 2081u);
    EXPECT_EQ(CfgSlot(cfg, 0), dir.path.string() + "/mylevel.wad");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "~Mavo.TMP")) << "scratch file removed at exit";

    std::string second = Run({}, "Q\n");
    EXPECT_NE(second.find("Loading PWAD file: " + dir.path.string() + "/mylevel.wad"),
              std::string::npos)
        << second;
    EXPECT_NE(second.find(" Contains level E1M1"), std::string::npos);
    EXPECT_EQ(CfgSlot(Cfg(), 0), dir.path.string() + "/mylevel.wad");
}

TEST_F(StartupTest, NoLoadIsRememberedAcrossRuns) {
    Put("mylevel.wad", BuildWad("PWAD", TestLevel("E1M1")));
    Run({}, "R MYLEVEL\n");
    Run({"-noload"}, "");
    std::vector<uint8_t> cfg = Cfg();
    EXPECT_EQ(cfg[28 + 2 * 38], 0) << "Auto Load off";
    EXPECT_EQ(CfgSlot(cfg, 0), "");
    std::string third = Run({}, "");
    EXPECT_EQ(third.find("Loading PWAD"), std::string::npos);
}

TEST_F(StartupTest, FileOptionReplacesTheSavedList) {
    Put("a.wad", BuildWad("PWAD", TestLevel("E1M1")));
    Put("b.wad", BuildWad("PWAD", TestLevel("E2M1")));
    Put("old.wad", BuildWad("PWAD", TestLevel("E1M2")));
    Run({}, "R OLD\n");
    std::string run = Run({"-f", "a.wad", "b.wad", "-v", "2"}, "");
    EXPECT_NE(run.find(" Contains level E1M1"), std::string::npos);
    EXPECT_NE(run.find(" Contains level E2M1"), std::string::npos);
    EXPECT_EQ(run.find(" Contains level E1M2"), std::string::npos);
    std::vector<uint8_t> cfg = Cfg();
    EXPECT_EQ(CfgSlot(cfg, 0), dir.path.string() + "/a.wad");
    EXPECT_EQ(CfgSlot(cfg, 1), dir.path.string() + "/b.wad");
    EXPECT_EQ(CfgSlot(cfg, 2), "");
}

TEST_F(StartupTest, AForeignSettingsFileIsReplaced) {
    Text("Rilk.cfg", "not a settings record");
    Run({}, "");
    std::vector<uint8_t> cfg = Cfg();
    ASSERT_EQ(cfg.size(), 2081u);
    EXPECT_EQ(cfg[1], 0x61);
}

TEST_F(StartupTest, ConfigSelectsTheIniFile) {
    Text("Other.Ini", "main = other.wad\n");
    Put("other.wad", BuildWad("IWAD", TestLevel("E4M1")));
    std::string run = Run({"-config", "Other.Ini"}, "");
    EXPECT_NE(run.find("Main WAD: other.wad"), std::string::npos) << run;
    std::vector<uint8_t> cfg = Cfg();
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&cfg[581])), "Other.Ini");
}

// The help file and the INI file: the current directory, then
// $XDG_CONFIG_HOME/mavo/; a path given on the command line may be longer
// than the 43 characters "Rilk.cfg" keeps.
TEST_F(StartupTest, HelpAndIniFilesAreFoundInTheConfigDirectoryOrByALongPath) {
    std::string longDir = "a-directory-with-a-name-long-enough-to-pass-the-field";
    std::filesystem::create_directories(dir.path / longDir);
    std::filesystem::create_directories(dir.path / "config" / "mavo");
    Text(longDir + "/Long.HLP", "| MAIN\n long help\n");
    Text(longDir + "/Long.Ini", "main = main.wad\n");
    std::string oldConfig = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", (dir.path / "config").c_str(), 1);
    std::string longHelp = (dir.path / longDir / "Long.HLP").string();
    std::string longIni = (dir.path / longDir / "Long.Ini").string();
    ASSERT_GT(longHelp.size(), 43u);
    std::string run = Run({"-h", longHelp, "-config", longIni}, "");
    EXPECT_NE(run.find("Rilk Ended"), std::string::npos) << run;
    std::vector<uint8_t> cfg = Cfg();
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&cfg[581])), "Rilk.Ini")
        << "the long path is not saved";
    // Neither file here: both from the configuration directory.
    std::filesystem::rename(dir.path / "Rilk.Ini", dir.path / "config" / "mavo" / "Rilk.Ini");
    std::filesystem::rename(dir.path / "Mavo.HLP", dir.path / "config" / "mavo" / "Mavo.HLP");
    run = Run({}, "");
    EXPECT_NE(run.find("Main WAD: main.wad"), std::string::npos) << run;
    EXPECT_NE(run.find("Rilk Ended"), std::string::npos) << run;
    // Nowhere: every place searched is named.
    std::filesystem::remove(dir.path / "config" / "mavo" / "Mavo.HLP");
    EXPECT_FATAL(Run({}, ""), ("Help File Mavo.HLP Missing (looked in ./, " +
                               (dir.path / "config").string() + "/mavo/")
                                  .c_str());
    CloseWads(kCloseAllFiles, 1);
    if (oldConfig.empty())
        unsetenv("XDG_CONFIG_HOME");
    else
        setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
}

TEST_F(StartupTest, FatalStarts) {
    struct Case {
        std::vector<std::string> args;
        const char *message;
    } cases[] = {
        {{"-config", "none.ini"}, "Rilk.INI File none.ini not found"},
        {{"-h", "none.hlp"}, "Help File none.hlp Missing"},
        {{"-m", "none.wad"}, "Edit Rilk.INI main= and fix the name"},
        {{"stray"}, "options start with '-' or '+'"},
    };
    for (Case &c : cases) {
        EXPECT_FATAL(Run(c.args, ""), c.message);
        CloseWads(kCloseAllFiles, 1);
    }
}

// "Auto Start" into a level that cannot be loaded: the reason is shown and
// the user is at the prompt, the PWAD still listed; no start ends in an
// error exit until the user knows to start with -n.
TEST_F(StartupTest, AutoStartIntoADamagedLevelComesBackToThePrompt) {
    if (!UseFreedoomMain())
        GTEST_SKIP() << "no Freedoom";
    PutRefusedLevel("bad.wad");
    ResetSettings();
    Settings.preferences[kPrefAutoStart] = 1;
    Settings.Episode = 1;
    Settings.Mission = 1;
    std::snprintf(Settings.PwadList[0], kPathField, "%s", (dir.path / "bad.wad").c_str());
    ASSERT_EQ(SaveSettingsTo((dir.path / "Rilk.cfg").c_str()), 1);
    for (int run = 0; run < 2; run++) {
        FatalTrap = ThrowFatalError;
        std::string output;
        try {
            output = Run({}, "Q\n");
        } catch (const FatalErrorThrown &fatal) {
            ADD_FAILURE() << "the start ended in an error: " << fatal.message << "\n" << out;
        }
        FatalTrap = nullptr;
        EXPECT_NE(output.find("SideDef 0 of level E1M1 faces Sector 5000"), std::string::npos)
            << output;
        EXPECT_NE(output.find("Rilk [?=help] > "), std::string::npos) << output;
        EXPECT_NE(output.find("Rilk Ended"), std::string::npos) << output;
        EXPECT_EQ(CfgSlot(Cfg(), 0), (dir.path / "bad.wad").string()) << "the file stays listed";
    }
}

// Auto Start goes back into the level of the last run as it was, so the
// PWADs of that run come back with it even with Auto Load off (after a node
// build the level is in the file just built); without Auto Start, Auto Load
// off starts without them, and -noload clears both.
TEST_F(StartupTest, AutoStartBringsBackThePwadsOfItsLevel) {
    if (!UseFreedoomMain())
        GTEST_SKIP() << "no Freedoom";
    // The PWAD's level is refused at loading, so that an auto-start into it
    // comes back to the prompt instead of waiting in the editor.
    PutRefusedLevel("mylevel.wad");
    struct Case {
        const char *name;
        int autoStart;
        std::vector<std::string> args;
        bool loaded;
    } cases[] = {
        {"Auto Start", 1, {}, true},
        {"no Auto Start", 0, {}, false},
        {"-noload", 1, {"-noload"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ResetSettings();
        Settings.preferences[kPrefAutoLoad] = 0;
        Settings.preferences[kPrefAutoStart] = int16_t(c.autoStart);
        Settings.Episode = 1;
        Settings.Mission = 1;
        std::snprintf(Settings.PwadList[0], kPathField, "%s", (dir.path / "mylevel.wad").c_str());
        ASSERT_EQ(SaveSettingsTo((dir.path / "Rilk.cfg").c_str()), 1);
        std::string output = Run(c.args, "Q\n");
        EXPECT_EQ(output.find(" Contains level E1M1") != std::string::npos, c.loaded) << output;
        EXPECT_EQ(output.find("faces Sector 5000") != std::string::npos, c.loaded) << output;
        EXPECT_NE(output.find("Rilk Ended"), std::string::npos) << output;
    }
}

TEST_F(StartupTest, AFatalErrorLeavesNoSwapFile) {
    // Reading a 33rd PWAD passes the file limit, which is fatal, after
    // start-up created the swap file.
    std::string input;
    for (int i = 0; i < 33; i++) {
        char level[8], name[16];
        std::snprintf(level, sizeof level, "E%dM%d", i / 9 + 1, i % 9 + 1);
        std::snprintf(name, sizeof name, "p%d.wad", i);
        Put(name, BuildWad("PWAD", TestLevel(level)));
        input += std::string("R ") + name + "\n";
    }
    EXPECT_EXIT(Run({}, input.c_str()), ::testing::ExitedWithCode(5), "");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "~Mavo.TMP"));
}

} // namespace
