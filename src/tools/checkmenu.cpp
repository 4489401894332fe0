// The check menu of the editor and the statistics boxes.
#include <string>
#include <vector>

#include "dialogs/inputs.h"
#include "dialogs/menus.h"
#include "level/levelmodel.h"
#include "mapedit/editstate.h"
#include "operations/selection.h"
#include "screen/graphics.h"
#include "screen/keys.h"
#include "tools/checks.h"

namespace {

// The position in this list, counted from 1, is the item number that RunChosenChecks switches on,
// so an entry added or moved here needs its case changed too.
const std::vector<std::string> kCheckMenuItems = {
    "Number of Objects",
    "Check if all Sectors are closed",
    "Check all Cross-references",
    "Check for Missing Textures",
    "Check Texture names",
    "Check Thing names",
    "Check Linedef types",
    "Check Sector types",
    "Check (5,6,7,8)Texture,Things,Linedefs,Sectors",
    "Check (2,3,4  )SectorsClose, Cross-Ref,Missing",
    "Check (2 ... 8)all of the above",
    "Automatic fix missing Textures",
    "Automatic fix Texture names",
};

// Rounds to the nearest K, with an exact half going down: 512 bytes give 1023 / 1024 = 0, 513 give
// 1, and 100 records of 14 bytes (1400) give 1911 / 1024 = 1.
int16_t KiloBytes(int32_t count, int recordSize) {
    return static_cast<int16_t>((count * recordSize + 511) / 1024);
}

// Returns 1 when the chosen checks ran to their end and 0 when the user stopped one. In the
// combined items && skips the remaining checks after a stop.
int RunChosenChecks(int item, const CheckUi &ui) {
    switch (item) {
    case 2: return CheckSectorsClosed(ui);
    case 3: return CheckCrossReferences(ui);
    case 4: return CheckMissingTextures(ui, false);
    case 5: return CheckTextureNames(ui, false);
    case 6: return CheckThingTypes(ui);
    case 7: return CheckLineDefTypes(ui);
    case 8: return CheckSectorTypes(ui);
    case 9:
        return CheckTextureNames(ui, false) && CheckThingTypes(ui) && CheckLineDefTypes(ui) &&
               CheckSectorTypes(ui);
    case 10:
        return CheckSectorsClosed(ui) && CheckCrossReferences(ui) &&
               CheckMissingTextures(ui, false);
    case 11: return CheckLevelThoroughly(ui);
    case 12: return CheckMissingTextures(ui, true);
    case 13: return CheckTextureNames(ui, true);
    default: return 1;
    }
}

// A check that deleted objects renumbered the rest: the editor's own
// numbers are made valid again.
void ForgetRenumberedObjects(int things, int lineDefs, int sideDefs, int vertices, int sectors) {
    // Equal counts are taken to mean that nothing was deleted, and the selection is kept. One
    // differing count is enough to go on.
    if (things == ThingCount && lineDefs == LineDefCount && sideDefs == SideDefCount &&
        vertices == VertexCount && sectors == SectorCount)
        return;
    ClearSelection(&Selection);
    // Only a number past the new end is dropped: with 5 objects left, 5 becomes -1 while 4 stays,
    // though it may now name another object.
    if (CurrentObject >= ModeObjectCount(EditMode))
        CurrentObject = -1;
}

} // namespace

void ShowLevelStatistics() {
    // The last two entries are byte sizes, not record counts; they are capped at 32767 to fit the
    // 16-bit fields.
    int16_t counts[10] = {ThingCount,
                          VertexCount,
                          LineDefCount,
                          SideDefCount,
                          SectorCount,
                          SegCount,
                          SSectorCount,
                          NodeCount,
                          static_cast<int16_t>(RejectSize > 32767 ? 32767 : RejectSize),
                          static_cast<int16_t>(BlockmapSize > 32767 ? 32767 : BlockmapSize)};
    const char *labels[10] = {"Things", "Vertices", "LineDefs", "SideDefs", "Sectors",
                              "Segs",   "SSectors", "Nodes",    "Reject",   "BlockMap"};
    // Bytes in one record of the first eight kinds, in the order of labels. Reject and BlockMap
    // have no entry, as they are already sizes.
    const int sizes[8] = {10, 4, 14, 30, 26, 12, 4, 28};
    int16_t kilo[10];
    for (int i = 0; i < 8; i++)
        kilo[i] = KiloBytes(counts[i], sizes[i]);
    // Uses the full size rather than the capped counts[8], so a Reject of 65536 bytes shows 64 K,
    // not 32.
    kilo[8] = KiloBytes(RejectSize, 1);
    kilo[9] = KiloBytes(BlockmapSize, 1);
    // The fields hold pointers into counts and kilo, so both arrays must outlive the InputNumbers
    // calls.
    std::vector<NumberField> countFields, sizeFields;
    for (int i = 0; i < 10; i++) {
        countFields.push_back({labels[i], 0, -1, &counts[i]});
        sizeFields.push_back({"", 0, -1, &kilo[i]});
    }
    int x = 10 * CharWidth, y = 3 * CharHeight;
    InputNumbers(x, y, "Number of Object Statistics", countFields);
    // 31 characters wide, the first box would lose its edge under a box
    // placed 30 characters to the right: the second keeps clear of it.
    InputNumbers(x + 32 * CharWidth, y, "Size in K", sizeFields);
    int16_t buttons = 0;
    WaitKeyOrClick(&buttons, true);
}

int CheckLevelMenu(int x, int y) {
    int item = SimpleMenu(x, y, true, 1, "CHECK", "Check Level Consistency", kCheckMenuItems);
    if (item < 0)
        return item;
    if (item == 1) {
        ShowLevelStatistics();
        return 0;
    }
    // Taken before the checks run, because a repair may delete objects; ForgetRenumberedObjects
    // compares them with the counts afterwards.
    int things = ThingCount, lineDefs = LineDefCount, sideDefs = SideDefCount;
    int vertices = VertexCount, sectors = SectorCount;
    // The result is not used: a run the user stopped also returns 0 to the caller.
    RunChosenChecks(item, EditorCheckUi());
    ForgetRenumberedObjects(things, lineDefs, sideDefs, vertices, sectors);
    return 0;
}
