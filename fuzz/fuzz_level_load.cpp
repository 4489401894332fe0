// The level loader: every level of a PWAD read as EDIT loads it.
#include <cstring>

#include "fuzz_common.h"
#include "fuzz_mainwad.h"
#include "level/levelmodel.h"
#include "wad/wadfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzConsole();
    FuzzLoadMainWad();
    static char path[kPathField];
    std::snprintf(path, sizeof path, "%s", FuzzInputFile("level.wad", data, size).c_str());
    try {
        int slot = LoadPwad(path);
        // Iterates over a copy, so the loop stays valid even if a load alters LevelTable.
        std::vector<LevelEntry> levels = LevelTable;
        for (const LevelEntry &level : levels) {
            if (level.slot != slot || slot <= 0)
                continue;
            // Copies six bytes whether or not they hold a terminator; index 6 supplies one.
            std::memcpy(LevelName, level.name, 6);
            LevelName[6] = 0;
            CurrentLevelWad = WadTable[slot];
            // A refusal ends this level alone: DiscardLevel still runs and the next level follows.
            try {
                LoadLevel(false);
            } catch (const FuzzRefused &) {
            }
            DiscardLevel();
        }
    } catch (const FuzzRefused &) {
    }
    // Runs after a refusal too, dropping the copied slot record before FuzzForgetPwads closes the
    // PWADs.
    CurrentLevelWad = WadFile{};
    FuzzForgetPwads();
    return 0;
}
