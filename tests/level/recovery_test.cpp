/*
 * Exercises the life of a recovery file: written by the autosave, on request or by a fatal error,
 * announced at start-up, then recovered or discarded by command. The fixture builds a one-room
 * level named E1M3 in the editor's global arrays and replaces the clock, so time moves only when a
 * test advances it. The watch must be started before the autosave is served, and ending it decides
 * from LevelChanged whether this run's file stays.
 */
#include "level/recovery.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "app/messages.h"
#include "app/recoverycommands.h"
#include "app/prompt.h"
#include "app/startup.h"
#include "level/levelmodel.h"
#include "platform/timer.h"
#include "support/levelbuild.h"
#include "support/wad_fixture.h"
#include "wad/wadfiles.h"
#include "wad/wadformat.h"

namespace {

// A marker and its ten lumps, all empty.
std::vector<TestLump> EmptyLevelLumps(const char *marker) {
    std::vector<TestLump> lumps = {{marker, {}}};
    for (const char *name : kLevelLumpNames)
        lumps.push_back({name, {}});
    return lumps;
}

// Milliseconds; SetUp puts it back to 1000 before each test.
int64_t fakeNow = 0;
int64_t FakeClock() { return fakeNow; }

struct RecoveryTest : WadFixture {
    void SetUp() override {
        WadFixture::SetUp();
        RecoveryClock = FakeClock;
        fakeNow = 1000;
        AutosaveMinutes = 2;
        BuildEmptyTestLevel();
        int s = AddTestSector(0, 128);
        AddTestRoom(0, 0, 256, 256, s);
        AddTestThing(64, 64);
        std::strcpy(LevelName, "E1M3");
    }
    void TearDown() override {
        // Watch, clock and level are globals, so they are put back before the next test builds on
        // them.
        EndRecoveryWatch();
        RecoveryClock = MillisecondsNow;
        DiscardLevel();
        WadFixture::TearDown();
    }
    std::string Path(int n) const { return RecoveryPath(n); }
    static bool Exists(const std::string &p) { return std::filesystem::exists(p); }
};

TEST_F(RecoveryTest, TheRecoveryPwadHoldsTheLevelAndSaysWhence) {
    // Copies are needed because the level is discarded and loaded again before the comparison.
    std::vector<Thing> things(ThingArray, ThingArray + ThingCount);
    std::vector<LineDef> lines(LineDefArray, LineDefArray + LineDefCount);
    std::string path = Put("~Mavo.SAV", RecoveryPwad("E1M3", "/maps/E1M3.WAD", "2026-12-22 13:20"));
    RecoveryInfo info;
    ASSERT_TRUE(ReadRecoveryInfo(path, &info));
    EXPECT_EQ(info.level, "E1M3");
    EXPECT_EQ(info.source, "/maps/E1M3.WAD");
    EXPECT_EQ(info.when, "2026-12-22 13:20");
    // It reads back as a PWAD level like any other.
    DiscardLevel();
    // The main WAD's E1M3 is empty, so objects found after loading can only have come from the
    // recovery file in slot 1.
    LoadMain(EmptyLevelLumps("E1M3"));
    ASSERT_GT(LoadInto(0, path), 0);
    ASSERT_EQ(SlotOf("E1M3"), 1);
    CurrentLevelWad = WadTable[1];
    LoadLevel(false);
    ASSERT_EQ(ThingCount, int(things.size()));
    EXPECT_EQ(std::memcmp(ThingArray, things.data(), things.size() * sizeof(Thing)), 0);
    ASSERT_EQ(LineDefCount, int(lines.size()));
    EXPECT_EQ(std::memcmp(LineDefArray, lines.data(), lines.size() * sizeof(LineDef)), 0);
    // Something else is no recovery file.
    EXPECT_FALSE(ReadRecoveryInfo(Settings.main, &info));
    EXPECT_FALSE(ReadRecoveryInfo(Put("junk", {1, 2, 3}), &info));
}

TEST_F(RecoveryTest, AutosaveWritesWhenDueAndGoesWhenTheLevelIsSaved) {
    StartRecoveryWatch();
    LevelChanged = false;
    fakeNow += 10 * 60000;
    ServeRecovery(false);
    EXPECT_FALSE(Exists(Path(0))) << "no changes, no file";
    LevelChanged = true;
    // The two minutes count from here, at 601000, and not from the start of the watch at 1000:
    // 720999 is one millisecond short, 721000 is due.
    ServeRecovery(false);
    fakeNow += 119999;
    ServeRecovery(true);
    EXPECT_FALSE(Exists(Path(0))) << "not yet two minutes";
    fakeNow += 1;
    ServeRecovery(true);
    ASSERT_TRUE(Exists(Path(0)));
    RecoveryInfo info;
    ASSERT_TRUE(ReadRecoveryInfo(Path(0), &info));
    EXPECT_EQ(info.level, "E1M3");
    // The pass that saves the level removes it.
    LevelChanged = false;
    ServeRecovery(true);
    EXPECT_FALSE(Exists(Path(0)));
    // 0 minutes: never.
    AutosaveMinutes = 0;
    LevelChanged = true;
    fakeNow += 60 * 60000;
    // Zero must switch the autosave off; taken as an interval it would be due at every pass.
    ServeRecovery(true);
    EXPECT_FALSE(Exists(Path(0)));
}

TEST_F(RecoveryTest, AnEarlierRunsFileIsNeverOverwrittenNorRemoved) {
    // This file occupies number 0, so the run has to take number 1 for its own.
    std::string old = Put("~Mavo.SAV", RecoveryPwad("MAP07", "/maps/old.wad", "yesterday"));
    StartRecoveryWatch();
    LevelChanged = true;
    ASSERT_EQ(WriteRecoveryFile(), Path(1));
    ASSERT_EQ(WriteRecoveryFile(), Path(1)) << "this run keeps its own file";
    std::vector<RecoveryInfo> found = FindRecoveryFiles();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].level, "MAP07");
    EXPECT_EQ(found[1].level, "E1M3");
    // Leaving the level without changes removes this run's file only.
    LevelChanged = false;
    EndRecoveryWatch();
    EXPECT_TRUE(Exists(old));
    EXPECT_FALSE(Exists(Path(1)));
    // Left with changes (the user said yes to quitting), it stays.
    StartRecoveryWatch();
    LevelChanged = true;
    // Number 1 is free again because the previous watch removed its file.
    ASSERT_EQ(WriteRecoveryFile(), Path(1));
    EndRecoveryWatch();
    EXPECT_TRUE(Exists(Path(1)));
}

