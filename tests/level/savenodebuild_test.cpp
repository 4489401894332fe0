// Saves with a node build. The hand-over replaces the running program, so
// each save runs in a death-test child: first with a fake stub that records
// what it got, then with the real rilkroot and mavobsp and the real editor
// coming back.
#include <cstdlib>
#include <filesystem>

#include "level/levelsave_fixture.h"
#include "level/leveltest.h"
#include "level/savecommand.h"
#include "mapedit/dispatch.h"
#include "nodebuilder/bspcheck.h"
#include "platform/keycodes.h"
#include "platform/process.h"

namespace {

using Strings = std::vector<std::string>;
constexpr int kReturned = 42;

class LevelSaveDeathTest : public LevelSaveTest {
  public:
    // A stub that records its directory, its arguments and the report file
    // it was given.
    void FakeStub() {
        scratch::WriteScript(dir / "rilkroot", "pwd -P > '" + (dir / "stub.cwd") +
                                                   "'\n"
                                                   "printf '%s\\n' \"$#\" \"$@\" > '" +
                                                   (dir / "stub.args") +
                                                   "'\n"
                                                   "printf '%s\\n' \"$RILK_REPORT\" > '" +
                                                   (dir / "stub.report") +
                                                   "'\n"
                                                   "exit 0\n");
    }
    void FakeBuilder() { scratch::WriteScript(dir / "mavobsp", "exit 0\n"); }
    std::string Text(const std::string &name) const { return scratch::ReadFile(dir / name); }
};

// The hand-over of a save with node build: the target holds the level saved
// without new nodes, "~Rilk.WAD" the same for the builder, the replaced file
// is the backup; "Rilk.cfg" lists the target (and neither the backup nor
// the file it supersedes) with the level's numbers; the stub gets the start-up
// directory twice, "Mavobsp", "~Rilk.WAD" and the target.
TEST_F(LevelSaveDeathTest, ANodeBuildWritesBothFilesAndHandsOverWithTheirNames) {
    struct Case {
        const char *name;
        bool mapChanged;
        bool forced;
        const char *typed; // "" for the offered name
        const char *keys;  // after the name
        const char *target;
    } cases[] = {
        {"map changed, build accepted", true, false, "", "key Y\nkey N\n", "OLD.WAD"},
        {"forced on an unchanged map", false, true, "", "", "OLD.WAD"},
        {"into another file", true, true, "text NEW\n", "key N\n", "NEW.WAD"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *f :
             {"OLD.WAD", "OLD.BAK", "NEW.WAD", "~Rilk.WAD", "Rilk.cfg", "stub.args"})
            std::filesystem::remove(dir / f);
        std::vector<uint8_t> original = MakeWad(FixtureLevel("E1M1", 11));
        Put("OLD.WAD", original);
        FakeStub();
        FakeBuilder();
        EXPECT_EXIT(
            {
                OwnProgramDirectoryForTests = dir.str() + "/";
                Read("OLD.WAD");
                Edit(1, 1);
                MapChanged = c.mapChanged;
                MoveThing(8);
                Save(std::string(c.typed) + "key Enter\n" + c.keys, 1, 1, c.forced);
                std::_Exit(kReturned);
            },
            testing::ExitedWithCode(0), "");
        std::string target = dir / c.target;
        EXPECT_EQ(scratch::Lines(Text("stub.args")),
                  (Strings{"5", dir.str(), dir.str(), "Mavobsp", "~Rilk.WAD", target}));
        EXPECT_EQ(Text("stub.cwd"), dir.str() + "\n");
        EXPECT_EQ(Text("stub.report"), dir / "~Rilk.ERR" + "\n");
        std::vector<uint8_t> saved = Bytes(c.target);
        EXPECT_EQ(WadImage(saved).entries.size(), 11u);
        EXPECT_EQ(Bytes("~Rilk.WAD"), saved);
        if (std::string(c.target) == "OLD.WAD")
            EXPECT_EQ(Bytes("OLD.BAK"), original);
        else
            EXPECT_EQ(Bytes("OLD.WAD"), original);

        SettingsRecord kept = Settings;
        ASSERT_EQ(LoadSettingsFrom((dir / "Rilk.cfg").c_str()), 1);
        Strings list = PwadListEntries();
        int16_t episode = Settings.Episode, mission = Settings.Mission;
        Settings = kept;
        EXPECT_EQ(list, Strings{target});
        EXPECT_EQ(episode, 1);
        EXPECT_EQ(mission, 1);
    }
}

// Without a builder beside the stub the user is told, and may save without
// new nodes: no hand-over then.
TEST_F(LevelSaveDeathTest, AMissingBuilderIsToldAndTheLevelSavedWithoutNodes) {
    Put("E1M1.WAD", MakeWad(FixtureLevel("E1M1", 12)));
    FakeStub();
    EXPECT_EXIT(
        {
            OwnProgramDirectoryForTests = dir.str() + "/";
            Read("E1M1.WAD");
            Edit(1, 1);
            MoveThing(8);
            SaveResult r = Save("key Enter\nkey Y\n", 1, 1, true);
            std::_Exit(r == kSaveWritten && InputScriptExhausted() && !LevelChanged ? kReturned
                                                                                    : 1);
        },
        testing::ExitedWithCode(kReturned), "");
    EXPECT_FALSE(scratch::Exists(dir / "stub.args"));
    EXPECT_FALSE(scratch::Exists(dir / "~Rilk.WAD"));
    EXPECT_TRUE(scratch::Exists(dir / "E1M1.BAK"));
}

// The whole round with the real programs: the editor saves with Alt-F2,
// rilkroot runs mavobsp into the target and starts the editor again (through
// a small "mavo" in the start-up directory that gives it the keys of its
// second life), which comes back into the rebuilt level.
class RealNodeBuildDeathTest : public LevelSaveDeathTest {
  public:
    const char *freedoom = "/usr/share/games/doom/freedoom1.wad";

