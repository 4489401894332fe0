/*
 * Turns a dashed name into a one-level WAD. MakeCase splits the name, picks a generator or cuts a
 * level out of an IWAD, and hands generated levels to MakeLevelWad. The generators fill a
 * TestLevel through the Add functions, whose returned indices link LineDefs to vertices, SideDefs
 * and Sectors, so whatever is referred to is added first. Random levels draw from one Random per
 * level, so inserting or moving a draw changes everything after it. Failure is reported as an
 * empty wad, not as an error.
 */
#include "nodebuilder/synthlevels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "nodebuilder/levelextract.h"
#include "wad/wadformat.h"

namespace {

// splitmix64: small, fast and the same everywhere.
struct Random {
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi].
    int Range(int lo, int hi) {
        // The remainder is taken over the count of values, both ends included: Range(-20, 20)
        // takes it modulo 41 and adds 0 to 40 to -20. hi must be at least lo, as hi = lo - 1 would
        // divide by zero.
        return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
    }
    bool Chance(int percent) { return Range(0, 99) < percent; }
};

// Vertex numbers of a lattice of points, made on first use.
struct Lattice {
    TestLevel &level;
    int columns;
    std::vector<int> number;
    int At(int column, int row, int x, int y) {
        // Row-major slot, -1 until first asked for. The position counts only on that first call,
        // so callers must give the same x and y for the same slot each time.
        int &n = number[static_cast<size_t>(row) * columns + column];
        if (n < 0)
            n = AddVertex(level, x, y);
        return n;
    }
};

// A LineDef with the given SideDefs (-1: none).
void AddLineSides(TestLevel &level, int a, int b, int right, int left) {
    // Unlike AddLine, this takes SideDef numbers and makes none, which lets the many walls of a
    // room share one.
    LineDef ld{};
    ld.startVertex = static_cast<int16_t>(a);
    ld.endVertex = static_cast<int16_t>(b);
    // 4 marks a LineDef as two-sided, 1 as impassable.
    ld.flags = left >= 0 ? 4 : 1;
    ld.sideDef1 = static_cast<int16_t>(right);
    ld.sideDef2 = static_cast<int16_t>(left);
    level.lineDefs.push_back(ld);
}

