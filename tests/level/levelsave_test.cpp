// What a save writes, where, and what the editor holds afterwards.
#include "level/levelsave_fixture.h"

#include "mapedit/dispatch.h"
#include "app/prompt.h"
#include "level/leveltest.h"
#include "level/recovery.h"
#include "platform/keycodes.h"
#include "wad/wadbuild.h"
#include "wad/wadformat.h"

namespace {

TEST_F(LevelSaveTest, AnUnchangedMainWadLevelIsSavedByteForByte) {
    Edit(1, 1);
    ASSERT_EQ(Save("key Enter\n"), kSaveWritten);

    WadImage saved(Bytes("E1M1.WAD")), main(mainBytes);
    ASSERT_EQ(saved.entries.size(), 11u);
    EXPECT_EQ(std::string(saved.bytes.begin(), saved.bytes.begin() + 4), "PWAD");
    int32_t offset = 12;
    for (size_t i = 0; i < 11; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(saved.Name(i), i == 0 ? "E1M1" : kLevelLumpNames[i - 1]);
        EXPECT_EQ(saved.entries[i].offset, offset);
        offset += saved.entries[i].size;
        if (i > 0) {
            EXPECT_EQ(saved.Lump(i), main.LevelLump("E1M1", int(i - 1)));
        }
    }
    int32_t dirOffset;
    std::memcpy(&dirOffset, &saved.bytes[8], 4);
    EXPECT_EQ(dirOffset, offset);
    EXPECT_EQ(saved.bytes.size(), size_t(offset) + 176);

    // The level now comes from the saved file.
    int slot = LevelSlot("E1M1");
    ASSERT_GT(slot, 0);
    EXPECT_TRUE(SameFile(WadTable[slot].name, (dir / "E1M1.WAD").c_str()));
    EXPECT_EQ(CurrentLevelWad.name, WadTable[slot].name);
    EXPECT_TRUE(LumpNamesEqual(CurrentLevelWad.directory->name, "E1M1"));
    EXPECT_FALSE(LevelChanged);
    EXPECT_EQ(PwadListEntries().size(), 1u);
}

// Loading drops Vertex 0 (no LineDef uses it) and numbers the others down;
// a save that copies the file's VERTEXES must write the LineDefs with the
// file's numbers, and so again from the saved file.
TEST_F(LevelSaveTest, AThingOnlySaveKeepsTheLineDefsOnTheirVertices) {
    std::vector<uint8_t> orphan = MakeWad(FixtureLevel("E1M1", 3, true));
    Put("E1M1.WAD", orphan);
    Read("E1M1.WAD");
    WadImage before(orphan);
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        Edit(1, 1);
        ASSERT_EQ(VertexCount, 4);
        MoveThing(16 + round);
        ASSERT_EQ(Save("key Enter\n"), kSaveWritten);
        WadImage saved(Bytes("E1M1.WAD"));
        EXPECT_EQ(saved.LevelLump("E1M1", kLineDefsLump), before.LevelLump("E1M1", kLineDefsLump));
        EXPECT_EQ(saved.LevelLump("E1M1", kVertexesLump), before.LevelLump("E1M1", kVertexesLump));
        EXPECT_NE(saved.LevelLump("E1M1", kThingsLump), before.LevelLump("E1M1", kThingsLump));
        DiscardLevel();
    }
}

