// The node lumps the node builder writes: SEGS, SSECTORS and NODES records,
// byte for byte as on disk (little-endian).
#pragma once

#include <cstdint>

#include "level/records.h"

#pragma pack(push, 1)

struct SegRecord {
    int16_t startVertex;
    int16_t endVertex;
    uint16_t angle; // binary angle of start to end
    int16_t lineDef;
    int16_t side;   // 0 along the LineDef (right SideDef), 1 against it
    int16_t offset; // distance from the LineDef's start (side 0) or end (side 1)
};

struct SSectorRecord {
    uint16_t segCount;
    uint16_t firstSeg;
};

// Box order in a node: top (max y), bottom (min y), left (min x), right (max x).
enum BoxSide { kBoxTop = 0, kBoxBottom = 1, kBoxLeft = 2, kBoxRight = 3 };

struct NodeRecord {
    int16_t x;
    int16_t y;
    int16_t dx;
    int16_t dy;
    int16_t rightBox[4];
    int16_t leftBox[4];
    uint16_t rightChild; // node number, or subsector number | kSubsectorBit
    uint16_t leftChild;
};

#pragma pack(pop)

static_assert(sizeof(SegRecord) == kSegRecordSize, "SEGS record is 12 bytes");
static_assert(sizeof(SSectorRecord) == kSSectorRecordSize, "SSECTORS record is 4 bytes");
static_assert(sizeof(NodeRecord) == kNodeRecordSize, "NODES record is 28 bytes");

// Bit 15 of a node's child field marks a subsector.
inline constexpr uint16_t kSubsectorBit = 0x8000;