// Walls of a grid whose rows are shifted by shift(row) half-rooms: room
// (r, c) spans half-columns [2c + shift(r), 2c + 2 + shift(r)].
template <typename Shift> TestLevel RoomRows(int rows, int columns, int size, Shift shift) {
    TestLevel level;
    // One SideDef for each room, shared by all its walls (as large levels
    // do to stay within 32767 SideDefs).
    std::vector<int> side(static_cast<size_t>(rows) * columns);
    for (int &s : side)
        s = AddSideDef(level, AddSector(level));
    // Lattice columns are half-rooms. A shifted row ends at 2 * columns + 1, so 2 * columns + 2
    // points are needed: with 2 columns, points 0 to 5. This holds for shifts of 0 and 1 only.
    int halves = 2 * columns + 2;
    Lattice points{level, halves, std::vector<int>(static_cast<size_t>(halves) * (rows + 1), -1)};
    // Rooms are 2 * half wide but size high, so they are square for an even size.
    int half = size / 2;
    auto roomAt = [&](int r, int h) { // the room of row r over half-column h, or -1
        if (r < 0 || r >= rows)
            return -1;
        // Division truncates towards zero, so half-column 0 of a shifted row gives (0 - 1) / 2 =
        // 0, which looks like room 0. The test of h - shift(r) below is what rules it out.
        int c = (h - shift(r)) / 2;
        if (h - shift(r) < 0 || c >= columns)
            return -1;
        return side[static_cast<size_t>(r) * columns + c];
    };
    for (int r = 0; r <= rows; r++) {
        // The line between row r - 1 (below) and row r (above), by half-rooms,
        // one LineDef for each stretch with the same two neighbours.
        int y = r * size;
        int h = 0;
        // Half-column h lies between points h and h + 1, so the last one is halves - 2. For two
        // brick rows of 2 columns, the middle line has rooms meeting at points 1, 2, 3 and 4 and
        // becomes five LineDefs: 0-1 with only a room below, three two-sided ones, and 4-5 with
        // only a room above.
        while (h < halves - 1) {
            int below = roomAt(r - 1, h), above = roomAt(r, h);
            // No room on either side: the spare half-column beside an unshifted or shifted row
            // gets no wall.
            if (below < 0 && above < 0) {
                h++;
                continue;
            }
            int end = h + 1;
            // A room changes exactly at a vertical wall, so the LineDef ends
            // where a wall meets it.
            while (end < halves - 1 && roomAt(r - 1, end) == below && roomAt(r, end) == above)
                end++;
            int a = points.At(h, r, h * half, y), b = points.At(end, r, end * half, y);
            // Facing the room above on the right: the line runs west.
            if (above >= 0)
                AddLineSides(level, b, a, above, below);
            else
                AddLineSides(level, a, b, below, -1);
            h = end;
        }
    }
    // The vertical walls come second. The first pass ended a LineDef at both ends of each of them,
    // so the lattice returns those vertices and the walls join up without duplicates.
    for (int r = 0; r < rows; r++) {
        for (int c = 0; c <= columns; c++) {
            int h = 2 * c + shift(r);
            int left = c > 0 ? side[static_cast<size_t>(r) * columns + c - 1] : -1;
            int right = c < columns ? side[static_cast<size_t>(r) * columns + c] : -1;
            int a = points.At(h, r, h * half, r * size);
            int b = points.At(h, r + 1, h * half, (r + 1) * size);
            // Running north, the room to the east is on the right.
            if (right >= 0)
                AddLineSides(level, a, b, right, left);
            else
                AddLineSides(level, b, a, left, -1);
        }
    }
    // One Thing in the middle of room (0, 0); row 0 is unshifted for both callers.
    level.things = {{static_cast<int16_t>(half), static_cast<int16_t>(half), 0, 1, 7}};
    return level;
}

// Clockwise convex polygon around (cx, cy).
std::vector<std::pair<int, int>> RandomPolygon(Random &rng, int cx, int cy, int radius) {
    int corners = rng.Range(3, 8);
    std::vector<double> angles;
    for (int i = 0; i < corners; i++)
        angles.push_back(rng.Range(0, 35999) / 36000.0 * 2 * M_PI);
    // Falling angles go clockwise with y pointing up, which puts the inside on the right of each
    // wall as AddRoom expects.
    std::sort(angles.rbegin(), angles.rend());
    std::vector<std::pair<int, int>> points;
    // One radius serves all corners, so they lie on a circle and the polygon is convex apart from
    // rounding.
    int r = rng.Range(radius / 3, radius);
    for (double a : angles) {
        std::pair<int, int> p{cx + static_cast<int>(std::lround(r * std::cos(a))),
                              cy + static_cast<int>(std::lround(r * std::sin(a)))};
        // Close angles can round to the same point; dropping the repeat avoids a zero-length wall
        // but may leave fewer than 3 corners, which the caller must check.
        if (points.empty() || points.back() != p)
            points.push_back(p);
    }
    return points;
}

// Read once per program: the comparison takes many levels from each.
const std::vector<uint8_t> &ReadIwad(const std::string &wad) {
    // The reference returned stays valid when other IWADs are added, because a std::map does not
    // move its elements. A file that could not be read is kept as an empty entry and not tried
    // again.
    static std::map<std::string, std::vector<uint8_t>> read;
    auto it = read.find(wad);
    if (it == read.end())
        it = read.emplace(wad, ReadWholeFile("/usr/share/games/doom/" + wad + ".wad")).first;
    return it->second;
}

// Names split at "-".
std::vector<std::string> Fields(const std::string &name) {
    std::vector<std::string> out;
    size_t at = 0;
    for (;;) {
        size_t dash = name.find('-', at);
        // At the last field dash is npos, and substr cuts the huge length down to the rest of the
        // name. There is therefore always at least one field, even for an empty name.
        out.push_back(name.substr(at, dash - at));
        if (dash == std::string::npos)
            return out;
        at = dash + 1;
    }
}

