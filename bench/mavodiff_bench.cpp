// mavodiff as a user runs it, files read and report written (to /dev/null).
// Goals: two versions of Freedoom 2's MAP12 compared in under 50 ms; two
// versions of a level of 30,000 LineDefs in under 1 s; the text form of all
// of freedoom2.wad in under 1 s.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "nodebuilder/levelextract.h"
#include "tools/diffcommand.h"
#include "tools/levelread.h"

namespace {

const char *kFreedoom2 = "/usr/share/games/doom/freedoom2.wad";

// Adds one lump: the raw bytes of the records go to the end of `out`, and a matching entry to
// `dir`. Offsets count from the start of the file, so `out` must already hold room for the header.
// The order of calls becomes the order of the lumps, and an empty vector gives an entry of size 0.
template <typename Record>
void Append(std::vector<uint8_t> &out, std::vector<DirEntry> &dir, const char *name,
            const std::vector<Record> &records) {
    DirEntry e{};
    e.offset = int32_t(out.size());
    e.size = int32_t(records.size() * sizeof(Record));
    CopyLumpName(e.name, name);
    const uint8_t *p = reinterpret_cast<const uint8_t *>(records.data());
    out.insert(out.end(), p, p + e.size);
    dir.push_back(e);
}

// The level as a one-level PWAD with empty node lumps.
std::vector<uint8_t> LevelWad(const LevelData &l) {
    // Room for the header, filled in at the end when the number of entries and the directory's
    // offset are known.
    std::vector<uint8_t> out(sizeof(WadHeader), 0);
    std::vector<DirEntry> dir;
    Append(out, dir, l.name.c_str(), std::vector<uint8_t>{});
    Append(out, dir, "THINGS", l.things);
    Append(out, dir, "LINEDEFS", l.lineDefs);
    Append(out, dir, "SIDEDEFS", l.sideDefs);
    Append(out, dir, "VERTEXES", l.vertices);
    for (const char *name : {"SEGS", "SSECTORS", "NODES"})
        Append(out, dir, name, std::vector<uint8_t>{});
    Append(out, dir, "SECTORS", l.sectors);
    for (const char *name : {"REJECT", "BLOCKMAP"})
        Append(out, dir, name, std::vector<uint8_t>{});
    WadHeader h;
    std::memcpy(h.magic, "PWAD", 4);
    h.numEntries = int32_t(dir.size());
    // Taken before the directory is appended, so it is the end of the lump data.
    h.dirOffset = int32_t(out.size());
    std::memcpy(out.data(), &h, sizeof h);
    const uint8_t *p = reinterpret_cast<const uint8_t *>(dir.data());
    out.insert(out.end(), p, p + dir.size() * sizeof(DirEntry));
    return out;
}

// A typical review: a Vertex moved, a LineDef deleted from the middle (the
// rest renumber), a few textures and a floor changed, a Thing added.
void Edit(LevelData &l) {
    // LineDefs refer to vertices by index, so every LineDef that shares this Vertex changes shape
    // with it.
    l.vertices[l.vertices.size() / 3].x += 16;
    size_t gone = l.lineDefs.size() / 2;
    l.lineDefs.erase(l.lineDefs.begin() + long(gone));
    // The step spreads the changes over the level: 30,000 SideDefs give a step of 3,750 and 8
    // changed textures. It needs at least 8 SideDefs to be above 0.
    for (size_t i = 0; i < l.sideDefs.size(); i += l.sideDefs.size() / 8)
        std::memcpy(l.sideDefs[i].upperTexture, "BRICK1\0\0", 8);
    l.sectors[l.sectors.size() / 4].floorHeight += 24;
    l.things.push_back({96, -480, 0, 3004, 7});
}

// The names are fixed, so a later run overwrites the files of an earlier one.
std::string WriteTemp(const char *name, const std::vector<uint8_t> &bytes) {
    std::string path = std::string("/tmp/mavodiff-bench-") + name;
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

// Calls the command in this process with an argument list like that of main. `args` is a copy
// because argv needs writable strings, and the program name must be inserted before the pointers
// are taken, since inserting moves the strings.
void Run(benchmark::State &state, std::vector<std::string> args) {
    args.insert(args.begin(), "mavodiff");
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    std::FILE *null = std::fopen("/dev/null", "w");
    int code = 0;
    for (auto _ : state)
        code = RunMavodiff(int(argv.size()), argv.data(), null, null);
    std::fclose(null);
    // The exit code of the last iteration, shown beside the times.
    state.counters["exit"] = code;
}

void BM_DiffMap12(benchmark::State &state) {
    WadImage iwad;
    std::string error;
    if (!ReadWadImage(kFreedoom2, iwad, error)) {
        state.SkipWithError("freedoom2.wad is not installed");
        return;
    }
    std::vector<uint8_t> map12;
    ExtractLevelWad(iwad.bytes, "MAP12", map12);
    WadImage one;
    one.bytes = map12;
    ParseWadImage(one, error);
    // The extracted WAD holds one level, so the first one found is MAP12. ReadLevelRecords then
    // fills in the records that Edit changes.
    LevelData level = FindLevels(one)[0];
    ReadLevelRecords(one, level, error);
    // The old file keeps the bytes as extracted. The new one is rebuilt from the edited records,
    // with empty node lumps.
    std::string oldPath = WriteTemp("map12-old.wad", map12);
    Edit(level);
    std::string newPath = WriteTemp("map12-new.wad", LevelWad(level));
    Run(state, {oldPath, newPath});
    state.counters["LineDefs"] = double(level.lineDefs.size());
}
BENCHMARK(BM_DiffMap12)->Unit(benchmark::kMillisecond);

// 7,500 rooms of four walls, 30,000 LineDefs.
LevelData LargeLevel() {
    LevelData l;
    l.name = "MAP01";
    for (int row = 0; row < 75; row++)
        for (int col = 0; col < 100; col++) {
            // Rooms are 256 units wide on a pitch of 500 by 600, so they never touch or share
            // vertices. The largest coordinate is -25000 + 99 * 500 + 256 = 24756, and the largest
            // Vertex index 29,999; both fit in 16 bits.
            int16_t x = int16_t(-25000 + col * 500), y = int16_t(-25000 + row * 600);
            int16_t v = int16_t(l.vertices.size()), s = int16_t(l.sectors.size());
            l.vertices.insert(l.vertices.end(), {{x, y},
                                                 {x, int16_t(y + 256)},
                                                 {int16_t(x + 256), int16_t(y + 256)},
                                                 {int16_t(x + 256), y}});
            Sector sector{};
            sector.ceilingHeight = 128;
            std::memcpy(sector.floorTexture, "FLOOR4_8", 8);
            std::memcpy(sector.ceilingTexture, "CEIL3_5\0", 8);
            sector.lightLevel = 160;
            l.sectors.push_back(sector);
            for (int i = 0; i < 4; i++) {
                SideDef side{};
                std::memcpy(side.upperTexture, "-\0\0\0\0\0\0\0", 8);
                std::memcpy(side.lowerTexture, "-\0\0\0\0\0\0\0", 8);
                std::memcpy(side.normalTexture, "STARTAN3", 8);
                side.sector = s;
                // The corners are joined 0-1, 1-2, 2-3, 3-0, which runs clockwise and puts the
                // right side, the first SideDef, inside the room. Its index is read before the
                // push below, so it names the SideDef about to be added. -1 means no second side.
                l.lineDefs.push_back({int16_t(v + i), int16_t(v + (i + 1) % 4), 1, 0, 0,
                                      int16_t(l.sideDefs.size()), -1});
                l.sideDefs.push_back(side);
            }
            l.things.push_back({int16_t(x + 128), int16_t(y + 128), 0, 3001, 7});
        }
    return l;
}

// The old file must be written before Edit, which changes the same level in place. Vertices 4000
// to 4003 are the four corners of room 1000 (row 10, column 0). Moved up by 300 its top is at 556
// of the 600 pitch, so it stays clear of the next row.
void BM_Diff30000LineDefs(benchmark::State &state) {
    LevelData level = LargeLevel();
    std::string oldPath = WriteTemp("large-old.wad", LevelWad(level));
    Edit(level);
    // A room moved as a whole, too.
    for (size_t v = 4000; v < 4004; v++)
        level.vertices[v].y += 300;
    std::string newPath = WriteTemp("large-new.wad", LevelWad(level));
    Run(state, {oldPath, newPath});
    state.counters["LineDefs"] = double(level.lineDefs.size());
}
BENCHMARK(BM_Diff30000LineDefs)->Unit(benchmark::kMillisecond);

void BM_TextConvFreedoom2(benchmark::State &state) {
    // Opened just to see that the file is there; the command gets the path.
    std::FILE *f = std::fopen(kFreedoom2, "rb");
    if (!f) {
        state.SkipWithError("freedoom2.wad is not installed");
        return;
    }
    std::fclose(f);
    Run(state, {"--textconv", kFreedoom2});
}
BENCHMARK(BM_TextConvFreedoom2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
