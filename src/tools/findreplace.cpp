/*
 * Finds LineDefs, Things and textures in the open level and can replace Things and textures.
 * FindReplace asks for an operation and its values, or repeats the remembered one, then hands them
 * to SearchLevel, which runs one pass over the matching object array. A find shows each match in
 * the fault dialog and can be stopped there, while a replace writes the match first and then tells
 * about it. All passes count into one Search, whose totals decide between the summary and the stop
 * code. LastFind carries the values from one call to the next.
 */
#include "tools/findreplace.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/boxes.h"
#include "dialogs/inputs.h"
#include "dialogs/menus.h"
#include "level/levelmodel.h"
#include "mapedit/mapdraw.h"
#include "operations/geometryutil.h"
#include "platform/text.h"
#include "screen/repaint.h"
#include "textures/namelists.h"
#include "textures/pickers.h"
#include "tools/checks.h"
#include "wad/wadformat.h"

// With kNoFind as its operation, FindReplace opens the menu even when it was not told to ask. The
// other values are what the boxes and pickers start from.
FindMemory LastFind = {kNoFind, 0, 0, 0, "-", "-", "-", "-"};

void ForgetLastFind() { LastFind = FindMemory{kNoFind, 0, 0, 0, "-", "-", "-", "-"}; }

// Rounds down: 50 percent of 7 matches is 350 / 100 = 3, and 50 percent of a single match is 0.
// The product is formed in 32 bits before the division.
int ThingsToReplace(int count, int percent) {
    if (count <= 0 || percent <= 0)
        return 0;
    return static_cast<int>(static_cast<int32_t>(count) * percent / 100);
}

// Spreads the replaced Things evenly over the matches instead of taking the first ones. Ranks
// count from 1. With 5 matches at 50 percent n is 2, and rank x 2 / 5 gives 0, 0, 1, 1, 2, so
// ranks 3 and 5 are chosen.
bool ReplacesThingMatch(int rank, int count, int percent) {
    int n = ThingsToReplace(count, percent);
    if (n <= 0 || rank < 1 || rank > count)
        return false;
    // The rank-th match is chosen when rank x n / count steps up: n of the
    // count matches, the step-th, 2 x step-th ... where n divides count.
    return static_cast<int32_t>(rank) * n / count > static_cast<int32_t>(rank - 1) * n / count;
}

