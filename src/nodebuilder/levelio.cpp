/*
 * Turns the input WAD into checked arrays in a NodeBuild and writes the finished build out again
 * as a WAD. ReadWadDirectory has to run first, then ReadLevelLumps, whose checks let later code
 * use the input's numbers as indexes. ReadReject must precede the output, because LayOutOutput
 * takes the REJECT size from it. WriteOutputWad sends header, lumps and directory to a sink, and
 * BuildOutputWad is such a sink that collects the bytes in memory.
 */
#include "nodebuilder/levelio.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "nodebuilder/buildfail.h"
#include "nodebuilder/buildscreen.h"
#include "platform/files.h"

namespace {

// Reads size bytes of the input at offset (inside the file, checked by the
// caller).
void ReadInput(const NodeBuild &build, int64_t offset, void *destination, size_t size) {
    // An empty vector may have a null data pointer, which must not reach memcpy even for zero
    // bytes.
    if (size == 0)
        return;
    // Without an open input file the whole input is in build.input.
    if (!build.inputFile) {
        std::memcpy(destination, build.input.data() + offset, size);
        return;
    }
    if (ReadFileAt(build.inputFile, offset, destination, size) != size)
        AbortBuild("%s cannot be read", build.inputName.c_str());
}

// Checks that the entry's lump lies inside the file.
void CheckLumpFits(const NodeBuild &build, const DirEntry &entry) {
    if (entry.size == 0)
        return; // nothing is read, wherever it points
    // Added in 64 bits: an offset and a size of 2000000000 each make 4000000000, which would
    // overflow 32 bits and could look like a small end.
    int64_t end = int64_t{entry.offset} + entry.size;
    if (entry.offset < 0 || entry.size < 0 || end > build.inputSize) {
        char name[9];
        LumpNameString(entry.name, name);
        AbortBuild("Lump %s (offset %d, size %d) lies outside %s", name, entry.offset, entry.size,
                   build.inputName.c_str());
    }
}

template <typename Record>
std::vector<Record> ReadRecords(const NodeBuild &build, const DirEntry &entry) {
    CheckLumpFits(build, entry);
    // The division drops an incomplete last record: 10 bytes of 4-byte records give 2 records, and
    // the last 2 bytes are not read. The check above has already refused a negative size, which
    // would become a huge count here.
    size_t count = static_cast<size_t>(entry.size) / sizeof(Record);
    std::vector<Record> records;
    try {
        records.resize(count);
    } catch (const std::bad_alloc &) {
        AbortBuild("cannot allocate %lu bytes", static_cast<unsigned long>(count * sizeof(Record)));
    }
    ReadInput(build, entry.offset, records.data(), count * sizeof(Record));
    return records;
}

void CheckObjectCount(size_t count, const char *kind) {
    if (count > static_cast<size_t>(kMaxInputObjects))
        AbortBuild("Level has %lu %s, more than %d", static_cast<unsigned long>(count), kind,
                   kMaxInputObjects);
}

// The records of a lump of level objects, at most kMaxInputObjects.
template <typename Record>
std::vector<Record> ReadObjects(const NodeBuild &build, const DirEntry &entry, const char *kind) {
    // The fit check comes first so that a negative size is reported as such; the count check then
    // refuses an oversized lump before memory is taken for it. ReadRecords checks the fit again
    // because it is also called directly for the vertices.
    CheckLumpFits(build, entry);
    CheckObjectCount(static_cast<size_t>(entry.size) / sizeof(Record), kind);
    return ReadRecords<Record>(build, entry);
}

void CheckSideDefNumber(const NodeBuild &build, int32_t lineDef, int16_t sideDef) {
    // A value of -1 means that the LineDef has no SideDef on that side; other negative values are
    // refused.
    if (sideDef != -1 && (sideDef < 0 || sideDef >= static_cast<int32_t>(build.sideDefs.size())))
        AbortBuild("LineDef %d refers to SideDef %d, but there are %d SideDefs", lineDef, sideDef,
                   static_cast<int>(build.sideDefs.size()));
}

// Indexes sideDefs without a test of its own, so CheckSideDefNumber must have accepted the number
// before.
void CheckSectorNumber(const NodeBuild &build, int16_t sideDef) {
    if (sideDef == -1)
        return;
    int16_t sector = build.sideDefs[sideDef].sector;
    if (sector < 0 || sector >= static_cast<int32_t>(build.sectors.size()))
        AbortBuild("SideDef %d refers to Sector %d, but there are %d Sectors", sideDef, sector,
                   static_cast<int>(build.sectors.size()));
}

} // namespace

