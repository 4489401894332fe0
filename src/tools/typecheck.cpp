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
    if (type <= 1 ||
        std::find(std::begin(kNoTagTypes), std::end(kNoTagTypes), type) != std::end(kNoTagTypes))
        return false;
    const char *name = GetLineDefTypeShortName(type);
    return !(name && name[0] == 'D');
}

} // namespace

namespace {

// Each object whose type the table does not know is a fault.
int CheckKnownTypes(const CheckUi &ui, const char *title, ObjectKind kind, int count,
                    int16_t (*typeOf)(int), bool (*known)(int16_t), const char *format) {
    ui.begin(ui.user, title);
    for (int i = 0; i < count; i++) {
        ui.progress(ui.user, i, count);
        int16_t type = typeOf(i);
        if (!known(type) &&
            ReportFault(ui, title, kind, i, 0, FormatText(format, i, type)) == kFaultStop)
            return 0;
    }
    ui.progress(ui.user, count, count);
    return 1;
}

} // namespace

int CheckThingTypes(const CheckUi &ui) {
    return CheckKnownTypes(
        ui, "Checking Thing Names", kThing, ThingCount, [](int i) { return ThingArray[i].type; },
        IsKnownThingType, "Thing %d, Invalid Type %d");
}

int CheckLineDefTypes(const CheckUi &ui) {
    const char *title = "Checking LineDef Types";
    ui.begin(ui.user, title);
    for (int i = 0; i < LineDefCount; i++) {
        ui.progress(ui.user, i, LineDefCount);
        const LineDef &ld = LineDefArray[i];
        if (!IsKnownLineDefType(ld.type) &&
            ReportFault(ui, title, kLineDef, i, 0,
                        FormatText("LineDef %d, Invalid Type %d", i, ld.type)) == kFaultStop)
            return 0;
        if (ld.tag == 0 && NeedsTag(ld.type) &&
            ReportFault(ui, title, kLineDef, i, 0,
                        FormatText("LineDef %d, type %d has no Sector for the tag", i, ld.type)) ==
                kFaultStop)
            return 0;
    }
    ui.progress(ui.user, LineDefCount, LineDefCount);
    return 1;
}

int CheckSectorTypes(const CheckUi &ui) {
    return CheckKnownTypes(
        ui, "Checking Sector Types", kSector, SectorCount,
        [](int i) { return SectorArray[i].special; }, IsKnownSectorType,
        "Sector %d, Invalid Sector type %d");
}
