// The texture checks: missing textures and impossible heights, and names
// that the texture and flat lists do not know; each reports or, in fixing
// mode, writes the settings' default textures.
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>

#include "app/settings.h"
#include "level/levelmodel.h"
#include "objects/infopanel.h"
#include "operations/geometryutil.h"
#include "textures/namelists.h"
#include "tools/checkhelpers.h"
#include "tools/checkrun.h"

namespace {

// Reads the settings at each call, so a repair uses the default that is current at that moment.
const char *DefaultTexture(DefaultTextureIndex which) { return Settings.defaultTextures[which]; }

// A texture field as a string of at most 8 characters.
std::string FieldName(const char field[8]) {
    // A field of 8 characters carries no terminator, so the search is bounded at 8. "SKY1" padded
    // with zeros gives 4 characters, and a full "STARTAN3" gives all 8.
    return std::string(field, std::find(field, field + 8, '\0'));
}

// Both the list names and the level's fields pass through here. They must be cut and upper-cased
// alike, or a lookup in a NameSet would miss.
std::string UpperName(const char *name) { return UpperCase(FieldName(name)); }

// The names of a list, upper-cased, for lookups that ignore case.
std::unordered_set<std::string> NameSet(char **names, int count) {
    std::unordered_set<std::string> set;
    set.reserve(count);
    for (int i = 0; i < count; i++)
        set.insert(UpperName(names[i]));
    return set;
}

// Every texture repair in these checks goes through here, so the level is marked as changed along
// with the write.
void WriteTexture(char field[8], DefaultTextureIndex which) {
    SetTextureField(field, DefaultTexture(which));
    LevelChanged = true;
}

// A Sector fault: fixed at once, or reported; false when the user stopped.
bool SectorFault(const CheckUi &ui, const char *title, bool fixing, int i, int style,
                 const std::string &fixed, const std::string &line1, const std::string &line2,
                 char *field, DefaultTextureIndex texture, int16_t *height, int16_t value) {
    // Fixing mode asks nothing and always returns true. Otherwise the fault is only reported and
    // the Sector stays as it is, whatever the answer.
    if (fixing) {
        TellRepair(ui, fixed);
        // A field selects the texture repair, and a null field the height repair. Callers pass
        // exactly one of field and height; with a null field the texture argument is ignored.
        if (field)
            WriteTexture(field, texture);
        else {
            *height = value;
            LevelChanged = true;
        }
        return true;
    }
    return ReportFault(ui, title, kSector, i, style, line1, line2) != kFaultStop;
}

// Puts each Sector through four tests: ceiling flat, floor flat, ceiling below floor, and too
// great a height. In fixing mode each repair is written before the next test runs. Returns 0 only
// when the user stops at a report.
int CheckSectorHeightsAndFlats(const CheckUi &ui, bool fixing) {
    const char *title = "Checking Missing Ceiling Textures";
    ui.begin(ui.user, title);
    for (int i = 0; i < SectorCount; i++) {
        ui.progress(ui.user, i, SectorCount);
        Sector &s = SectorArray[i];
        // The fault text and the repair are evaluated only when the test holds, and a false result
        // from SectorFault ends the whole check.
        if (IsNoTexture(s.ceilingTexture) &&
            !SectorFault(ui, title, fixing, i, 1, FormatText("Fixed Ceiling Sector %d", i),
                         FormatText("Error: Sector %d has no ceiling texture ??", i), "",
                         s.ceilingTexture, kTexCeiling, nullptr, 0))
            return 0;
        if (IsNoTexture(s.floorTexture) &&
            !SectorFault(ui, title, fixing, i, 1, FormatText("Fixed Floor Sector %d", i),
                         FormatText("Error: Sector %d has no floor texture", i), "", s.floorTexture,
                         kTexFloor, nullptr, 0))
            return 0;
        // Equal heights pass, since only a ceiling strictly below the floor is a fault. The test
        // comes before the one for the maximum, which in fixing mode then judges the new ceiling.
        if (s.ceilingHeight < s.floorHeight &&
            !SectorFault(ui, title, fixing, i, 1, FormatText("Fixed Ceiling Height Sector %d", i),
                         FormatText("Error: Sector %d has its ceiling lower than its floor", i),
                         "The textures will never be displayed if you cannot go there", nullptr,
                         kTexCeiling, &s.ceilingHeight, RaisedCeiling(s.floorHeight, 64)))
            return 0;
        // In 32 bits: floor -32000 and ceiling 32000 are 64000 apart, which
        // 16 bits would wrap to -1536.
        if (int32_t{s.ceilingHeight} - s.floorHeight >= 1024 &&
            !SectorFault(ui, title, fixing, i, 1, FormatText("Fixed Ceiling Height Sector %d", i),
                         FormatText("Error: Sector %d difference (ceiling-floor)", i),
                         "height exceeds the maximum allowed (1023). ", nullptr, kTexCeiling,
                         &s.ceilingHeight, RaisedCeiling(s.floorHeight, 1023)))
            return 0;
    }
    ui.progress(ui.user, SectorCount, SectorCount);
    return 1;
}

// Describes one missing texture for WallTextureFault, which uses the two texts as formats. line1
// must take two integers, the LineDef before the SideDef, and fixed must take one.
struct WallFault {
    const char *line1; // with the LineDef and SideDef numbers
    const char *fixed; // with the SideDef number
    // Points at the texture inside the level's own SideDef, so writing through it changes the
    // level directly.
    char *field;
    DefaultTextureIndex texture;
};

// A missing wall texture: fixed at once, or reported with the offer to fix
// it; false when the user stopped.
bool WallTextureFault(const CheckUi &ui, const char *title, bool fixing, int lineDef, int sideDef,
                      const WallFault &f) {
    // Unlike SectorFault, the report here offers a repair, so the level can change even outside
    // fixing mode. Stop ends the check, repair falls through to the code that fixing mode uses,
    // and other answers leave the texture alone and go on.
    if (!fixing) {
        FaultAnswer answer = ReportFault(
            ui, title, kLineDef, lineDef, 0, FormatText(f.line1, lineDef, sideDef),
            FormatText("Set the texture to %s and continue?", DefaultTexture(f.texture)), true);
        if (answer == kFaultStop)
            return false;
        if (answer != kFaultRepair)
            return true;
    }
    TellRepair(ui, FormatText(f.fixed, sideDef));
    WriteTexture(f.field, f.texture);
    return true;
}

// Judges each LineDef by the Sectors its sides reach. One with a Sector on its first side only
// needs a normal texture there; one with Sectors on both sides is tested for upper and lower
// textures on each side.
int CheckWallTextures(const CheckUi &ui, bool fixing) {
    const char *title = "Checking Missing Wall Textures";
    ui.begin(ui.user, title);
    for (int i = 0; i < LineDefCount; i++) {
        ui.progress(ui.user, i, LineDefCount);
        int d1 = LineDefArray[i].sideDef1, d2 = LineDefArray[i].sideDef2;
        const Sector *s1 = SectorOfSideDef(d1), *s2 = SectorOfSideDef(d2);
        // s1 is tested before SideDefArray[d1] is read, so a LineDef without a first SideDef is
        // not used as an index.
        if (s1 && !s2 && IsNoTexture(SideDefArray[d1].normalTexture) &&
            !WallTextureFault(ui, title, fixing, i, d1,
                              {"Linedef %d: SideDef1 %d missing normal texture",
                               "Fixed Normal Sidedef1 %d", SideDefArray[d1].normalTexture,
                               kTexWall}))
            return 0;
        // Upper and lower textures concern the step between two Sectors, so a LineDef lacking
        // either one is finished here.
        if (!s1 || !s2)
            continue;
        // The same rule as the info panel's "Missing".
        MissingTextures missing = FindMissingTextures(i);
        // The references are taken only after both Sectors are known to exist. The four findings
        // were made together beforehand, so a texture written for one of them does not alter the
        // tests that follow.
        SideDef &a = SideDefArray[d1], &b = SideDefArray[d2];
        if (missing.upper1 &&
            !WallTextureFault(ui, title, fixing, i, d1,
                              {"Linedef %d: SideDef1 %d has no upper texture",
                               "Fixed Upper Sidedef1 %d", a.upperTexture, kTexUpper}))
            return 0;
        if (missing.upper2 &&
            !WallTextureFault(ui, title, fixing, i, d2,
                              {"Linedef %d: SideDef2 %d has no upper texture",
                               "Fixed Upper Sidedef2 %d", b.upperTexture, kTexUpper}))
            return 0;
        if (missing.lower1 &&
            !WallTextureFault(ui, title, fixing, i, d1,
                              {"Linedef %d: SideDef1 %d has no lower texture",
                               "Fixed Lower Sidedef1 %d", a.lowerTexture, kTexLower}))
            return 0;
        if (missing.lower2 &&
            !WallTextureFault(ui, title, fixing, i, d2,
                              {"Linedef %d: SideDef2 %d has no lower texture",
                               "Fixed Lower Sidedef2 %d", b.lowerTexture, kTexLower}))
            return 0;
    }
    ui.progress(ui.user, LineDefCount, LineDefCount);
    return 1;
}

// A name the list does not know: fixed at once, or reported (continuing
// leaves it); false when the user stopped.
bool NameFault(const CheckUi &ui, const char *title, bool fixing, ObjectKind kind, int n,
               const std::unordered_set<std::string> &known, char field[8], const char *fixedFormat,
               const char *faultFormat, DefaultTextureIndex texture) {
    // The upper-cased field is looked up, so "startan3" in the level matches "STARTAN3" in the
    // list.
    if (known.count(UpperName(field)))
        return true;
    if (fixing) {
        TellRepair(ui, FormatText(fixedFormat, n));
        WriteTexture(field, texture);
        return true;
    }
    // The report shows the name as the level spells it, not the upper-cased form used for the
    // lookup.
    return ReportFault(ui, title, kind, n, 0, FormatText(faultFormat, n),
                       FormatText("texture %s not found", FieldName(field).c_str())) != kFaultStop;
}

} // namespace