    void SetUp() override {
        LevelSaveDeathTest::SetUp();
        for (const char *f : {"Mavo.HLP", "Rilk.Ini"})
            std::filesystem::copy_file(std::string(MAVO_BIN_DIR) + "/" + f, dir / f);
        // Straight back into the level after the restart.
        Settings.preferences[kPrefAutoStart] = 1;
    }
    // The project's programs for the round: copies of the real stub and
    // builder, and a "mavo" that starts the real editor with the keys of
    // its second life (its console output kept, the builder's report
    // copied before the editor takes it).
    void Programs(const std::string &keys) {
        std::filesystem::create_directory(dir / "bin");
        for (const char *program : {"rilkroot", "mavobsp"})
            std::filesystem::copy_file(std::string(MAVO_BIN_DIR) + "/" + program,
                                       dir / ("bin/" + std::string(program)));
        scratch::WriteFile(dir / "back.txt", keys);
        scratch::WriteScript(dir / "bin/mavo",
                             "cp '" + (dir / kBuildReportName) + "' '" + (dir / "report.txt") +
                                 "' 2>/dev/null\n"
                                 "MAVO_INPUT_SCRIPT='" +
                                 (dir / "back.txt") + "' exec '" + MAVO_BIN_DIR +
                                 "/mavo' </dev/null >'" + (dir / "back.out") + "' 2>&1\n");
    }
    void UseThem() { OwnProgramDirectoryForTests = dir / "bin/"; }
    // NEW on E1M1.
    static void NewLevel() {
        int16_t episode = 1;
        int16_t mission = 1;
        ChooseLevel(&episode, &mission, true);
        LoadLevel(true);
        Settings.Episode = episode;
        Settings.Mission = mission;
    }
    // The editor in freedoom1's E1M1, or false when Freedoom is absent.
    bool InFreedoom() {
        if (!FileExists(freedoom))
            return false;
        CloseWads(kCloseAllFiles, 1);
        std::snprintf(Settings.main, sizeof Settings.main, "%s", freedoom);
        LoadMainWad(Settings.main);
        return true;
    }
};

TEST_F(RealNodeBuildDeathTest, AltF2RebuildsTheNodesAndTheEditorComesBackIntoTheLevel) {
    if (!InFreedoom())
        GTEST_SKIP() << freedoom << " is missing (package freedoom)";
    Programs("screenshot " + (dir / "back.png") + "\nkey Esc\n");
    EXPECT_EXIT(
        {
            UseThem();
            Edit(1, 1);
            VertexArray[0].x = int16_t(VertexArray[0].x + 24);
            MapChanged = LevelChanged = true;
            // The name, then REJECT kept.
            Script("key Enter\nkey N\n", false);
            RunEditorKey(kKeyAltF2, 0);
            std::_Exit(kReturned);
        },
        testing::ExitedWithCode(0), "");
    Edit(1, 1);
    Vertex moved = VertexArray[0];
    moved.x = int16_t(moved.x + 24);
    DiscardLevel();

    std::vector<uint8_t> built = Bytes("E1M1.WAD");
    WadImage image(built);
    ASSERT_EQ(image.entries.size(), 11u) << Text("back.out");
    EXPECT_EQ(CheckBspWad(built), Strings{});
    EXPECT_GT(image.LevelLump("E1M1", 4).size(), 0u); // SEGS
    std::vector<uint8_t> vertices = image.LevelLump("E1M1", 3);
    bool found = false;
    for (size_t i = 0; i + 4 <= vertices.size(); i += 4)
        found = found || std::memcmp(&vertices[i], &moved, 4) == 0;
    EXPECT_TRUE(found) << "the moved Vertex is not in the rebuilt level";
    // Back in the level: the editor's second life drew its screen.
    EXPECT_TRUE(scratch::Exists(dir / "back.png")) << Text("back.out");
    EXPECT_NE(Text("back.out").find("Contains level E1M1"), std::string::npos);

    // And the game plays it: a short demo on the rebuilt E1M1.
    const char *engine = "/usr/games/chocolate-doom";
    if (!FileExists(engine)) {
        std::printf("%s is missing (package chocolate-doom): the level was not played\n", engine);
        return;
    }
    std::vector<uint8_t> demo = {109, 2, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    for (int tic = 0; tic < 70; tic++)
        demo.insert(demo.end(), {25, 0, 0, 0});
    demo.push_back(0x80);
    Put("walk.lmp", demo);
    std::string script = "cd '" + dir.str() + "' && HOME='" + dir.str() +
                         "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec " + engine +
                         " -iwad " + freedoom + " -file E1M1.WAD -timedemo walk -nosound -nomusic";
    RunProgram("/bin/sh", {"-c", script}, {"/dev/null", dir / "game.out"});
    EXPECT_NE(Text("game.out").find("timed 70 gametics"), std::string::npos) << Text("game.out");
}

// A build that fails: the editor comes back into the level saved without
// new nodes and shows what the builder said.
const Thing kPlayerStart = {0, 0, 0, 1, 7};

TEST_F(RealNodeBuildDeathTest, ABuilderFailureBringsTheEditorBackWithItsMessage) {
    if (!InFreedoom())
        GTEST_SKIP() << freedoom << " is missing (package freedoom)";
    Programs("screenshot " + (dir / "report.png") + "\nkey Enter\nscreenshot " +
             (dir / "back.png") + "\nkey Esc\n");
    EXPECT_EXIT(
        {
            UseThem();
            // A new level with a Thing and no LineDefs: mavobsp refuses it.
            NewLevel();
            ResizeObject(kThing, 1);
            ThingArray[0] = kPlayerStart;
            MapChanged = LevelChanged = true;
            // Two warnings of missing starts, the name, REJECT kept.
            Script("key Y\nkey Y\nkey Enter\nkey N\n", false);
            SaveCommand(1, 1, true);
            std::_Exit(kReturned);
        },
        testing::ExitedWithCode(0), "");
    WadImage saved(Bytes("E1M1.WAD"));
    ASSERT_EQ(saved.entries.size(), 11u) << Text("back.out");
    EXPECT_EQ(saved.LevelLump("E1M1", 0).size(), 10u); // the Thing
    EXPECT_TRUE(scratch::Exists(dir / "report.png")) << Text("back.out");
    EXPECT_TRUE(scratch::Exists(dir / "back.png")) << Text("back.out");
    // The builder's message reached the editor, which showed it once.
    EXPECT_NE(Text("report.txt").find("Mavobsp: No LineDefs found"), std::string::npos)
        << Text("report.txt");
    EXPECT_FALSE(scratch::Exists(dir / kBuildReportName));
}

} // namespace
