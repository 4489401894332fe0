/*
 * Builds levels in memory and writes them out as WAD files. The Add functions append one record
 * and return its index, and AddLine and AddRoom are made from the smaller ones. The finished
 * TestLevel goes either straight to the node builder through LoadedLevel, or through LevelLumps
 * and MakeWad into bytes. Indices stay valid because nothing here removes or reorders records.
 */
#include "nodebuilder/testlevel.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "wad/wadformat.h"

// The Things are left out; the other four arrays are copied, so the build can change them without
// touching the level.
NodeBuild LoadedLevel(const TestLevel &level) {
    NodeBuild b;
    b.lineDefs = level.lineDefs;
    b.sideDefs = level.sideDefs;
    b.vertices = level.vertices;
    b.sectors = level.sectors;
    return b;
}

int AddVertex(TestLevel &level, int x, int y) {
    // Coordinates are cut to 16 bits, so callers keep them within -32768 to 32767. Equal positions
    // are not merged; each call makes a new vertex.
    level.vertices.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
    return static_cast<int>(level.vertices.size()) - 1;
}

int AddSector(TestLevel &level) {
    // Zeroing first pads shorter names such as "CEIL3_5" with NULs, while an 8-character name
    // fills its field with no terminator.
    Sector s{};
    s.floorHeight = 0;
    s.ceilingHeight = 128;
    std::memcpy(s.floorTexture, "FLOOR4_8", 8);
    std::memcpy(s.ceilingTexture, "CEIL3_5", 7);
    s.lightLevel = 160;
    level.sectors.push_back(s);
    return static_cast<int>(level.sectors.size()) - 1;
}

int AddSideDef(TestLevel &level, int sector) {
    SideDef sd{};
    // "-" is the WAD format's name for no texture, so only the normal texture is set.
    std::memcpy(sd.upperTexture, "-", 1);
    std::memcpy(sd.lowerTexture, "-", 1);
    std::memcpy(sd.normalTexture, "STARTAN3", 8);
    sd.sector = static_cast<int16_t>(sector);
    level.sideDefs.push_back(sd);
    return static_cast<int>(level.sideDefs.size()) - 1;
}

int AddLine(TestLevel &level, int a, int b, int rightSector, int leftSector) {
    LineDef ld{};
    ld.startVertex = static_cast<int16_t>(a);
    ld.endVertex = static_cast<int16_t>(b);
    ld.flags = leftSector >= 0 ? 4 : 1;
    // Each side gets a fresh SideDef, the right one first, so a two-sided LineDef in an empty
    // level uses SideDefs 0 and 1.
    ld.sideDef1 = static_cast<int16_t>(rightSector >= 0 ? AddSideDef(level, rightSector) : -1);
    ld.sideDef2 = static_cast<int16_t>(leftSector >= 0 ? AddSideDef(level, leftSector) : -1);
    level.lineDefs.push_back(ld);
    return static_cast<int>(level.lineDefs.size()) - 1;
}

int AddRoom(TestLevel &level, const std::vector<std::pair<int, int>> &corners) {
    int sector = AddSector(level);
    // Taken before the corners are added, so that it is the number of the first of them.
    int first = static_cast<int>(level.vertices.size());
    for (auto [x, y] : corners)
        AddVertex(level, x, y);
    int n = static_cast<int>(corners.size());
    // The remainder closes the ring: with first = 5 and three corners the walls run 5-6, 6-7 and
    // 7-5.
    for (int i = 0; i < n; i++)
        AddLine(level, first + i, first + (i + 1) % n, sector);
    return sector;
}

std::vector<WadLump> LevelLumps(const TestLevel &level, const char *marker) {
    // REJECT holds one bit for each ordered pair of Sectors, rounded up to whole bytes: 3 Sectors
    // need 9 bits, so (9 + 7) / 8 = 2 bytes.
    size_t sectors = level.sectors.size();
    // The order is fixed by the WAD format, and FlattenedLevelWad looks for VERTEXES at index 4.
    // The lumps a node builder makes are left empty.
    return {
        {marker, {}},
        {"THINGS", RecordBytes(level.things)},
        {"LINEDEFS", RecordBytes(level.lineDefs)},
        {"SIDEDEFS", RecordBytes(level.sideDefs)},
        {"VERTEXES", RecordBytes(level.vertices)},
        {"SEGS", {}},
        {"SSECTORS", {}},
        {"NODES", {}},
        {"SECTORS", RecordBytes(level.sectors)},
        {"REJECT", std::vector<uint8_t>((sectors * sectors + 7) / 8, 0)},
        {"BLOCKMAP", {}},
    };
}

std::vector<uint8_t> MakeWad(const std::vector<WadLump> &lumps, const char *magic) {
    // The file is header, lump data, then directory, so this sum is also the directory's offset.
    // Lumps of 0 and 10 bytes put it at 12 + 10 = 22.
    size_t total = sizeof(WadHeader);
    for (const WadLump &l : lumps)
        total += l.data.size();
    std::vector<uint8_t> out(total + lumps.size() * sizeof(DirEntry), 0);
    WadHeader h;
    std::memcpy(h.magic, magic, 4);
    h.numEntries = static_cast<int32_t>(lumps.size());
    h.dirOffset = static_cast<int32_t>(total);
    std::memcpy(out.data(), &h, sizeof h);
    size_t at = sizeof(WadHeader);
    for (size_t i = 0; i < lumps.size(); i++) {
        const WadLump &l = lumps[i];
        // The zeroed entry pads short names with NULs; longer ones are cut to 8 characters.
        DirEntry e{};
        e.offset = static_cast<int32_t>(at);
        e.size = static_cast<int32_t>(l.data.size());
        std::memcpy(e.name, l.name.c_str(), std::min<size_t>(l.name.size(), 8));
        // An empty vector may have a null data pointer, which memcpy must not be given. An empty
        // lump still gets an entry, with the offset of whatever data comes next.
        if (!l.data.empty())
            std::memcpy(out.data() + at, l.data.data(), l.data.size());
        at += l.data.size();
        std::memcpy(out.data() + total + i * sizeof(DirEntry), &e, sizeof e);
    }
    return out;
}

std::vector<uint8_t> MakeLevelWad(const TestLevel &level) { return MakeWad(LevelLumps(level)); }

std::vector<uint8_t> ReadWholeFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    // An unreadable file and a file of zero bytes look the same to the caller.
    if (!in)
        return {};
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}
