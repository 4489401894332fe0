/*
 * Supplies what the consistency checks share: passing faults and repair messages to a CheckUi,
 * bounds tests on object numbers, and the full run in menu order. ReportFault hands back the
 * callback's answer unchanged, so the check itself acts on it.
 */
#include "tools/checkrun.h"

#include <cstring>

#include "level/levelmodel.h"
#include "operations/geometryutil.h"
#include "tools/checkhelpers.h"

FaultAnswer ReportFault(const CheckUi &ui, const char *title, ObjectKind kind, int object,
                        int style, const std::string &line1, const std::string &line2,
                        bool repairable) {
    // The line pointers are valid only during this call; a callback that keeps the text must copy
    // it.
    return ui.fault(
        ui.user, CheckFault{title, line1.c_str(), line2.c_str(), kind, object, style, repairable});
}

void TellRepair(const CheckUi &ui, const std::string &text) { ui.repaired(ui.user, text.c_str()); }

bool IsSideDef(int n) { return n >= 0 && n < SideDefCount; }

const Sector *SectorOfSideDef(int sideDef) {
    int s = SectorOfSide(sideDef);
    return s < 0 ? nullptr : &SectorArray[s];
}

bool LineDefVerticesExist() {
    for (int i = 0; i < LineDefCount; i++) {
        const LineDef &ld = LineDefArray[i];
        if (ld.startVertex < 0 || ld.startVertex >= VertexCount || ld.endVertex < 0 ||
            ld.endVertex >= VertexCount)
            return false;
    }
    return true;
}

// A shorter name is padded with zeros, and one of 8 or more characters leaves no terminator.
void SetTextureField(char field[8], const char *name) { std::strncpy(field, name, 8); }

// Floor 32760 with rise 128 gives 32888, which becomes 32767.
int16_t RaisedCeiling(int16_t floorHeight, int rise) {
    int32_t h = int32_t{floorHeight} + rise;
    return static_cast<int16_t>(h > 32767 ? 32767 : h);
}

int CheckLevelThoroughly(const CheckUi &ui) {
    return CheckSectorsClosed(ui) && CheckCrossReferences(ui) && CheckMissingTextures(ui, false) &&
           CheckTextureNames(ui, false) && CheckThingTypes(ui) && CheckLineDefTypes(ui) &&
           CheckSectorTypes(ui);
}
