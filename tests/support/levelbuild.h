// Small levels built in code for tests: an empty model and helpers that
// append objects directly (without the editing operations under test).
#pragma once

#include <cstdint>
#include <vector>

// An empty level with the new-level capacities; frees any level before.
void BuildEmptyTestLevel();

int AddTestThing(int x, int y, int type = 1);
int AddTestVertex(int x, int y);
int AddTestSector(int floorHeight = 0, int ceilingHeight = 128, int tag = 0);
int AddTestSideDef(int sector, const char *normalTexture = "STARTAN3");
int AddTestLineDef(int start, int end, int side1 = -1, int side2 = -1);

// A rectangular room of Sector `sector`: four Vertices and four one-sided
// LineDefs, clockwise, each with a new SideDef facing inwards. Returns the
// number of the first LineDef (the others follow).
int AddTestRoom(int x1, int y1, int x2, int y2, int sector);

// The level model as a one-level PWAD of the editor's layout, named by
// LevelName (empty node lumps, a REJECT of the right size).
std::vector<uint8_t> LevelModelAsWad();
// The five arrays of the model as bytes (Things, LineDefs, SideDefs,
// Vertices, Sectors), to compare whole levels.
std::vector<std::vector<uint8_t>> LevelModelBytes();
