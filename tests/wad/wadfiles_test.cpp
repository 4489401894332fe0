/*
 * Exercises the opening, recording, replacing, dropping and closing of WAD files, using small WADs
 * built in memory and written to the fixture's directory. Most cases run LoadMain first, since
 * PWAD results are judged against the level table it fills; LoadInto then loads a path through a
 * PwadList slot and returns a WadTable slot. Slot 0 is the main WAD, a positive slot a PWAD, and
 * -1 a refusal. The checks read shared state (LevelTable, WadTable, Settings, the far heap) and
 * search the console text in out. A PWAD that supplies no level loses its slot.
 */
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "memory/farmemory.h"
#include "platform/files.h"
#include "support/fatal_trap.h"
#include "support/wad_fixture.h"

namespace {

// Gives each lump four bytes, so none of them can pass for a level marker, which must have size 0.
std::vector<TestLump> Lumps(std::initializer_list<const char *> names) {
    std::vector<TestLump> out;
    for (const char *n : names)
        out.push_back({n, {1, 2, 3, 4}});
    return out;
}

// The main WAD used by most cases: three episodic levels and some data.
std::vector<TestLump> EpisodicMain() {
    // MAP01X begins like a MAP level but has neither the right shape nor size 0, so it must not
    // switch the naming to MAP levels.
    return Concat(
        Concat(Concat(Lumps({"PLAYPAL", "MAP01X"}), TestLevel("E1M1")), TestLevel("E1M2")),
        TestLevel("E2M1"));
}

using WadFiles = WadFixture;

TEST_F(WadFiles, MainWadFillsTheLevelTableInDirectoryOrder) {
    LoadMain(EpisodicMain());
    // Naming 1 stands for ExMy names and 2 for MAPxx names, the same numbers that
    // IsLevelMarkerNamed takes.
    EXPECT_EQ(LevelNaming, 1);
    EXPECT_EQ(LevelNames(), (std::vector<std::string>{"E1M1", "E1M2", "E2M1"}));
    EXPECT_EQ(SlotOf("E2M1"), 0);
    EXPECT_EQ(MainWadFile.state, kWadOpen);
    // Two data lumps plus three levels of 11 entries (a marker and ten lumps) make 35. Index 35 is
    // therefore one past the last entry: a terminator with offset -1, so the directory needs room
    // for one entry more than numEntries.
    EXPECT_EQ(MainWadFile.numEntries, 35);
    EXPECT_EQ(MainWadFile.directory[35].offset, -1);
    // Both records hold the same pointer, not two copies, so freeing the directory through one
    // leaves the other stale.
    EXPECT_EQ(CurrentLevelWad.directory, MainWadFile.directory);
}

TEST_F(WadFiles, MapNamingComesFromMap01) {
    LoadMain(Concat(TestLevel("MAP01"), TestLevel("MAP02")));
    EXPECT_EQ(LevelNaming, 2);
    EXPECT_EQ(LevelNames(), (std::vector<std::string>{"MAP01", "MAP02"}));
}

TEST(LevelMarkers, OnlyTheNamingsShapes) {
    struct Case {
        const char *name;
        // A marker must be empty as well as rightly named: E1M1 with size 10 fails on its size
        // alone, while E1M10 and MAP100 fail for one digit too many.
        int32_t size;
        bool episodic, map;
    } cases[] = {
        {"E1M1", 0, true, false},   {"E4M9", 0, true, false},    {"MAP01", 0, false, true},
        {"MAP32", 0, false, true},  {"E1M10", 0, false, false},  {"MAP100", 0, false, false},
        {"E1M1", 10, false, false}, {"map01", 0, false, false},  {"e1m1", 0, false, false},
        {"EXMY", 0, false, false},  {"THINGS", 0, false, false},
    };
    for (const Case &c : cases) {
        // Zeroing the entry pads the name. The field has no room set aside for a terminator, and
        // the longest name here, 6 characters, fits its 8 bytes.
        DirEntry e{};
        std::memcpy(e.name, c.name, std::strlen(c.name));
        e.size = c.size;
        EXPECT_EQ(IsLevelMarkerNamed(e, 1), c.episodic) << c.name;
        EXPECT_EQ(IsLevelMarkerNamed(e, 2), c.map) << c.name;
    }
}

TEST_F(WadFiles, ALaterPwadReplacesAnEarlierOneWhichIsDropped) {
    LoadMain(EpisodicMain());
    std::string a = Put("a.wad", BuildWad("PWAD", TestLevel("E1M1")));
    std::string b = Put("b.wad", BuildWad("PWAD", TestLevel("E1M1")));
    int slotA = LoadInto(0, a);
    ASSERT_GT(slotA, 0);
    EXPECT_EQ(SlotOf("E1M1"), slotA);
    // A loaded PWAD rests in the closed state: its directory stays in memory, and FindEntry opens
    // the file again when a lump is wanted.
    EXPECT_EQ(WadTable[slotA].state, kWadClosed);
    EXPECT_NE(out.find(" Contains level E1M1"), std::string::npos);
    // The row for E1M1 now names b. No row names a any longer, so a's slot returns to state 0 and
    // its path is cleared. The table stays at 3 rows because a row was changed, not added.
    int slotB = LoadInto(1, b);
    ASSERT_GT(slotB, 0);
    EXPECT_NE(slotA, slotB);
    EXPECT_EQ(SlotOf("E1M1"), slotB);
    EXPECT_EQ(WadTable[slotA].state, 0) << "a supplies nothing any more";
    EXPECT_EQ(Settings.PwadList[0][0], 0) << "its PwadList slot empties itself";
    EXPECT_STREQ(Settings.PwadList[1], b.c_str());
    EXPECT_EQ(LevelTable.size(), 3u);
}

TEST_F(WadFiles, APwadOfNewLevelsAppendsThem) {
    LoadMain(EpisodicMain());
    int slot =
        LoadInto(0, Put("new.wad", BuildWad("PWAD", Concat(TestLevel("E3M1"), TestLevel("E1M2")))));
    // E1M2 is replaced in its own row while E3M1 goes to the end, although the PWAD lists E3M1
    // first.
    EXPECT_EQ(LevelNames(), (std::vector<std::string>{"E1M1", "E1M2", "E2M1", "E3M1"}));
    EXPECT_EQ(SlotOf("E3M1"), slot);
    EXPECT_EQ(SlotOf("E1M2"), slot);
    EXPECT_EQ(SlotOf("E1M1"), 0);
}

TEST_F(WadFiles, APwadThatSuppliesNothingIsDroppedSilently) {
    LoadMain(EpisodicMain());
    struct Case {
        const char *what;
        std::vector<TestLump> lumps;
    } cases[] = {
        {"textures only", Lumps({"TEXTURE1", "PNAMES"})},
        {"E1M10 is not a level", TestLevel("E1M10")},
        {"MAP100 is not a level", TestLevel("MAP100")},
        {"empty", {}},
    };
    for (const Case &c : cases) {
        out.clear();
        // A positive result is not a refusal, yet the slot is already back at state 0: the WAD was
        // read, supplied no level and was released. Code that uses the returned slot must look at
        // its state first.
        int slot = LoadInto(0, Put("t.wad", BuildWad("PWAD", c.lumps)));
        EXPECT_GT(slot, 0) << c.what;
        EXPECT_EQ(WadTable[slot].state, 0) << c.what;
        EXPECT_EQ(Settings.PwadList[0][0], 0) << c.what;
        EXPECT_EQ(LevelTable.size(), 3u) << c.what;
        EXPECT_EQ(out.find("Contains level"), std::string::npos) << c.what;
        EXPECT_EQ(out.find("press a key", out.find("Loading")), std::string::npos) << c.what;
    }
}

TEST_F(WadFiles, MapLevelsOverAnEpisodicMainWadAreRenamed) {
    LoadMain(EpisodicMain());
    // New names come from a running counter, not from the level's own number: MAP01 and MAP02
    // become E1M1 and E1M2, and MAP07 in the next PWAD takes the third name.
    int first = LoadInto(
        0, Put("maps.wad", BuildWad("PWAD", Concat(TestLevel("MAP01"), TestLevel("MAP02")))));
    EXPECT_EQ(SlotOf("E1M1"), first);
    EXPECT_EQ(SlotOf("E1M2"), first);
    EXPECT_NE(out.find(" Contains level E1M1"), std::string::npos);
    EXPECT_NE(out.find("Converted to Doom I level name"), std::string::npos);
    // The new name is also written into the directory held in memory, so a search there finds the
    // level under the name the level table uses.
    EXPECT_TRUE(LumpNamesEqual(WadTable[first].directory[0].name, "E1M1"));
    // The counter runs on: the next MAP level becomes E1M3.
    int second = LoadInto(1, Put("more.wad", BuildWad("PWAD", TestLevel("MAP07"))));
    EXPECT_EQ(SlotOf("E1M3"), second);
}

TEST_F(WadFiles, EpisodicLevelsOverAMapMainWadAreRenamed) {
    LoadMain(Concat(TestLevel("MAP01"), TestLevel("MAP02")));
    int slot =
        LoadInto(0, Put("ep.wad", BuildWad("PWAD", Concat(TestLevel("E2M3"), TestLevel("E2M4")))));
    // The order in the file decides here too: E2M3 takes the first MAP name and E2M4 the second.
    EXPECT_EQ(SlotOf("MAP01"), slot);
    EXPECT_EQ(SlotOf("MAP02"), slot);
    EXPECT_NE(out.find("Converted to DoomII level name"), std::string::npos);
}

TEST_F(WadFiles, CounterPastNineMissionsMovesToTheNextEpisode) {
    LoadMain(TestLevel("E1M1"));
    std::vector<TestLump> maps;
    // MAP01 to MAP09 use up E1M1 to E1M9, so the tenth level has to become E2M1 and not E1M10,
    // which is no level name.
    for (int i = 1; i <= 10; i++) {
        char name[16];
        std::snprintf(name, sizeof name, "MAP%02d", i);
        maps = Concat(maps, TestLevel(name));
    }
    int slot = LoadInto(0, Put("ten.wad", BuildWad("PWAD", maps)));
    EXPECT_EQ(SlotOf("E1M9"), slot);
    EXPECT_EQ(SlotOf("E2M1"), slot);
}

TEST_F(WadFiles, TheLevelTableGrowsPastThirtyThree) {
    std::vector<TestLump> lumps;
    for (int e = 1; e <= 5; e++)
        for (int m = 1; m <= 9; m++) {
            char name[16];
            std::snprintf(name, sizeof name, "E%dM%d", e, m);
            lumps = Concat(lumps, TestLevel(name));
        }
    // The main WAD has no levels, so the 5 * 9 = 45 rows expected below come from the PWAD alone.
    LoadMain(Lumps({"PLAYPAL"}));
    int slot = LoadInto(0, Put("big.wad", BuildWad("PWAD", lumps)));
    ASSERT_EQ(LevelTable.size(), 45u);
    EXPECT_EQ(SlotOf("E5M9"), slot);
    // Markers past row 21 go to the second column.
    EXPECT_NE(out.find(" Contains level E5M9"), std::string::npos);
}

TEST_F(WadFiles, TheSamePathTwiceReusesItsSlot) {
    LoadMain(EpisodicMain());
    std::string path = Put("same.wad", BuildWad("PWAD", TestLevel("E1M1")));
    int first = LoadInto(0, path);
    std::string upper = path;
    // Changes the case of the file name but not of the directory. On a case-sensitive file system
    // the new path names no file, so the slot can be found only by comparing names with the WADs
    // already recorded.
    for (size_t i = dir.path.string().size(); i < upper.size(); i++)
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[i])));
    int second = LoadInto(1, upper);
    EXPECT_EQ(first, second);
    // The record still goes by the path in list slot 0, not by the second spelling.
    EXPECT_EQ(WadTable[first].name, Settings.PwadList[0]);
    EXPECT_EQ(WadTable[first].state, kWadClosed);
}