// The wall check runs only if the Sector check was not stopped. In fixing mode it therefore looks
// at Sectors whose heights have already been corrected. Returns 1 when both ran through and 0 on a
// stop, which cannot happen in fixing mode because nothing is asked.
int CheckMissingTextures(const CheckUi &ui, bool fixing) {
    return CheckSectorHeightsAndFlats(ui, fixing) && CheckWallTextures(ui, fixing);
}

// Runs two rounds, each with its own title and progress: Sector fields against the flat list, then
// SideDef fields against the texture list. A stop in the first round returns 0 before the second
// begins. In fixing mode NameFault always returns true, so both rounds reach their end.
int CheckTextureNames(const CheckUi &ui, bool fixing) {
    const char *title = "Checking Sector textures";
    ui.begin(ui.user, title);
    // Built once before the loop, so each field costs one hash lookup instead of a walk through
    // the whole list.
    std::unordered_set<std::string> flats = NameSet(FlatList, FlatCount);
    for (int i = 0; i < SectorCount; i++) {
        ui.progress(ui.user, i, SectorCount);
        Sector &s = SectorArray[i];
        // The || chain tests the ceiling first, and a stop there leaves the floor untested.
        if (!NameFault(ui, title, fixing, kSector, i, flats, s.ceilingTexture,
                       "Fixed Ceiling Sector %d", "Sector %d, ceiling", kTexCeiling) ||
            !NameFault(ui, title, fixing, kSector, i, flats, s.floorTexture,
                       "Fixed Floor Sector %d", "Sector %d, floor", kTexFloor))
            return 0;
    }
    ui.progress(ui.user, SectorCount, SectorCount);
    title = "Checking SideDef textures";
    ui.begin(ui.user, title);
    // Wall names come from their own list; a name known only as a flat counts as unknown on a
    // SideDef.
    std::unordered_set<std::string> walls = NameSet(TextureList, TextureCount);
    for (int i = 0; i < SideDefCount; i++) {
        ui.progress(ui.user, i, SideDefCount);
        SideDef &d = SideDefArray[i];
        // Each field has its own default, so an unknown upper name is replaced by the upper
        // default and not by the general wall texture. Several unknown names on one SideDef are
        // handled one after another in this order.
        if (!NameFault(ui, title, fixing, kSideDef, i, walls, d.upperTexture,
                       "Fixed Upper Sidedef %d", "SideDef %d, upper", kTexUpper) ||
            !NameFault(ui, title, fixing, kSideDef, i, walls, d.lowerTexture,
                       "Fixed Lower Sidedef %d", "SideDef %d, lower", kTexLower) ||
            !NameFault(ui, title, fixing, kSideDef, i, walls, d.normalTexture,
                       "Fixed Normal Sidedef %d", "SideDef %d, normal", kTexWall))
            return 0;
    }
    ui.progress(ui.user, SideDefCount, SideDefCount);
    return 1;
}
