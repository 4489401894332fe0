/*
 * Turns checked records into lines whose content and order come from coordinates, so that
 * renumbering objects changes little. LevelTextLines first orders the LineDefs by their end
 * points, then derives a key for each Sector from that order, and only then writes lines, because
 * both LineDef and Sector lines quote those keys. PrintWadText drives it for a whole image,
 * reading the records of each level just before its lines are made. Lumps outside levels and the
 * node data are reduced to digests.
 */
#include "tools/leveltext.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

std::string Point(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

// An empty name is written as two quotes so that the line keeps its number of words.
std::string Name8(const char name[8]) {
    std::string s = LumpName(name);
    return s.empty() ? "\"\"" : s;
}

// A running hash that depends on byte order: adding data in pieces gives the same result as adding
// it joined together.
struct Fnv {
    uint64_t hash = 1469598103934665603ull;
    void Add(const uint8_t *data, size_t size) {
        for (size_t i = 0; i < size; i++) {
            hash ^= data[i];
            hash *= 1099511628211ull;
        }
    }
    // Takes the low byte first by shifting, so the digest does not depend on the machine's byte
    // order; 258 is added as 2, 1 and six zeros.
    void AddNumber(int64_t v) {
        uint8_t b[8];
        for (int i = 0; i < 8; i++)
            b[i] = uint8_t(uint64_t(v) >> (8 * i));
        Add(b, 8);
    }
};

// Leading zeros are kept, so the text is 16 digits long for any value; the buffer has one more for
// the ending zero.
std::string Hex(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

std::string NodesLine(const WadImage &wad, const LevelData &level) {
    Fnv f;
    for (int k : {kSegsLump, kSSectorsLump, kNodesLump, kRejectLump, kBlockmapLump}) {
        int i = level.lumps[k];
        // An absent lump adds -1 and an empty one 0, so they hash differently. Adding the size
        // before the bytes also marks where each lump ends; without it, bytes moved from the end
        // of one lump to the start of the next would go unnoticed.
        int32_t size = i < 0 ? -1 : wad.directory[size_t(i)].size;
        f.AddNumber(size);
        if (size > 0)
            f.Add(EntryData(wad, i), size_t(size));
    }
    std::vector<std::pair<int16_t, int16_t>> unused = UnusedVertexPoints(level);
    for (auto [x, y] : unused)
        f.AddNumber(x), f.AddNumber(y);
    return "nodes " + Hex(f.hash) + " with " + std::to_string(unused.size()) + " unused vertices";
}

} // namespace

// A null pointer is fine with size 0, as nothing is read then.
std::string Digest(const uint8_t *data, size_t size) {
    Fnv f;
    f.Add(data, size);
    return Hex(f.hash);
}

// ReadLevelRecords must have succeeded on the level, since Vertices, SideDefs and Sectors are
// looked up here by unchecked number. Lines come in blocks by kind, and the ordering holds within
// a block.
std::vector<std::string> LevelTextLines(const WadImage &wad, const LevelData &level) {
    const std::vector<Vertex> &v = level.vertices;
    // The start comes first, so direction counts: (0,0)-(64,0) and (64,0)-(0,0) are different
    // keys, and a flipped LineDef shows up as a change.
    auto ends = [&](const LineDef &ld) {
        return std::make_tuple(v[size_t(ld.startVertex)].x, v[size_t(ld.startVertex)].y,
                               v[size_t(ld.endVertex)].x, v[size_t(ld.endVertex)].y);
    };
    std::vector<int32_t> order(level.lineDefs.size());
    for (size_t i = 0; i < order.size(); i++)
        order[i] = int32_t(i);
    // LineDefs on the same two points in the same direction tie here; the stable sort keeps them
    // in number order, which makes the output repeatable.
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return ends(level.lineDefs[size_t(a)]) < ends(level.lineDefs[size_t(b)]);
    });
    auto lineWhere = [&](const LineDef &ld) {
        auto [x1, y1, x2, y2] = ends(ld);
        return Point(x1, y1) + "-" + Point(x2, y2);
    };
    // Each Sector named by the middle of its boundary (the mean of the
    // midpoints of the LineDefs that face it, weighed by their length, on a
    // 16-unit grid): an edit of part of a Sector seldom moves it, where the
    // Sector's box or its first LineDef changes when an outermost Vertex
    // moves. Sectors of the same middle are told apart by the order of
    // their first side.
    size_t count = level.sectors.size();
    std::vector<double> sumX(count, 0), sumY(count, 0), sumLength(count, 0);
    std::vector<int32_t> firstSeen(count, -1);
    int32_t seen = 0;
    for (int32_t i : order) {
        const LineDef &ld = level.lineDefs[size_t(i)];
        const Vertex &a = v[size_t(ld.startVertex)], &b = v[size_t(ld.endVertex)];
        // A LineDef of no length still counts a little, so that every
        // Sector with sides has a middle.
        double length = std::max(1e-3, std::hypot(double(b.x - a.x), double(b.y - a.y)));
        for (int16_t side : {ld.sideDef1, ld.sideDef2}) {
            if (side < 0)
                continue;
            size_t s = size_t(level.sideDefs[size_t(side)].sector);
            // Ranks the Sectors by first appearance in the sorted LineDefs, front side before
            // back, to settle equal middles later.
            if (firstSeen[s] < 0)
                firstSeen[s] = seen++;
            // A LineDef from (0,0) to (64,0) adds 32 * 64 = 2048 to sumX and 64 to sumLength. One
            // with the same Sector on both sides is counted twice.
            sumX[s] += (a.x + b.x) / 2.0 * length;
            sumY[s] += (a.y + b.y) / 2.0 * length;
            sumLength[s] += length;
        }
    }
    std::vector<size_t> byFirstSide(count);
    for (size_t s = 0; s < count; s++)
        byFirstSide[s] = s;
    // False sorts before true, so Sectors without sides go last. They tie with each other, which
    // is harmless because their keys do not depend on this order.
    std::sort(byFirstSide.begin(), byFirstSide.end(), [&](size_t a, size_t b) {
        return std::make_pair(firstSeen[a] < 0, firstSeen[a]) <
               std::make_pair(firstSeen[b] < 0, firstSeen[b]);
    });
    // Rounds to the nearest multiple of 16, halves upwards: 39 gives 32, 40 gives 48. The floor
    // keeps this even below zero, where a plain cast would round towards zero: -9 gives -16.
    auto onGrid = [](double c) { return int(std::floor((c + 8) / 16)) * 16; };
    std::vector<std::string> sectorKey(count);
    std::map<std::string, int> middles;
    for (size_t s : byFirstSide) {
        if (firstSeen[s] < 0) {
            // No side means no geometry to name it by, and no sumLength to divide by, so the
            // number has to serve.
            sectorKey[s] = "#" + std::to_string(s);
            continue;
        }
        std::string middle =
            "@" + Point(onGrid(sumX[s] / sumLength[s]), onGrid(sumY[s] / sumLength[s]));
        // The count starts at 0 for a new middle, so the first Sector there keeps the plain key
        // and the next gets "/2".
        int n = ++middles[middle];
        sectorKey[s] = n == 1 ? middle : middle + "/" + std::to_string(n);
    }

    std::string prefix = level.name + " ";
    std::vector<std::string> lines;
    std::vector<std::pair<int, int>> points;
    std::vector<bool> used = UsedVertices(level);
    for (size_t i = 0; i < v.size(); i++)
        if (used[i])
            points.push_back({v[i].x, v[i].y});
    std::sort(points.begin(), points.end());
    for (auto [x, y] : points)
        lines.push_back(prefix + "vertex " + Point(x, y));

    // The SideDef's own number is left out, so renumbering SideDefs alone does not alter the line.
    auto sideText = [&](int16_t side) {
        if (side < 0)
            return std::string("-");
        const SideDef &sd = level.sideDefs[size_t(side)];
        return "sector " + sectorKey[size_t(sd.sector)] + " offset " +
               Point(sd.xOffset, sd.yOffset) + " upper " + Name8(sd.upperTexture) + " lower " +
               Name8(sd.lowerTexture) + " middle " + Name8(sd.normalTexture);
    };
    for (int32_t i : order) {
        const LineDef &ld = level.lineDefs[size_t(i)];
        lines.push_back(prefix + "linedef " + lineWhere(ld) + " flags " + std::to_string(ld.flags) +
                        " type " + std::to_string(ld.type) + " tag " + std::to_string(ld.tag) +
                        " front " + sideText(ld.sideDef1) + " back " + sideText(ld.sideDef2));
    }
    std::vector<std::string> sectors;
    for (size_t s = 0; s < level.sectors.size(); s++) {
        const Sector &sec = level.sectors[s];
        sectors.push_back(
            prefix + "sector " + sectorKey[s] + " floor " + std::to_string(sec.floorHeight) + " " +
            Name8(sec.floorTexture) + " ceiling " + std::to_string(sec.ceilingHeight) + " " +
            Name8(sec.ceilingTexture) + " light " + std::to_string(sec.lightLevel) + " special " +
            std::to_string(sec.special) + " tag " + std::to_string(sec.tag));
    }
    // Sorted as text, so a key with 128 comes before one with 64.
    std::sort(sectors.begin(), sectors.end());
    lines.insert(lines.end(), sectors.begin(), sectors.end());
    std::vector<Thing> things = level.things;
    // Every printed field takes part in the comparison, so Things that tie give identical lines
    // and their order cannot show.
    std::sort(things.begin(), things.end(), [](const Thing &a, const Thing &b) {
        return std::make_tuple(a.x, a.y, a.type, a.angle, a.flags) <
               std::make_tuple(b.x, b.y, b.type, b.angle, b.flags);
    });
    for (const Thing &t : things)
        lines.push_back(prefix + "thing " + Point(t.x, t.y) + " type " + std::to_string(t.type) +
                        " angle " + std::to_string(t.angle) + " flags " + std::to_string(t.flags));
    lines.push_back(prefix + NodesLine(wad, level));
    return lines;
}

// Output is written as it goes, so after a failure the lumps and the levels before the bad one are
// already in out.
bool PrintWadText(std::FILE *out, const WadImage &wad, std::string &error) {
    std::vector<LevelData> levels = FindLevels(wad);
    std::vector<bool> inLevel = LevelEntries(wad, levels);
    for (size_t i = 0; i < wad.directory.size(); i++) {
        if (inLevel[i])
            continue;
        const DirEntry &e = wad.directory[i];
        std::fprintf(out, "lump %s size %d digest %s\n", EntryName(e).c_str(), int(e.size),
                     Digest(EntryData(wad, int(i)), size_t(e.size)).c_str());
    }
    for (LevelData &level : levels) {
        if (!ReadLevelRecords(wad, level, error)) {
            error = level.name + ": " + error;
            return false;
        }
        std::fprintf(out, "level %s\n", level.name.c_str());
        for (const std::string &line : LevelTextLines(wad, level))
            std::fprintf(out, "%s\n", line.c_str());
    }
    return true;
}
