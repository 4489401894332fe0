// mavocheck's run over WAD files built in code: the lines it prints, its
// exit codes, files it cannot read, resource WADs and the node check.
#include "tools/batchcheck.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "nodebuilder/buildsteps.h"
#include "nodebuilder/nodeformat.h"
#include "nodebuilder/testlevel.h"
#include "support/temp_dir.h"

namespace {

// A TEXTURE1 lump naming textures without patches.
std::vector<uint8_t> TextureLump(const std::vector<std::string> &names) {
    // The lump is a 32-bit count, a table of 32-bit offsets and then one 22-byte record for each
    // name. Two names give 4 + 8 + 44 = 56 bytes, all zero at first, so what is not written below
    // stays zero.
    int32_t count = static_cast<int32_t>(names.size());
    std::vector<uint8_t> lump(4 + 4 * names.size() + 22 * names.size(), 0);
    std::memcpy(lump.data(), &count, 4);
    for (size_t i = 0; i < names.size(); i++) {
        // Offsets count from the start of the lump: with two names the records lie at 12 and 34.
        int32_t offset = static_cast<int32_t>(4 + 4 * names.size() + 22 * i);
        std::memcpy(lump.data() + 4 + 4 * i, &offset, 4);
        std::memcpy(lump.data() + offset, names[i].data(), std::min<size_t>(names[i].size(), 8));
    }
    return lump;
}

// The main WAD: two wall textures and two flats.
std::vector<uint8_t> MainWad() {
    // The flats are known as such by lying between F1_START and F1_END, so a new one belongs
    // between the markers. The tests rely on names like NOSUCH and MYTEX being absent here.
    return MakeWad({{"TEXTURE1", TextureLump({"STARTAN3", "WALL2"})},
                    {"F1_START", {}},
                    {"FLOOR4_8", std::vector<uint8_t>(4096, 1)},
                    {"CEIL3_5", std::vector<uint8_t>(4096, 2)},
                    {"F1_END", {}}},
                   "IWAD");
}

// The lumps of E1M1 must stay together and ahead of those of E1M2, since a level's lumps belong to
// the marker in front of them.
std::vector<WadLump> TwoLevels(const TestLevel &first, const TestLevel &second) {
    std::vector<WadLump> lumps = LevelLumps(first, "E1M1"), more = LevelLumps(second, "E1M2");
    lumps.insert(lumps.end(), more.begin(), more.end());
    return lumps;
}

// A closed room with all starts: nothing to report.
TestLevel CleanRoom() {
    TestLevel level;
    // The corners run clockwise, so the right-hand side of each wall, where a first SideDef faces,
    // is the inside of the room.
    AddRoom(level, {{0, 0}, {0, 256}, {256, 256}, {256, 0}});
    // Type 1, the first player's start, is not in the list because AddRoom has already put it in
    // as Thing 0: the test that turns Thing 0 into 9999 gets P1 reported missing.
    for (int type : {2, 3, 4, 11, 11, 11, 11})
        level.things.push_back({64, 64, 0, static_cast<int16_t>(type), 7});
    return level;
}

enum Flag { kPlain = 0, kNodes = 1, kJson = 2 };
BatchCheckOptions For(std::vector<std::string> files, int flags = kPlain) {
    BatchCheckOptions o;
    o.files = std::move(files);
    o.nodes = flags & kNodes;
    o.json = flags & kJson;
    return o;
}
BatchCheckOptions WithMain(BatchCheckOptions o, std::string main) {
    o.mainWad = std::move(main);
    return o;
}
BatchCheckOptions WithResources(BatchCheckOptions o, std::vector<std::string> wads) {
    o.resourceWads = std::move(wads);
    return o;
}

// Gives each test a directory of its own holding main.wad. A test writes its WADs with Write, runs
// them with Check and then reads out and err, which each further Check replaces.
class BatchCheck : public ::testing::Test {
  protected:
    TempDir dir;
    std::string out, err;
    void SetUp() override {
        dir = MakeTempDir();
        WriteBytes(dir.path / "main.wad", MainWad());
    }
    void TearDown() override { RemoveTempDir(dir); }
    std::string Path(const char *name) { return (dir.path / name).string(); }
    std::string Write(const char *name, const std::vector<uint8_t> &bytes) {
        WriteBytes(dir.path / name, bytes);
        return Path(name);
    }
    // Rewinds first because the run leaves the position behind its last byte. The stream is closed
    // here, so it must not be used afterwards.
    static std::string Drain(std::FILE *f) {
        std::string text;
        std::rewind(f);
        // An int, not a char, so that a byte of 0xFF in the text is not taken for EOF.
        int c;
        while ((c = std::fgetc(f)) != EOF)
            text += static_cast<char>(c);
        std::fclose(f);
        return text;
    }
    int Check(BatchCheckOptions options) {
        // For leaves mainWad at its default, and this is the name it is known by; such runs get
        // the main.wad of SetUp. WithMain sets another name and so escapes the exchange.
        if (options.mainWad == "HERETIC.WAD")
            options.mainWad = Path("main.wad");
        std::FILE *o = std::tmpfile(), *e = std::tmpfile();
        int code = RunBatchCheck(options, o, e);
        out = Drain(o);
        err = Drain(e);
        return code;
    }
};

TEST_F(BatchCheck, CleanLevelGivesOnlyTheSummary) {
    std::string wad = Write("clean.wad", MakeWad(LevelLumps(CleanRoom(), "E1M1")));
    EXPECT_EQ(Check(For({wad})), kCheckClean) << out << err;
    // The numbers are the faults, the levels that have any and the levels checked.
    EXPECT_EQ(out, "mavocheck: 0 faults in 0 of 1 levels\n");
    EXPECT_EQ(err, "");
}

TEST_F(BatchCheck, FaultsComeOneALineInTheEditorsOrder) {
    TestLevel level = CleanRoom();
    level.lineDefs[1].flags = 0; // one-sided, not impassible
    std::memcpy(level.sideDefs[2].normalTexture, "NOSUCH\0\0", 8);
    // This one change costs two lines: the type is unknown, and the first player's start is gone.
    // Four changes thus give five faults.
    level.things[0].type = 9999;
    level.things.resize(4); // no deathmatch starts
    std::string wad = Write("faulty.wad", MakeWad(LevelLumps(level, "E2M3")));
    EXPECT_EQ(Check(For({wad})), kCheckFaultsFound) << err;
    std::string at = wad + ":E2M3: ";
    EXPECT_EQ(out, at +
                       "LineDef 1: LineDef has only one side but the Impassible bit is not set.\n" +
                       at + "SideDef 2: SideDef 2, normal texture NOSUCH not found\n" + at +
                       "Thing 0: Thing 0, Invalid Type 9999\n" + at +
                       "Starts: P1 Starting positions missing.\n" + at +
                       "Starts: Only 0 DeathMatch starting points present.\n" +
                       "mavocheck: 5 faults in 1 of 1 levels\n");
}

TEST_F(BatchCheck, JsonLinesCarryTheSameFaults) {
    TestLevel level = CleanRoom();
    level.lineDefs[0].sideDef2 = level.lineDefs[0].sideDef1; // one SideDef twice: fatal
    level.lineDefs[0].flags = 5;
    std::string wad = Write("json.wad", MakeWad(LevelLumps(level, "MAP07")));
    EXPECT_EQ(Check(For({wad}, kJson)), kCheckFaultsFound) << err;
    // If the line wanted is the first, rfind gives npos; at + 1 then wraps to 0, and the length
    // below still comes out as the position of the next newline.
    size_t at = out.rfind("\n", out.find("Checking Missing SideDefs"));
    std::string line = out.substr(at + 1, out.find('\n', at + 1) - at - 1);
    EXPECT_EQ(line,
              "{\"file\":\"" + wad +
                  "\",\"level\":\"MAP07\",\"kind\":\"LineDef\",\"object\":0,"
                  "\"check\":\"Checking Missing SideDefs\",\"message\":\"ERROR: LineDef 0 uses 0 "
                  "SideDef twice\",\"fatal\":true}");
    EXPECT_NE(out.find("{\"summary\":{\"faults\":"), std::string::npos) << out;
}

TEST_F(BatchCheck, UnreadableFilesExit5AndTheOthersAreStillChecked) {
    std::string good = Write("good.wad", MakeWad(LevelLumps(CleanRoom(), "E1M1")));
    std::vector<uint8_t> cut = MakeWad(LevelLumps(CleanRoom(), "E1M1"));
    // Cutting 20 bytes takes the last 16-byte entry and part of the one before, while the header
    // still promises them.
    cut.resize(cut.size() - 20); // the directory runs past the end
    std::string damaged = Write("cut.wad", cut);
    std::string text = Write("text.wad", std::vector<uint8_t>(64, 'x'));
    TestLevel broken = CleanRoom();
    broken.sideDefs[0].sector = 40; // LoadLevel refuses a Sector that does not exist
    std::string badLevel = Write("badref.wad", MakeWad(TwoLevels(broken, CleanRoom())));
    BatchCheckOptions options = For({damaged, Path("missing.wad"), text, badLevel, good});
    EXPECT_EQ(Check(options), kCheckUnreadable);
    EXPECT_NE(err.find(damaged + ": damaged WAD file (directory past the end)"), std::string::npos)
        << err;
    EXPECT_NE(err.find(Path("missing.wad") + ": No such file or directory"), std::string::npos)
        << err;
    EXPECT_NE(err.find(text + ": not a WAD file"), std::string::npos) << err;
    EXPECT_NE(err.find(badLevel + ":E1M1: SideDef 0 of level E1M1 faces Sector 40"),
              std::string::npos)
        << err;
    // Not readable counts three files and one level: cut.wad, missing.wad, text.wad and E1M1 of
    // badref.wad.
    EXPECT_EQ(out, "mavocheck: 0 faults in 0 of 2 levels, 4 not readable\n")
        << "E1M2 of the same file and the good file are checked";
}

TEST_F(BatchCheck, AMainWadThatCannotBeReadEndsTheRun) {
    std::string wad = Write("clean.wad", MakeWad(LevelLumps(CleanRoom(), "E1M1")));
    EXPECT_EQ(Check(WithMain(For({wad}), Path("nomain.wad"))), kCheckUnreadable);
    EXPECT_NE(err.find("nomain.wad"), std::string::npos);
}

TEST_F(BatchCheck, ResourceWadsAddTheirNames) {
    TestLevel level = CleanRoom();
    std::memcpy(level.sideDefs[0].normalTexture, "MYTEX\0\0\0", 8);
    std::memcpy(level.sectors[0].floorTexture, "MYFLAT\0\0", 8);
    std::string wad = Write("uses.wad", MakeWad(LevelLumps(level, "E1M1")));
    EXPECT_EQ(Check(For({wad})), kCheckFaultsFound);
    EXPECT_NE(out.find("SideDef 0, normal texture MYTEX not found"), std::string::npos) << out;
    EXPECT_NE(out.find("Sector 0, floor texture MYFLAT not found"), std::string::npos) << out;
    std::string tx = Write("tx.wad", MakeWad({{"TEXTURE1", TextureLump({"MYTEX"})},
                                              {"FF_START", {}},
                                              {"MYFLAT", std::vector<uint8_t>(4096, 3)},
                                              {"FF_END", {}}}));
    // The other walls and the ceiling still need names from main.wad, so a clean result shows that
    // resource WADs add to its lists and do not replace them.
    EXPECT_EQ(Check(WithResources(For({wad}), {tx})), kCheckClean) << out << err;
    // The count says one texture, which needs 8 bytes with its offset, but the lump ends after 4.
    std::string bad = Write("badtx.wad", MakeWad({{"TEXTURE1", {1, 0, 0, 0}}}));
    EXPECT_EQ(Check(WithResources(For({wad}), {bad})), kCheckUnreadable);
    EXPECT_NE(err.find(bad + ": has more offsets than fit its lump"), std::string::npos) << err;
}

TEST_F(BatchCheck, NodesOfTheNodeBuilderPassAndDamagedOnesAreFound) {
    std::vector<uint8_t> built = BuildWadBytes(MakeWad(LevelLumps(CleanRoom(), "E1M1")), "in.wad");
    std::string wad = Write("built.wad", built);
    EXPECT_EQ(Check(For({wad}, kNodes)), kCheckClean) << out;
    EXPECT_EQ(Check(For({Write("unbuilt.wad", MakeWad(LevelLumps(CleanRoom(), "E1M1")))}, kNodes)),
              kCheckFaultsFound);
    EXPECT_NE(out.find(":E1M1: Nodes: "), std::string::npos) << out;
    // The first seg turned round.
    DirEntry dir[11];
    WadHeader h;
    std::memcpy(&h, built.data(), sizeof h);
    // The eleven entries are the level marker and its ten lumps in their fixed order; entry 5 is
    // SEGS. This dir hides the fixture's, which Write still uses.
    std::memcpy(dir, built.data() + h.dirOffset, sizeof dir);
    SegRecord seg;
    std::memcpy(&seg, built.data() + dir[5].offset, sizeof seg);
    // The seg now runs from its end to its start. Its size and place stay the same, so the rest of
    // the WAD is untouched.
    std::swap(seg.startVertex, seg.endVertex);
    std::memcpy(built.data() + dir[5].offset, &seg, sizeof seg);
    EXPECT_EQ(Check(For({Write("damaged.wad", built)}, kNodes)), kCheckFaultsFound);
    EXPECT_NE(out.find(":E1M1: Nodes: seg 0: "), std::string::npos) << out;
}

TEST(BatchCheckArguments, UsageErrorsAndOptions) {
    // The error is the exact text expected, empty when ok is true. Without a file the parse fails,
    // except for --help; after -- a word is a file even if it starts with a dash.
    struct Case {
        std::vector<std::string> args;
        bool ok;
        const char *error;
    } cases[] = {
        {{}, false, "no WAD file to check"},
        {{"-main"}, false, "option -main needs a file name"},
        {{"a.wad", "-tx"}, false, "option -tx needs a file name"},
        {{"--frobnicate", "a.wad"}, false, "unknown option --frobnicate"},
        {{"-main", "h.wad", "-tx", "t1.wad", "-tx", "t2.wad", "--nodes", "--json", "a.wad",
          "b.wad"},
         true,
         ""},
        {{"--", "-odd.wad"}, true, ""},
        {{"--help"}, true, ""},
    };
    for (const Case &c : cases) {
        BatchCheckOptions o;
        std::string error;
        EXPECT_EQ(ParseBatchCheckArguments(c.args, &o, &error), c.ok) << c.error;
        EXPECT_EQ(error, c.error);
    }
    BatchCheckOptions o;
    std::string error;
    ASSERT_TRUE(ParseBatchCheckArguments(
        {"-main", "h.wad", "-tx", "t1.wad", "-tx", "t2.wad", "--nodes", "a.wad", "--", "-b.wad"},
        &o, &error));
    EXPECT_EQ(o.mainWad, "h.wad");
    EXPECT_EQ(o.resourceWads, (std::vector<std::string>{"t1.wad", "t2.wad"}));
    EXPECT_EQ(o.files, (std::vector<std::string>{"a.wad", "-b.wad"}));
    EXPECT_TRUE(o.nodes);
    EXPECT_FALSE(o.json);
}

} // namespace
