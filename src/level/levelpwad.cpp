// The PWAD of one level as a save writes it: the marker and the ten lumps in
// the game's order, with no gaps, then the 11-entry directory.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "level/levelmodel.h"
#include "level/levelsave.h"
#include "platform/files.h"
#include "platform/process.h"
#include "wad/wadformat.h"

namespace {

// Directory positions of the lumps in the saved file.
enum SavedLump {
    // These values index both the sizes and the directory. The marker takes 0, so position i gets
    // its name from kLevelLumpNames[i - 1], and the two orders must stay in step.
    kSavedMarker,
    kSavedThings,
    kSavedLineDefs,
    kSavedSideDefs,
    kSavedVertexes,
    kSavedSegs,
    kSavedSSectors,
    kSavedNodes,
    kSavedSectors,
    kSavedReject,
    kSavedBlockmap
};

// The lump of that name after a level's marker, as loading found it.
const DirEntry *LevelLump(const DirEntry *marker, const char *name) {
    // The walk relies on an entry with offset -1 to end it; a null marker yields null at once. The
    // first match wins, which is the one nearest after the marker.
    for (const DirEntry *e = marker; e && e->offset != -1; e++)
        if (LumpNamesEqual(e->name, name))
            return e;
    return nullptr;
}

// The file's VERTEXES serve only while the model's Vertices are the ones
// loaded from it.
bool CopiesVertices(const LevelPwadSource &source) {
    // The table has one entry per loaded Vertex, so a differing count shows that it no longer
    // describes the model. Sizing and writing both ask this function, which keeps the directory in
    // agreement with the bytes written.
    return source.copyVertices && source.stream && VertexFileNumbers.size() == size_t(VertexCount);
}

int32_t SourceSize(const LevelPwadSource &source, const char *name) {
    const DirEntry *e = source.stream ? LevelLump(source.marker, name) : nullptr;
    return e ? e->size : 0;
}

// Writes front to back and keeps the first failure. After that Put, Zeros and Copy write nothing
// more, so WriteLevelPwad can run its whole sequence and return the failure at the end.
struct Writer {
    std::FILE *out;
    int32_t written = 0;
    std::string failure;
    // A reference, so the source must outlive the Writer.
    const LevelPwadSource &source;

    bool Put(const void *data, int32_t bytes) {
        if (!failure.empty())
            return false;
        // Cleared so that an older error is not reported; a short write that sets no errno is
        // reported as EIO.
        errno = 0;
        if (bytes > 0 && WriteFile(out, data, size_t(bytes)) != size_t(bytes)) {
            failure = "cannot write: " + SystemErrorText(errno ? errno : EIO);
            return false;
        }
        written += bytes;
        return true;
    }
    bool Zeros(int32_t bytes) {
        static const char zero[4096] = {};
        while (bytes > 0 && failure.empty()) {
            // Goes out in pieces of at most 4096 bytes: 10000 zeros become 4096, 4096 and 1808.
            int32_t piece = std::min<int32_t>(bytes, sizeof zero);
            Put(zero, piece);
            bytes -= piece;
        }
        return failure.empty();
    }
    // The first `bytes` of the source's lump, through one bounded buffer.
    bool Copy(const char *name, int32_t bytes) {
        const DirEntry *e = LevelLump(source.marker, name);
        // Tested before the missing entry is, so a lump the source lacks, whose size is 0, is not
        // a failure.
        if (bytes <= 0 || !failure.empty())
            return failure.empty();
        if (!e || !SeekFile(source.stream, e->offset)) {
            failure = std::string("cannot find lump ") + name + " in the level's file";
            return false;
        }
        // At most 16384 bytes are held at a time: a lump of 40000 is copied as 16384, 16384 and
        // 7232.
        std::vector<char> buffer(size_t(std::min<int32_t>(bytes, 16384)));
        while (bytes > 0 && failure.empty()) {
            int32_t piece = std::min<int32_t>(bytes, int32_t(buffer.size()));
            if (ReadFile(source.stream, buffer.data(), size_t(piece)) != size_t(piece)) {
                failure = std::string("cannot read lump ") + name + " of the level's file";
                return false;
            }
            Put(buffer.data(), piece);
            bytes -= piece;
        }
        return failure.empty();
    }
    void Progress() {
        if (source.progress && failure.empty())
            source.progress(written);
    }
};

// The saved size of each directory entry.
void LumpSizes(const LevelPwadSource &source, int32_t sizes[kSaveLumpCount]) {
    // SEGS, SSECTORS, NODES and BLOCKMAP are copied together or all saved with size 0. REJECT
    // differs: its size follows from the present Sector count.
    bool nodes = source.copyNodes && source.stream;
    sizes[kSavedMarker] = 0;
    sizes[kSavedThings] = int32_t(ThingCount) * int32_t(sizeof(Thing));
    sizes[kSavedLineDefs] = int32_t(LineDefCount) * int32_t(sizeof(LineDef));
    sizes[kSavedSideDefs] = int32_t(SideDefCount) * int32_t(sizeof(SideDef));
    // The copied lump keeps its full size, including Vertices that loading dropped, so it can be
    // larger than VertexCount records.
    sizes[kSavedVertexes] = CopiesVertices(source) ? SourceSize(source, "VERTEXES")
                                                   : int32_t(VertexCount) * int32_t(sizeof(Vertex));
    sizes[kSavedSegs] = nodes ? SourceSize(source, "SEGS") : 0;
    sizes[kSavedSSectors] = nodes ? SourceSize(source, "SSECTORS") : 0;
    sizes[kSavedNodes] = nodes ? SourceSize(source, "NODES") : 0;
    sizes[kSavedSectors] = int32_t(SectorCount) * int32_t(sizeof(Sector));
    sizes[kSavedReject] = RejectBytes(SectorCount);
    sizes[kSavedBlockmap] = nodes ? SourceSize(source, "BLOCKMAP") : 0;
}

} // namespace

