// Reading the one-level input WAD into a NodeBuild and laying out the
// 11-entry output WAD. Every size, offset, count and reference of the input
// is checked against the file; bad input ends in AbortBuild.
#pragma once

#include <cstdint>
#include <vector>

#include "nodebuilder/nodebuild.h"

inline constexpr int kOutputEntries = 11;

// Reads the header and directory from build.input; sets levelName, wadType.
void ReadWadDirectory(NodeBuild &build);
// The first directory entry named exactly name (case-sensitive, at most 8
// characters); AbortBuild "Cannot find %s" when there is none.
const DirEntry &FindLump(const NodeBuild &build, const char *name);
// Reads THINGS, LINEDEFS, SIDEDEFS, VERTEXES (compacted), the SEGS, SSECTORS
// and NODES sizes, and SECTORS, checking every reference.
void ReadLevelLumps(NodeBuild &build);
// Drops vertices that no LineDef uses, renumbering the LineDefs; the input
// vertices are given, the result goes to build.vertices.
void CompactVertices(NodeBuild &build, const std::vector<Vertex> &input);
// The expected node count for the "Making Node" percentage.
int32_t ExpectedNodeCount(const NodeBuild &build);
// Reads (sectors^2 + 7) / 8 bytes of REJECT from directory entry 9; a short
// REJECT is padded with zero bytes.
void ReadReject(NodeBuild &build);
// The output file's bytes: header, the ten lumps, the directory.
std::vector<uint8_t> BuildOutputWad(const NodeBuild &build);