namespace {

// FindReplace stores the number of the chosen item, counted from 1, directly as the operation. The
// order here therefore has to be that of the operation constants.
const std::vector<std::string> kFindMenu = {
    "Find LineDef Type", "Find Thing",          "Find FloorTexture",   "Find Wall Texture",
    "Replace Thing",     "ReplaceFloorTexture", "ReplaceWall Texture",
};

// Holds a reference to the values, so the caller's FindMemory has to outlive the search. The
// percentage matters only when Things are replaced.
struct Search {
    const FindMemory &values;
    int percent;
    FindTotals totals{0, 0, false};
};

// A find's match in the fault dialog; false when the user stopped there.
bool ShowMatch(Search &s, ObjectKind kind, int object, const std::string &line) {
    // Counted before the dialog, so the match at which the user stops is included. Style 2 leaves
    // out the dialog's "Verification failed:" line, and 27 is its answer for a cancel.
    s.totals.found++;
    if (ReportCheckProblem(-1, -1, line.c_str(), nullptr, kind, object, 2) == 27) {
        s.totals.stopped = true;
        return false;
    }
    return true;
}

// A replace's match, written already.
void ShowReplaced(Search &s, const std::string &line) {
    s.totals.found++;
    s.totals.changed++;
    LevelChanged = true;
    MessageBox(0, 0, "%s", line.c_str());
}

void SearchLineDefs(Search &s) {
    for (int i = 0; i < LineDefCount; i++)
        if (LineDefArray[i].type == s.values.lineDefType &&
            !ShowMatch(s, kLineDef, i,
                       FormatText("Found Type %d, LineDef %d", s.values.lineDefType, i)))
            return;
}

void SearchThings(Search &s, bool replacing) {
    int16_t type = s.values.thingType;
    // The total is needed before the first replacement, since ReplacesThingMatch places each rank
    // within the whole count.
    int count = 0;
    for (int i = 0; i < ThingCount; i++)
        count += ThingArray[i].type == type;
    int rank = 0;
    for (int i = 0; i < ThingCount; i++) {
        if (ThingArray[i].type != type)
            continue;
        // Each Thing is compared before its own type is overwritten and is visited once, so ranks
        // stay in step with the count even if the new type equals the old one.
        rank++;
        std::string line = FormatText("Found Thing %d, Thing Number %d", type, i);
        if (!replacing) {
            if (!ShowMatch(s, kThing, i, line))
                return;
        } else if (ReplacesThingMatch(rank, count, s.percent)) {
            ThingArray[i].type = s.values.thingReplacement;
            ShowReplaced(s, line);
        } else {
            // A match outside the chosen share still counts as found: 5 matches at 50 percent end
            // as "Found 5, Changed 2".
            s.totals.found++;
        }
    }
}

// One texture field against the searched name: shown, or replaced.
bool TextureMatch(Search &s, char field[8], const char *name, const char *replacement,
                  ObjectKind kind, int object, const char *format) {
    // True means "go on", for a field that does not match as well as for one that was handled;
    // false comes only from a stop in the dialog.
    if (!LumpNamesEqual(field, name))
        return true;
    std::string line = FormatText(format, name, object);
    if (!replacement)
        return ShowMatch(s, kind, object, line);
    SetTexture(field, replacement);
    ShowReplaced(s, line);
    return true;
}

// A null replacement makes this a find. The calls are chained with ||, so a stop at the ceiling
// leaves the floor of the same Sector untested.
void SearchSectors(Search &s, const char *replacement) {
    const char *name = s.values.flat;
    for (int i = 0; i < SectorCount; i++) {
        Sector &sector = SectorArray[i];
        if (!TextureMatch(s, sector.ceilingTexture, name, replacement, kSector, i,
                          "%s = Ceiling texture in Sector %d") ||
            !TextureMatch(s, sector.floorTexture, name, replacement, kSector, i,
                          "%s = Floor texture in Sector %d"))
            return;
    }
}

// Works like SearchSectors on three fields, so one SideDef can count up to three times in the
// totals.
void SearchSideDefs(Search &s, const char *replacement) {
    const char *name = s.values.wall;
    for (int i = 0; i < SideDefCount; i++) {
        SideDef &side = SideDefArray[i];
        if (!TextureMatch(s, side.upperTexture, name, replacement, kSideDef, i,
                          "%s = Upper texture in SideDef %d") ||
            !TextureMatch(s, side.lowerTexture, name, replacement, kSideDef, i,
                          "%s = Lower texture in SideDef %d") ||
            !TextureMatch(s, side.normalTexture, name, replacement, kSideDef, i,
                          "%s = Normal texture in SideDef %d"))
            return;
    }
}

bool AskNumber(const char *title, const char *label, int maximum, int16_t *value) {
    // The box edits a local copy, and *value is written only after it was accepted.
    int16_t v = *value;
    if (!InputNumbers(-1, -1, title, {{label, 0, maximum, &v}}))
        return false;
    *value = v;
    return true;
}

bool AskFlat(const char *title, char name[9]) {
    return PickFlat(-1, -1, title, FlatList, FlatCount, name);
}

bool AskWallTexture(const char *title, char name[9]) {
    return PickTexture(-1, -1, title, TextureList, TextureCount, name);
}

// The values of an operation, asked into *values starting from what it
// holds; false as soon as a box or picker is cancelled.
bool AskValues(int operation, FindMemory *values, int *percent) {
    switch (operation) {
    case kFindLineDefType: return AskNumber("Find LineDef", "Type", 9999, &values->lineDefType);
    case kFindThing: return AskNumber("Find Thing", "Number", 9999, &values->thingType);
    case kFindFlat: return AskFlat("Floor/Ceiling Texture", values->flat);
    case kFindWallTexture: return AskWallTexture("WallTexture", values->wall);
    case kReplaceThing: {
        int16_t share = 100;
        if (!AskNumber("Find Thing", "Number", 9999, &values->thingType) ||
            !AskNumber("ReplaceWith", "Number", 9999, &values->thingReplacement) ||
            !AskNumber("Replacement", "Percent", 100, &share))
            return false;
        *percent = share;
        return true;
    }
    case kReplaceFlat:
        return AskFlat("Floor/Ceiling Texture", values->flat) &&
               AskFlat("ReplaceWith", values->flatReplacement);
    case kReplaceWallTexture:
        return AskWallTexture("WallTexture", values->wall) &&
               AskWallTexture("ReplaceWith", values->wallReplacement);
    default: return false;
    }
}

} // namespace

