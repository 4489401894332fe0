// Reading the input WAD: vertex compaction, checks of hostile input, and the
// output layout.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "nodebuilder/bspcheck.h"
#include "nodebuilder/buildfail.h"
#include "nodebuilder/buildsteps.h"
#include "nodebuilder/levelio.h"
#include "nodebuilder/testlevel.h"

namespace {

// Two separate squares with a gap of 44 units between them, and one sector each. Tests below rely
// on the count of two: it makes a REJECT of one byte, and sector 1 is the last that may be
// referred to.
TestLevel TwoRooms() {
    TestLevel level;
    AddRoom(level, {{0, 0}, {0, 256}, {256, 256}, {256, 0}});
    AddRoom(level, {{300, 0}, {300, 256}, {556, 256}, {556, 0}});
    return level;
}

// The message AbortBuild gives for the input, or "" when it builds.
std::string BuildMessage(const std::vector<uint8_t> &wad) {
    try {
        BuildWadBytes(wad, "in.wad");
    } catch (const BuildAbort &e) {
        return e.message;
    }
    // An empty message contains none of the expected parts, so damaged input that builds after all
    // fails the searches in the tests below.
    return "";
}

TEST(CompactVertices, UnusedVerticesDroppedAndLineDefsRenumbered) {
    TestLevel level;
    int s = AddSector(level);
    AddVertex(level, 999, 999);         // 0: unused
    int a = AddVertex(level, 0, 0);     // 1
    AddVertex(level, 888, 888);         // 2: unused
    int b = AddVertex(level, 0, 100);   // 3
    int c = AddVertex(level, 100, 100); // 4
    int d = AddVertex(level, 100, 0);   // 5
    AddVertex(level, 777, 777);         // 6: unused, last
    AddLine(level, a, b, s);
    AddLine(level, b, c, s);
    AddLine(level, c, d, s);
    AddLine(level, d, a, s);
    NodeBuild build;
    std::vector<uint8_t> out = BuildWadBytes(MakeLevelWad(level), "in.wad", &build);
    // The used vertices 1, 3, 4 and 5 move up to 0, 1, 2 and 3 and keep their order. The last
    // line, from 5 to 1, therefore becomes 3 to 0.
    const int16_t expected[4][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(build.lineDefs[i].startVertex, expected[i][0]) << i;
        EXPECT_EQ(build.lineDefs[i].endVertex, expected[i][1]) << i;
    }
    // Stops the test before the lines below index up to vertex 3. More than four vertices are
    // accepted.
    ASSERT_GE(build.vertices.size(), 4u);
    EXPECT_EQ(build.vertices[0].x, 0);
    EXPECT_EQ(build.vertices[1].y, 100);
    EXPECT_EQ(build.vertices[3].x, 100);
    EXPECT_EQ(build.vertices[3].y, 0);
    EXPECT_TRUE(CheckBspWad(out).empty());
}

TEST(BuildOutputWad, ElevenEntriesWithCarriedLumps) {
    TestLevel level = TwoRooms();
    std::vector<uint8_t> in = MakeWad(LevelLumps(level, "E1M1"));
    NodeBuild build;
    std::vector<uint8_t> out = BuildWadBytes(in, "in.wad", &build);
    WadHeader h;
    std::memcpy(&h, out.data(), sizeof h);
    EXPECT_EQ(std::memcmp(h.magic, "PWAD", 4), 0);
    ASSERT_EQ(h.numEntries, 11);
    // The directory must be the last thing in the file: 11 entries of 16 bytes, 176 in all. This
    // check and the one on the count also keep the copy below inside the buffer.
    ASSERT_EQ(static_cast<size_t>(h.dirOffset) + 11 * 16, out.size());
    DirEntry dir[11];
    std::memcpy(dir, out.data() + h.dirOffset, sizeof dir);
    char name[9];
    LumpNameString(dir[0].name, name);
    EXPECT_STREQ(name, "E1M1");
    // The first lump starts right behind the 12-byte header. Adding up the sizes then gives the
    // offset each next lump must have, and after the tenth that of the directory.
    int32_t at = 12;
    for (int i = 1; i <= 10; i++) {
        LumpNameString(dir[i].name, name);
        EXPECT_STREQ(name, kLevelLumpNames[i - 1]);
        EXPECT_EQ(dir[i].offset, at) << name; // no padding
        at += dir[i].size;
    }
    EXPECT_EQ(at, h.dirOffset);
    auto lump = [&](int i) {
        return std::vector<uint8_t>(out.begin() + dir[i].offset,
                                    out.begin() + dir[i].offset + dir[i].size);
    };
    // THINGS, SIDEDEFS and SECTORS must come through byte for byte. LINEDEFS is not compared with
    // the input, as its vertex numbers may change.
    EXPECT_EQ(lump(1), RecordBytes(level.things));
    EXPECT_EQ(lump(3), RecordBytes(level.sideDefs));
    EXPECT_EQ(lump(8), RecordBytes(level.sectors));
    EXPECT_EQ(dir[9].size, 1); // (2 * 2 + 7) / 8
    // The sum is a header of 8 bytes, 2 bytes for each block's offset and 2 for each remaining
    // element. With 100 elements and 20 blocks that is 8 + 40 + 152 = 200, twice the element
    // count.
    EXPECT_EQ(dir[10].size,
              8 + build.blockCount * 2 +
                  static_cast<int32_t>(build.blockmap.size() - 4 - build.blockCount) * 2);
}

TEST(ReadReject, ShortRejectIsPaddedWithZeros) {
    TestLevel level = TwoRooms();
    AddRoom(level, {{600, 0}, {600, 256}, {856, 256}, {856, 0}}); // 3 sectors: 2 bytes
    std::vector<WadLump> lumps = LevelLumps(level);
    // Three sectors need 9 bits, so (9 + 7) / 8 = 2 bytes, and only one is given. The next lump
    // starts with 0x11, so a read that runs on past REJECT would show up as that value in place of
    // the zero.
    lumps[9].data = {0xA5};
    lumps[10].data = {0x11, 0x22, 0x33}; // must not be read as REJECT
    std::vector<uint8_t> out = BuildWadBytes(MakeWad(lumps), "in.wad");
    DirEntry reject;
    int32_t dirOffset;
    std::memcpy(&dirOffset, out.data() + 8, 4);
    std::memcpy(&reject, out.data() + dirOffset + 9 * 16, sizeof reject);
    ASSERT_EQ(reject.size, 2);
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + reject.offset, out.begin() + reject.offset + 2),
              (std::vector<uint8_t>{0xA5, 0x00}));
}

