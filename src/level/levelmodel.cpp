/*
 * Holds the edited level as global arrays of fixed-size records and manages their storage:
 * allocation, growth by one record at a time, release, and a check of the references between
 * records. FindKindArray ties an ObjectKind to its array, count, capacity, record size and growth
 * step, so ResizeObject, HasRoomFor and RecordSize share one piece of code for the five kinds.
 * Capacities must be set before the arrays are allocated from them, and the pointers must be
 * registered with far memory before a resize. Records are added and removed only at the end, so
 * deleting from the middle means moving records first.
 */
#include "level/levelmodel.h"

#include <cstdio>

#include "app/messages.h"
#include "memory/farmemory.h"

Thing *ThingArray = nullptr;
LineDef *LineDefArray = nullptr;
SideDef *SideDefArray = nullptr;
Vertex *VertexArray = nullptr;
Sector *SectorArray = nullptr;

int16_t ThingCount = 0;
int16_t LineDefCount = 0;
int16_t SideDefCount = 0;
int16_t VertexCount = 0;
int16_t SectorCount = 0;

int16_t ThingCapacity = 0;
int16_t LineDefCapacity = 0;
int16_t SideDefCapacity = 0;
int16_t VertexCapacity = 0;
int16_t SectorCapacity = 0;

int16_t SegCount = 0;
int16_t SSectorCount = 0;
int16_t NodeCount = 0;
uint16_t RejectSize = 0;
uint16_t BlockmapSize = 0;

int16_t LevelMinX = 0;
int16_t LevelMinY = 0;
int16_t LevelMaxX = 0;
int16_t LevelMaxY = 0;

// Room for the eight characters of a WAD lump name and the terminating zero.
char LevelName[9] = "";

bool LevelChanged = false;
bool MapChanged = false;
bool LevelIsNew = false;
std::vector<int16_t> VertexFileNumbers;

namespace {

// One kind's array as ResizeObject sees it.
struct KindArray {
    // Address of the global pointer, not of the block, so that a resize can store the block's new
    // place there.
    void **array;
    int16_t *count;
    int16_t *capacity;
    int recordSize;
    // Records added to the capacity at once, so that not every added object costs a resize.
    int16_t growthStep;
    const char *name;
};

// The pointers filled in lead to the globals themselves, so writing through them changes the
// model. On false nothing is written to out, and the caller must not read it.
bool FindKindArray(ObjectKind kind, KindArray *out) {
    switch (kind) {
    case kThing:
        *out = {reinterpret_cast<void **>(&ThingArray),
                &ThingCount,
                &ThingCapacity,
                sizeof(Thing),
                200,
                "Things"};
        return true;
    case kLineDef:
        *out = {reinterpret_cast<void **>(&LineDefArray),
                &LineDefCount,
                &LineDefCapacity,
                sizeof(LineDef),
                146,
                "LineDefs"};
        return true;
    case kSideDef:
        *out = {reinterpret_cast<void **>(&SideDefArray),
                &SideDefCount,
                &SideDefCapacity,
                sizeof(SideDef),
                272,
                "SideDefs"};
        return true;
    case kVertex:
        *out = {reinterpret_cast<void **>(&VertexArray),
                &VertexCount,
                &VertexCapacity,
                sizeof(Vertex),
                200,
                "Vertices"};
        return true;
    case kSector:
        *out = {reinterpret_cast<void **>(&SectorArray),
                &SectorCount,
                &SectorCapacity,
                sizeof(Sector),
                78,
                "Sectors"};
        return true;
    default: return false;
    }
}

} // namespace

void RegisterLevelModel() {
    RegisterLevelArray(kThingArray, reinterpret_cast<void **>(&ThingArray), &ThingCapacity,
                       sizeof(Thing));
    RegisterLevelArray(kLineDefArray, reinterpret_cast<void **>(&LineDefArray), &LineDefCapacity,
                       sizeof(LineDef));
    RegisterLevelArray(kSideDefArray, reinterpret_cast<void **>(&SideDefArray), &SideDefCapacity,
                       sizeof(SideDef));
    RegisterLevelArray(kVertexArray, reinterpret_cast<void **>(&VertexArray), &VertexCapacity,
                       sizeof(Vertex));
    RegisterLevelArray(kSectorArray, reinterpret_cast<void **>(&SectorArray), &SectorCapacity,
                       sizeof(Sector));
}

int SectorOfSide(int side) {
    if (side < 0 || side >= SideDefCount)
        return -1;
    int s = SideDefArray[side].sector;
    // The stored number is checked as well, so a caller only has to test for -1 before indexing
    // SectorArray.
    return s >= 0 && s < SectorCount ? s : -1;
}

void *AllocLevelArray(ObjectKind kind, int16_t capacity) {
    return AllocFar(static_cast<int32_t>(capacity) * RecordSize(kind));
}

void StartEmptyLevel() {
    DiscardLevel();
    RegisterLevelModel();
    // The capacities come before the allocations that read them; DiscardLevel has left the
    // previous level's values in place.
    ThingCapacity = 200;
    LineDefCapacity = 1500;
    SideDefCapacity = 2000;
    VertexCapacity = 1000;
    SectorCapacity = 300;
    ThingArray = static_cast<Thing *>(AllocLevelArray(kThing, ThingCapacity));
    LineDefArray = static_cast<LineDef *>(AllocLevelArray(kLineDef, LineDefCapacity));
    SideDefArray = static_cast<SideDef *>(AllocLevelArray(kSideDef, SideDefCapacity));
    VertexArray = static_cast<Vertex *>(AllocLevelArray(kVertex, VertexCapacity));
    SectorArray = static_cast<Sector *>(AllocLevelArray(kSector, SectorCapacity));
    SegCount = 0;
    SSectorCount = 0;
    NodeCount = 0;
    RejectSize = 0;
    BlockmapSize = 0;
    // An inverted box, so that the first Vertex given to WidenLevelBounds becomes both minimum and
    // maximum on each axis.
    LevelMinX = 32767;
    LevelMinY = 32767;
    LevelMaxX = -32767;
    LevelMaxY = -32767;
}

