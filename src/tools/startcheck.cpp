/*
 * Warns when a level lacks starting Things for four players or for a DeathMatch game. One pass
 * over ThingArray makes a tally, and two tests on that tally decide which warnings are due.
 * CheckStartingPositions shows each warning in turn and returns 0 at the first one not answered
 * with Y, otherwise 1.
 */
#include "tools/startcheck.h"

#include <cstdio>

#include "dialogs/boxes.h"
#include "level/levelmodel.h"
#include "screen/keys.h"
#include "tools/checks.h"

StartingPositions CountStartingPositions() {
    StartingPositions starts{};
    for (int i = 0; i < ThingCount; i++) {
        int type = ThingArray[i].type;
        // Types 1 to 4 map to indexes 0 to 3, so a Thing of type 3 counts in players[2].
        if (type >= 1 && type <= 4)
            starts.players[type - 1]++;
        else if (type == 11)
            starts.deathmatch++;
    }
    return starts;
}

std::string MissingPlayerStartsText(const StartingPositions &starts) {
    std::string text;
    // Only a count of zero is missing; several starts for one player pass.
    for (int p = 0; p < 4; p++)
        if (starts.players[p] == 0)
            text += "P" + std::to_string(p + 1) + " ";
    if (text.empty())
        return text;
    return text + "Starting positions missing.";
}

bool TooFewDeathmatchStarts(const StartingPositions &starts) { return starts.deathmatch < 4; }

namespace {

// "Press Y to continue" boxes: true for "Y" only.
bool WarningAnsweredYes(const std::vector<TextLine> &lines) {
    return NoticeBox(-1, -1, true, "_Continue", 'Y', "C_ancel", kKeyEscape, "Warning", lines) ==
           'Y';
}

} // namespace

int CheckStartingPositions() {
    StartingPositions starts = CountStartingPositions();
    std::string missing = MissingPlayerStartsText(starts);
    // The box lines point into missing, which must stay alive until the box closes.
    if (!missing.empty() && !WarningAnsweredYes({{missing.c_str()},
                                                 {"This level is not for multi-player games."},
                                                 {"Press Y to continue"}}))
        return 0;
    if (!TooFewDeathmatchStarts(starts))
        return 1;
    char count[80];
    // The count is 0 to 3 here, so the text fits easily.
    std::snprintf(count, sizeof count, "Only %d DeathMatch starting points present.",
                  starts.deathmatch);
    return WarningAnsweredYes({{count},
                               {"You need at least 4 starting points to play DeathMatch games"},
                               {"Press Y to continue"}})
               ? 1
               : 0;
}