// The text is cut to fit the 39 characters of the buffer and returned as a string of its own. The
// default case also serves kReplaceWallTexture.
std::string NotFoundText(const FindMemory &v) {
    char line[40];
    switch (v.operation) {
    case kFindLineDefType: std::snprintf(line, sizeof line, "LineType %d", v.lineDefType); break;
    case kFindThing: std::snprintf(line, sizeof line, "Thing %d", v.thingType); break;
    case kFindFlat: std::snprintf(line, sizeof line, "FloorTx %s", v.flat); break;
    case kFindWallTexture: std::snprintf(line, sizeof line, "WallTx %s", v.wall); break;
    case kReplaceThing: std::snprintf(line, sizeof line, "RepThing %d", v.thingType); break;
    case kReplaceFlat: std::snprintf(line, sizeof line, "RepFloorTx %s", v.flat); break;
    default: std::snprintf(line, sizeof line, "RepWallTx %s", v.wall); break;
    }
    return line;
}

namespace {

void ShowSummary(const FindMemory &v, const FindTotals &t) {
    if (t.found > 0) {
        char line[64];
        std::snprintf(line, sizeof line, "Found %d, Changed %d", t.found, t.changed);
        NoticeBox(-1, -1, true, "Ok!", 1, nullptr, 0, "Objects", {{line}});
    } else {
        // Kept in a local so that the pointer given to NoticeBox stays valid while the box is
        // open.
        std::string sought = NotFoundText(v);
        NoticeBox(-1, -1, true, "Ok!", 1, nullptr, 0, "Object Not Found", {{sought.c_str()}});
    }
}

} // namespace

// Asks for no values itself. Find and replace share their passes: a flag tells them apart for
// Things, a null replacement for textures. An operation outside the list returns zero totals.
FindTotals SearchLevel(const FindMemory &values, int percent) {
    Search s{values, percent};
    switch (values.operation) {
    case kFindLineDefType: SearchLineDefs(s); break;
    case kFindThing: SearchThings(s, false); break;
    case kReplaceThing: SearchThings(s, true); break;
    case kFindFlat: SearchSectors(s, nullptr); break;
    case kReplaceFlat: SearchSectors(s, values.flatReplacement); break;
    case kFindWallTexture: SearchSideDefs(s, nullptr); break;
    case kReplaceWallTexture: SearchSideDefs(s, values.wallReplacement); break;
    default: break;
    }
    return s.totals;
}

int FindReplace(int x, int y, bool ask) {
    RedrawMap = true;
    // The share is not part of FindMemory, so a repeat that skips the boxes runs with 100.
    int percent = 100;
    if (ask || LastFind.operation == kNoFind) {
        int item = SimpleMenu(x, y, true, 1, nullptr, "Find/Replace", kFindMenu);
        if (item < 1 || item > kReplaceWallTexture) {
            // Forgetting the operation makes the next call open the menu again instead of
            // repeating an older search. A negative menu result is passed on to the caller; other
            // values out of range become 0.
            LastFind.operation = kNoFind;
            return item < 0 ? item : 0;
        }
        // The boxes edit a copy: a cancelled one leaves the remembered
        // values as they were.
        FindMemory asked = LastFind;
        asked.operation = static_cast<int16_t>(item);
        if (!AskValues(item, &asked, &percent)) {
            LastFind.operation = kNoFind;
            return 0;
        }
        LastFind = asked;
        // The matches are shown on the map, not over the menu and boxes.
        PaintMap(false);
    }
    FindTotals totals = SearchLevel(LastFind, percent);
    RedrawMap = true;
    // No summary after a stop: the dialog has already moved the map to the object, and 27 tells
    // the caller that the user left there.
    if (totals.stopped)
        return 27;
    ShowSummary(LastFind, totals);
    return 0;
}
