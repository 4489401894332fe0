// The BLOCKMAP: a grid of 128 x 128 blocks over the level's seg bounds, each
// with the list of LineDefs that touch it.
#pragma once

#include <cstdint>

#include "nodebuilder/nodebuild.h"

inline constexpr int32_t kBlockSize = 128;

// Grid of the blockmap for the level's bounds (16-bit origin rules).
struct BlockGrid {
    int16_t originX, originY;
    int32_t columns, rows;
};

// The grid for the bounds; AbortBuild when it does not fit the format.
BlockGrid BlockGridFor(const Bounds &bounds);
// 1 when the line from (x1, y1) to (x2, y2) has a point inside or on the
// edge of the block [left, right] x [bottom, top] (edges inclusive).
int LineTouchesBlock(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t left, int32_t bottom,
                     int32_t right, int32_t top);
// Builds the blockmap (header, offsets, lists) into build.madeBlockmap
// without showing anything; AbortBuild when the format cannot hold it. It
// depends on the LineDefs only, so it can be made before the node tree.
void ComputeBlockmap(NodeBuild &build);
// Shows the "Making Map" row of the blockmap made, as its making draws it,
// and moves it to build.blockmap; returns the list bytes.
int32_t ShowBlockmap(NodeBuild &build);
// Both: builds build.blockmap; returns the list bytes.
int32_t MakeMap(NodeBuild &build);
