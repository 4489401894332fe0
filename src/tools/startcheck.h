// The count of starting positions behind CheckStartingPositions, apart from
// its dialog so that batch runs share it.
#pragma once

#include <string>

struct StartingPositions {
    int players[4]; // Things of types 1 to 4
    int deathmatch; // Things of type 11
};

StartingPositions CountStartingPositions();
// "P2 P4 Starting positions missing." for the players without a start, ""
// when all four have one.
std::string MissingPlayerStartsText(const StartingPositions &starts);
// Fewer than 4 deathmatch starts.
bool TooFewDeathmatchStarts(const StartingPositions &starts);