int Number(const std::vector<std::string> &f, size_t i) {
    // A missing field and text that is not a number both give 0.
    return i < f.size() ? std::atoi(f[i].c_str()) : 0;
}

} // namespace

TestLevel GridLevel(int rows, int columns, int size) {
    return RoomRows(rows, columns, size, [](int) { return 0; });
}

TestLevel BrickLevel(int rows, int columns, int size) {
    // Odd rows move right by one half-column, which is half a room.
    return RoomRows(rows, columns, size, [](int r) { return r % 2; });
}

TestLevel RandomRoomsLevel(uint64_t seed, int cells) {
    Random rng{seed};
    TestLevel level;
    std::vector<int> firstVertex, sectorOf;
    for (int row = 0; row < cells; row++) {
        for (int column = 0; column < cells; column++) {
            // Cells are 256 apart. A centre moves by at most 20 and a room reaches at most 100
            // from it, so neighbouring rooms keep at least 256 - 2 * 120 = 16 units between them.
            int cx = column * 256 + rng.Range(-20, 20), cy = row * 256 + rng.Range(-20, 20);
            std::vector<std::pair<int, int>> corners = RandomPolygon(rng, cx, cy, 100);
            // Such a cell gets no room and no entry in either vector, so firstVertex and sectorOf
            // keep matching indices.
            if (corners.size() < 3)
                continue;
            firstVertex.push_back(static_cast<int>(level.vertices.size()));
            sectorOf.push_back(AddRoom(level, corners));
        }
    }
    int rooms = static_cast<int>(sectorOf.size());
    // Rooms are paired in order of creation, so the last room of one row can be joined to the
    // first of the next.
    for (int i = 0; i + 1 < rooms; i++) {
        if (rng.Chance(30)) // a two-sided line between two rooms' corners
            AddLine(level, firstVertex[i], firstVertex[i + 1], sectorOf[i], sectorOf[i + 1]);
        if (rng.Chance(5)) // a LineDef whose ends meet
            AddLine(level, firstVertex[i], firstVertex[i], sectorOf[i]);
        // Vertex firstVertex[i] + 1 exists because each room has at least 3 corners; AddRoom
        // already ran its first wall between these two.
        if (rng.Chance(5)) // the same wall twice
            AddLine(level, firstVertex[i], firstVertex[i] + 1, sectorOf[i]);
    }
    // With no rooms the default Thing of TestLevel stays.
    if (!level.vertices.empty())
        level.things = {{level.vertices[0].x, level.vertices[0].y, 0, 1, 7}};
    return level;
}

TestLevel TangleLevel(uint64_t seed, int lines, int extent) {
    Random rng{seed};
    TestLevel level;
    int sectors = rng.Range(1, 4);
    for (int i = 0; i < sectors; i++)
        AddSector(level);
    for (int i = 0; i < lines; i++) {
        // Each LineDef gets two vertices of its own, so where LineDefs cross there is no common
        // vertex and the node builder has to split them.
        int a = AddVertex(level, rng.Range(-extent, extent), rng.Range(-extent, extent));
        int b = AddVertex(level, rng.Range(-extent, extent), rng.Range(-extent, extent));
        int right = rng.Range(0, sectors - 1);
        // Both sides may name the same Sector, and about three in ten LineDefs are one-sided.
        int left = rng.Chance(70) ? rng.Range(0, sectors - 1) : -1;
        AddLine(level, a, b, right, left);
    }
    return level;
}