// The lump made count records long by repeating its first record.
void Repeat(std::vector<uint8_t> &lump, size_t recordSize, int count) {
    // The record is copied out first because the lump is cleared before it is filled again. The
    // lump must hold at least one whole record.
    std::vector<uint8_t> one(lump.begin(), lump.begin() + static_cast<std::ptrdiff_t>(recordSize));
    lump.clear();
    for (int i = 0; i < count; i++)
        lump.insert(lump.end(), one.begin(), one.end());
}

// Copies the record as it lies in memory, so Record must be a plain struct without padding whose
// layout and byte order are those of the file.
template <typename Record> void Append(std::vector<uint8_t> &lump, const Record &r) {
    const uint8_t *p = reinterpret_cast<const uint8_t *>(&r);
    lump.insert(lump.end(), p, p + sizeof r);
}

// The damage is done to the lump list before MakeWad lays out the file, so the directory still
// fits the data and the level checks are reached.
struct BadInput {
    const char *what;
    std::function<void(std::vector<WadLump> &)> damage;
    const char *message; // a part of the message
};

TEST(ReadLevelLumps, RefusesDamagedInputWithAClearMessage) {
    // Index 0 is the level marker and 1 to 10 are the lumps in their fixed order. In a LineDef,
    // bytes 0 and 1 are the start vertex, so FF FF reads as -1; bytes 10 and 11 are the first
    // SideDef, where FE FF reads as -2. The erased 4 and 30 bytes are one vertex and one SideDef,
    // and 26 bytes leave a single sector.
    const BadInput cases[] = {
        {"no SEGS entry", [](std::vector<WadLump> &l) { l[5].name = "SEGZ"; }, "Cannot find SEGS"},
        {"empty THINGS", [](std::vector<WadLump> &l) { l[1].data.clear(); }, "No Things Found?"},
        {"empty LINEDEFS", [](std::vector<WadLump> &l) { l[2].data.clear(); }, "No LineDefs found"},
        {"empty SIDEDEFS", [](std::vector<WadLump> &l) { l[3].data.clear(); }, "No SideDefs found"},
        {"empty VERTEXES", [](std::vector<WadLump> &l) { l[4].data.clear(); }, "No Vertexes found"},
        {"vertex past the end",
         [](std::vector<WadLump> &l) { l[4].data.erase(l[4].data.end() - 4, l[4].data.end()); },
         "refers to Vertices"},
        {"negative vertex",
         [](std::vector<WadLump> &l) { l[2].data[0] = 0xFF, l[2].data[1] = 0xFF; },
         "LineDef 0 refers to Vertices -1"},
        {"SideDef past the end",
         [](std::vector<WadLump> &l) { l[3].data.erase(l[3].data.end() - 30, l[3].data.end()); },
         "refers to SideDef"},
        {"SideDef number -2",
         [](std::vector<WadLump> &l) { l[2].data[10] = 0xFE, l[2].data[11] = 0xFF; },
         "LineDef 0 refers to SideDef -2"},
        {"sector past the end", [](std::vector<WadLump> &l) { l[8].data.resize(26); },
         "refers to Sector 1"},
        {"too few entries", [](std::vector<WadLump> &l) { l.pop_back(); },
         "it has 10 directory entries, not 11"},
        {"entries out of order", [](std::vector<WadLump> &l) { std::swap(l[9], l[10]); },
         "entry 9 is BLOCKMAP, not REJECT"},
        // The editor's level model holds at most 32767 objects of a kind.
        {"32768 Things", [](std::vector<WadLump> &l) { Repeat(l[1].data, 10, 32768); },
         "Level has 32768 Things, more than 32767"},
        {"32768 LineDefs", [](std::vector<WadLump> &l) { Repeat(l[2].data, 14, 32768); },
         "Level has 32768 LineDefs, more than 32767"},
        {"32768 SideDefs", [](std::vector<WadLump> &l) { Repeat(l[3].data, 30, 32768); },
         "Level has 32768 SideDefs, more than 32767"},
        {"32768 Sectors", [](std::vector<WadLump> &l) { Repeat(l[8].data, 26, 32768); },
         "Level has 32768 Sectors, more than 32767"},
        {"32768 Vertices in use",
         [](std::vector<WadLump> &l) {
             l[2].data.clear();
             l[4].data.clear();
             // 16384 lines with two vertices of their own make 32768, one too many, while the
             // LineDef count stays within its limit. The highest index, 2 * 16383 + 1 = 32767,
             // still fits in int16_t.
             for (int i = 0; i < 16384; i++) {
                 // LineDef i from vertex 2i to 2i + 1, right SideDef 0.
                 LineDef ld{
                     static_cast<int16_t>(2 * i), static_cast<int16_t>(2 * i + 1), 1, 0, 0, 0, -1};
                 Vertex a{static_cast<int16_t>(i % 128 * 8), static_cast<int16_t>(i / 128 * 8)};
                 Vertex b{static_cast<int16_t>(a.x + 4), a.y};
                 Append(l[2].data, ld);
                 Append(l[4].data, a);
                 Append(l[4].data, b);
             }
         },
         "Level has 32768 Vertices in use, more than 32767"},
    };
    for (const BadInput &c : cases) {
        // Each case starts from a fresh level, so damage does not add up.
        std::vector<WadLump> lumps = LevelLumps(TwoRooms());
        c.damage(lumps);
        std::string message = BuildMessage(MakeWad(lumps));
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    }
}

