// Levels made by code for comparing node builders and for benchmarks:
// grids of square rooms, offset "brick" grids, random rooms, random tangles
// of crossing LineDefs, collinear sets, and real levels squashed onto a
// line. Every level is a function of its family, size and seed alone (an
// own random generator, no library distribution), so the same name always
// gives the same bytes on every machine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nodebuilder/testlevel.h"

// A level to build: its name says how to make it again.
struct SynthCase {
    std::string name;         // "grid-12x12-s1", "tangle-200-s7", "E1M5-flat", ...
    std::vector<uint8_t> wad; // one-level PWAD
};

// Rows x columns of square rooms of the given size; neighbours share a
// two-sided wall, every room is its own sector. LineDefs come row by row.
TestLevel GridLevel(int rows, int columns, int size);
// Like GridLevel, but every other row is shifted by half a room, so the
// walls between rows are split where the rooms above and below meet.
TestLevel BrickLevel(int rows, int columns, int size);
// Convex rooms of random shape in the cells of a grid, some joined to a
// neighbour by a two-sided LineDef, some holding zero-length or doubled
// LineDefs.
TestLevel RandomRoomsLevel(uint64_t seed, int cells);
// Random two-sided LineDefs across a box: many crossings, many splits.
TestLevel TangleLevel(uint64_t seed, int lines, int extent);
// Random LineDefs whose ends all lie on one line (horizontal, vertical or
// slanted), with random sides and sectors.
TestLevel CollinearLevel(uint64_t seed, int lines);

// A one-level PWAD with every vertex moved onto y = 0 (the other lumps
// kept); empty when the input is not a one-level WAD.
std::vector<uint8_t> FlattenedLevelWad(const std::vector<uint8_t> &levelWad);

// The level a name stands for: "grid-ROWS-COLUMNS-SIZE",
// "brick-ROWS-COLUMNS-SIZE", "rooms-SEED-CELLS", "tangle-SEED-LINES-EXTENT",
// "collinear-SEED-LINES", "freedoom1-E1M5" (a real level) or
// "freedoom1-E1M5-flat". An empty wad when the name is unknown or the IWAD
// is not installed.
SynthCase MakeCase(const std::string &name);
