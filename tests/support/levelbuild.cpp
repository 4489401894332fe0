/*
 * Builds small levels straight in the global level model and turns the model back into bytes. Each
 * function that adds a single object grows its array by one, fills the last slot and returns that
 * index for later calls to refer to. Sectors therefore come before their sidedefs, and vertices
 * and sidedefs before the linedefs that join them.
 */
#include "support/levelbuild.h"

#include <cstring>

#include "level/levelmodel.h"
#include "nodebuilder/testlevel.h"

namespace {

// The field is padded with zeros and has no terminator when full: "FLOOR4_8" takes all eight
// bytes, "-" leaves seven zeros.
void SetName8(char field[8], const char *name) {
    std::memset(field, 0, 8);
    std::memcpy(field, name, strnlen(name, 8));
}

} // namespace

void BuildEmptyTestLevel() {
    StartEmptyLevel();
    // Cleared last, so that whatever StartEmptyLevel left in the flags cannot pass for a change
    // made by the test.
    LevelChanged = false;
    MapChanged = false;
}

int AddTestThing(int x, int y, int type) {
    ResizeObject(kThing, 1);
    // The new slot is the last one only after ResizeObject has raised the count.
    Thing &t = ThingArray[ThingCount - 1];
    t = Thing{static_cast<int16_t>(x), static_cast<int16_t>(y), 0, static_cast<int16_t>(type), 7};
    return ThingCount - 1;
}

int AddTestVertex(int x, int y) {
    ResizeObject(kVertex, 1);
    VertexArray[VertexCount - 1] = Vertex{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    return VertexCount - 1;
}

int AddTestSector(int floorHeight, int ceilingHeight, int tag) {
    ResizeObject(kSector, 1);
    Sector &s = SectorArray[SectorCount - 1];
    // Fields not assigned below stay zero.
    std::memset(&s, 0, sizeof s);
    s.floorHeight = static_cast<int16_t>(floorHeight);
    s.ceilingHeight = static_cast<int16_t>(ceilingHeight);
    SetName8(s.floorTexture, "FLOOR4_8");
    SetName8(s.ceilingTexture, "CEIL3_5");
    s.lightLevel = 160;
    s.tag = static_cast<int16_t>(tag);
    return SectorCount - 1;
}

int AddTestSideDef(int sector, const char *normalTexture) {
    ResizeObject(kSideDef, 1);
    SideDef &sd = SideDefArray[SideDefCount - 1];
    std::memset(&sd, 0, sizeof sd);
    SetName8(sd.upperTexture, "-");
    SetName8(sd.lowerTexture, "-");
    SetName8(sd.normalTexture, normalTexture);
    sd.sector = static_cast<int16_t>(sector);
    return SideDefCount - 1;
}

int AddTestLineDef(int start, int end, int side1, int side2) {
    ResizeObject(kLineDef, 1);
    LineDefArray[LineDefCount - 1] =
        LineDef{static_cast<int16_t>(start), static_cast<int16_t>(end),  1, 0, 0,
                static_cast<int16_t>(side1), static_cast<int16_t>(side2)};
    return LineDefCount - 1;
}

// The corners run (x1,y1), (x1,y2), (x2,y2), (x2,y1): a room from 0,0 to 128,64 goes up its left
// wall first. Swapping just one pair of coordinates reverses the direction and turns the first
// sides outward. Each room adds its own four vertices, even where it touches another.
int AddTestRoom(int x1, int y1, int x2, int y2, int sector) {
    // Clockwise, so that the right (first) sides face the inside.
    int a = AddTestVertex(x1, y1);
    int b = AddTestVertex(x1, y2);
    int c = AddTestVertex(x2, y2);
    int d = AddTestVertex(x2, y1);
    // The sidedef is an argument, so it exists before its linedef is added; the other three walls
    // follow at first + 1 to first + 3.
    int first = AddTestLineDef(a, b, AddTestSideDef(sector));
    AddTestLineDef(b, c, AddTestSideDef(sector));
    AddTestLineDef(c, d, AddTestSideDef(sector));
    AddTestLineDef(d, a, AddTestSideDef(sector));
    return first;
}

std::vector<uint8_t> LevelModelAsWad() {
    TestLevel level;
    level.things.assign(ThingArray, ThingArray + ThingCount);
    level.lineDefs.assign(LineDefArray, LineDefArray + LineDefCount);
    level.sideDefs.assign(SideDefArray, SideDefArray + SideDefCount);
    level.vertices.assign(VertexArray, VertexArray + VertexCount);
    level.sectors.assign(SectorArray, SectorArray + SectorCount);
    return MakeWad(LevelLumps(level, LevelName));
}

namespace {
template <typename T> std::vector<uint8_t> BytesOf(const T *a, int n) {
    const uint8_t *p = reinterpret_cast<const uint8_t *>(a);
    return std::vector<uint8_t>(p, p + size_t(n) * sizeof(T));
}
} // namespace

// The bytes are copies, one vector per object array, so a result taken before an edit can be
// compared with one taken after it.
std::vector<std::vector<uint8_t>> LevelModelBytes() {
    return {BytesOf(ThingArray, ThingCount), BytesOf(LineDefArray, LineDefCount),
            BytesOf(SideDefArray, SideDefCount), BytesOf(VertexArray, VertexCount),
            BytesOf(SectorArray, SectorCount)};
}
