// The differences between two versions of a WAD file: per level the
// changes of its objects, found through MatchLevels so that numbers that
// shifted are no change; the node lumps (and the Vertices no LineDef uses,
// a node builder's split points) in one verdict; the lumps outside levels
// by name. The text, JSON and picture forms are made from these records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/levelmatch.h"
#include "tools/levelread.h"

enum DiffKind {
    kDiffThing,
    kDiffLineDef,
    kDiffSideDef,
    kDiffVertex,
    kDiffSector,
    kDiffLump,
    kDiffLevel
};
enum DiffChange { kDiffAdded, kDiffRemoved, kDiffChanged, kDiffMoved, kDiffFlipped };

// "Thing", "LineDef", ... "lump", "level"; "added", "removed", ...
const char *DiffKindName(DiffKind kind);
const char *DiffChangeName(DiffChange change);

struct FieldChange {
    std::string name; // "floor height", "upper texture", "x"
    std::string oldValue, newValue;
    bool isText = false; // a name, not a number
};

struct ObjectChange {
    DiffKind kind = kDiffThing;
    DiffChange change = kDiffChanged;
    int32_t oldNumber = -1, newNumber = -1; // -1 where the version has none
    // The number shown: the new number, or for a removed object the place
    // it had in the new numbering (after the object before it that stayed).
    int32_t place = -1;
    // Where it is: (x, y) of a Thing or Vertex, (x1, y1, x2, y2) of a
    // LineDef; the new version's unless the object was removed.
    std::vector<int> at;
    int16_t thingType = 0;
    // A SideDef: the new and old number of the LineDef whose side it is,
    // and which side.
    int32_t lineDef = -1, oldLineDef = -1;
    bool back = false;
    std::vector<FieldChange> fields;
};

struct KindCounts {
    int32_t added = 0, removed = 0, changed = 0;
};

enum LevelPresence { kInBoth, kOnlyOld, kOnlyNew };

struct LevelDiff {
    std::string name;
    LevelPresence presence = kInBoth;
    std::vector<ObjectChange> changes; // Vertices, LineDefs with their sides, Sectors, Things
    bool nodesRebuilt = false;
    KindCounts counts[kDiffSector + 1];
    // The BSP check of each version's nodes, when asked for (--nodes).
    bool nodesChecked = false;
    std::vector<std::string> oldNodeProblems, newNodeProblems;
    // The objects of a level found in one version only.
    int32_t lineDefCount = 0, sectorCount = 0, thingCount = 0;
};

struct LumpChange {
    std::string name;
    DiffChange change = kDiffChanged;
    int32_t oldSize = 0, newSize = 0;
};

struct WadDiff {
    std::vector<LevelDiff>
        levels; // the levels that differ, in the new file's order, then removed ones
    std::vector<LumpChange> lumps;
};

// The changes between two versions of one level (records read).
LevelDiff DiffLevel(const LevelData &oldLevel, const LevelData &newLevel, const LevelMatch &match);
// True when the levels' node lumps and unused Vertices differ.
bool NodesDiffer(const WadImage &oldWad, const LevelData &oldLevel, const WadImage &newWad,
                 const LevelData &newLevel);

// The levels both images hold, matched by marker name; names (upper case)
// narrow them to those levels and leave out the other lumps.
struct LevelPair {
    std::string name;
    int oldIndex = -1, newIndex = -1; // into FindLevels of each image, -1 absent
};
std::vector<LevelPair> PairLevels(const std::vector<LevelData> &oldLevels,
                                  const std::vector<LevelData> &newLevels);

// The lumps outside levels compared by name (the n-th of a name with the
// n-th), in the new file's order, removed ones last.
std::vector<LumpChange> DiffLumps(const WadImage &oldWad, const std::vector<LevelData> &oldLevels,
                                  const WadImage &newWad, const std::vector<LevelData> &newLevels);
