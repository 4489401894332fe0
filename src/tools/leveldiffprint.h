// A diff as the user reads it: lines in the compilers' form, FILE:LEVEL:
// message (one per change, then the node verdict and a summary per level,
// then the lumps outside levels), or the same changes as JSON lines.
#pragma once

#include <cstdio>
#include <string>

#include "tools/leveldiff.h"

// The message of one change, after "FILE:LEVEL: ".
std::string ChangeText(const ObjectChange &change);
// "nodes rebuilt" or "nodes unchanged", with the BSP verdicts when checked.
std::string NodesText(const LevelDiff &level);
// "summary: LineDefs 1 removed, 2 changed; Things 1 added" (kinds with changes).
std::string SummaryText(const LevelDiff &level);
// "lump DEHACKED changed (1024 -> 1090 bytes)".
std::string LumpText(const LumpChange &lump);

// All lines of the diff, file naming the new version in each line.
void PrintDiffText(std::FILE *out, const std::string &file, const WadDiff &diff);
// One JSON object a line: file, level, kind, change, old, new, fields and,
// where they apply, at, type, lineDef, side, nodes and sizes.
void PrintDiffJson(std::FILE *out, const std::string &file, const WadDiff &diff);
