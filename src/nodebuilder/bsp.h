// BSP construction: segs from the LineDefs, the node tree by recursive
// division with node lines chosen among the segs, and the SEGS, SSECTORS and
// NODES output arrays.
#pragma once

#include <cstdint>

#include "nodebuilder/nodebuild.h"

// SegSides flags: where a seg's start and end points lie against the node line.
inline constexpr int kStartRight = 0x40;
inline constexpr int kStartLeft = 0x20;
inline constexpr int kStartOn = 0x10;
inline constexpr int kEndRight = 0x04;
inline constexpr int kEndLeft = 0x02;
inline constexpr int kEndOn = 0x01;
inline constexpr int kCrossesRightToLeft = kStartRight | kEndLeft; // 0x42
inline constexpr int kCrossesLeftToRight = kStartLeft | kEndRight; // 0x24
inline constexpr int kOnNodeLine = kStartOn | kEndOn;              // 0x11

inline bool IsCrossing(int flags) {
    return flags == kCrossesRightToLeft || flags == kCrossesLeftToRight;
}

struct CrossingPoint {
    int16_t x, y;
};

// Binary angle of a direction: east 0, north 16384, west 32768, south 49152.
uint16_t SegAngle(int32_t dx, int32_t dy);

// Makes the node line run from (x1, y1) to (x2, y2).
void SetNodeLine(NodeLine &line, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// SideFlags of a seg against the node line, with the 2-unit snapping.
int SegSides(NodeLine &line, const WorkSeg &seg);
// Where the seg's line crosses the node line, rounded half away from zero.
CrossingPoint NodelineCrossing(NodeLine &line, const WorkSeg &seg);
// Offset of a seg made by a split: its distance from the LineDef's start
// (side 0) or end (side 1).
int16_t SplitDist(const NodeBuild &build, const WorkSeg &seg);

// Splits seg si (in segPool) where it crosses the node line: si keeps its
// start and ends at the crossing point, the new seg (its index is returned)
// runs on from there. The crossing point becomes a new vertex.
int32_t SplitAtNodeline(NodeBuild &build, int32_t si);

// Builds the seg list of all LineDefs: side 0 then side 1 of each.
SegList MakeSegs(NodeBuild &build);
// Minimum and maximum x and y over the end points of the list's segs.
Bounds SegBounds(const NodeBuild &build, const SegList &list);
// Position in the list of the seg whose line divides it best; -1 when empty.
int32_t ChooseNodeline(NodeBuild &build, const SegList &list);
// What the division learns of each side's list while it makes it: the
// bounds (as SegBounds gives them) and whether all its segs face one sector.
struct ListShape {
    Bounds bounds{32767, 32767, -32768, -32768};
    int16_t sector = 0;
    bool oneSector = true;
    bool empty = true;
};
// Chooses the node line (left in build.line) and divides the list, splitting
// segs that cross it; the input list is consumed. The shapes of the two
// lists go to rightShape and leftShape when given.
void PartitionSegs(NodeBuild &build, SegList &list, SegList &right, SegList &left,
                   ListShape *rightShape = nullptr, ListShape *leftShape = nullptr);
// 1 when the list must be divided further, 0 when it forms a subsector.
int NeedsNodeline(NodeBuild &build, const SegList &list);
// The same for a list whose shape is known.
int NeedsNodeline(NodeBuild &build, const SegList &list, const ListShape &shape);
// Appends the list's segs to SEGS and one SSECTORS record; its number.
int32_t EmitSubsector(NodeBuild &build, const SegList &list);
// Builds the tree for the list, left side first; returns the root's index
// in build.tree. Iterative: the order of every step is that of the
// recursive definition.
int32_t MakeNode(NodeBuild &build, SegList list);
// Numbers the tree in post-order (right, left, node) and fills build.nodes.
void NumberNodes(NodeBuild &build, int32_t root);
