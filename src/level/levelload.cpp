// LoadLevel: reads the five map lumps of a level into the model, keeping
// only the Vertices that LineDefs use, and notes the node lump sizes.
#include "level/levelmodel.h"

#include <cstdarg>
#include <cstring>
#include <initializer_list>
#include <string>

#include "app/messages.h"
#include "memory/farmemory.h"
#include "platform/text.h"
#include "wad/wadfiles.h"

std::string LevelLoadError;

namespace {

// A level that cannot be loaded: the reason travels up to LoadLevel, which
// gives back what was allocated and reports it. The file is the user's
// trouble, not the program's.
struct LevelRefused {
    std::string message;
};

[[noreturn]] __attribute__((format(printf, 1, 2))) void RefuseLevel(const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::string message = FormatTextList(format, args);
    va_end(args);
    throw LevelRefused{message};
}

// Each kind's lump and the spare records it gets at load.
struct KindLoad {
    ObjectKind kind;
    const char *lump;
    int16_t spare;
};
const KindLoad kThings = {kThing, "THINGS", 100};
const KindLoad kLineDefs = {kLineDef, "LINEDEFS", 280};
const KindLoad kSideDefs = {kSideDef, "SIDEDEFS", 550};
const KindLoad kVertices = {kVertex, "VERTEXES", 560};
const KindLoad kSectors = {kSector, "SECTORS", 78};
// The Vertex capacity of a level whose LineDefs use no Vertex.
const int16_t kEmptyVertexCapacity = 1000;

DirEntry *FindLevelLump(const char *lump) {
    DirEntry *entry = CheckForEntry(&CurrentLevelWad, lump);
    if (!entry)
        RefuseLevel("%s: %s of level %s not found",
                    CurrentLevelWad.name ? CurrentLevelWad.name : "?", lump, LevelName);
    return entry;
}

void ReadLevelLump(const DirEntry *entry, const char *lump, void *destination, int32_t bytes) {
    if (bytes == 0)
        return;
    SeekWad(CurrentLevelWad.stream, CurrentLevelWad.name, entry->offset);
    if (ReadBlock(CurrentLevelWad.stream, destination, bytes) != bytes)
        RefuseLevel("%s: %s of level %s is cut short", CurrentLevelWad.name, lump, LevelName);
}

// Records in a lump; a level holds at most 32767 objects of a kind.
int16_t LumpRecordCount(const DirEntry *entry, const KindLoad &k) {
    int32_t count = entry->size / RecordSize(k.kind);
    if (count > kMaxObjectCount)
        RefuseLevel("%s: %s of level %s holds %ld records, more than %d", CurrentLevelWad.name,
                    k.lump, LevelName, static_cast<long>(count), kMaxObjectCount);
    return static_cast<int16_t>(count);
}

int16_t CapacityFor(int16_t count, int16_t spare) {
    int32_t capacity = static_cast<int32_t>(count) + spare;
    return static_cast<int16_t>(capacity > kMaxObjectCount ? kMaxObjectCount : capacity);
}

// Allocates the kind's array for count records plus the spare, and reads
// the lump into it. Returns the array.
void *LoadArray(const KindLoad &k, int16_t *count, int16_t *capacity) {
    const DirEntry *entry = FindLevelLump(k.lump);
    *count = LumpRecordCount(entry, k);
    *capacity = CapacityFor(*count, k.spare);
    void *array = AllocLevelArray(k.kind, *capacity);
    try {
        ReadLevelLump(entry, k.lump, array, static_cast<int32_t>(*count) * RecordSize(k.kind));
    } catch (const LevelRefused &) {
        FreeFar(array);
        throw;
    }
    return array;
}

// A node lump's record count, kept within its 16-bit field (these are
// statistics only: the level itself does not depend on them).
int16_t NodeLumpCount(const char *lump, int recordSize) {
    int32_t count = FindLevelLump(lump)->size / recordSize;
    return static_cast<int16_t>(count > kMaxObjectCount ? kMaxObjectCount : count);
}

uint16_t NodeLumpBytes(const char *lump) {
    int32_t size = FindLevelLump(lump)->size;
    return static_cast<uint16_t>(size > 65535 ? 65535 : size);
}

// Reads VERTEXES and keeps the Vertices that some LineDef uses, in file
// order; LineDefs are renumbered to the kept ones.
void LoadUsedVertices() {
    const DirEntry *entry = FindLevelLump(kVertices.lump);
    int32_t n = entry->size / static_cast<int32_t>(sizeof(Vertex));
    // Per lump Vertex: 0 unused, else its new number + 1.
    int16_t *use = static_cast<int16_t *>(AllocFar(n * static_cast<int32_t>(sizeof(int16_t))));
    std::memset(use, 0, static_cast<size_t>(n) * sizeof(int16_t));
    for (int i = 0; i < LineDefCount; i++) {
        const LineDef &ld = LineDefArray[i];
        if (ld.startVertex < 0 || ld.startVertex >= n || ld.endVertex < 0 || ld.endVertex >= n) {
            // The refusal does not end the program: give the map back.
            FreeFar(use);
            RefuseLevel("LineDef %d of level %s uses Vertices %d and %d; VERTEXES holds %ld", i,
                        LevelName, ld.startVertex, ld.endVertex, static_cast<long>(n));
        }
        use[ld.startVertex] = 1;
        use[ld.endVertex] = 1;
    }
    int32_t used = 0;
    for (int32_t v = 0; v < n; v++)
        used += use[v];
    // Vertex numbers stop at 32767, so at most 32768 can be used.
    if (used > kMaxObjectCount) {
        FreeFar(use);
        RefuseLevel("%s: level %s uses %ld Vertices, more than %d", CurrentLevelWad.name, LevelName,
                    static_cast<long>(used), kMaxObjectCount);
    }
    VertexCount = static_cast<int16_t>(used);
    VertexCapacity = used == 0 ? kEmptyVertexCapacity : CapacityFor(VertexCount, kVertices.spare);
    VertexArray = static_cast<Vertex *>(AllocLevelArray(kVertex, VertexCapacity));
    LevelMaxX = -32767;
    LevelMaxY = -32767;
    LevelMinX = 32767;
    LevelMinY = 32767;
    if (used > 0) {
        Vertex *all = static_cast<Vertex *>(AllocFar(n * static_cast<int32_t>(sizeof(Vertex))));
        try {
            ReadLevelLump(entry, kVertices.lump, all, n * static_cast<int32_t>(sizeof(Vertex)));
        } catch (const LevelRefused &) {
            FreeFar(all);
            FreeFar(use);
            throw;
        }
        int kept = 0;
        VertexFileNumbers.reserve(static_cast<size_t>(VertexCount));
        for (int32_t v = 0; v < n; v++) {
            if (!use[v])
                continue;
            const Vertex &p = all[v];
            VertexArray[kept] = p;
            VertexFileNumbers.push_back(static_cast<int16_t>(v));
            use[v] = static_cast<int16_t>(kept + 1);
            kept++;
            WidenLevelBounds(p);
        }
        FreeFar(all);
        if (kept != VertexCount) {
            FreeFar(use);
            FatalError("Vertex Error");
        }
        for (int i = 0; i < LineDefCount; i++) {
            LineDef &ld = LineDefArray[i];
            ld.startVertex = static_cast<int16_t>(use[ld.startVertex] - 1);
            ld.endVertex = static_cast<int16_t>(use[ld.endVertex] - 1);
        }
    }
    FreeFar(use);
}

// A SideDef or Sector number that names nothing would make every later
// operation read outside the arrays: such a level is refused, naming the
// object.
void CheckReferences() {
    std::vector<std::string> faults = FindBrokenReferences(1);
    if (!faults.empty())
        RefuseLevel("%s", faults[0].c_str());
}

void ReadLevel(bool newLevel) {
    // The marker first: finding it may reopen the PWAD, which refreshes
    // CurrentLevelWad from its slot before the directory pointer moves.
    DirEntry *marker = CheckForEntry(&CurrentLevelWad, LevelName);
    if (!marker)
        RefuseLevel("%s: level %s not found", CurrentLevelWad.name ? CurrentLevelWad.name : "?",
                    LevelName);
    CurrentLevelWad.directory = marker;

    if (newLevel) {
        // The file's lumps of this name stay as they are (their directory
        // is shared with every other user of the file); the save knows by
        // the flag that none of them belongs to the new level.
        StartEmptyLevel();
        LevelIsNew = true;
        return;
    }

    ThingArray = static_cast<Thing *>(LoadArray(kThings, &ThingCount, &ThingCapacity));
    LineDefArray = static_cast<LineDef *>(LoadArray(kLineDefs, &LineDefCount, &LineDefCapacity));
    SideDefArray = static_cast<SideDef *>(LoadArray(kSideDefs, &SideDefCount, &SideDefCapacity));
    LoadUsedVertices();
    SectorArray = static_cast<Sector *>(LoadArray(kSectors, &SectorCount, &SectorCapacity));
    CheckReferences();
    SegCount = NodeLumpCount("SEGS", kSegRecordSize);
    SSectorCount = NodeLumpCount("SSECTORS", kSSectorRecordSize);
    NodeCount = NodeLumpCount("NODES", kNodeRecordSize);
    RejectSize = NodeLumpBytes("REJECT");
    BlockmapSize = NodeLumpBytes("BLOCKMAP");
}

} // namespace

bool LoadLevel(bool newLevel) {
    CloseWads(kClosePwadsOnly, 0);
    DiscardLevel();
    RegisterLevelModel();
    LevelLoadError.clear();
    try {
        ReadLevel(newLevel);
    } catch (const LevelRefused &refused) {
        DiscardLevel();
        LevelLoadError = refused.message;
        return false;
    }
    return true;
}
