/*
 * Takes a WAD from raw bytes to checked level records in stages, and each stage relies on the one
 * before. ReadWadImage loads the bytes, ParseWadImage proves that every directory entry with data
 * lies inside them, FindLevels groups the entries into levels, and ReadLevelRecords copies the map
 * lumps out and checks their references. The helpers after these index without further checks, so
 * they need that order kept. A level holds directory indexes rather than data, so it must be used
 * with the image it was found in.
 */
#include "tools/levelread.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "platform/text.h"

namespace {

// The result doubles as the index into LevelData::lumps; -1 is what lets FindLevels tell markers
// and foreign lumps from level lumps.
int LevelLumpIndexOf(const DirEntry &entry) {
    for (int k = 0; k < kLevelLumpCount; k++)
        if (LumpNamesEqual(entry.name, kLevelLumpNames[k]))
            return k;
    return -1;
}

// Record must have exactly the byte layout of the file, since the lump is copied over the vector
// as it is. An absent lump fails, while an empty one gives zero records.
template <typename Record>
bool TakeRecords(const WadImage &wad, const LevelData &level, int lump, std::vector<Record> &out,
                 std::string &error) {
    out.clear();
    int i = level.lumps[lump];
    if (i < 0) {
        error = FormatText("no %s lump", kLevelLumpNames[lump]);
        return false;
    }
    const DirEntry &e = wad.directory[size_t(i)];
    // With 10-byte records, 20 bytes make two records, and 25 leave 5 over and are refused.
    if (e.size % int32_t(sizeof(Record)) != 0) {
        error = FormatText("%s is %d bytes, not a whole number of %d-byte records",
                           kLevelLumpNames[lump], int(e.size), int(sizeof(Record)));
        return false;
    }
    int32_t count = e.size / int32_t(sizeof(Record));
    // Records refer to each other by int16_t, so 32767 records, numbered 0 to 32766, still fit and
    // leave -1 free for "none".
    if (count > 32767) {
        error =
            FormatText("%s holds %d records, more than 32767", kLevelLumpNames[lump], int(count));
        return false;
    }
    out.resize(size_t(count));
    // An empty lump has a null data pointer, which memcpy must not be given even for zero bytes.
    if (count > 0)
        std::memcpy(out.data(), EntryData(wad, i), size_t(e.size));
    return true;
}

// A SideDef reference: -1 for none, else a SideDef of the level.
bool ValidSide(int16_t side, size_t count) {
    // With 4 SideDefs, -1 and 0 to 3 pass; -2 and 4 do not.
    return side == -1 || (side >= 0 && size_t(side) < count);
}

} // namespace

// The directory is emptied first, so a refused image has no entries to look up.
bool ParseWadImage(WadImage &wad, std::string &error) {
    wad.directory.clear();
    const std::vector<uint8_t> &b = wad.bytes;
    if (b.size() < sizeof(WadHeader)) {
        error = FormatText("not a WAD file (%zu bytes, shorter than a WAD header)", b.size());
        return false;
    }
    WadHeader h;
    std::memcpy(&h, b.data(), sizeof h);
    if (std::memcmp(h.magic, "IWAD", 4) != 0 && std::memcmp(h.magic, "PWAD", 4) != 0) {
        error = "not a WAD file (it does not start with IWAD or PWAD)";
        return false;
    }
    // Worked out in 64 bits, because a large entry count times the entry size can pass the int32_t
    // range and wrap to a value that seems to fit. A negative count could also make the end look
    // small, hence the sign tests below.
    int64_t end = int64_t{h.dirOffset} + int64_t{h.numEntries} * int64_t(sizeof(DirEntry));
    if (h.numEntries < 0 || h.dirOffset < 0 || end > int64_t(b.size())) {
        error = FormatText(
            "damaged WAD: a directory of %d entries at offset %d does not fit the file of %zu bytes",
            int(h.numEntries), int(h.dirOffset), b.size());
        return false;
    }
    wad.directory.resize(size_t(h.numEntries));
    if (h.numEntries > 0)
        std::memcpy(wad.directory.data(), b.data() + h.dirOffset,
                    size_t(h.numEntries) * sizeof(DirEntry));
    for (size_t i = 0; i < wad.directory.size(); i++) {
        const DirEntry &e = wad.directory[i];
        // An empty lump (a marker) may point anywhere: nothing is read from it.
        bool fits = e.size == 0 || (e.offset >= 0 && e.size > 0 &&
                                    int64_t{e.offset} + e.size <= int64_t(b.size()));
        if (!fits) {
            error = FormatText(
                "damaged WAD: entry %zu (%s) of %d bytes at offset %d lies outside the file", i,
                EntryName(e).c_str(), int(e.size), int(e.offset));
            // The entries were copied before they were checked, so they are dropped again and
            // EntryData never meets one that points outside the file.
            wad.directory.clear();
            return false;
        }
    }
    return true;
}

