// Saves on a headless screen with scripted keys, in a scratch start-up
// directory holding a main WAD built in code (E1M1, E1M2 and E1M3, each a
// room with every starting position, three Sectors and node lumps of
// recognisable bytes) and the PWADs a test writes beside it.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dialogs/dialog_fixture.h"
#include "level/levelmodel.h"
#include "level/levelsave.h"
#include "mapedit/runeditor.h"
#include "nodebuilder/testlevel.h"
#include "platform/files.h"
#include "relaunch/scratch.h"
#include "support/full_disk.h"
#include "wad/wadfiles.h"

// A level of the fixture; `variant` changes its node lumps' bytes and its
// Things, `orphan` puts a Vertex no LineDef uses before the used ones.
inline std::vector<WadLump> FixtureLevel(const char *name, int variant, bool orphan = false) {
    TestLevel level;
    level.things.clear();
    for (int16_t type : {1, 2, 3, 4, 11, 11, 11, 11})
        level.things.push_back(
            {int16_t(32 + 8 * level.things.size()), int16_t(64 + variant), 0, type, 7});
    if (orphan)
        AddVertex(level, 999, 999);
    AddRoom(level, {{0, 0}, {0, 256}, {256, 256}, {256, 0}});
    AddSector(level);
    AddSector(level);
    std::vector<WadLump> lumps = LevelLumps(level, name);
    auto pattern = [variant](size_t n, int seed) {
        std::vector<uint8_t> bytes(n);
        for (size_t i = 0; i < n; i++)
            bytes[i] = uint8_t(seed + 16 * variant + i);
        return bytes;
    };
    lumps[5].data = pattern(36, 0x10);  // SEGS
    lumps[6].data = pattern(8, 0x30);   // SSECTORS
    lumps[7].data = pattern(56, 0x50);  // NODES
    lumps[9].data = pattern(2, 0xA1);   // REJECT, 3 Sectors
    lumps[10].data = pattern(20, 0x70); // BLOCKMAP
    return lumps;
}

inline std::vector<WadLump> Levels(std::vector<std::vector<WadLump>> levels) {
    std::vector<WadLump> all;
    for (auto &l : levels)
        all.insert(all.end(), l.begin(), l.end());
    return all;
}

// A WAD image read back: its directory and the bytes of each lump.
struct WadImage {
    std::vector<uint8_t> bytes;
    std::vector<DirEntry> entries;
    explicit WadImage(std::vector<uint8_t> b) : bytes(std::move(b)) {
        if (bytes.size() < 12)
            return;
        int32_t count, dir;
        std::memcpy(&count, &bytes[4], 4);
        std::memcpy(&dir, &bytes[8], 4);
        for (int32_t i = 0; i < count && size_t(dir) + 16 * size_t(i + 1) <= bytes.size(); i++) {
            DirEntry e;
            std::memcpy(&e, &bytes[size_t(dir) + 16 * size_t(i)], sizeof e);
            entries.push_back(e);
        }
    }
    std::string Name(size_t i) const {
        return std::string(entries[i].name, strnlen(entries[i].name, 8));
    }
    std::vector<uint8_t> Lump(size_t i) const {
        const DirEntry &e = entries[i];
        return std::vector<uint8_t>(bytes.begin() + e.offset, bytes.begin() + e.offset + e.size);
    }
    // The lump `lump` (0 THINGS .. 9 BLOCKMAP) of the level `level`.
    std::vector<uint8_t> LevelLump(const std::string &level, int lump) const {
        for (size_t i = 0; i + 1 + size_t(lump) < entries.size(); i++)
            if (Name(i) == level)
                return Lump(i + 1 + size_t(lump));
        return {};
    }
    int Count(const std::string &name) const {
        int n = 0;
        for (size_t i = 0; i < entries.size(); i++)
            n += Name(i) == name;
        return n;
    }
};

