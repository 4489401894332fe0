// The stable text form of a WAD for git's text conversion: one object per
// line, keyed and ordered by geometry rather than by number, so that a line
// diff of two versions shows the few objects an edit touched. LineDefs
// carry their SideDefs, and a SideDef names its Sector by that Sector's
// first LineDef side in this order; the node lumps and the Vertices no
// LineDef uses make one line per level; other lumps one line each.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/levelread.h"

// The lines of one level (records read), sorted.
std::vector<std::string> LevelTextLines(const WadImage &wad, const LevelData &level);
// The whole file: each lump outside levels in directory order, then each
// level; false with the reason when a level cannot be read.
bool PrintWadText(std::FILE *out, const WadImage &wad, std::string &error);
// A 64-bit FNV-1a digest of the bytes as 16 hex digits.
std::string Digest(const uint8_t *data, size_t size);