// REJECT follows the Sector count: the old head as far as it fits, then
// zeros; or all zeros when the user clears it.
TEST_F(LevelSaveTest, RejectGrowsShrinksOrIsCleared) {
    struct Case {
        const char *name;
        int sectorChange;
        const char *clearAnswer;
        std::vector<uint8_t> reject;
    } cases[] = {
        {"grown", 2, "N", {0xB1, 0xB2, 0, 0}},
        {"shrunk", -1, "N", {0xB1}},
        {"cleared", 0, "Y", {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ForgetPwads();
        Edit(1, 2);
        for (int i = 0; i < c.sectorChange; i++) {
            ResizeObject(kSector, 1);
            SectorArray[SectorCount - 1] = SectorArray[0];
        }
        for (int i = 0; i > c.sectorChange; i--)
            ResizeObject(kSector, -1);
        MapChanged = LevelChanged = true;
        // The name, no node build, then the REJECT question.
        std::string keys = std::string("key Enter\nkey N\nkey ") + c.clearAnswer + "\n";
        ASSERT_EQ(Save(keys, 1, 2), kSaveWritten);
        EXPECT_TRUE(InputScriptExhausted());
        WadImage saved(Bytes("E1M2.WAD"));
        EXPECT_EQ(saved.LevelLump("E1M2", kRejectLump), c.reject);
        DiscardLevel();
    }
}

TEST_F(LevelSaveTest, SavingOverItsOwnPwadTwiceKeepsThePreviousSaveAsBackup) {
    std::vector<uint8_t> original = MakeWad(FixtureLevel("E1M1", 4));
    Put("E1M1.WAD", original);
    Read("E1M1.WAD");
    Edit(1, 1);
    std::vector<uint8_t> previous = original;
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        MoveThing(8);
        ASSERT_EQ(Save("key Enter\n"), kSaveWritten);
        EXPECT_EQ(Bytes("E1M1.BAK"), previous);
        std::vector<uint8_t> now = Bytes("E1M1.WAD");
        WadImage saved(now), old(original);
        // The node lumps came from the level's file, whole.
        for (int lump : {kSegsLump, kSSectorsLump, kNodesLump, kBlockmapLump, kRejectLump})
            EXPECT_EQ(saved.LevelLump("E1M1", lump), old.LevelLump("E1M1", lump)) << lump;
        // The backup's slot is gone: one file listed, the level on it.
        EXPECT_EQ(PwadListEntries(), std::vector<std::string>{dir / "E1M1.WAD"});
        for (int i = 1; i < kWadSlots; i++)
            EXPECT_FALSE(WadTable[i].state && WadTable[i].tag[0]) << i;
        int slot = LevelSlot("E1M1");
        ASSERT_GT(slot, 0);
        EXPECT_EQ(std::string(WadTable[slot].name), dir / "E1M1.WAD");
        EXPECT_EQ(CurrentLevelWad.name, WadTable[slot].name);
        previous = now;
    }
}

// A name that is the loaded file written another way is that file: it is
// backed up, and its lumps are read before anything replaces it.
TEST_F(LevelSaveTest, ANameSpeltDifferentlyIsTheLoadedFile) {
    std::string up = "../" + dir.path.filename().string() + "/e1m1.wad";
    for (const std::string &typed : {std::string("e1m1"), std::string("./E1M1.WAD"), up}) {
        SCOPED_TRACE(typed);
        std::vector<uint8_t> original = MakeWad(FixtureLevel("E1M1", 5));
        Put("E1M1.WAD", original);
        std::filesystem::remove(dir / "E1M1.BAK");
        Read("E1M1.WAD");
        Edit(1, 1);
        MoveThing(4);
        ASSERT_EQ(Save("text " + typed + "\nkey Enter\n"), kSaveWritten);
        EXPECT_EQ(Bytes("E1M1.BAK"), original);
        WadImage saved(Bytes("E1M1.WAD")), old(original);
        EXPECT_EQ(saved.LevelLump("E1M1", kSegsLump), old.LevelLump("E1M1", kSegsLump));
        EXPECT_EQ(PwadListEntries().size(), 1u);
        DiscardLevel();
        ForgetPwads();
    }
}

// Targets that would lose another level or are not PWADs of the user's:
// nothing is written, nothing in the editor changes.
TEST_F(LevelSaveTest, RefusedTargetsChangeNothing) {
    Put("GROUP.WAD", MakeWad(Levels({FixtureLevel("E1M1", 6), FixtureLevel("E1M2", 7)})));
    Put("E1M3.WAD", MakeWad(FixtureLevel("E1M3", 8)));
    Put("SPRITES.WAD", MakeWad({{"S_START", {}}, {"TROOA1", {1, 2}}, {"S_END", {}}}));
    struct Case {
        const char *name;
        bool fromGroup;
        int16_t mission;
        std::string keys;
    } cases[] = {
        // The group notice, the group file typed, the refusal.
        {"group file", true, 1, "key Enter\ntext GROUP\nkey Enter\nkey Enter\n"},
        {"a PWAD of another level", false, 1, "text E1M3\nkey Enter\nkey Enter\n"},
        {"the node builder's scratch file", false, 1, "text ~RILK\nkey Enter\nkey Enter\n"},
        {"the sprite WAD", false, 1, "text SPRITES\nkey Enter\nkey Enter\n"},
        // E1M1 of the group saved as E1M3, which another PWAD supplies.
        {"a level another PWAD supplies", true, 3, "key Enter\n"},
    };
    std::snprintf(Settings.sprite, sizeof Settings.sprite, "%s", (dir / "SPRITES.WAD").c_str());
    ASSERT_EQ(OpenResourceWad(Settings.sprite, &SpriteWadRecord, 'S'), 1);
    SpriteWad = &SpriteWadRecord;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ForgetPwads();
        if (c.fromGroup)
            Read("GROUP.WAD");
        Read("E1M3.WAD");
        Edit(1, 1);
        MoveThing(2);
        auto files = Files();
        auto list = PwadListEntries();
        auto table = LevelTable;
        EXPECT_EQ(Save(c.keys, 1, c.mission), kSaveCancelled);
        EXPECT_TRUE(InputScriptExhausted());
        EXPECT_EQ(Files(), files);
        EXPECT_EQ(PwadListEntries(), list);
        ASSERT_EQ(LevelTable.size(), table.size());
        for (size_t i = 0; i < table.size(); i++)
            EXPECT_EQ(LevelTable[i].slot, table[i].slot);
        EXPECT_TRUE(LevelChanged);
        EXPECT_STREQ(LevelName, "E1M1");
        DiscardLevel();
    }
}