int32_t RejectBytes(int16_t sectors) {
    int32_t n = sectors;
    // One bit per ordered pair of Sectors, rounded up to whole bytes: 10 Sectors need 100 bits, so
    // 13 bytes. Even 32767 squared fits in 32 bits.
    return (n * n + 7) / 8;
}

int32_t LevelPwadSize(const LevelPwadSource &source) {
    int32_t sizes[kSaveLumpCount];
    LumpSizes(source, sizes);
    int32_t total = int32_t(sizeof(WadHeader)) + kSaveLumpCount * int32_t(sizeof(DirEntry));
    for (int32_t size : sizes)
        total += size;
    return total;
}

std::string WriteLevelPwad(std::FILE *out, const char *levelName, const LevelPwadSource &source) {
    int32_t sizes[kSaveLumpCount];
    LumpSizes(source, sizes);
    DirEntry directory[kSaveLumpCount];
    // The offsets are fixed before anything is written, so the lumps below must go out in
    // SavedLump order with exactly these sizes. The marker is empty and therefore shares its
    // offset with THINGS.
    int32_t offset = int32_t(sizeof(WadHeader));
    for (int i = 0; i < kSaveLumpCount; i++) {
        std::memset(&directory[i], 0, sizeof directory[i]);
        directory[i].offset = offset;
        directory[i].size = sizes[i];
        CopyLumpName(directory[i].name, i == kSavedMarker ? levelName : kLevelLumpNames[i - 1]);
        offset += sizes[i];
    }
    WadHeader header;
    std::memcpy(header.magic, "PWAD", 4);
    header.numEntries = kSaveLumpCount;
    // After the loop offset is the end of BLOCKMAP, where the directory goes.
    header.dirOffset = offset;

    Writer w{out, 0, {}, source};
    w.Put(&header, sizeof header);
    w.Put(ThingArray, sizes[kSavedThings]);
    w.Progress();
    if (CopiesVertices(source)) {
        // The file's Vertices keep their numbers: LineDefs go back to them.
        for (int i = 0; i < LineDefCount && w.failure.empty(); i++) {
            // A copy is renumbered, so the model keeps its own Vertex numbers after the save. If
            // loading kept the file's Vertices 0, 2 and 5, the model's Vertex 1 is written as 2.
            LineDef ld = LineDefArray[i];
            // The numbers index VertexFileNumbers next, which has exactly VertexCount entries in
            // this branch.
            if (ld.startVertex < 0 || ld.startVertex >= VertexCount || ld.endVertex < 0 ||
                ld.endVertex >= VertexCount) {
                w.failure = "LineDef " + std::to_string(i) + " uses a Vertex that does not exist";
                break;
            }
            ld.startVertex = VertexFileNumbers[size_t(ld.startVertex)];
            ld.endVertex = VertexFileNumbers[size_t(ld.endVertex)];
            w.Put(&ld, sizeof ld);
        }
    } else {
        w.Put(LineDefArray, sizes[kSavedLineDefs]);
    }
    w.Progress();
    w.Put(SideDefArray, sizes[kSavedSideDefs]);
    w.Progress();
    if (CopiesVertices(source))
        w.Copy("VERTEXES", sizes[kSavedVertexes]);
    else
        w.Put(VertexArray, sizes[kSavedVertexes]);
    w.Progress();
    w.Copy("SEGS", sizes[kSavedSegs]);
    w.Copy("SSECTORS", sizes[kSavedSSectors]);
    w.Copy("NODES", sizes[kSavedNodes]);
    w.Progress();
    w.Put(SectorArray, sizes[kSavedSectors]);
    w.Progress();
    // The old REJECT's head as far as it fits, then zeros (every pair may
    // see each other) to the new size.
    int32_t kept = source.clearReject || !source.copyNodes
                       ? 0
                       : std::min(sizes[kSavedReject], SourceSize(source, "REJECT"));
    // With 10 Sectors in the source and 12 now, the 13 old bytes are kept and 5 zeros fill up to
    // 18.
    w.Copy("REJECT", kept);
    w.Zeros(sizes[kSavedReject] - kept);
    w.Progress();
    w.Copy("BLOCKMAP", sizes[kSavedBlockmap]);
    w.Progress();
    w.Put(directory, sizeof directory);
    w.Progress();
    // Empty when everything was written. The stream is left open for the caller.
    return w.failure;
}