// Damage to the file structure itself: patched bytes of a good file.
TEST(ReadWadDirectory, RefusesOffsetsAndSizesPastTheFile) {
    std::vector<uint8_t> good = MakeLevelWad(TwoRooms());
    int32_t dirOffset;
    std::memcpy(&dirOffset, good.data() + 8, 4);
    struct Patch {
        const char *what;
        size_t at;
        int32_t value;
        const char *message;
    };
    // Bytes 4 and 8 of the header hold the entry count and the directory offset. Entry i starts at
    // dirOffset + 16 * i, with the lump's offset first and its size 4 bytes later. The huge count
    // is chosen for overflow: 0x10000000 * 16 is 2^32, which is 0 in 32 bits.
    const Patch patches[] = {
        {"directory past the end", 8, static_cast<int32_t>(good.size()), "damaged directory"},
        {"negative entry count", 4, -1, "damaged directory"},
        {"huge entry count", 4, 0x10000000, "damaged directory"},
        {"LINEDEFS offset past the end", static_cast<size_t>(dirOffset) + 2 * 16,
         static_cast<int32_t>(good.size()), "Lump LINEDEFS"},
        {"LINEDEFS size past the end", static_cast<size_t>(dirOffset) + 2 * 16 + 4, 0x7FFFFFF0,
         "lies outside"},
        {"negative THINGS offset", static_cast<size_t>(dirOffset) + 16, -5, "Lump THINGS"},
        {"REJECT past the end", static_cast<size_t>(dirOffset) + 9 * 16 + 4, 100000, "REJECT"},
        // The marker's entry is copied as it stands, so it must fit too.
        {"level marker size past the end", static_cast<size_t>(dirOffset) + 4, 100000,
         "Lump MAP01 (offset 12, size 100000) lies outside"},
    };
    for (const Patch &p : patches) {
        std::vector<uint8_t> bad = good;
        // Overwrites exactly 4 bytes. memcpy is used because the position in the byte buffer need
        // not be aligned for an int32_t.
        std::memcpy(bad.data() + p.at, &p.value, 4);
        std::string message = BuildMessage(bad);
        EXPECT_NE(message.find(p.message), std::string::npos) << p.what << ": " << message;
    }
    // Seven bytes keep the magic intact but are too few for the 12-byte header.
    EXPECT_NE(BuildMessage(std::vector<uint8_t>(good.begin(), good.begin() + 7)).find("not a WAD"),
              std::string::npos);
}

} // namespace