// Whatever wad held is replaced, and its path is set even on failure. The reason leaves the path
// out, so the caller has to add it where it is wanted.
bool ReadWadImage(const char *path, WadImage &wad, std::string &error) {
    wad = WadImage{};
    wad.path = path;
    // Some systems let a directory be opened for reading and fail only later, so this comes first
    // to give a clear reason.
    if (DirectoryExists(path)) {
        error = "is a directory";
        return false;
    }
    // Cleared so that an older error is not reported when the open fails without setting errno.
    errno = 0;
    std::FILE *f = OpenFile(path, "rb");
    if (!f) {
        error = errno ? std::strerror(errno) : "cannot be opened";
        return false;
    }
    int64_t length = FileLength(f);
    // Directory offsets and sizes are int32_t, so no entry could reach data past this length.
    if (length < 0 || length > int64_t{0x7fffffff}) {
        CloseFile(f);
        error = length < 0 ? "its length cannot be told" : "larger than a WAD can be (2 GB)";
        return false;
    }
    wad.bytes.resize(size_t(length));
    // An empty file skips the read and is refused by ParseWadImage as shorter than a header.
    size_t got = length > 0 ? ReadFile(f, wad.bytes.data(), size_t(length)) : 0;
    CloseFile(f);
    if (got != size_t(length)) {
        error = "read error";
        return false;
    }
    return ParseWadImage(wad, error);
}

WadImage EmptyWadImage(const char *path) {
    WadImage wad;
    wad.path = path;
    return wad;
}

// The buffer holds eight characters and the ending zero. Bytes above 127 become "?" whether char
// is signed (then they are negative, below the space) or unsigned (then they are above "~"). A
// space inside a name is replaced too.
std::string LumpName(const char name[8]) {
    char text[9];
    LumpNameString(name, text);
    std::string s = UpperCase(text);
    for (char &c : s)
        if (c <= ' ' || c > '~')
            c = '?';
    return s;
}

std::string EntryName(const DirEntry &entry) { return LumpName(entry.name); }

// Null for an empty entry, so callers test the size before they copy or compare. The pointer goes
// into wad.bytes and lasts only while that vector is unchanged.
const uint8_t *EntryData(const WadImage &wad, int i) {
    const DirEntry &e = wad.directory[size_t(i)];
    return e.size > 0 ? wad.bytes.data() + e.offset : nullptr;
}

std::vector<LevelData> FindLevels(const WadImage &wad) {
    std::vector<LevelData> levels;
    const std::vector<DirEntry> &dir = wad.directory;
    // Written as i + 1 so that an empty directory does not wrap below zero; the last entry cannot
    // be a marker, having nothing after it.
    for (size_t i = 0; i + 1 < dir.size(); i++) {
        if (LevelLumpIndexOf(dir[i]) >= 0 || LevelLumpIndexOf(dir[i + 1]) < 0)
            continue;
        LevelData level;
        level.name = EntryName(dir[i]);
        level.marker = int(i);
        std::fill(std::begin(level.lumps), std::end(level.lumps), -1);
        size_t j = i + 1;
        for (; j < dir.size(); j++) {
            int k = LevelLumpIndexOf(dir[j]);
            // A repeated lump name ends the level just as a foreign name does.
            if (k < 0 || level.lumps[k] >= 0)
                break;
            level.lumps[k] = int(j);
        }
        levels.push_back(level);
        // Leaves i on the last lump taken, for the loop to step past. With MAP01, THINGS,
        // LINEDEFS, MAP02, THINGS the first level stops at j = 3, i becomes 2, and the next round
        // looks at MAP02.
        i = j - 1;
    }
    return levels;
}

