// A small main WAD for the targets that read PWADs over one: two levels
// built in code, opened once per process.
#pragma once

#include <cstring>
#include <vector>

#include "app/settings.h"
#include "fuzz_common.h"
#include "wad/wadfiles.h"
#include "wad/wadformat.h"

inline bool fuzzMainWadOpen = false;

inline void FuzzLoadMainWad() {
    if (fuzzMainWadOpen)
        return;
    fuzzMainWadOpen = true;
    std::vector<uint8_t> wad(12);
    std::vector<DirEntry> dir;
    auto add = [&](const char *name, const std::vector<uint8_t> &data) {
        DirEntry e{};
        e.offset = static_cast<int32_t>(wad.size());
        e.size = static_cast<int32_t>(data.size());
        std::strncpy(e.name, name, 8);
        wad.insert(wad.end(), data.begin(), data.end());
        dir.push_back(e);
    };
    for (const char *level : {"E1M1", "E1M2"}) {
        add(level, {});
        for (const char *lump : kLevelLumpNames)
            add(lump, {});
    }
    add("PLAYPAL", std::vector<uint8_t>(768, 1));
    int32_t header[3];
    std::memcpy(header, "IWAD", 4);
    header[1] = static_cast<int32_t>(dir.size());
    header[2] = static_cast<int32_t>(wad.size());
    std::memcpy(wad.data(), header, 12);
    const uint8_t *d = reinterpret_cast<const uint8_t *>(dir.data());
    wad.insert(wad.end(), d, d + dir.size() * sizeof(DirEntry));
    ResetSettings();
    LevelTable.clear();
    std::snprintf(Settings.main, sizeof Settings.main, "%s",
                  FuzzInputFile("main.wad", wad.data(), wad.size()).c_str());
    LevelNaming = 1;
    LoadMainWad(Settings.main);
}

// Empties every PWAD slot and puts the main WAD's levels back.
inline void FuzzForgetPwads() {
    CloseWads(kClosePwadsOnly, 1);
    ResetLevelTable();
}

// Closes every file, the main WAD too; the next run opens it again.
inline void FuzzCloseAll() {
    CloseWads(kCloseAllFiles, 1);
    LevelTable.clear();
    fuzzMainWadOpen = false;
}
