// Reading the one-level input WAD into a NodeBuild and laying out the
// 11-entry output WAD. Every size, offset, count and reference of the input
// is checked against the file; bad input ends in AbortBuild.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "nodebuilder/nodebuild.h"
#include "platform/files.h"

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
// REJECT: (sectors^2 + 7) / 8 bytes from directory entry 9, a short REJECT
// padded with zero bytes. Only its size is taken here; the bytes go from the
// input to the output when it is written.
void ReadReject(NodeBuild &build);

// The output file's header and directory: the ten lumps follow each other
// from offset 12 without padding, the directory after them.
struct OutputLayout {
    WadHeader header;
    DirEntry directory[kOutputEntries];
};
OutputLayout LayOutOutput(const NodeBuild &build);
// Where the output goes: put writes pieces in order (their memory stays as
// it is until put returns; a piece without data is zeros), copyInput writes
// bytes of the input file (at offset, inside the file). Each returns false on
// failure.
struct OutputSink {
    void *context;
    bool (*put)(void *context, const WritePiece *pieces, size_t count);
    bool (*copyInput)(void *context, int64_t offset, size_t size);
};
// Writes the output file, header, lumps and directory, straight from the
// build's arrays; false when the sink failed.
bool WriteOutputWad(const NodeBuild &build, OutputSink &sink);
// The output file's bytes.
std::vector<uint8_t> BuildOutputWad(const NodeBuild &build);
