#include "nodebuilder/levelio.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "nodebuilder/buildfail.h"
#include "nodebuilder/buildscreen.h"

namespace {

// Checks that the lump lies inside the file.
void CheckLumpFits(const NodeBuild &build, const DirEntry &entry) {
    if (entry.size == 0)
        return; // nothing is read, wherever it points
    int64_t end = int64_t{entry.offset} + entry.size;
    if (entry.offset < 0 || entry.size < 0 || end > static_cast<int64_t>(build.input.size())) {
        char name[9];
        LumpNameString(entry.name, name);
        AbortBuild("Lump %s (offset %d, size %d) lies outside %s", name, entry.offset,
                   entry.size, build.inputName.c_str());
    }
}

template <typename Record>
std::vector<Record> ReadRecords(const NodeBuild &build, const DirEntry &entry) {
    CheckLumpFits(build, entry);
    std::vector<Record> records(static_cast<size_t>(entry.size) / sizeof(Record));
    if (!records.empty())
        std::memcpy(records.data(), build.input.data() + entry.offset,
                    records.size() * sizeof(Record));
    return records;
}

void CheckSideDefNumber(const NodeBuild &build, int32_t lineDef, int16_t sideDef) {
    if (sideDef != -1 && (sideDef < 0 || sideDef >= static_cast<int32_t>(build.sideDefs.size())))
        AbortBuild("LineDef %d refers to SideDef %d, but there are %d SideDefs", lineDef, sideDef,
                   static_cast<int>(build.sideDefs.size()));
}

void CheckSectorNumber(const NodeBuild &build, int16_t sideDef) {
    if (sideDef == -1)
        return;
    int16_t sector = build.sideDefs[sideDef].sector;
    if (sector < 0 || sector >= static_cast<int32_t>(build.sectors.size()))
        AbortBuild("SideDef %d refers to Sector %d, but there are %d Sectors", sideDef, sector,
                   static_cast<int>(build.sectors.size()));
}

void PutBytes(std::vector<uint8_t> &out, const void *data, size_t size) {
    const uint8_t *p = static_cast<const uint8_t *>(data);
    out.insert(out.end(), p, p + size);
}

template <typename Record>
void PutRecords(std::vector<uint8_t> &out, const std::vector<Record> &records) {
    if (!records.empty())
        PutBytes(out, records.data(), records.size() * sizeof(Record));
}

} // namespace

void ReadWadDirectory(NodeBuild &build) {
    const std::vector<uint8_t> &in = build.input;
    if (in.size() < sizeof(WadHeader))
        AbortBuild("%s is not a WAD file: it is shorter than its 12-byte header",
                   build.inputName.c_str());
    std::memcpy(&build.header, in.data(), sizeof(WadHeader));
    const WadHeader &h = build.header;
    int64_t dirEnd = int64_t{h.dirOffset} + int64_t{h.numEntries} * sizeof(DirEntry);
    if (h.numEntries < 0 || h.dirOffset < 0 || dirEnd > static_cast<int64_t>(in.size()))
        AbortBuild("%s has a damaged directory (%d entries at offset %d)", build.inputName.c_str(),
                   h.numEntries, h.dirOffset);
    build.directory.resize(static_cast<size_t>(h.numEntries));
    if (h.numEntries > 0)
        std::memcpy(build.directory.data(), in.data() + h.dirOffset,
                    build.directory.size() * sizeof(DirEntry));
    std::memset(build.levelName, 0, sizeof build.levelName);
    if (!build.directory.empty())
        std::memcpy(build.levelName, build.directory[0].name, 5);
    std::memcpy(build.wadType, h.magic, 4);
    build.wadType[4] = 0;
}

const DirEntry &FindLump(const NodeBuild &build, const char *name) {
    for (const DirEntry &e : build.directory) {
        char entryName[9];
        LumpNameString(e.name, entryName);
        if (std::strcmp(entryName, name) == 0)
            return e;
    }
    AbortBuild("Cannot find %s", name);
}

