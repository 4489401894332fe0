// An independent check of a level's node lumps: the BSP tree, its segs and
// subsectors, REJECT's size and the blockmap, by plain geometry rather than
// by the node builder's own rules. Each problem found is one line of the
// result (at most kMostBspProblems); an empty result means the lumps are
// sound. Sizes and offsets come from strangers: every one is checked before
// it is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "wad/wadformat.h"

// The check stops after this many problems.
inline constexpr size_t kMostBspProblems = 50;

// A one-level PWAD as the node builder writes it: 11 entries, the level
// marker and its ten lumps, the directory at the end of the file.
std::vector<std::string> CheckBspWad(const std::vector<uint8_t> &wad);
// The level whose ten lumps (THINGS to BLOCKMAP, in that order) are the
// directory entries given, in the WAD file image wad.
std::vector<std::string> CheckBspLevel(const std::vector<uint8_t> &wad,
                                       const DirEntry (&lumps)[kLevelLumpCount]);
