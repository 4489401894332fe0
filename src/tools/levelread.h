// Levels read straight from a WAD file for the batch tools, apart from the
// editor's level model and its globals: the file is read whole, its header,
// directory and every lump are checked against its size, and a level's map
// lumps are taken apart into records with every reference checked. A file
// that fails any check is refused with the reason, never half read.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "level/records.h"
#include "wad/wadformat.h"

// A WAD file held in memory with its checked directory.
struct WadImage {
    std::string path;
    std::vector<uint8_t> bytes;
    std::vector<DirEntry> directory;
};

// One level of a WAD: the marker, the directory entries of its lumps and
// the five map lumps as records.
struct LevelData {
    std::string name;           // the marker's name, upper case
    int marker = -1;            // directory index of the marker
    int lumps[kLevelLumpCount]; // directory index of each level lump, -1 when absent
    std::vector<Thing> things;
    std::vector<LineDef> lineDefs;
    std::vector<SideDef> sideDefs;
    std::vector<Vertex> vertices;
    std::vector<Sector> sectors;
};

// Reads and checks the file; false with the reason in error.
bool ReadWadImage(const char *path, WadImage &wad, std::string &error);
// Checks wad.bytes and fills wad.directory; false with the reason.
bool ParseWadImage(WadImage &wad, std::string &error);
// An image with no entries (what a file that does not exist yet compares as).
WadImage EmptyWadImage(const char *path);

// A lump or texture name as a string: at most 8 characters, upper case,
// with anything unprintable shown as "?" so that it cannot break a line.
std::string LumpName(const char name[8]);
// The entry's name as LumpName gives it.
std::string EntryName(const DirEntry &entry);
// The bytes of directory entry i (checked by ParseWadImage).
const uint8_t *EntryData(const WadImage &wad, int i);

// The levels of the image: every entry followed by one or more level lumps
// (each name at most once), in directory order. The lumps are filled in,
// the records are not.
std::vector<LevelData> FindLevels(const WadImage &wad);
// True when directory entry i is a level marker or one of a level's lumps.
std::vector<bool> LevelEntries(const WadImage &wad, const std::vector<LevelData> &levels);

// Reads the five map lumps of a level found by FindLevels into its records,
// checking record sizes, the 32767 limit and every reference; false with
// the reason ("LINEDEFS: LineDef 12 ends at Vertex 900 of 512").
bool ReadLevelRecords(const WadImage &wad, LevelData &level, std::string &error);

// Per Vertex: used by a LineDef. The others are a node builder's split
// points (or strays), which the tools count with the nodes.
std::vector<bool> UsedVertices(const LevelData &level);
// The coordinates of the Vertices no LineDef uses, sorted.
std::vector<std::pair<int16_t, int16_t>> UnusedVertexPoints(const LevelData &level);

// The node lumps of a level compared byte for byte (SEGS, SSECTORS, NODES,
// REJECT, BLOCKMAP).
bool SameNodeLumps(const WadImage &a, const LevelData &la, const WadImage &b, const LevelData &lb);
// The directory entries of the level's ten lumps in kLevelLumpNames order,
// an absent lump as an empty one.
void LevelLumpEntries(const WadImage &wad, const LevelData &level,
                      DirEntry (&entries)[kLevelLumpCount]);