TEST_F(RecoveryTest, RecoverReadsTheFileInUnderANameOfItsOwnAndDiscardDeletes) {
    LoadMain(EmptyLevelLumps("E1M3"));
    Put("~Mavo.SAV", RecoveryPwad("E1M3", "/maps/E1M3.WAD", "13:20"));
    Put("~Mavo1.SAV", RecoveryPwad("E1M3", "", "13:25"));
    AnnounceRecoveryFiles();
    EXPECT_NE(out.find("Recovery file 1: "), std::string::npos) << out;
    EXPECT_NE(out.find("holds level E1M3 of /maps/E1M3.WAD, saved 13:20"), std::string::npos)
        << out;
    EXPECT_NE(out.find("Recovery file 2: "), std::string::npos) << out;
    EXPECT_NE(out.find("RECOVER N"), std::string::npos) << out;
    // Two files: the number is needed.
    SetCommandArguments("");
    // With two files and no number the command must leave both alone.
    RecoverCommand("RECOVER");
    EXPECT_TRUE(Exists(Path(0)));
    // The user counts from 1, so "2" means the file at Path(1).
    SetCommandArguments("2");
    DiscardCommand("DISCARD");
    EXPECT_FALSE(Exists(Path(1)));
    SetCommandArguments("");
    // Only one file is left, so the number may now be omitted.
    RecoverCommand("RECOVER");
    EXPECT_FALSE(Exists(Path(0))) << "renamed away, the name free for autosaves";
    // The new name is the level's with an R added, in the start-up directory.
    std::string recovered = StartupDirectory + "E1M3R.WAD";
    ASSERT_TRUE(Exists(recovered));
    EXPECT_EQ(SlotOf("E1M3"), 1) << "read in as a PWAD";
    EXPECT_NE(out.find("recovered into"), std::string::npos);
}

// A fatal error while a level with changes is edited: the recovery file is
// written before the clean-up ends the program.
TEST_F(RecoveryTest, AFatalErrorWritesTheLevelFirst) {
    // The error ends a child process, whose memory is lost; the file it wrote stays on disk, where
    // the parent reads it afterwards. The trap is cleared so that FatalError goes through to the
    // real exit.
    EXPECT_EXIT(
        {
            FatalTrap = nullptr;
            ForgetExitHandlers();
            RegisterExitHandlers();
            StartRecoveryWatch();
            LevelChanged = true;
            FatalError("provoked");
        },
        ::testing::ExitedWithCode(kFatalExitCode), "");
    RecoveryInfo info;
    ASSERT_TRUE(ReadRecoveryInfo(Path(0), &info));
    EXPECT_EQ(info.level, "E1M3");
}

} // namespace
