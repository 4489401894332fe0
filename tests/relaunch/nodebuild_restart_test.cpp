// A save with node build, from the hand-over on, with the real programs:
// rilkroot runs the real mavobsp (installed beside it) in the start-up
// directory, then the real editor, which loads the rebuilt PWAD.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/settings.h"
#include "level/leveltest.h"
#include "nodebuilder/testlevel.h"
#include "platform/process.h"
#include "relaunch/scratch.h"

namespace {

void WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes) {
    scratch::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// The size of the named lump in a WAD image, -1 when absent.
long LumpSize(const std::vector<uint8_t> &wad, const char *name) {
    // A WAD header is 12 bytes: type, lump count, directory offset. Anything shorter has no words
    // to read at 4 and 8.
    if (wad.size() < 12)
        return -1;
    auto word = [&](size_t at) {
        return static_cast<long>(wad[at] | wad[at + 1] << 8 | wad[at + 2] << 16 |
                                 wad[at + 3] << 24);
    };
    long count = word(4), dir = word(8);
    // A directory entry is 16 bytes: offset, size, then the name at 8. The bound stops at an entry
    // that is cut off: with the directory at 12, entry 0 needs 28 bytes. Names are compared over 8
    // characters because a full one, such as BLOCKMAP, has no terminator.
    for (long i = 0; i < count && dir + 16 * (i + 1) <= static_cast<long>(wad.size()); i++)
        if (std::strncmp(reinterpret_cast<const char *>(&wad[dir + 16 * i + 8]), name, 8) == 0)
            return word(dir + 16 * i + 4);
    return -1;
}

TEST(Restart, ANodeBuildRunsMavobspAndTheEditorLoadsTheRebuiltLevel) {
    scratch::Dir edit("nodes");
    TestLevel room;
    AddRoom(room, {{0, 0}, {0, 256}, {256, 256}, {256, 0}});
    WriteBytes(edit / "MAIN.WAD", MakeWad(LevelLumps(room, "E2M4"), "IWAD"));
    WriteBytes(edit / "~Rilk.WAD", MakeWad(LevelLumps(room, "E2M4")));
    for (const char *f : {"Mavo.HLP", "Rilk.Ini"})
        std::filesystem::copy_file(std::string(MAVO_BIN_DIR) + "/" + f, edit / f);

    // Settings is global, so it is put back once the file is written. The programs started below
    // take theirs from Rilk.cfg.
    SettingsRecord saved = Settings;
    ResetSettings();
    std::snprintf(Settings.main, sizeof Settings.main, "MAIN.WAD");
    std::snprintf(Settings.PwadList[0], sizeof Settings.PwadList[0], "E2M4.WAD");
    ASSERT_EQ(SaveSettingsTo((edit / "Rilk.cfg").c_str()), 1);
    Settings = saved;

    ChildResult r =
        RunProgram(std::string(MAVO_BIN_DIR) + "/rilkroot",
                   NodeBuildArguments(edit.str() + "/", "E2M4.WAD"), {"/dev/null", edit / "out"});
    std::string out = scratch::ReadFile(edit / "out");
    EXPECT_TRUE(r.exited && r.exitCode == 0) << out;
    // The stub puts this prefix before its own reports, so its absence means it had nothing to
    // complain about.
    EXPECT_EQ(out.find("rilkroot:"), std::string::npos) << out;

    // The test did not write E2M4.WAD, only ~Rilk.WAD, so this file comes from the run.
    std::vector<uint8_t> built = ReadWholeFile(edit / "E2M4.WAD");
    // Above 0 rules out both a missing lump (-1) and an empty one.
    EXPECT_GT(LumpSize(built, "SEGS"), 0);
    EXPECT_GT(LumpSize(built, "BLOCKMAP"), 0);
    EXPECT_NE(out.find(" Contains level E2M4"), std::string::npos) << out;
    EXPECT_NE(out.find("Rilk Ended"), std::string::npos) << out;
}

} // namespace