// A scratch directory with a short path (paths are at most 43 characters).
struct ShortDir {
    TempDir temp = MakeTempDir();
    std::filesystem::path path = std::filesystem::canonical(temp.path);
    ~ShortDir() { RemoveTempDir(temp); }
    std::string operator/(const std::string &name) const { return (path / name).string(); }
    std::string str() const { return path.string(); }
};

class LevelSaveTest : public DialogTest {
  public:
    ShortDir dir;
    std::string savedCwd;
    std::vector<uint8_t> mainBytes;

    void SetUp() override {
        DialogTest::SetUp();
        savedCwd = CurrentDirectory();
        ASSERT_TRUE(ChangeDirectory(dir.str().c_str()));
        StartupDirectory = dir.str() + "/";
        mainBytes = MakeWad(
            Levels({FixtureLevel("E1M1", 0), FixtureLevel("E1M2", 1), FixtureLevel("E1M3", 2)}),
            "IWAD");
        Put("MAIN.WAD", mainBytes);
        std::snprintf(Settings.main, sizeof Settings.main, "%s", (dir / "MAIN.WAD").c_str());
        LoadMainWad(Settings.main);
    }
    void TearDown() override {
        DiscardLevel();
        CloseWads(kCloseAllFiles, 1);
        CurrentLevelWad = {};
        LevelTable.clear();
        ChangeDirectory(savedCwd.c_str());
        DialogTest::TearDown();
    }

    void Put(const std::string &name, const std::vector<uint8_t> &bytes) {
        scratch::WriteFile(dir / name, std::string(bytes.begin(), bytes.end()));
    }
    std::vector<uint8_t> Bytes(const std::string &name) const { return ReadWholeFile(dir / name); }

    // READ of a PWAD into the next PwadList slot.
    void Read(const char *name) {
        int i = 0;
        while (Settings.PwadList[i][0])
            i++;
        std::snprintf(Settings.PwadList[i], kPathField, "%s", name);
        NormalizeWadPath(Settings.PwadList[i]);
        ASSERT_GT(LoadPwad(Settings.PwadList[i]), 0) << name;
    }
    // The editor in ExMy, as the level picker and RunEditor leave it.
    void Edit(int16_t episode, int16_t mission) {
        ChooseLevel(&episode, &mission, true);
        ASSERT_GT(episode, 0);
        LoadLevel(false);
        Settings.Episode = episode;
        Settings.Mission = mission;
        LevelChanged = MapChanged = false;
    }
    // ChooseSaveFile and SaveLevel with the keys; cancelled when no target.
    SaveResult Save(const std::string &keys, int16_t episode = 1, int16_t mission = 1,
                    bool build = false) {
        Script(keys, false);
        SaveTarget target;
        if (!ChooseSaveFile(episode, mission, &target))
            return kSaveCancelled;
        return SaveLevel(target, build);
    }
    // Every file of the directory with its bytes.
    std::map<std::string, std::vector<uint8_t>> Files(const std::string &in = "") const {
        std::map<std::string, std::vector<uint8_t>> files;
        for (auto &e :
             std::filesystem::directory_iterator(in.empty() ? dir.path : std::filesystem::path(in)))
            if (e.is_regular_file())
                files[e.path().filename().string()] = ReadWholeFile(e.path().string());
        return files;
    }
    std::vector<std::string> PwadListEntries() const {
        std::vector<std::string> list;
        for (const auto &slot : Settings.PwadList)
            if (slot[0])
                list.push_back(slot);
        return list;
    }
    static int LevelSlot(const char *name) {
        for (const LevelEntry &e : LevelTable)
            if (std::strcmp(e.name, name) == 0)
                return e.slot;
        return -1;
    }
    // A Thing moved: a change that leaves the map as it was.
    static void MoveThing(int dx) {
        ThingArray[0].x = int16_t(ThingArray[0].x + dx);
        LevelChanged = true;
    }
};
