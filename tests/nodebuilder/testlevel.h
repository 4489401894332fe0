// Small levels built in code for the node builder's tests, and one-level
// WAD files made from them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "level/records.h"
#include "nodebuilder/nodebuild.h"

struct TestLevel {
    std::vector<Thing> things{{64, 64, 0, 1, 7}};
    std::vector<LineDef> lineDefs;
    std::vector<SideDef> sideDefs;
    std::vector<Vertex> vertices;
    std::vector<Sector> sectors;
};

struct WadLump {
    std::string name;
    std::vector<uint8_t> data;
};

int AddVertex(TestLevel &level, int x, int y);
int AddSector(TestLevel &level);
int AddSideDef(TestLevel &level, int sector);
// A LineDef from vertex a to b; a sector of -1 means no SideDef there.
int AddLine(TestLevel &level, int a, int b, int rightSector, int leftSector = -1);
// One-sided walls around a closed polygon given clockwise (inside on the
// right); returns the sector.
int AddRoom(TestLevel &level, const std::vector<std::pair<int, int>> &corners);

// The level's arrays as the builder holds them, without the WAD round trip.
NodeBuild LoadedLevel(const TestLevel &level);

// The eleven entries of the level (REJECT of the right size, all zero).
std::vector<WadLump> LevelLumps(const TestLevel &level, const char *marker = "MAP01");
std::vector<uint8_t> MakeWad(const std::vector<WadLump> &lumps, const char *magic = "PWAD");
std::vector<uint8_t> MakeLevelWad(const TestLevel &level);

template <typename Record> std::vector<uint8_t> RecordBytes(const std::vector<Record> &records) {
    std::vector<uint8_t> bytes(records.size() * sizeof(Record));
    if (!bytes.empty())
        std::memcpy(bytes.data(), records.data(), bytes.size());
    return bytes;
}

// Whole file, empty when it cannot be read (standard library only).
std::vector<uint8_t> ReadWholeFile(const std::string &path);
