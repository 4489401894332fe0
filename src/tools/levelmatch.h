// Which object of one version of a level is which object of another, found
// by what the objects are rather than by their numbers: Vertices by their
// coordinates (and, once moved, through the LineDefs that still join them
// to the rest or by a shift shared by a whole group), LineDefs by their two
// end points, SideDefs through the LineDef side that uses them, Sectors
// through the SideDefs that face them, Things by position and type. A diff
// reports from this correspondence; a merge of two versions builds on it.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/levelread.h"

// A partial one-to-one correspondence between the objects of one kind.
struct ObjectPairing {
    std::vector<int32_t> newOf; // per old object: its new number, or -1
    std::vector<int32_t> oldOf; // per new object: its old number, or -1
};

struct LevelMatch {
    ObjectPairing things, lineDefs, sideDefs, vertices, sectors;
    // Per old LineDef: matched with its end points the other way round.
    std::vector<bool> flipped;
    // Vertices used by a LineDef; the others (a node builder's split
    // points) take no part in the matching.
    std::vector<bool> oldVertexUsed, newVertexUsed;
};

LevelMatch MatchLevels(const LevelData &oldLevel, const LevelData &newLevel);

// Pairs old object o with new object n (both unpaired).
void PairObjects(ObjectPairing &pairing, int32_t o, int32_t n);
