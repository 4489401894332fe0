// Find and replace: LineDefs and Things of a type, Sectors and SideDefs
// that use a flat or a wall texture. A find shows each match in turn in the
// fault dialog of the checks; a replace writes the new type or texture into
// every match of the level (a Thing replacement into a share of them).
#pragma once

#include <cstdint>
#include <string>

// The operations, in the order of the "Find/Replace" menu.
enum FindOperation : int16_t {
    kNoFind = 0,
    kFindLineDefType = 1,
    kFindThing = 2,
    kFindFlat = 3,
    kFindWallTexture = 4,
    kReplaceThing = 5,
    kReplaceFlat = 6,
    kReplaceWallTexture = 7,
};

// The last operation and its values, kept for the whole run of the editor
// (another level keeps them too; they are not saved).
struct FindMemory {
    int16_t operation;
    int16_t lineDefType;
    int16_t thingType;
    int16_t thingReplacement;
    char flat[9]; // NUL-terminated names, "-" at first
    char flatReplacement[9];
    char wall[9];
    char wallReplacement[9];
};
extern FindMemory LastFind;
// Back to the start of a run: no operation, types 0, names "-".
void ForgetLastFind();

// F4 (ask set) and "F" (ask clear: the last operation again, or asking as
// F4 when there is none), the menu at x, y. 27 when the user stopped at a
// match to see it; a menu result (-1 to -4) when the menu was left; else 0.
// Requests a map repaint.
int FindReplace(int x, int y, bool ask);

// What a search did.
struct FindTotals {
    int found;
    int changed;
    bool stopped; // "C_ancel" at a match: the map shows it
};
// Runs the operation of values over the level in number order, a Thing
// replacement on percent of the matching Things. Finds show each match in
// the fault dialog; replaces show each match in a message box.
FindTotals SearchLevel(const FindMemory &values, int percent);

// The line of the "Object Not Found" notice naming what was sought:
// "LineType 11", "FloorTx FLOOR25", "RepThing 66" ...
std::string NotFoundText(const FindMemory &values);

// Of count matching Things, how many a replacement at percent changes
// (count x percent / 100 in 32 bits: exact, 0 % none), and whether the
// rank-th match (from 1) is one of them: the chosen ones are spread
// evenly, every second one at 50 %.
int ThingsToReplace(int count, int percent);
bool ReplacesThingMatch(int rank, int count, int percent);
