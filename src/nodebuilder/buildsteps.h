// The node builder's work between reading the input directory and writing
// the output: reading the lumps, the BSP, the REJECT copy and the blockmap,
// with the progress rows. No file or console access: the program and the
// tests feed it the input bytes and show or inspect its screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nodebuilder/nodebuild.h"

inline constexpr int kOverallRow = 23; // the overall progress bar
inline constexpr int kErrorRow = 20;

// What the builder's working budget of 64 MB has left, in bytes, after the
// arrays it holds; shown as the free memory.
inline constexpr int64_t kMemoryBudget = 64 * 1024 * 1024;
// extraHeld: bytes held besides the arrays.
unsigned long BudgetLeft(const NodeBuild &build, int64_t extraHeld = 0);
// ShowFreeMemory with the budget left.
void ShowBuildMemory(NodeBuild &build);

// Reads the level lumps and builds SEGS, SSECTORS, NODES, REJECT and
// BLOCKMAP into build. build.input must hold the file and its directory
// must have been read (ReadWadDirectory).
void BuildLevel(NodeBuild &build);
// Reads the directory and builds the level from a WAD file's bytes; the
// output WAD's bytes. For tests and benchmarks.
std::vector<uint8_t> BuildWadBytes(std::vector<uint8_t> input, const std::string &name,
                                   NodeBuild *keep = nullptr);