// F3 to another level, then Esc at the file name: the level, its table
// entry, its name and the warp text of a test run are as before.
TEST_F(LevelSaveTest, ASaveAsCancelledAtTheFileNameChangesNothing) {
    Put("E1M1.WAD", MakeWad(FixtureLevel("E1M1", 9)));
    Read("E1M1.WAD");
    Edit(1, 1);
    SetWarpArgument(1, 1, 1);
    MoveThing(2);
    auto files = Files();
    const char *levelFile = CurrentLevelWad.name;
    Script("text E1M2\nkey Enter\nkey Esc\n", false);
    RunEditorKey(kKeyF3, 0);
    EXPECT_TRUE(InputScriptExhausted());
    EXPECT_EQ(Files(), files);
    EXPECT_GT(LevelSlot("E1M1"), 0);
    EXPECT_EQ(LevelSlot("E1M2"), 0);
    EXPECT_STREQ(LevelName, "E1M1");
    EXPECT_EQ(WarpArgument, "1 1");
    EXPECT_EQ(CurrentLevelWad.name, levelFile);
    EXPECT_EQ(Settings.Mission, 1);
    EXPECT_EQ(PwadListEntries().size(), 1u);
}

// Saving E1M1 of the main WAD as E1M2 leaves the main WAD's directory as it
// is: BUILD then writes each level once, E1M2 from the saved file.
TEST_F(LevelSaveTest, ASaveAsFromTheMainWadLeavesItsDirectoryForBuild) {
    Edit(1, 1);
    ASSERT_EQ(Save("key Enter\n", 1, 2), kSaveWritten);
    WadImage saved(Bytes("E1M2.WAD")), main(mainBytes);
    EXPECT_EQ(saved.Name(0), "E1M2");
    EXPECT_EQ(saved.LevelLump("E1M2", kThingsLump), main.LevelLump("E1M1", kThingsLump));
    EXPECT_STREQ(LevelName, "E1M2");
    EXPECT_EQ(Settings.Mission, 2);
    EXPECT_EQ(LevelSlot("E1M1"), 0);

    ASSERT_TRUE(BuildMainWad((dir / "OUT.WAD").c_str()));
    WadImage out(Bytes("OUT.WAD"));
    EXPECT_EQ(out.Count("E1M1"), 1);
    EXPECT_EQ(out.Count("E1M2"), 1);
    EXPECT_EQ(out.LevelLump("E1M1", kSegsLump), main.LevelLump("E1M1", kSegsLump));
    EXPECT_EQ(out.LevelLump("E1M2", kThingsLump), main.LevelLump("E1M1", kThingsLump));
}

// E1M1 of the main WAD saved as E1M2 over the loaded E1M2.WAD: that file
// becomes the backup, and the node lumps still come from the main WAD.
TEST_F(LevelSaveTest, ASaveAsOverTheNewNamesPwadCopiesFromTheLevelsOwnFile) {
    std::vector<uint8_t> other = MakeWad(FixtureLevel("E1M2", 13));
    Put("E1M2.WAD", other);
    Read("E1M2.WAD");
    Edit(1, 1);
    ASSERT_EQ(Save("key Enter\n", 1, 2), kSaveWritten);
    EXPECT_EQ(Bytes("E1M2.BAK"), other);
    WadImage saved(Bytes("E1M2.WAD")), main(mainBytes);
    for (int lump :
         {kVertexesLump, kSegsLump, kSSectorsLump, kNodesLump, kRejectLump, kBlockmapLump})
        EXPECT_EQ(saved.LevelLump("E1M2", lump), main.LevelLump("E1M1", lump)) << lump;
    EXPECT_EQ(PwadListEntries(), std::vector<std::string>{dir / "E1M2.WAD"});
    EXPECT_GT(LevelSlot("E1M2"), 0);
    EXPECT_EQ(LevelSlot("E1M1"), 0);
}

