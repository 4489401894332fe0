// Large seg lists as trees. A list keeps its order through every division
// (each side keeps the relative order, a split piece takes its source's
// place), so a list can be held as a binary tree whose in-order leaves are
// its segs in list order. Every inner node carries its subtree's bounds,
// size, sector and the segs along each edge of its bounds; a candidate line
// or a division then visits only the subtrees whose bounds touch the line,
// and counts or moves the others whole. MakeNode decides which lists are
// held as trees; small ones always stay plain SegLists.
#pragma once

#include <cstdint>

#include "nodebuilder/bsp.h"

// A seg tree reference: an inner node's index in NodeBuild::segTree, a
// leaf (~ its seg's pool index), or kNoSegs for an empty list.
inline constexpr int32_t kNoSegs = INT32_MIN;
// A tree list smaller than this becomes a plain one.
inline constexpr int32_t kTreeListMin = 32;
// A tree's counts are 16-bit.
inline constexpr int32_t kMaxTreeSegs = 65535;

// The tree of the list's segs, in list order.
int32_t SegTreeFromList(NodeBuild &build, const SegList &list);
// The segs of the tree in list order; the tree's nodes are freed.
void SegTreeToList(NodeBuild &build, int32_t tree, SegList &list);
int32_t SegTreeSize(const NodeBuild &build, int32_t tree);
// The list's shape as the division of a plain list reports it.
ListShape SegTreeShape(const NodeBuild &build, int32_t tree);
// PartitionSegs for a tree, with the same node line (left in build.line),
// splits and order, when the choice is settled by the first acceptable
// candidate with a score of 0 or less, by none at all, or by no seg having
// a length. Otherwise (and when the 16-bit score could wrap, or a side
// would pass kMaxTreeSegs) it changes nothing and returns false: the caller
// divides the list as a plain one.
bool PartitionSegTree(NodeBuild &build, int32_t tree, int32_t &right, int32_t &left,
                      ListShape &rightShape, ListShape &leftShape);
