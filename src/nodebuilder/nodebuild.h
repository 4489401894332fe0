// The node builder's working state: the level read from the input WAD, the
// seg pool and node tree of the BSP construction, and the output lumps.
// One NodeBuild is one run; nothing of it is global.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "level/records.h"
#include "nodebuilder/nodeformat.h"
#include "wad/wadformat.h"

struct BuildScreen;

// Format limits of the output lumps.
inline constexpr int32_t kMaxVertices = 32768; // signed 16-bit vertex numbers
// Objects of each kind in the input: as many as the editor's level model
// holds, so the two programs accept the same levels.
inline constexpr int32_t kMaxInputObjects = 32767;
inline constexpr int32_t kMaxSegs = 65535;          // unsigned 16-bit seg numbers and counts
inline constexpr int32_t kMaxSubsectors = 32768;    // 15-bit subsector numbers
inline constexpr int32_t kMaxNodes = 32768;         // 15-bit node numbers
inline constexpr int32_t kMaxBlockmapWords = 65536; // 16-bit word offsets

// A seg while the tree is built: the six SEGS fields, the sector it faces
// and its end points (vertices never move once made).
struct WorkSeg {
    int16_t startVertex;
    int16_t endVertex;
    uint16_t angle;
    int16_t lineDef;
    int16_t side;
    int16_t offset;
    int16_t sector;
    int32_t x1, y1, x2, y2;
};

// A seg list: indices into NodeBuild::segPool, in list order. Each pool
// entry belongs to at most one list at a time.
using SegList = std::vector<int32_t>;

// A node of the tree: its NODES record and its child nodes. While the tree
// is built a child field holds 0 for a node child and the subsector number
// with kSubsectorBit for a subsector.
struct TreeNode {
    NodeRecord record;
    int32_t rightNode = -1; // index in NodeBuild::tree, -1 for a subsector
    int32_t leftNode = -1;
};

// The current node line, from (x1, y1) to (x2, y2), with x1 - x2, y1 - y2.
struct NodeLine {
    int32_t x1, y1, x2, y2;
    int32_t dx, dy;
    double unitX, unitY; // (x2 - x1, y2 - y1) over its truncated length
    bool unitReady;
};

struct Bounds {
    int16_t minX, minY, maxX, maxY;
};

// An inner node of a seg tree (segtree.h): its two children and what its
// subtree holds. A tree holds at most 65535 segs. One node fills one cache
// line, so a visit reads one line.
struct alignas(64) SegTreeNode {
    int32_t child[2];
    Bounds bounds; // of the end points
    uint16_t count;
    uint16_t zeroLength; // segs without a length
    uint16_t sides[2];   // segs by side field
    int16_t sector;
    bool oneSector;
    // Segs lying along each edge of the bounds (min x, max x, min y, max y),
    // by side field; and of them, those with a length that run with the
    // bounds on their right (north along min x, south along max x, west
    // along min y, east along max y).
    uint16_t onEdge[4][2];
    uint16_t outward[4][2];
};

// The candidate scan's copy of the list being divided (end points by
// column, so a side test reads four arrays in step; all are 16-bit map
// coordinates) and the side flags of every seg against the chosen line,
// kept for the division.
struct NodelineScan {
    std::vector<int16_t> x1, y1, x2, y2;
    std::vector<int16_t> side; // the side field, 0 or 1
    std::vector<int16_t> sector;
    std::vector<uint8_t> flags, chosenFlags;
    std::vector<uint32_t> words; // the walk's counts, a word a seg
    int32_t chosen = -1;                     // the list position chosenFlags belong to, -1: none
    int32_t chosenRight = 0, chosenLeft = 0; // the sizes of its two sides
};

struct NodeBuild {
    // Input file: its bytes (built from memory), or the open file, read
    // lump by lump, so that REJECT (the largest lump) is never held.
    std::string inputName;
    std::vector<uint8_t> input;
    std::FILE *inputFile = nullptr;
    int64_t inputSize = 0;
    WadHeader header{};
    std::vector<DirEntry> directory;
    char levelName[6] = {};
    char wadType[5] = {};

    // Level.
    std::vector<Thing> things;
    std::vector<LineDef> lineDefs;
    std::vector<SideDef> sideDefs;
    std::vector<Vertex> vertices; // compacted, then the split points
    std::vector<Sector> sectors;
    int32_t rejectSize = 0; // (sectors^2 + 7) / 8
    int32_t rejectKept = 0; // of it, read from the input's REJECT; the rest is zero
    int32_t inputSegs = 0, inputSubsectors = 0, inputNodes = 0; // input record counts

    // BSP construction.
    std::vector<WorkSeg> segPool;
    std::vector<TreeNode> tree;
    int32_t root = -1;
    int32_t nodeCount = 0;
    int32_t expectedNodes = 1;
    NodeLine line{};
    Bounds levelBounds{};
    NodelineScan scan;
    std::vector<SegTreeNode> segTree; // the seg trees' inner nodes
    std::vector<int32_t> segTreeFree; // unused entries of segTree

    // Output.
    std::vector<SegRecord> segs;
    std::vector<SSectorRecord> subsectors;
    std::vector<NodeRecord> nodes;
    std::vector<uint16_t> blockmap; // header, offsets and lists, in words
    std::vector<uint16_t> madeBlockmap; // made ahead of the node tree, not yet shown
    int32_t blockCount = 0;

    BuildScreen *screen = nullptr; // none: silent
};
