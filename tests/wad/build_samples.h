// Sample WADs for the tests of the listings, dumps and WAD building: levels
// whose lumps carry data naming their source, and loading them into the
// WAD table the way start-up and READ do.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/settings.h"
#include "platform/console.h"
#include "platform/files.h"
#include "support/temp_dir.h"
#include "support/wad_builder.h"
#include "wad/wadfiles.h"
#include "wad/wadformat.h"

inline std::vector<uint8_t> SampleBytes(const std::string &text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A level whose lump data reads "<tag>:<marker>:<lump>" plus i * 5 bytes, so
// that every copy can be traced to its source.
inline std::vector<TestLump> SampleLevel(const std::string &marker, const std::string &tag) {
    std::vector<TestLump> lumps;
    lumps.push_back({marker, {}});
    for (int i = 0; i < kLevelLumpCount; i++) {
        std::string text = tag + ":" + marker + ":" + kLevelLumpNames[i];
        text.append(static_cast<size_t>(i * 5), static_cast<char>('a' + i));
        lumps.push_back({kLevelLumpNames[i], SampleBytes(text)});
    }
    return lumps;
}

// Closes every WAD and forgets the PWADs, as before a fresh start.
inline void ResetSampleWads() {
    CloseWads(kCloseAllFiles, 1);
    LevelTable.clear();
    for (auto &slot : Settings.PwadList)
        slot[0] = 0;
    Settings.main[0] = 0;
}

inline void LoadSampleMain(const std::string &path) {
    ASSERT_LT(path.size(), sizeof Settings.main);
    std::strcpy(Settings.main, path.c_str());
    LoadMainWad(Settings.main);
    ASSERT_EQ(MainWadFile.state, kWadOpen) << path;
}

// Loads a PWAD into the next free PwadList slot; returns its WadTable slot.
inline int LoadSamplePwad(const std::string &path) {
    for (auto &slot : Settings.PwadList) {
        if (slot[0])
            continue;
        EXPECT_LT(path.size(), sizeof slot);
        std::strcpy(slot, path.c_str());
        return LoadPwad(slot);
    }
    ADD_FAILURE() << "no free PwadList slot";
    return -1;
}

// A WAD file read back: its magic, directory and bytes.
struct SampleWad {
    std::string magic;
    std::vector<DirEntry> dir;
    std::vector<uint8_t> bytes;
};

inline SampleWad ReadSampleWad(const std::filesystem::path &path) {
    SampleWad wad;
    wad.bytes = ReadBytes(path);
    if (wad.bytes.size() < 12)
        return wad;
    wad.magic.assign(reinterpret_cast<const char *>(wad.bytes.data()), 4);
    int32_t count, offset;
    std::memcpy(&count, &wad.bytes[4], 4);
    std::memcpy(&offset, &wad.bytes[8], 4);
    if (count < 0 || offset < 12 ||
        static_cast<size_t>(offset) + 16 * static_cast<size_t>(count) > wad.bytes.size())
        return wad;
    wad.dir.resize(static_cast<size_t>(count));
    std::memcpy(wad.dir.data(), &wad.bytes[static_cast<size_t>(offset)],
                16 * static_cast<size_t>(count));
    return wad;
}

inline std::string SampleName(const DirEntry &e) {
    char name[9];
    LumpNameString(e.name, name);
    return name;
}

// The data of entry index of a WAD read back (empty when it does not fit).
inline std::vector<uint8_t> SampleLumpData(const SampleWad &wad, size_t index) {
    const DirEntry &e = wad.dir[index];
    if (e.size <= 0 || e.offset < 0 ||
        static_cast<size_t>(e.offset) + static_cast<size_t>(e.size) > wad.bytes.size())
        return {};
    return std::vector<uint8_t>(wad.bytes.begin() + e.offset,
                                wad.bytes.begin() + e.offset + e.size);
}

// The main WAD of the samples: a palette, levels E1M1, E1M2 and E2M3, and a
// few other lumps.
inline std::vector<TestLump> SampleMainLumps() {
    std::vector<TestLump> lumps = {{"PLAYPAL", SampleBytes("main palette 20 byte")}};
    lumps = Concat(lumps, SampleLevel("E1M1", "main"));
    lumps = Concat(lumps, SampleLevel("E1M2", "main"));
    lumps = Concat(lumps, SampleLevel("E2M3", "main"));
    lumps.push_back({"ENDOOM", SampleBytes("bye!!")});
    lumps.push_back({"F_START", {}});
    lumps.push_back({"FLAT1", SampleBytes("flatflat")});
    lumps.push_back({"F_END", {}});
    return lumps;
}

// A temporary directory holding main.wad, the current directory while a test
// runs (INSERT writes there), with the main WAD loaded.
struct Sample {
    TempDir dir;
    std::string oldCwd;
    std::vector<TestLump> mainLumps;
    std::string output; // console output
};

// mainLumps may be set before the start; empty means SampleMainLumps.
inline void StartSample(Sample *s) {
    ResetSampleWads();
    s->dir = MakeTempDir();
    s->oldCwd = CurrentDirectory();
    ASSERT_TRUE(ChangeDirectory(s->dir.path.string().c_str()));
    if (s->mainLumps.empty())
        s->mainLumps = SampleMainLumps();
    WriteBytes(s->dir.path / "main.wad", BuildWad("IWAD", s->mainLumps));
    SetConsoleCapture(&s->output);
    LoadSampleMain((s->dir.path / "main.wad").string());
}

inline void EndSample(Sample *s) {
    ResetSampleWads();
    SetConsoleCapture(nullptr);
    ChangeDirectory(s->oldCwd.c_str());
    RemoveTempDir(s->dir);
}

inline std::string PathIn(const Sample &s, const char *name) {
    return (s.dir.path / name).string();
}

// Writes a PWAD into the sample directory and loads it; its WadTable slot.
inline int WritePwad(const Sample &s, const char *name, const std::vector<TestLump> &lumps) {
    WriteBytes(s.dir.path / name, BuildWad("PWAD", lumps));
    return LoadSamplePwad(PathIn(s, name));
}
