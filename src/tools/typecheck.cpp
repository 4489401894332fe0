// The type checks: Thing, LineDef and Sector types that the type tables do
// not know, and LineDef types that need a tag but have none.
#include <algorithm>
#include <iterator>

#include "level/levelmodel.h"
#include "objects/typetables.h"
#include "tools/checkhelpers.h"
#include "tools/checkrun.h"

namespace {

// LineDef types that act without a tag (doors on the line itself and the
// like); types whose short name begins with "D" need none either.
constexpr int16_t kNoTagTypes[] = {1, 26, 27, 28, 31, 32, 33, 34, 11, 52, 48, 99, 105};

bool NeedsTag(int16_t type) {
    if (type <= 1 || std::find(std::begin(kNoTagTypes), std::end(kNoTagTypes), type) != std::end(kNoTagTypes))
        return false;
    const char *name = GetLineDefTypeShortName(type);
    return !(name && name[0] == 'D');
}

} // namespace

int CheckThingTypes(const CheckUi &ui) {
    const char *title = "Checking Thing Names";
    ui.begin(ui.user, title);
    for (int i = 0; i < ThingCount; i++) {
        ui.progress(ui.user, i, ThingCount);
        int16_t type = ThingArray[i].type;
        if (!IsKnownThingType(type) &&
            ReportFault(ui, title, kThing, i, 0, Printed("Thing %d, Invalid Type %d", i, type)) ==
                kFaultStop)
            return 0;
    }
    ui.progress(ui.user, ThingCount, ThingCount);
    return 1;
}

int CheckLineDefTypes(const CheckUi &ui) {
    const char *title = "Checking LineDef Types";
    ui.begin(ui.user, title);
    for (int i = 0; i < LineDefCount; i++) {
        ui.progress(ui.user, i, LineDefCount);
        const LineDef &ld = LineDefArray[i];
        if (!IsKnownLineDefType(ld.type) &&
            ReportFault(ui, title, kLineDef, i, 0,
                        Printed("LineDef %d, Invalid Type %d", i, ld.type)) == kFaultStop)
            return 0;
        if (ld.tag == 0 && NeedsTag(ld.type) &&
            ReportFault(ui, title, kLineDef, i, 0,
                        Printed("LineDef %d, type %d has no Sector for the tag", i, ld.type)) ==
                kFaultStop)
            return 0;
    }
    ui.progress(ui.user, LineDefCount, LineDefCount);
    return 1;
}

int CheckSectorTypes(const CheckUi &ui) {
    const char *title = "Checking Sector Types";
    ui.begin(ui.user, title);
    for (int i = 0; i < SectorCount; i++) {
        ui.progress(ui.user, i, SectorCount);
        int16_t type = SectorArray[i].special;
        if (!IsKnownSectorType(type) &&
            ReportFault(ui, title, kSector, i, 0,
                        Printed("Sector %d, Invalid Sector type %d", i, type)) == kFaultStop)
            return 0;
    }
    ui.progress(ui.user, SectorCount, SectorCount);
    return 1;
}