std::vector<bool> LevelEntries(const WadImage &wad, const std::vector<LevelData> &levels) {
    std::vector<bool> in(wad.directory.size(), false);
    for (const LevelData &l : levels) {
        in[size_t(l.marker)] = true;
        for (int i : l.lumps)
            if (i >= 0)
                in[size_t(i)] = true;
    }
    return in;
}

// Stops at the first failure, so error names that one, and the level may then be partly filled.
// Only after success may the records be followed by number without range checks, as UsedVertices
// does.
bool ReadLevelRecords(const WadImage &wad, LevelData &level, std::string &error) {
    if (!TakeRecords(wad, level, kThingsLump, level.things, error) ||
        !TakeRecords(wad, level, kLineDefsLump, level.lineDefs, error) ||
        !TakeRecords(wad, level, kSideDefsLump, level.sideDefs, error) ||
        !TakeRecords(wad, level, kVertexesLump, level.vertices, error) ||
        !TakeRecords(wad, level, kSectorsLump, level.sectors, error))
        return false;
    size_t vertices = level.vertices.size(), sides = level.sideDefs.size();
    for (size_t i = 0; i < level.lineDefs.size(); i++) {
        const LineDef &ld = level.lineDefs[i];
        for (int16_t v : {ld.startVertex, ld.endVertex})
            if (v < 0 || size_t(v) >= vertices) {
                error = FormatText("LINEDEFS: LineDef %zu ends at Vertex %d of %zu", i, int(v),
                                   vertices);
                return false;
            }
        // A missing side is allowed here, unlike a missing Vertex above or a missing Sector below.
        for (int16_t s : {ld.sideDef1, ld.sideDef2})
            if (!ValidSide(s, sides)) {
                error = FormatText("LINEDEFS: LineDef %zu has SideDef %d of %zu", i, int(s), sides);
                return false;
            }
    }
    for (size_t i = 0; i < sides; i++) {
        int16_t s = level.sideDefs[i].sector;
        if (s < 0 || size_t(s) >= level.sectors.size()) {
            error = FormatText("SIDEDEFS: SideDef %zu faces Sector %d of %zu", i, int(s),
                               level.sectors.size());
            return false;
        }
    }
    return true;
}

std::vector<bool> UsedVertices(const LevelData &level) {
    std::vector<bool> used(level.vertices.size(), false);
    for (const LineDef &ld : level.lineDefs)
        used[size_t(ld.startVertex)] = used[size_t(ld.endVertex)] = true;
    return used;
}

// Sorting makes the result independent of Vertex numbers; points that occur twice stay twice.
std::vector<std::pair<int16_t, int16_t>> UnusedVertexPoints(const LevelData &level) {
    std::vector<bool> used = UsedVertices(level);
    std::vector<std::pair<int16_t, int16_t>> points;
    for (size_t i = 0; i < level.vertices.size(); i++)
        if (!used[i])
            points.push_back({level.vertices[i].x, level.vertices[i].y});
    std::sort(points.begin(), points.end());
    return points;
}

bool SameNodeLumps(const WadImage &a, const LevelData &la, const WadImage &b, const LevelData &lb) {
    for (int k : {kSegsLump, kSSectorsLump, kNodesLump, kRejectLump, kBlockmapLump}) {
        int ia = la.lumps[k], ib = lb.lumps[k];
        // An absent lump counts as an empty one, so the two compare equal.
        int32_t sa = ia < 0 ? 0 : a.directory[size_t(ia)].size,
                sb = ib < 0 ? 0 : b.directory[size_t(ib)].size;
        if (sa != sb)
            return false;
        if (sa > 0 && std::memcmp(EntryData(a, ia), EntryData(b, ib), size_t(sa)) != 0)
            return false;
    }
    return true;
}

// A lump with data keeps its real offset and size; an absent and an empty one come out alike, with
// the standard name and no data.
void LevelLumpEntries(const WadImage &wad, const LevelData &level,
                      DirEntry (&entries)[kLevelLumpCount]) {
    for (int k = 0; k < kLevelLumpCount; k++) {
        int i = level.lumps[k];
        if (i >= 0 && wad.directory[size_t(i)].size > 0) {
            entries[k] = wad.directory[size_t(i)];
        } else {
            entries[k] = DirEntry{};
            CopyLumpName(entries[k].name, kLevelLumpNames[k]);
        }
    }
}
