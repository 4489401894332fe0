// Every level of Freedoom's two IWADs loads, and the model matches what the
// lumps hold. The lumps are read here independently of the WAD code.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/levelmodel.h"
#include "support/levelconsistency.h"
#include "support/temp_dir.h"
#include "wad/wadfiles.h"

namespace {

// The lumps keep their directory order, so index 0 is THINGS, 1 LINEDEFS, 2 SIDEDEFS, 3 VERTEXES
// and 7 SECTORS.
struct RawLevel {
    std::string name;
    std::vector<uint8_t> lumps[kLevelLumpCount];
};

// The levels of a WAD, in directory order: each marker and the ten lumps
// after it.
std::vector<RawLevel> ReadRawLevels(const char *path) {
    std::vector<uint8_t> file = ReadBytes(path);
    std::vector<RawLevel> levels;
    // The header takes 12 bytes: four of identification, the entry count at 4 and the directory
    // offset at 8. A shorter file gives no levels, which the test then reports as too few.
    if (file.size() < 12)
        return levels;
    int32_t count, dirOffset;
    std::memcpy(&count, &file[4], 4);
    std::memcpy(&dirOffset, &file[8], 4);
    std::vector<DirEntry> dir(count);
    // The entries are copied straight from the file, so DirEntry must have exactly the layout of a
    // directory entry on disk.
    std::memcpy(dir.data(), &file[dirOffset], count * sizeof(DirEntry));
    // The bound leaves room for all the lumps after a marker: with ten lumps and 11 entries, only
    // entry 0 can be one.
    for (int32_t i = 0; i + kLevelLumpCount < count; i++) {
        // Level names are not compared; a marker is an empty entry directly followed by THINGS.
        if (!LumpNamesEqual(dir[i + 1].name, "THINGS") || dir[i].size != 0)
            continue;
        RawLevel level;
        // A name of eight characters has no ending zero, so its length is limited to 8.
        level.name = std::string(dir[i].name, strnlen(dir[i].name, 8));
        for (int k = 0; k < kLevelLumpCount; k++) {
            const DirEntry &e = dir[i + 1 + k];
            level.lumps[k].assign(file.begin() + e.offset, file.begin() + e.offset + e.size);
        }
        levels.push_back(level);
    }
    return levels;
}

// Bytes left over after the last whole record are dropped: 25 bytes of 10-byte records give two.
// Copying also avoids reading records in place from a byte buffer.
template <typename Record> std::vector<Record> Records(const std::vector<uint8_t> &lump) {
    std::vector<Record> out(lump.size() / sizeof(Record));
    if (!out.empty())
        std::memcpy(out.data(), lump.data(), out.size() * sizeof(Record));
    return out;
}

class Freedoom : public ::testing::TestWithParam<const char *> {
  protected:
    // Also runs when an ASSERT leaves the test in the middle of a level, so a loaded level never
    // carries over to the next WAD.
    void TearDown() override {
        DiscardLevel();
        CloseWads(kCloseAllFiles, 1);
    }
    char path[128] = "";
};

TEST_P(Freedoom, EveryLevelLoadsAndMatchesItsLumps) {
    std::snprintf(path, sizeof path, "/usr/share/games/doom/%s", GetParam());
    std::vector<RawLevel> raw = ReadRawLevels(path);
    // Stops here when the WAD is not installed, before LoadMainWad is given its path.
    ASSERT_GE(raw.size(), 32u) << path << " (package freedoom)";
    LoadMainWad(path);
    ASSERT_EQ(LevelTable.size(), raw.size());
    for (const RawLevel &level : raw) {
        SCOPED_TRACE(level.name);
        // LoadLevel takes no name; it loads the level that the global LevelName holds.
        std::snprintf(LevelName, sizeof LevelName, "%s", level.name.c_str());
        LoadLevel(false);
        std::vector<Thing> things = Records<Thing>(level.lumps[0]);
        std::vector<LineDef> lineDefs = Records<LineDef>(level.lumps[1]);
        std::vector<SideDef> sideDefs = Records<SideDef>(level.lumps[2]);
        std::vector<Vertex> vertices = Records<Vertex>(level.lumps[3]);
        std::vector<Sector> sectors = Records<Sector>(level.lumps[7]);
        // The set drops repeats and keeps the numbers in ascending order. LineDefs 0-3 and 3-5
        // give 0, 3, 5, so three Vertices are expected whatever the lump holds.
        std::set<int> used;
        for (const LineDef &ld : lineDefs) {
            used.insert(ld.startVertex);
            used.insert(ld.endVertex);
        }
        // These counts are asserted, not just expected, because the comparisons below read that
        // many records from the arrays.
        ASSERT_EQ(ThingCount, static_cast<int>(things.size()));
        ASSERT_EQ(LineDefCount, static_cast<int>(lineDefs.size()));
        ASSERT_EQ(SideDefCount, static_cast<int>(sideDefs.size()));
        ASSERT_EQ(VertexCount, static_cast<int>(used.size()));
        ASSERT_EQ(SectorCount, static_cast<int>(sectors.size()));
        // The divisors are the record sizes in bytes of SEGS, SSECTORS and NODES.
        EXPECT_EQ(SegCount, static_cast<int>(level.lumps[4].size() / 12));
        EXPECT_EQ(SSectorCount, static_cast<int>(level.lumps[5].size() / 4));
        EXPECT_EQ(NodeCount, static_cast<int>(level.lumps[6].size() / 28));
        // The size is capped at 65535, so a larger BLOCKMAP lump reports that value.
        EXPECT_EQ(BlockmapSize, std::min<size_t>(level.lumps[9].size(), 65535));
        EXPECT_EQ(std::memcmp(ThingArray, things.data(), things.size() * sizeof(Thing)), 0);
        EXPECT_EQ(std::memcmp(SideDefArray, sideDefs.data(), sideDefs.size() * sizeof(SideDef)), 0);
        EXPECT_EQ(std::memcmp(SectorArray, sectors.data(), sectors.size() * sizeof(Sector)), 0);
        // Each LineDef keeps its end points and everything else as in the lump.
        for (size_t i = 0; i < lineDefs.size(); i++) {
            const LineDef &a = LineDefArray[i];
            const LineDef &b = lineDefs[i];
            // Vertex numbers may differ, since dropping unused Vertices renumbers the rest, so
            // each side is looked up in its own array and the coordinates are compared.
            ASSERT_EQ(VertexArray[a.startVertex].x, vertices[b.startVertex].x) << i;
            ASSERT_EQ(VertexArray[a.startVertex].y, vertices[b.startVertex].y) << i;
            ASSERT_EQ(VertexArray[a.endVertex].x, vertices[b.endVertex].x) << i;
            ASSERT_EQ(VertexArray[a.endVertex].y, vertices[b.endVertex].y) << i;
            ASSERT_EQ(a.flags, b.flags);
            ASSERT_EQ(a.sideDef1, b.sideDef1);
            ASSERT_EQ(a.sideDef2, b.sideDef2);
        }
        // The kept Vertices are the used ones in lump order.
        int k = 0;
        // The k-th smallest used number must have landed in slot k.
        for (int v : used) {
            ASSERT_EQ(VertexArray[k].x, vertices[v].x) << k;
            ASSERT_EQ(VertexArray[k].y, vertices[v].y) << k;
            k++;
        }
        // The bounds come from the used Vertices alone; unused ones in the lump must not widen
        // them.
        int minX = 32767, maxX = -32767;
        for (int v : used) {
            minX = std::min<int>(minX, vertices[v].x);
            maxX = std::max<int>(maxX, vertices[v].x);
        }
        EXPECT_EQ(LevelMinX, minX);
        EXPECT_EQ(LevelMaxX, maxX);
        EXPECT_TRUE(LevelIsConsistent());
        DiscardLevel();
    }
}

INSTANTIATE_TEST_SUITE_P(Iwads, Freedoom, ::testing::Values("freedoom1.wad", "freedoom2.wad"));

} // namespace
