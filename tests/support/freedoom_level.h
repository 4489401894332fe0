// A level of a Freedoom IWAD (Debian's freedoom package) in the level model,
// for tests of the editing operations on real maps: the operations' test
// fixture with the level loaded and a temporary directory; skipped when
// the WAD is not installed.
#pragma once

#include <cstdio>
#include <filesystem>

#include "level/levelmodel.h"
#include "operations/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "wad/wadfiles.h"

// The IWAD that holds a level: MAPxx levels are Freedoom 2's, ExMy Freedoom 1's.
inline const char *FreedoomWadOf(const char *level) {
    return level[0] == 'M' ? "freedoom2.wad" : "freedoom1.wad";
}

struct FreedoomLevelTest : OperationsTest {
    // Loads the level of the WAD (a file name under /usr/share/games/doom);
    // skips the test when the WAD is not there (IsSkipped() tells).
    void LoadFreedoomLevel(const char *wad, const char *level) {
        std::snprintf(path, sizeof path, "/usr/share/games/doom/%s", wad);
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << path << " is not installed";
        LoadMainWad(path);
        std::snprintf(LevelName, sizeof LevelName, "%s", level);
        LoadLevel(false);
        loaded = true;
        dir = MakeTempDir();
    }
    void TearDown() override {
        if (loaded) {
            DiscardLevel();
            CloseWads(kCloseAllFiles, 1);
        }
        RemoveTempDir(dir);
        OperationsTest::TearDown();
    }
    char path[128] = "";
    bool loaded = false;
    TempDir dir;
};