TestLevel CollinearLevel(uint64_t seed, int lines) {
    Random rng{seed};
    TestLevel level;
    static const int kDirections[][2] = {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {3, -2}, {1, -4}};
    const int *d = kDirections[rng.Range(0, 5)];
    int bx = rng.Range(-500, 500), by = rng.Range(-500, 500);
    // Keeps the longer component within 2000 of the base point: for {3, -2} the reach is 666, so x
    // moves by at most 1998 and coordinates stay well inside 16 bits.
    int reach = 2000 / std::max(std::abs(d[0]), std::abs(d[1]));
    int sectors = rng.Range(1, 3);
    for (int i = 0; i < sectors; i++)
        AddSector(level);
    for (int i = 0; i < lines; i++) {
        int t1 = rng.Range(-reach, reach), t2 = rng.Range(-reach, reach);
        // Whole multiples of the direction put every vertex exactly on the line, with no rounding.
        // Equal t1 and t2 give a zero-length LineDef.
        int a = AddVertex(level, bx + t1 * d[0], by + t1 * d[1]);
        int b = AddVertex(level, bx + t2 * d[0], by + t2 * d[1]);
        int right = rng.Range(0, sectors - 1);
        int left = rng.Chance(50) ? rng.Range(0, sectors - 1) : -1;
        AddLine(level, a, b, right, left);
    }
    return level;
}

std::vector<uint8_t> FlattenedLevelWad(const std::vector<uint8_t> &levelWad) {
    std::vector<uint8_t> wad = levelWad;
    if (wad.size() < sizeof(WadHeader))
        return {};
    WadHeader h;
    std::memcpy(&h, wad.data(), sizeof h);
    // The marker and the level's lumps must be the only entries. The sum is done in 64 bits so
    // that a large offset cannot wrap and pass the check.
    if (h.numEntries != kLevelLumpCount + 1 || h.dirOffset < 0 ||
        int64_t{h.dirOffset} + h.numEntries * int64_t{sizeof(DirEntry)} > int64_t(wad.size()))
        return {};
    DirEntry e;
    // VERTEXES is entry 4, after the marker, THINGS, LINEDEFS and SIDEDEFS. The entry is copied
    // out because the directory may start at an unaligned offset.
    std::memcpy(&e, wad.data() + h.dirOffset + 4 * sizeof(DirEntry), sizeof e);
    if (!LumpNamesEqual(e.name, "VERTEXES") || e.offset < 0 || e.size < 0 ||
        int64_t{e.offset} + e.size > int64_t(wad.size()))
        return {};
    // A vertex is 4 bytes, x then y, and only the y half is cleared: a lump of 8 bytes at offset
    // 100 has bytes 102, 103, 106 and 107 zeroed.
    for (int32_t at = e.offset; at + 4 <= e.offset + e.size; at += 4)
        wad[at + 2] = wad[at + 3] = 0;
    return wad;
}

SynthCase MakeCase(const std::string &name) {
    std::vector<std::string> f = Fields(name);
    TestLevel level;
    const std::string &family = f[0];
    // The number of fields must match as well as the family; a name with too many or too few falls
    // through to the empty wad.
    if (family == "grid" && f.size() == 4)
        level = GridLevel(Number(f, 1), Number(f, 2), Number(f, 3));
    else if (family == "brick" && f.size() == 4)
        level = BrickLevel(Number(f, 1), Number(f, 2), Number(f, 3));
    else if (family == "rooms" && f.size() == 3)
        level = RandomRoomsLevel(Number(f, 1), Number(f, 2));
    else if (family == "tangle" && f.size() == 4)
        level = TangleLevel(Number(f, 1), Number(f, 2), Number(f, 3));
    else if (family == "collinear" && f.size() == 3)
        level = CollinearLevel(Number(f, 1), Number(f, 2));
    else if ((family == "freedoom1" || family == "freedoom2") && (f.size() == 2 || f.size() == 3)) {
        // A real level, or with "-flat" every vertex on y = 0.
        std::vector<uint8_t> wad;
        if (!ExtractLevelWad(ReadIwad(family), f[1], wad))
            return {name, {}};
        // A third field other than "flat" counts as an unknown name.
        if (f.size() == 3)
            wad = f[2] == "flat" ? FlattenedLevelWad(wad) : std::vector<uint8_t>{};
        return {name, wad};
    } else
        return {name, {}};
    // A level without LineDefs, such as "tangle-1-0-100", is reported like an unknown name.
    if (level.lineDefs.empty())
        return {name, {}};
    return {name, MakeLevelWad(level)};
}
