// The levels on which the node builder's output is compared with
// fingerprints recorded from an earlier build of mavobsp, and the text form
// of one result (tests/nodebuilder/data/*.sums hold one line per level).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "nodebuilder/synthlevels.h"

// Several thousand small and medium levels and every Freedoom level: each
// builds in milliseconds.
std::vector<std::string> SmallCaseNames();
// Large grids and brick grids from 1,000 to 30,000 LineDefs, levels squashed
// onto a line, large tangles.
std::vector<std::string> LargeCaseNames();
// Every Freedoom level with all its vertices on y = 0.
std::vector<std::string> FlatCaseNames();
// The grids and brick grids of LargeCaseNames with their LineDef counts.
std::vector<std::string> ScaleCaseNames();

struct BuildResult {
    bool ok = false;
    std::string text; // the output's fingerprint, or the failure message
};

// 64-bit FNV-1a of the bytes, as 16 hexadecimal digits.
std::string FingerprintText(const std::vector<uint8_t> &bytes);
// Builds the level in this process; the output bytes on success.
BuildResult BuildCase(const SynthCase &c, std::vector<uint8_t> &output);
// "NAME ok FINGERPRINT" or "NAME error MESSAGE".
std::string ResultLine(const std::string &name, const BuildResult &r);

// A line of a fingerprint file: the result line, and whether the recorded
// output failed the BSP check (marked by a trailing " bspcheck-fails"; the
// fixed algorithm gives such outputs for some degenerate levels).
struct RecordedResult {
    std::string line;
    bool checkFails = false;
};
std::string RecordedLine(const RecordedResult &r);
// The lines of a fingerprint file by level name.
std::map<std::string, RecordedResult> ReadResultLines(const std::vector<uint8_t> &file);
// The BSP check of an output WAD: one line per problem.
std::vector<std::string> CheckBspOutput(const std::vector<uint8_t> &wad);