void ReadWadDirectory(NodeBuild &build) {
    // For bytes in memory the size is taken from them; with an open file, inputSize must already
    // be set by the caller.
    if (!build.inputFile)
        build.inputSize = static_cast<int64_t>(build.input.size());
    if (build.inputSize < static_cast<int64_t>(sizeof(WadHeader)))
        AbortBuild("%s is not a WAD file: it is shorter than its 12-byte header",
                   build.inputName.c_str());
    ReadInput(build, 0, &build.header, sizeof(WadHeader));
    const WadHeader &h = build.header;
    // The product and the sum are taken in 64 bits, so a large entry count cannot wrap to a small
    // end. The test below also refuses negative values before the count is used for the resize.
    int64_t dirEnd = int64_t{h.dirOffset} + int64_t{h.numEntries} * sizeof(DirEntry);
    if (h.numEntries < 0 || h.dirOffset < 0 || dirEnd > build.inputSize)
        AbortBuild("%s has a damaged directory (%d entries at offset %d)", build.inputName.c_str(),
                   h.numEntries, h.dirOffset);
    try {
        build.directory.resize(static_cast<size_t>(h.numEntries));
    } catch (const std::bad_alloc &) {
        AbortBuild("cannot allocate %lu bytes", static_cast<unsigned long>(h.numEntries) *
                                                    static_cast<unsigned long>(sizeof(DirEntry)));
    }
    ReadInput(build, h.dirOffset, build.directory.data(),
              build.directory.size() * sizeof(DirEntry));
    std::memset(build.levelName, 0, sizeof build.levelName);
    // An input without directory entries leaves the name all zeros. Five characters hold a marker
    // such as MAP01 whole, and a longer name is cut.
    if (!build.directory.empty())
        std::memcpy(build.levelName, build.directory[0].name, 5);
    std::memcpy(build.wadType, h.magic, 4);
    build.wadType[4] = 0;
}

// Returns a reference into build.directory, so it stays valid only while that vector is not
// resized or replaced. When a name occurs twice, the earlier entry wins.
const DirEntry &FindLump(const NodeBuild &build, const char *name) {
    for (const DirEntry &e : build.directory) {
        char entryName[9];
        LumpNameString(e.name, entryName);
        if (std::strcmp(entryName, name) == 0)
            return e;
    }
    AbortBuild("Cannot find %s", name);
}

// For example, with five vertices and LineDefs 0-2 and 2-4, vertices 0, 2 and 4 are kept as 0, 1
// and 2, and the LineDefs become 0-1 and 1-2. The vertex numbers of the LineDefs must have been
// checked against the input, as they index the map directly.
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
        // Here 0 is just a mark for a vertex in use; the pass below replaces it with the real new
        // number, and unused vertices stay at -1.
        newNumber[ld.startVertex] = 0;
        newNumber[ld.endVertex] = 0;
    }
    build.vertices.clear();
    // Leaves about a thirtieth more room than the input count, 3100 places for 3000 vertices, so
    // that many can be added without moving the array.
    build.vertices.reserve(static_cast<size_t>(n) + n / 30);
    for (int32_t i = 0; i < n; i++) {
        // The division by n is reached only inside the loop, where n is at least 1. The 64-bit
        // product keeps i * 100 from overflowing.
        if (screen)
            ProgressBar(*screen, kBarColumn, screen->statusRow,
                        static_cast<long>(int64_t{i} * 100 / n));
        if (newNumber[i] < 0)
            continue;
        newNumber[i] = static_cast<int32_t>(build.vertices.size());
        build.vertices.push_back(input[i]);
    }
    for (LineDef &ld : build.lineDefs) {
        // The cast loses nothing: the new number is at most the old one, which already fitted 16
        // bits.
        ld.startVertex = static_cast<int16_t>(newNumber[ld.startVertex]);
        ld.endVertex = static_cast<int16_t>(newNumber[ld.endVertex]);
    }
    if (screen) {
        ProgressBar(*screen, kBarColumn, screen->statusRow, 100);
        PlainRow(*screen, screen->statusRow);
        screen->statusRow++;
    }
}