// NEW on a level of the main WAD borrows nothing of it: the main WAD's node
// lumps stay for BUILD, and the new level is saved with empty ones.
TEST_F(LevelSaveTest, ANewLevelLeavesTheMainWadAloneAndIsSavedWithoutItsNodes) {
    int16_t e = 1, m = 1;
    ChooseLevel(&e, &m, true);
    LoadLevel(true);
    Settings.Episode = e;
    Settings.Mission = m;
    ASSERT_TRUE(BuildMainWad((dir / "OUT.WAD").c_str()));
    WadImage out(Bytes("OUT.WAD")), main(mainBytes);
    for (int lump : {kSegsLump, kSSectorsLump, kNodesLump, kRejectLump, kBlockmapLump})
        EXPECT_EQ(out.LevelLump("E1M1", lump), main.LevelLump("E1M1", lump)) << lump;

    ASSERT_EQ(Save("key Enter\n"), kSaveWritten);
    WadImage saved(Bytes("E1M1.WAD"));
    ASSERT_EQ(saved.entries.size(), 11u);
    for (size_t i = 1; i < 11; i++)
        EXPECT_EQ(saved.entries[i].size, 0) << saved.Name(i);
}

// A level whose file holds no nodes (a recovered level, a PWAD saved without
// them) is as unplayable as a changed map: the save offers to build them,
// while a level that has its nodes is saved at once.
TEST_F(LevelSaveTest, ALevelWhoseFileHasNoNodesIsOfferedANodeBuild) {
    struct Case {
        const char *name;
        bool recovered;
        bool asked;
    } cases[] = {
        {"with its nodes", false, false},
        {"recovered", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ForgetPwads();
        if (c.recovered) {
            Edit(1, 1);
            Put("E1M1R.WAD", RecoveryPwad("E1M1", Settings.main, "today"));
            DiscardLevel();
            Read("E1M1R.WAD");
        } else {
            Put("E1M1.WAD", MakeWad(FixtureLevel("E1M1", 5)));
            Read("E1M1.WAD");
        }
        Edit(1, 1);
        MoveThing(8);
        // The name, then No to a node build if one is offered.
        ASSERT_EQ(Save("key Enter\nkey N\n"), kSaveWritten);
        EXPECT_EQ(InputScriptExhausted(), c.asked);
        DiscardLevel();
        CloseWads(kClosePwadsOnly, 1);
    }
}

// A write that cannot be done leaves every file as it was and the editor in
// the level with its changes, after saying why.
TEST_F(LevelSaveTest, ADirectoryThatCannotBeWrittenLeavesEverything) {
    struct Case {
        const char *name;
        FullDiskKind kind;
        bool readOnly;
    } cases[] = {
        {"small file system", FullDiskKind::kSmallFileSystem, false},
        {"file size limit", FullDiskKind::kFileSizeLimit, false},
        {"read-only directory", FullDiskKind::kSmallFileSystem, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FullDisk disk;
        if (!disk.Start(c.kind, c.kind == FullDiskKind::kFileSizeLimit ? 200 : 4096)) {
            std::printf("%s: not available here, skipped\n", c.name);
            continue;
        }
        std::string pwad = (disk.dir / "E1M1.WAD").string();
        disk.Stop();
        scratch::WriteFile(pwad, [] {
            auto b = MakeWad(FixtureLevel("E1M1", 10));
            return std::string(b.begin(), b.end());
        }());
        if (c.readOnly && !disk.MakeReadOnly()) {
            std::printf("%s: not available here, skipped\n", c.name);
            continue;
        }
        if (c.kind == FullDiskKind::kFileSizeLimit) {
            ASSERT_TRUE(disk.Start(c.kind, 200));
        }
        ForgetPwads();
        Read(pwad.c_str());
        Edit(1, 1);
        MoveThing(6);
        const char *levelFile = CurrentLevelWad.name;
        auto files = Files(disk.dir.string());
        EXPECT_EQ(Save("key Enter\nkey Enter\n"), kSaveFailed);
        disk.Stop();
        EXPECT_TRUE(InputScriptExhausted());
        EXPECT_EQ(Files(disk.dir.string()), files);
        EXPECT_TRUE(LevelChanged);
        EXPECT_EQ(ThingArray[0].x, 32 + 6);
        EXPECT_EQ(CurrentLevelWad.name, levelFile);
        EXPECT_EQ(PwadListEntries(), std::vector<std::string>{pwad});
        DiscardLevel();
        CloseWads(kClosePwadsOnly, 1);
    }
}

TEST(BackupName, TakesTheExtensionOfTheFileNameOnly) {
    struct Case {
        const char *path, *backup;
    } cases[] = {
        {"/dir/E1M1.WAD", "/dir/E1M1.BAK"},
        {"E1M1", "E1M1.BAK"},
        {"../my.maps/LEVEL", "../my.maps/LEVEL.BAK"},
        {"C:\\MY.DIR\\LEVEL.WAD", "C:\\MY.DIR\\LEVEL.BAK"},
        // 40 characters and ".BAK" do not fit 43; 42 with an extension do.
        {"/ddddddddddddddddddddddddddddddd/LEVEL01", ""},
        {"/ddddddddddddddddddddddddddddddd/LEVEL.WAD",
         "/ddddddddddddddddddddddddddddddd/LEVEL.BAK"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(BackupName(c.path), c.backup) << c.path;
    }
}

} // namespace
