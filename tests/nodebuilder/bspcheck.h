// An independent check of a node builder's output WAD: the BSP tree, its
// segs and subsectors, and the blockmap, by plain geometry rather than by
// the builder's own rules. Each problem found is one line of the result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::vector<std::string> CheckBspWad(const std::vector<uint8_t> &wad);