// Reads and checks in an order where a number is tested before it is used as an index: SideDef
// numbers before sector numbers, vertex numbers before the compaction. The references returned by
// FindLump stay good because the directory is not changed meanwhile.
void ReadLevelLumps(NodeBuild &build) {
    const DirEntry &things = FindLump(build, "THINGS");
    if (things.size == 0)
        AbortBuild("No Things Found?");
    build.things = ReadObjects<Thing>(build, things, "Things");

    const DirEntry &lineDefs = FindLump(build, "LINEDEFS");
    if (lineDefs.size == 0)
        AbortBuild("No LineDefs found");
    build.lineDefs = ReadObjects<LineDef>(build, lineDefs, "LineDefs");

    const DirEntry &sideDefs = FindLump(build, "SIDEDEFS");
    if (sideDefs.size == 0)
        AbortBuild("No SideDefs found");
    build.sideDefs = ReadObjects<SideDef>(build, sideDefs, "SideDefs");
    // Must wait until both lumps are read, since the limit is the number of SideDefs.
    for (int32_t i = 0; i < static_cast<int32_t>(build.lineDefs.size()); i++) {
        CheckSideDefNumber(build, i, build.lineDefs[i].sideDef1);
        CheckSideDefNumber(build, i, build.lineDefs[i].sideDef2);
    }

    const DirEntry &vertexes = FindLump(build, "VERTEXES");
    if (vertexes.size == 0)
        AbortBuild("No Vertexes found");
    // Read without the object limit, because unused vertices do not matter; the limit is applied
    // to those left after compaction.
    std::vector<Vertex> input = ReadRecords<Vertex>(build, vertexes);
    int32_t n = static_cast<int32_t>(input.size());
    for (int32_t i = 0; i < static_cast<int32_t>(build.lineDefs.size()); i++) {
        const LineDef &ld = build.lineDefs[i];
        if (ld.startVertex < 0 || ld.startVertex >= n || ld.endVertex < 0 || ld.endVertex >= n)
            AbortBuild("LineDef %d refers to Vertices %d and %d, but there are %d Vertices", i,
                       ld.startVertex, ld.endVertex, n);
    }
    CompactVertices(build, input);
    CheckObjectCount(build.vertices.size(), "Vertices in use");

    // Just the directory sizes of these three lumps are used, as record counts of the input's old
    // build; their contents are not read.
    build.inputSegs = FindLump(build, "SEGS").size / kSegRecordSize;
    build.inputSubsectors = FindLump(build, "SSECTORS").size / kSSectorRecordSize;
    build.inputNodes = FindLump(build, "NODES").size / kNodeRecordSize;

    const DirEntry &sectors = FindLump(build, "SECTORS");
    build.sectors = ReadObjects<Sector>(build, sectors, "Sectors");
    // Sectors come after the SideDefs in this function, so their numbers can be checked only now.
    // A SideDef that no LineDef uses is not looked at.
    for (const LineDef &ld : build.lineDefs) {
        CheckSectorNumber(build, ld.sideDef1);
        CheckSectorNumber(build, ld.sideDef2);
    }

    // The output directory is the input's first eleven entries, filled by
    // position, so the input must have the level's layout. The level marker
    // is copied as it stands, so it must describe the file too.
    if (build.directory.size() < static_cast<size_t>(kOutputEntries))
        AbortBuild("%s is not a one-level WAD: it has %d directory entries, not %d",
                   build.inputName.c_str(), static_cast<int>(build.directory.size()),
                   kOutputEntries);
    CheckLumpFits(build, build.directory[0]);
    // FindLump accepts the lumps in any order, but the output and ReadReject go by position, so
    // the order is enforced here. Entry 0, the marker, may have any name.
    for (int i = 0; i < kLevelLumpCount; i++) {
        char name[9];
        LumpNameString(build.directory[i + 1].name, name);
        if (std::strcmp(name, kLevelLumpNames[i]) != 0)
            AbortBuild("%s is not a one-level WAD: entry %d is %s, not %s", build.inputName.c_str(),
                       i + 1, name, kLevelLumpNames[i]);
    }
}

int32_t ExpectedNodeCount(const NodeBuild &build) {
    int32_t expected = build.inputNodes;
    // An input with 100 nodes or fewer is not taken as a guide: 80 nodes and 900 LineDefs give
    // 300, while 101 nodes give 101. With fewer than three LineDefs the result can be 0.
    if (expected <= 100)
        expected = static_cast<int32_t>(build.lineDefs.size()) / 3;
    return expected;
}

void ReadReject(NodeBuild &build) {
    int64_t sectors = static_cast<int64_t>(build.sectors.size());
    // One bit for each pair of sectors, rounded up to whole bytes: 10 sectors need (100 + 7) / 8 =
    // 13 bytes.
    build.rejectSize = static_cast<int32_t>((sectors * sectors + 7) / 8);
    // Taken by position, which relies on the layout check at the end of ReadLevelLumps.
    const DirEntry &entry = build.directory[1 + kRejectLump];
    CheckLumpFits(build, entry);
    // The part that comes from the input: with 13 bytes needed, a lump of 5 keeps 5 and leaves 8
    // to be zeros, and a lump of 20 keeps 13.
    build.rejectKept = std::min(build.rejectSize, entry.size);
}