void CompactVertices(NodeBuild &build, const std::vector<Vertex> &input) {
    int32_t n = static_cast<int32_t>(input.size());
    BuildScreen *screen = build.screen;
    if (screen) {
        char text[48];
        std::snprintf(text, sizeof text, "Vertexes   ....%5ld", static_cast<long>(n));
        PrintAt(*screen, 1, screen->statusRow, text);
        ProgressBar(*screen, kBarColumn, screen->statusRow, -1);
    }
    // Vertices are visited in ascending order and the new number never
    // exceeds the old, so one pass over a map of new numbers gives the same
    // renumbering as rewriting the references vertex by vertex.
    std::vector<int32_t> newNumber(n, -1);
    for (const LineDef &ld : build.lineDefs) {
        newNumber[ld.startVertex] = 0;
        newNumber[ld.endVertex] = 0;
    }
    build.vertices.clear();
    build.vertices.reserve(static_cast<size_t>(n) + n / 30);
    for (int32_t i = 0; i < n; i++) {
        if (screen)
            ProgressBar(*screen, kBarColumn, screen->statusRow, static_cast<long>(int64_t{i} * 100 / n));
        if (newNumber[i] < 0)
            continue;
        newNumber[i] = static_cast<int32_t>(build.vertices.size());
        build.vertices.push_back(input[i]);
    }
    for (LineDef &ld : build.lineDefs) {
        ld.startVertex = static_cast<int16_t>(newNumber[ld.startVertex]);
        ld.endVertex = static_cast<int16_t>(newNumber[ld.endVertex]);
    }
    if (screen) {
        ProgressBar(*screen, kBarColumn, screen->statusRow, 100);
        PlainRow(*screen, screen->statusRow);
        screen->statusRow++;
    }
}

void ReadLevelLumps(NodeBuild &build) {
    const DirEntry &things = FindLump(build, "THINGS");
    if (things.size == 0)
        AbortBuild("No Things Found?");
    build.things = ReadRecords<Thing>(build, things);

    const DirEntry &lineDefs = FindLump(build, "LINEDEFS");
    if (lineDefs.size == 0)
        AbortBuild("No LineDefs found");
    build.lineDefs = ReadRecords<LineDef>(build, lineDefs);
    if (static_cast<int32_t>(build.lineDefs.size()) > kMaxLineDefs)
        AbortBuild("Level has %d LineDefs, more than %d (LineDef numbers are 16-bit)",
                   static_cast<int>(build.lineDefs.size()), kMaxLineDefs);

    const DirEntry &sideDefs = FindLump(build, "SIDEDEFS");
    if (sideDefs.size == 0)
        AbortBuild("No SideDefs found");
    build.sideDefs = ReadRecords<SideDef>(build, sideDefs);
    for (int32_t i = 0; i < static_cast<int32_t>(build.lineDefs.size()); i++) {
        CheckSideDefNumber(build, i, build.lineDefs[i].sideDef1);
        CheckSideDefNumber(build, i, build.lineDefs[i].sideDef2);
    }

    const DirEntry &vertexes = FindLump(build, "VERTEXES");
    if (vertexes.size == 0)
        AbortBuild("No Vertexes found");
    std::vector<Vertex> input = ReadRecords<Vertex>(build, vertexes);
    int32_t n = static_cast<int32_t>(input.size());
    for (int32_t i = 0; i < static_cast<int32_t>(build.lineDefs.size()); i++) {
        const LineDef &ld = build.lineDefs[i];
        if (ld.startVertex < 0 || ld.startVertex >= n || ld.endVertex < 0 || ld.endVertex >= n)
            AbortBuild("LineDef %d refers to Vertices %d and %d, but there are %d Vertices", i,
                       ld.startVertex, ld.endVertex, n);
    }
    CompactVertices(build, input);

    build.inputSegs = FindLump(build, "SEGS").size / kSegRecordSize;
    build.inputSubsectors = FindLump(build, "SSECTORS").size / kSSectorRecordSize;
    build.inputNodes = FindLump(build, "NODES").size / kNodeRecordSize;

    build.sectors = ReadRecords<Sector>(build, FindLump(build, "SECTORS"));
    if (static_cast<int32_t>(build.sectors.size()) > kMaxSectors)
        AbortBuild("Level has %d Sectors, more than %d (Sector numbers are 16-bit)",
                   static_cast<int>(build.sectors.size()), kMaxSectors);
    for (const LineDef &ld : build.lineDefs) {
        CheckSectorNumber(build, ld.sideDef1);
        CheckSectorNumber(build, ld.sideDef2);
    }

    // The output directory is the input's first eleven entries, filled by
    // position, so the input must have the level's layout.
    if (build.directory.size() < static_cast<size_t>(kOutputEntries))
        AbortBuild("%s is not a one-level WAD: it has %d directory entries, not %d",
                   build.inputName.c_str(), static_cast<int>(build.directory.size()),
                   kOutputEntries);
    for (int i = 0; i < kLevelLumpCount; i++) {
        char name[9];
        LumpNameString(build.directory[i + 1].name, name);
        if (std::strcmp(name, kLevelLumpNames[i]) != 0)
            AbortBuild("%s is not a one-level WAD: entry %d is %s, not %s",
                       build.inputName.c_str(), i + 1, name, kLevelLumpNames[i]);
    }
}