TEST_F(WadFiles, TheMainWadReadAsAPwadLoadsNothingAndSaysSo) {
    LoadMain(EpisodicMain());
    out.clear();
    // The 0 is the main WAD's own slot, not a failure code. The main WAD must stay open and go on
    // supplying its levels.
    EXPECT_EQ(LoadInto(0, Settings.main), 0);
    EXPECT_NE(out.find("main.wad is the main WAD, not a PWAD"), std::string::npos) << out;
    EXPECT_EQ(WadTable[0].state, kWadOpen);
    EXPECT_EQ(SlotOf("E1M1"), 0);
}

TEST_F(WadFiles, MissingOrWrongKindEmptiesTheSlot) {
    LoadMain(EpisodicMain());
    // Two loads fail below and each message waits for a key, so two keys are queued. A key left
    // over at the end would show that a message did not wait.
    SetConsoleInputText("xy");
    EXPECT_EQ(LoadInto(0, (dir.path / "none.wad").string()), -1);
    EXPECT_NE(out.find("none.wad not found, press a key"), std::string::npos);
    EXPECT_EQ(Settings.PwadList[0][0], 0);
    EXPECT_EQ(LoadInto(0, Put("iwad.wad", BuildWad("IWAD", TestLevel("E1M1")))), -1);
    EXPECT_NE(out.find("iwad.wad is not PWAD, found IWAD, press a key"), std::string::npos);
    EXPECT_EQ(Settings.PwadList[0][0], 0);
    EXPECT_EQ(ConsoleWaitKey(), -1) << "one key was awaited per message";
}