OutputLayout LayOutOutput(const NodeBuild &build) {
    OutputLayout out;
    // Copies names and the marker's entry from the input, which needs at least kOutputEntries
    // entries there. Offsets and sizes of the ten lumps are replaced below.
    std::memcpy(out.directory, build.directory.data(), sizeof out.directory);
    // The order must match both the directory positions and the order in which WriteOutputWad
    // sends the data, or entries would describe the wrong bytes.
    int32_t sizes[kLevelLumpCount] = {
        static_cast<int32_t>(build.things.size() * sizeof(Thing)),
        static_cast<int32_t>(build.lineDefs.size() * sizeof(LineDef)),
        static_cast<int32_t>(build.sideDefs.size() * sizeof(SideDef)),
        static_cast<int32_t>(build.vertices.size() * sizeof(Vertex)),
        static_cast<int32_t>(build.segs.size() * sizeof(SegRecord)),
        static_cast<int32_t>(build.subsectors.size() * sizeof(SSectorRecord)),
        static_cast<int32_t>(build.nodes.size() * sizeof(NodeRecord)),
        static_cast<int32_t>(build.sectors.size() * sizeof(Sector)),
        build.rejectSize,
        static_cast<int32_t>(build.blockmap.size() * 2),
    };
    int32_t offset = sizeof(WadHeader);
    for (int i = 0; i < kLevelLumpCount; i++) {
        // With lump sizes 100 and 280, the first starts at 12, the second at 112 and the third at
        // 392; after the last lump, offset is where the directory starts.
        out.directory[i + 1].offset = offset;
        out.directory[i + 1].size = sizes[i];
        offset += sizes[i];
    }
    std::memcpy(out.header.magic, build.header.magic, 4);
    out.header.numEntries = kOutputEntries;
    out.header.dirOffset = offset;
    return out;
}

namespace {

template <typename Record> WritePiece Records(const std::vector<Record> &records) {
    return {records.data(), records.size() * sizeof(Record)};
}

} // namespace

// The pieces are pointers into the build's arrays and into layout, so nothing is copied here and
// both must stay unchanged while the sink works. After a failure the remaining calls are skipped.
bool WriteOutputWad(const NodeBuild &build, OutputSink &sink) {
    OutputLayout layout = LayOutOutput(build);
    WritePiece head[] = {{&layout.header, sizeof layout.header},
                         Records(build.things),
                         Records(build.lineDefs),
                         Records(build.sideDefs),
                         Records(build.vertices),
                         Records(build.segs),
                         Records(build.subsectors),
                         Records(build.nodes),
                         Records(build.sectors)};
    bool ok = sink.put(sink.context, head, std::size(head));
    // REJECT lies between SECTORS and BLOCKMAP and is not held in memory, so it splits the output
    // into two put calls. With nothing to keep, the input is not touched.
    ok = ok && (build.rejectKept == 0 ||
                sink.copyInput(sink.context, build.directory[1 + kRejectLump].offset,
                               static_cast<size_t>(build.rejectKept)));
    // What the input's REJECT lacks is zeros.
    WritePiece tail[] = {{nullptr, static_cast<size_t>(build.rejectSize - build.rejectKept)},
                         Records(build.blockmap),
                         {layout.directory, sizeof layout.directory}};
    return ok && sink.put(sink.context, tail, std::size(tail));
}

std::vector<uint8_t> BuildOutputWad(const NodeBuild &build) {
    // The sink takes plain function pointers, so the lambdas cannot capture anything; what they
    // need travels through the context pointer.
    struct Memory {
        const NodeBuild &build;
        std::vector<uint8_t> bytes;
    } memory{build, {}};
    OutputLayout layout = LayOutOutput(build);
    // The directory is last in the file, so its offset plus its size is the full length, and the
    // bytes are appended without reallocation.
    memory.bytes.reserve(static_cast<size_t>(layout.header.dirOffset) + sizeof layout.directory);
    OutputSink sink{&memory,
                    [](void *context, const WritePiece *pieces, size_t count) {
                        auto &m = *static_cast<Memory *>(context);
                        for (size_t i = 0; i < count; i++) {
                            const uint8_t *p = static_cast<const uint8_t *>(pieces[i].data);
                            // A null pointer stands for zeros, which resize supplies. An empty
                            // array may also give null, but its size is 0 and nothing is added.
                            if (p)
                                m.bytes.insert(m.bytes.end(), p, p + pieces[i].size);
                            else
                                m.bytes.resize(m.bytes.size() + pieces[i].size);
                        }
                        return true;
                    },
                    [](void *context, int64_t offset, size_t size) {
                        auto &m = *static_cast<Memory *>(context);
                        // The old length is remembered before growing, since the copied bytes go
                        // right after it; the data pointer is taken after the resize, which may
                        // move the buffer.
                        size_t at = m.bytes.size();
                        m.bytes.resize(at + size);
                        ReadInput(m.build, offset, m.bytes.data() + at, size);
                        return true;
                    }};
    // The result needs no test, as both callbacks return true; a failed read of the input ends in
    // AbortBuild instead.
    WriteOutputWad(build, sink);
    return memory.bytes;
}
