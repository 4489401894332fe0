// The five map records, byte for byte the records of the THINGS, LINEDEFS,
// SIDEDEFS, VERTEXES and SECTORS lumps. Shared by the editor and the node
// builder. All fields little-endian 16-bit signed; texture names are 8
// characters, NUL padded, with no terminator when all 8 are used.
#pragma once

#include <cstdint>

#pragma pack(push, 1)

struct Thing {
    int16_t x;
    int16_t y;
    int16_t angle; // facing, degrees
    int16_t type;
    int16_t flags;
};

struct LineDef {
    int16_t startVertex;
    int16_t endVertex;
    int16_t flags;
    int16_t type;
    int16_t tag;
    int16_t sideDef1; // right side, -1 for none
    int16_t sideDef2; // left side, -1 for none
};

struct SideDef {
    int16_t xOffset;
    int16_t yOffset;
    char upperTexture[8];
    char lowerTexture[8];
    char normalTexture[8]; // the middle texture
    int16_t sector;
};

struct Vertex {
    int16_t x;
    int16_t y;
};

struct Sector {
    int16_t floorHeight;
    int16_t ceilingHeight;
    char floorTexture[8];
    char ceilingTexture[8];
    int16_t lightLevel;
    int16_t special;
    int16_t tag;
};

#pragma pack(pop)

static_assert(sizeof(Thing) == 10, "Thing is 10 bytes");
static_assert(sizeof(LineDef) == 14, "LineDef is 14 bytes");
static_assert(sizeof(SideDef) == 30, "SideDef is 30 bytes");
static_assert(sizeof(Vertex) == 4, "Vertex is 4 bytes");
static_assert(sizeof(Sector) == 26, "Sector is 26 bytes");

// What an object number refers to.
enum ObjectKind : int16_t {
    kThing = 1,
    kLineDef = 2,
    kSideDef = 3,
    kVertex = 4,
    kSegment = 5,
    kSSector = 6,
    kNode = 7,
    kSector = 8,
    kReject = 9,
    kBlockmap = 10,
};

// Record sizes of the node lumps, which the editor does not hold in memory.
inline constexpr int kSegRecordSize = 12;
inline constexpr int kSSectorRecordSize = 4;
inline constexpr int kNodeRecordSize = 28;