// A FIFO would block the open for ever and a device never ends: only
// regular files are WADs. (Run in a child with an alarm, so that a reader
// that blocks fails the test instead of stopping it.)
TEST_F(WadFiles, AFifoOrDeviceNamedAsAWadIsRefusedWithoutWaiting) {
    LoadMain(EpisodicMain());
    std::string fifo = (dir.path / "pipe.wad").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // The child's exit code tells which use of the path went wrong: 1 as a PWAD, 2 as a resource
    // WAD, 3 as the main WAD. std::_Exit skips destructors and exit handlers, so the forked child
    // does not run cleanup that belongs to the parent.
    EXPECT_EXIT(
        {
            alarm(30);
            for (const std::string &path : {fifo, std::string("/dev/zero")}) {
                SetConsoleInputText("x");
                out.clear();
                if (LoadInto(0, path) != -1 ||
                    out.find("is not a regular file, press a key") == std::string::npos)
                    std::_Exit(1);
                char resource[kPathField];
                std::snprintf(resource, sizeof resource, "%s", path.c_str());
                SetConsoleInputText("x");
                if (OpenResourceWad(resource, &SpriteWadRecord, 'S') != 0)
                    std::_Exit(2);
                // The real main WAD and its level rows must go before the path is tried as a main
                // WAD. LoadMain at the end of the loop body puts them back for the next path.
                CloseWads(kCloseAllFiles, 1);
                LevelTable.clear();
                std::snprintf(Settings.main, sizeof Settings.main, "%s", path.c_str());
                bool fatal = false;
                // Turns the fatal error into an exception, so that the child can note it and carry
                // on with the second path.
                FatalTrap = ThrowFatalError;
                try {
                    LoadMainWad(Settings.main);
                } catch (const FatalErrorThrown &) {
                    fatal = true;
                }
                if (!fatal)
                    std::_Exit(3);
                LoadMain(EpisodicMain());
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(WadFiles, MagicCheck) {
    std::string p = Put("p.wad", BuildWad("PWAD", {}));
    std::string i = Put("i.wad", BuildWad("IWAD", {}));
    std::string x = Put("x.wad", BuildWad("XWAD", {}));
    std::string s = Put("short.wad", {'P', 'W'});
    char buf[kPathField];
    // Works on a copy in buf, because CheckWadMagic empties the path it was given when the magic
    // does not match.
    auto check = [&](const std::string &path, const char *magic) {
        std::snprintf(buf, sizeof buf, "%s", path.c_str());
        return CheckWadMagic(buf, magic);
    };
    EXPECT_EQ(check(p, "_WAD"), 1);
    EXPECT_EQ(check(i, "_WAD"), 1);
    EXPECT_EQ(check(x, "_WAD"), 1) << "the first byte is not checked for _WAD";
    EXPECT_EQ(check(p, "PWAD"), 1);
    EXPECT_EQ(check(i, "PWAD"), 0);
    EXPECT_EQ(buf[0], 0);
    // A file too short to hold four magic bytes counts as a mismatch, not as a fatal read error.
    EXPECT_EQ(check(s, "PWAD"), 0);
}

// Each case: the bytes of a WAD, hostile in one way.
struct HostileCase {
    const char *what;
    std::vector<uint8_t> bytes;
};

std::vector<HostileCase> HostileWads() {
    std::vector<uint8_t> good = BuildWad("PWAD", TestLevel("E1M1"));
    // The directory ends the file: 11 entries of 16 bytes, each with offset (4), size (4) and name
    // (8). So dirAt + 16 + 4 is the size of entry 1, dirAt + 32 the offset of entry 2, and dirAt +
    // 48 + 4 the size of entry 3. In the header, the entry count is at byte 4 and the directory
    // offset at byte 8.
    size_t dirAt = good.size() - 11 * 16;
    std::vector<HostileCase> cases;
    cases.push_back({"truncated header", {'P', 'W', 'A', 'D', 1, 0}});
    // Cutting 8 bytes removes the last entry's name, while the header still promises 11 entries.
    cases.push_back({"truncated directory", std::vector<uint8_t>(good.begin(), good.end() - 8)});
    // Starts from a fresh copy of the good WAD, so that one field is wrong per case and the
    // refusal can be traced to it.
    auto with = [&](const char *what, size_t at, int32_t value) {
        std::vector<uint8_t> b = good;
        PutInt32(b, at, value);
        cases.push_back({what, b});
    };
    with("negative count", 4, -1);
    with("huge count", 4, 0x7FFFFFFF);
    with("negative directory offset", 8, -16);
    // An offset equal to the file size is itself not beyond the end, but leaves no room for the 11
    // entries.
    with("directory past the end", 8, static_cast<int32_t>(good.size()));
    with("lump past the end", dirAt + 16 + 4, 1000);
    with("lump offset past the end", dirAt + 16, static_cast<int32_t>(good.size()) + 1);
    with("negative lump offset", dirAt + 32, -1);
    with("negative lump size", dirAt + 48 + 4, -4);
    with("lump end overflowing 32 bits", dirAt + 16 + 4, 0x7FFFFFF0);
    return cases;
}

TEST_F(WadFiles, HostilePwadsAreRefusedCleanly) {
    LoadMain(EpisodicMain());
    for (const HostileCase &c : HostileWads()) {
        out.clear();
        std::string path = Put("bad.wad", c.bytes);
        int32_t free0 = FarFreeBytes();
        EXPECT_EQ(LoadInto(0, path), -1) << c.what;
        EXPECT_NE(out.find("bad.wad is not a WAD or is damaged"), std::string::npos)
            << c.what << ": " << out;
        EXPECT_EQ(Settings.PwadList[0][0], 0) << c.what;
        EXPECT_EQ(FarFreeBytes(), free0) << c.what << ": nothing kept";
        EXPECT_EQ(LevelTable.size(), 3u) << c.what;
        // Starts at 1 because slot 0 belongs to the main WAD, which stays loaded.
        for (int i = 1; i < kWadSlots; i++)
            EXPECT_EQ(WadTable[i].state, 0) << c.what;
    }
}

TEST_F(WadFiles, ADirectoryLargerThanTheFarHeapIsRefusedNotFatal) {
    LoadMain(EpisodicMain());
    std::vector<TestLump> lumps = TestLevel("E1M1");
    for (int i = 0; i < 200; i++)
        lumps.push_back({"EMPTY", {}});
    std::string path = Put("many.wad", BuildWad("PWAD", lumps));
    int32_t budget = FarBudget();
    // Budget minus free bytes is what is in use, so the new budget leaves 2000 bytes free. The
    // directory has 11 + 200 = 211 entries, and 211 * 16 = 3376 bytes do not fit.
    SetFarBudget(budget - FarFreeBytes() + 2000);
    EXPECT_EQ(LoadInto(0, path), -1);
    SetFarBudget(budget);
    EXPECT_NE(out.find("many.wad is not a WAD or is damaged (directory too large)"),
              std::string::npos)
        << out;
    EXPECT_EQ(SlotOf("E1M1"), 0);
}

TEST_F(WadFiles, AFileThatShrankWhileClosedIsNotReopened) {
    LoadMain(EpisodicMain());
    std::string path = Put("grow.wad", BuildWad("PWAD", TestLevel("E1M1")));
    int slot = LoadInto(0, path);
    ASSERT_EQ(WadTable[slot].state, kWadClosed);
    // The replacement is a well-formed PWAD with no entries, so its magic still matches. The
    // refusal has to come from comparing the file with what was recorded at loading.
    WriteBytes(path, BuildWad("PWAD", {}));
    out.clear();
    EXPECT_EQ(OpenWad(Settings.PwadList[0], "PWAD"), -1);
    EXPECT_NE(out.find("changed on disk"), std::string::npos) << out;
    EXPECT_EQ(WadTable[slot].state, kWadClosed) << "its levels still name it";
    EXPECT_EQ(SlotOf("E1M1"), slot);
}

TEST_F(WadFiles, AHostileMainWadIsFatal) {
    for (const HostileCase &c : HostileWads()) {
        std::vector<uint8_t> bytes = c.bytes;
        // Gives the bytes the right magic, so that the damage and not the kind of WAD causes the
        // fatal error. The length limit keeps the copy inside a file of under 4 bytes.
        std::memcpy(bytes.data(), "IWAD", bytes.size() < 4 ? bytes.size() : 4);
        std::string path = Put("badmain.wad", bytes);
        std::snprintf(Settings.main, sizeof Settings.main, "%s", path.c_str());
        EXPECT_FATAL(LoadMainWad(Settings.main), "Edit Rilk.INI main= and fix the name");
    }
}

TEST_F(WadFiles, FindEntryReopensAClosedPwad) {
    LoadMain(EpisodicMain());
    int slot = LoadInto(0, Put("lvl.wad", BuildWad("PWAD", TestLevel("E1M1"))));
    ASSERT_EQ(WadTable[slot].state, kWadClosed);
    WadFile copy = WadTable[slot];
    copy.directory += 3; // moved forward, as while a level is loaded
    // The search goes through a copy whose directory pointer is 3 entries on. FindEntry must open
    // the slot's file and refresh the copy from the slot, which also puts the pointer back to the
    // first entry.
    DirEntry *e = FindEntry(&copy, "SECTORS");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(WadTable[slot].state, kWadOpen);
    EXPECT_EQ(copy.directory, WadTable[slot].directory) << "the copy is the slot again";
    int32_t size;
    void *data = ReadLump(&copy, e, &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(static_cast<uint8_t *>(data)[0], 7); // SECTORS is lump 7 of the level
    // The buffer from ReadLump belongs to the caller and goes back to the far heap through
    // FreeFar.
    FreeFar(data);
    // For a lump that may be absent, CheckForEntry gives null where FindEntry ends in a fatal
    // error.
    EXPECT_EQ(CheckForEntry(&copy, "NOSUCH"), nullptr);
    EXPECT_FATAL(FindEntry(&copy, "NOSUCH"), "file NOSUCH not found");
    EXPECT_FATAL(FindEntry(&copy, "NOSUCH"), " Damaged ");
}

TEST_F(WadFiles, ResourceWadKeepsOnlyItsRange) {
    LoadMain(EpisodicMain());
    std::string path =
        Put("tex.wad", BuildWad("PWAD", Lumps({"PLAYPAL", "TEXTURE1", "TEXTURE2", "PNAMES",
                                               "P_START", "WALL1", "P_END", "F_START"})));
    std::snprintf(Settings.texture, sizeof Settings.texture, "%s", path.c_str());
    ASSERT_EQ(OpenResourceWad(Settings.texture, &TextureWadRecord, 'P'), 1);
    // The kept range runs from TEXTURE1 (entry 1) to P_END (entry 6), both included, which makes 6
    // entries. They are renumbered from 0, with the terminator at index 6.
    EXPECT_EQ(TextureWadRecord.numEntries, 6);
    EXPECT_TRUE(LumpNamesEqual(TextureWadRecord.directory[0].name, "TEXTURE1"));
    EXPECT_TRUE(LumpNamesEqual(TextureWadRecord.directory[5].name, "P_END"));
    EXPECT_EQ(TextureWadRecord.directory[6].offset, -1);
    std::vector<uint8_t> bytes = ReadBytes(path);
    // The two low bytes are enough, since this file is far smaller than 65536 bytes.
    int32_t dirOffset = bytes[8] | bytes[9] << 8;
    // The offset moves on by one 16-byte entry for the dropped PLAYPAL, so entry i of the record
    // still lies at dirOffset + 16 * i in the file.
    EXPECT_EQ(TextureWadRecord.dirOffset, dirOffset + 16);
    EXPECT_EQ(CheckForEntry(&TextureWadRecord, "PLAYPAL"), nullptr);
    EXPECT_NE(CheckForEntry(&TextureWadRecord, "wall1"), nullptr);
}

TEST_F(WadFiles, TextureWadWithoutTexture1IsRefused) {
    LoadMain(EpisodicMain());
    std::string path = Put("ptex.wad", BuildWad("PWAD", Lumps({"P_START", "WALL1", "P_END"})));
    std::snprintf(Settings.texture, sizeof Settings.texture, "%s", path.c_str());
    EXPECT_EQ(OpenResourceWad(Settings.texture, &TextureWadRecord, 'P'), 0);
    EXPECT_NE(out.find("ptex.wad did not contain TEXTURE1 P_END, press a key"), std::string::npos)
        << out;
    // After a refusal the path is empty, the state 0 and the directory null, so nothing half
    // loaded remains in the record.
    EXPECT_EQ(Settings.texture[0], 0);
    EXPECT_EQ(TextureWadRecord.state, 0);
    EXPECT_EQ(TextureWadRecord.directory, nullptr);
    // An end marker before the start ends nothing.
    path = Put("order.wad", BuildWad("PWAD", Lumps({"P_END", "TEXTURE1", "PNAMES"})));
    std::snprintf(Settings.texture, sizeof Settings.texture, "%s", path.c_str());
    EXPECT_EQ(OpenResourceWad(Settings.texture, &TextureWadRecord, 'P'), 0);
}

TEST_F(WadFiles, SpriteAndFlatRangesUseTheirMarkers) {
    LoadMain(EpisodicMain());
    std::string path =
        Put("res.wad", BuildWad("IWAD", Lumps({"S_START", "IMPXA1", "S_END", "F_START", "FLOOR1",
                                               "FLOOR2", "F_END"})));
    char sprite[kPathField], flat[kPathField];
    std::snprintf(sprite, sizeof sprite, "%s", path.c_str());
    std::snprintf(flat, sizeof flat, "%s", path.c_str());
    // One file serves both records: S_START to S_END gives 3 entries and F_START to F_END gives 4,
    // markers included. An IWAD is accepted here, unlike in a PWAD slot.
    ASSERT_EQ(OpenResourceWad(sprite, &SpriteWadRecord, 'S'), 1);
    ASSERT_EQ(OpenResourceWad(flat, &FlatWadRecord, 'F'), 1);
    EXPECT_EQ(SpriteWadRecord.numEntries, 3);
    EXPECT_EQ(FlatWadRecord.numEntries, 4);
    char empty[kPathField] = "";
    EXPECT_EQ(OpenResourceWad(empty, &FlatWadRecord, 'F'), 0);
}

TEST_F(WadFiles, MoreThanThirtyTwoPwadsIsFatal) {
    LoadMain(Lumps({"PLAYPAL"}));
    static char names[40][kPathField];
    for (int i = 0; i < 32; i++) {
        char level[16];
        // Each PWAD gets a level of its own, from E1M1 for i = 0 to E4M5 for i = 31. If two shared
        // a level, the earlier one would be dropped and free its slot, and the limit would not be
        // reached.
        std::snprintf(level, sizeof level, "E%dM%d", i / 9 + 1, i % 9 + 1);
        std::string path =
            Put("p" + std::to_string(i) + ".wad", BuildWad("PWAD", TestLevel(level)));
        std::snprintf(names[i], kPathField, "%s", path.c_str());
        ASSERT_GT(LoadPwad(names[i]), 0) << i;
    }
    std::string last = Put("last.wad", BuildWad("PWAD", TestLevel("E9M9")));
    std::snprintf(names[32], kPathField, "%s", last.c_str());
    EXPECT_FATAL(LoadPwad(names[32]), "File Limit of 33 Exceeded");
}

TEST_F(WadFiles, NormalizeCompletesPaths) {
    std::filesystem::create_directories(dir.path / "lv");
    std::string base = dir.path.string() + "/";
    // A relative directory is relative to the current one.
    std::string old = CurrentDirectory();
    ASSERT_TRUE(ChangeDirectory(dir.path.string().c_str()));
    struct Case {
        const char *patch, *in;
        std::string out;
        int result;
    } cases[] = {
        {"", "level", base + "level.WAD", 1},
        {"", "level.pwd", base + "level.pwd", 1},
        {"", "lv/x", "lv/x.WAD", 1},
        {"", "/nonexistent-dir/x", "/nonexistent-dir/x.WAD", 0},
    };
    for (const Case &c : cases) {
        std::snprintf(Settings.patch, sizeof Settings.patch, "%s", c.patch);
        char buf[kPathField];
        std::snprintf(buf, sizeof buf, "%s", c.in);
        // A result of 0 reports a directory that does not exist, but the path has still been
        // completed with its extension.
        EXPECT_EQ(NormalizeWadPath(buf), c.result) << c.in;
        EXPECT_EQ(std::string(buf), c.out) << c.in;
    }
    // With a patch directory set, a bare name is placed there instead.
    std::snprintf(Settings.patch, sizeof Settings.patch, "%s", (base + "lv/").c_str());
    char buf[kPathField] = "mine";
    EXPECT_EQ(NormalizeWadPath(buf), 1);
    EXPECT_EQ(std::string(buf), base + "lv/mine.WAD");
    // The current directory belongs to the whole process, so later tests would inherit the change.
    ASSERT_TRUE(ChangeDirectory(old.c_str()));
}

TEST_F(WadFiles, LongPathsStayRelativeOrAreRefused) {
    // A start-up directory so long that absolute names do not fit.
    std::string deep = dir.path.string() + "/" + std::string(30, 'd');
    std::filesystem::create_directories(deep);
    StartupDirectory = deep + "/";
    char buf[kPathField] = "mylevel";
    EXPECT_EQ(NormalizeWadPath(buf), 1);
    EXPECT_STREQ(buf, "mylevel.WAD");
    std::string tooLong = std::string(39, 'n');
    // The name is 3 + 39 = 42 characters before an extension is added. It has its own directory,
    // so there is no shorter form to fall back on, and the buffer is emptied.
    std::snprintf(buf, sizeof buf, "/x/%s", tooLong.c_str());
    EXPECT_EQ(NormalizeWadPath(buf), 0);
    EXPECT_EQ(buf[0], 0);
    EXPECT_NE(out.find("path too long"), std::string::npos);
}

TEST(WadNames, CompareIgnoresDirectoryAndCase) {
    // Both kinds of slash end the directory part. The extension does count, as the a.pwd case
    // shows.
    EXPECT_EQ(CompareWadNames("c:\\heretic\\HERETIC.WAD", "/usr/games/heretic.wad"), 0);
    EXPECT_NE(CompareWadNames("a.wad", "b.wad"), 0);
    EXPECT_NE(CompareWadNames("a.wad", "a.pwd"), 0);
}

TEST_F(WadFiles, CloseModes) {
    LoadMain(EpisodicMain());
    int slot = LoadInto(0, Put("c.wad", BuildWad("PWAD", TestLevel("E1M1"))));
    WadFile copy = WadTable[slot];
    // Called for its side effect: it opens the closed PWAD, so that there is an open file for
    // CloseWads to close.
    FindEntry(&copy, "THINGS");
    ASSERT_EQ(WadTable[slot].state, kWadOpen);
    // This mode closes the PWAD's file but keeps its slot and directory, so its level rows stay
    // usable.
    CloseWads(kClosePwadsOnly, 0);
    EXPECT_EQ(WadTable[slot].state, kWadClosed);
    EXPECT_EQ(MainWadFile.state, kWadOpen);
    EXPECT_NE(WadTable[slot].directory, nullptr);
    WadTable[slot].tag[0] = 0;
    // DropBackupWads picks its WADs by this tag, and clears the PwadList path along with the slot.
    std::strcpy(WadTable[slot].tag, ".bak");
    DropBackupWads();
    EXPECT_EQ(WadTable[slot].state, 0);
    EXPECT_EQ(Settings.PwadList[0][0], 0);
    int32_t free0 = FarFreeBytes();
    // Closing with 1 also gives memory back to the far heap, and TextureWad must point at the main
    // record afterwards.
    CloseWads(kCloseAllFiles, 1);
    EXPECT_EQ(MainWadFile.state, 0);
    EXPECT_GT(FarFreeBytes(), free0);
    EXPECT_EQ(TextureWad, &MainWadFile);
}

TEST_F(WadFiles, BlockIo) {
    std::vector<uint8_t> data(100000);
    for (size_t i = 0; i < data.size(); i++)
        data[i] = static_cast<uint8_t>(i * 13);
    std::string src = Put("src.bin", data);
    std::FILE *in = std::fopen(src.c_str(), "rb");
    std::FILE *out2 = std::fopen((dir.path / "dst.bin").string().c_str(), "w+b");
    ASSERT_TRUE(in && out2);
    SeekWad(in, src.c_str(), 10);
    // 70000 is more than 16 bits can hold: a length cut to 16 bits would copy 70000 - 65536 = 4464
    // bytes.
    CopyBlock(out2, in, 70000);
    // The file is read next through a separate stream, which would miss bytes still in this one's
    // buffer.
    std::fflush(out2);
    std::vector<uint8_t> copied = ReadBytes(dir.path / "dst.bin");
    ASSERT_EQ(copied.size(), 70000u);
    EXPECT_TRUE(std::equal(copied.begin(), copied.end(), data.begin() + 10));
    std::vector<uint8_t> back(70000);
    // C requires a flush or a seek between writing and reading on one update stream; this seek
    // also returns to the start.
    SeekWad(out2, "dst.bin", 0);
    EXPECT_EQ(ReadBlock(out2, back.data(), 70000), 70000);
    EXPECT_EQ(back, copied);
    EXPECT_EQ(ReadBlock(out2, back.data(), 10), 0) << "a short read is a count, not an error";
    EXPECT_FATAL(SeekWad(in, "src.bin", -5), "src.bin error seeking at -5");
    EXPECT_FATAL(WriteBlock(in, data.data(), 10), " write 0 left for 10 bytes");
    // The input stands at 10 + 70000 = 70010 of 100000, so 29990 bytes are left. Unlike ReadBlock,
    // CopyBlock treats running short as fatal.
    EXPECT_FATAL(CopyBlock(out2, in, 200000), " read ");
    std::fclose(in);
    std::fclose(out2);
}

TEST_F(WadFiles, FreedoomHasAllThirtySixLevels) {
    const char *freedoom = "/usr/share/games/doom/freedoom1.wad";
    if (!std::filesystem::exists(freedoom))
        GTEST_SKIP() << "freedoom is not installed";
    std::snprintf(Settings.main, sizeof Settings.main, "%s", freedoom);
    LoadMainWad(Settings.main);
    EXPECT_EQ(LevelNaming, 1);
    // Four episodes of nine levels give 36 rows, in directory order from E1M1 to E4M9.
    ASSERT_EQ(LevelTable.size(), 36u);
    EXPECT_STREQ(LevelTable.front().name, "E1M1");
    EXPECT_STREQ(LevelTable.back().name, "E4M9");
    for (const LevelEntry &e : LevelTable)
        EXPECT_EQ(e.slot, 0);
}

} // namespace