int RecordSize(ObjectKind kind) {
    KindArray k;
    return FindKindArray(kind, &k) ? k.recordSize : 0;
}

bool HasRoomFor(ObjectKind kind, int n) {
    KindArray k;
    if (!FindKindArray(kind, &k))
        return false;
    // Subtracting from the limit avoids a sum that could overflow for a large n. With 32760
    // objects held, 7 more fit and 8 do not.
    return n <= kMaxObjectCount - *k.count;
}

// Nothing is written into an added record here: the caller fills it in at index count - 1. Growing
// may move the block, so pointers into the array taken before the call must be fetched again.
bool ResizeObject(ObjectKind kind, int direction) {
    KindArray k;
    if (!FindKindArray(kind, &k))
        FatalError("ResizeObject wrong type %d", static_cast<int>(kind));
    if (direction <= 0) {
        // Only the count drops; the block and its capacity stay, and the next addition reuses the
        // room.
        if (*k.count > 0)
            (*k.count)--;
        return true;
    }
    // The count is 16-bit: refuse rather than wrap into negative numbers.
    if (*k.count >= kMaxObjectCount) {
        ShowMessage(1, 25, 1, "A level holds at most %d %s; no more can be added", kMaxObjectCount,
                    k.name);
        return false;
    }
    (*k.count)++;
    if (*k.count > *k.capacity) {
        RegisterLevelModel();
        // Worked out as int because the sum can pass 16 bits: 32700 Things plus 200 gives 32900,
        // which is then cut to 32767. The count was below the limit before it went up, so the cut
        // capacity still covers it.
        int capacity = *k.capacity + k.growthStep;
        if (capacity > kMaxObjectCount)
            capacity = kMaxObjectCount;
        *k.capacity = static_cast<int16_t>(capacity);
        *k.array = ResizeFar(*k.array, static_cast<int32_t>(capacity) * k.recordSize);
    }
    return true;
}

void DiscardLevel() {
    if (ThingArray)
        FreeFar(ThingArray);
    // Clearing the pointer keeps a second call from freeing the block twice. A new level does pass
    // here twice, from LoadLevel and again from StartEmptyLevel.
    ThingArray = nullptr;
    ThingCount = 0;
    if (VertexArray)
        FreeFar(VertexArray);
    VertexArray = nullptr;
    VertexCount = 0;
    if (LineDefArray)
        FreeFar(LineDefArray);
    LineDefArray = nullptr;
    LineDefCount = 0;
    if (SideDefArray)
        FreeFar(SideDefArray);
    SideDefArray = nullptr;
    SideDefCount = 0;
    if (SectorArray)
        FreeFar(SectorArray);
    SectorArray = nullptr;
    SectorCount = 0;
    // Because the flag is cleared here, ReadLevel can set it only after StartEmptyLevel has
    // returned.
    LevelIsNew = false;
    // Loading appends to this table, so entries left from the previous level would shift the new
    // ones.
    VertexFileNumbers.clear();
}

// The tests are independent, not else-if: in an empty box the point (64, -128) has to set all four
// limits.
void WidenLevelBounds(const Vertex &p) {
    if (p.x < LevelMinX)
        LevelMinX = p.x;
    if (p.x > LevelMaxX)
        LevelMaxX = p.x;
    if (p.y < LevelMinY)
        LevelMinY = p.y;
    if (p.y > LevelMaxY)
        LevelMaxY = p.y;
}

std::vector<std::string> FindBrokenReferences(int limit) {
    std::vector<std::string> faults;
    char text[160];
    auto add = [&](const char *format, int a, int b, int c) {
        // Once the limit is reached the loops run on without adding; loading passes 1, since a
        // single fault is enough to refuse a level.
        if (static_cast<int>(faults.size()) >= limit)
            return;
        // The level name always goes in as the second value, so each format must take a number, a
        // string and two numbers in that order.
        std::snprintf(text, sizeof text, format, a, LevelName, b, c);
        faults.push_back(text);
    };
    for (int i = 0; i < LineDefCount; i++) {
        const LineDef &ld = LineDefArray[i];
        for (int v : {ld.startVertex, ld.endVertex})
            if (v < 0 || v >= VertexCount)
                add("LineDef %d of level %s uses Vertex %d; VERTEXES holds %d", i, v, VertexCount);
        // Here -1 is allowed and means no SideDef: with 5 SideDefs, -1 to 4 pass while -2 and 5
        // are reported.
        for (int side : {ld.sideDef1, ld.sideDef2})
            if (side < -1 || side >= SideDefCount)
                add("LineDef %d of level %s uses SideDef %d; SIDEDEFS holds %d", i, side,
                    SideDefCount);
    }
    for (int i = 0; i < SideDefCount; i++) {
        int sector = SideDefArray[i].sector;
        if (sector < 0 || sector >= SectorCount)
            add("SideDef %d of level %s faces Sector %d; SECTORS holds %d", i, sector, SectorCount);
    }
    return faults;
}