int32_t ExpectedNodeCount(const NodeBuild &build) {
    int32_t expected = build.inputNodes;
    if (expected <= 100)
        expected = static_cast<int32_t>(build.lineDefs.size()) / 3;
    return expected;
}

void ReadReject(NodeBuild &build) {
    int64_t sectors = static_cast<int64_t>(build.sectors.size());
    size_t size = static_cast<size_t>((sectors * sectors + 7) / 8);
    try {
        build.reject.assign(size, 0);
    } catch (const std::bad_alloc &) {
        AbortBuild("cannot allocate %lu bytes", static_cast<unsigned long>(size));
    }
    const DirEntry &entry = build.directory[9];
    CheckLumpFits(build, entry);
    size_t have = std::min(size, static_cast<size_t>(entry.size));
    if (have > 0)
        std::memcpy(build.reject.data(), build.input.data() + entry.offset, have);
}

std::vector<uint8_t> BuildOutputWad(const NodeBuild &build) {
    DirEntry dir[kOutputEntries];
    std::memcpy(dir, build.directory.data(), sizeof dir);
    int32_t sizes[kLevelLumpCount] = {
        static_cast<int32_t>(build.things.size() * sizeof(Thing)),
        static_cast<int32_t>(build.lineDefs.size() * sizeof(LineDef)),
        static_cast<int32_t>(build.sideDefs.size() * sizeof(SideDef)),
        static_cast<int32_t>(build.vertices.size() * sizeof(Vertex)),
        static_cast<int32_t>(build.segs.size() * sizeof(SegRecord)),
        static_cast<int32_t>(build.subsectors.size() * sizeof(SSectorRecord)),
        static_cast<int32_t>(build.nodes.size() * sizeof(NodeRecord)),
        static_cast<int32_t>(build.sectors.size() * sizeof(Sector)),
        static_cast<int32_t>(build.reject.size()),
        static_cast<int32_t>(build.blockmap.size() * 2),
    };
    int32_t offset = sizeof(WadHeader);
    for (int i = 0; i < kLevelLumpCount; i++) {
        dir[i + 1].offset = offset;
        dir[i + 1].size = sizes[i];
        offset += sizes[i];
    }
    WadHeader header;
    std::memcpy(header.magic, build.header.magic, 4);
    header.numEntries = kOutputEntries;
    header.dirOffset = offset;

    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(offset) + sizeof dir);
    PutBytes(out, &header, sizeof header);
    PutRecords(out, build.things);
    PutRecords(out, build.lineDefs);
    PutRecords(out, build.sideDefs);
    PutRecords(out, build.vertices);
    PutRecords(out, build.segs);
    PutRecords(out, build.subsectors);
    PutRecords(out, build.nodes);
    PutRecords(out, build.sectors);
    PutRecords(out, build.reject);
    PutRecords(out, build.blockmap);
    PutBytes(out, dir, sizeof dir);
    return out;
}
