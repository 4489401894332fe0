// The closure check: every Sector's boundary is a closed loop, and every
// SideDef looks into a Sector of its own number.
#include <algorithm>
#include <vector>

#include "level/levelmodel.h"
#include "operations/geometryutil.h"
#include "operations/sectorops.h"
#include "tools/checkhelpers.h"
#include "tools/checkrun.h"

namespace {

constexpr const char *kTitle = "Checking All Sectors Closed";

struct SideEnds {
    int16_t from, to; // the side's start (mark 1) and end (mark 2) Vertex
};

bool IsVertex(int v) { return v >= 0 && v < VertexCount; }

// The sides facing each Sector, gathered in one pass over the LineDefs (in
// LineDef order, first side before second): the marks of a Sector come out
// as the Part's pass over all LineDefs per Sector gives them.
std::vector<std::vector<SideEnds>> SidesBySector() {
    std::vector<std::vector<SideEnds>> sides(SectorCount);
    for (int i = 0; i < LineDefCount; i++) {
        const LineDef &ld = LineDefArray[i];
        int s1 = SectorOfSide(ld.sideDef1), s2 = SectorOfSide(ld.sideDef2);
        if (s1 >= 0)
            sides[s1].push_back({ld.startVertex, ld.endVertex});
        if (s2 >= 0)
            sides[s2].push_back({ld.endVertex, ld.startVertex});
    }
    return sides;
}

int CheckLoops(const CheckUi &ui, int32_t total) {
    std::vector<std::vector<SideEnds>> sides = SidesBySector();
    std::vector<uint8_t> marks(VertexCount, 0);
    std::vector<int> touched;
    for (int s = 0; s < SectorCount; s++) {
        ui.progress(ui.user, s, total);
        touched.clear();
        for (const SideEnds &e : sides[s]) {
            for (int v : {int{e.from}, int{e.to}})
                if (IsVertex(v) && marks[v] == 0)
                    touched.push_back(v);
            if (IsVertex(e.from))
                marks[e.from] |= 1;
            if (IsVertex(e.to))
                marks[e.to] |= 2;
        }
        std::sort(touched.begin(), touched.end());
        bool stopped = false;
        for (int v : touched) {
            int mark = marks[v];
            marks[v] = 0;
            if (stopped || mark == 3)
                continue;
            std::string line2 = FormatText(mark == 1 ? "No SideDef ending at Vertex %d"
                                                     : "No SideDef starting at Vertex %d",
                                           v);
            if (ReportFault(ui, kTitle, kVertex, v, 0, FormatText("Sector %d is not closed!", s),
                            line2) == kFaultStop)
                stopped = true;
        }
        if (stopped)
            return 0;
    }
    return 1;
}

// The Sector seen out of one side of LineDef i against the side's own.
FaultAnswer CheckFacing(const CheckUi &ui, const FacingIndex &index, int i, int side) {
    const LineDef &ld = LineDefArray[i];
    int d = side == 1 ? ld.sideDef1 : ld.sideDef2;
    if (d < 0)
        return kFaultContinue;
    // A SideDef edited to a Sector that does not exist is not this check's
    // fault: its number is shown as it stands.
    int own = IsSideDef(d) ? SideDefArray[d].sector : -1;
    int found = FacingSectorOf(i, side, index);
    if (found < 0)
        return side == 1 ? ReportFault(
                               ui, kTitle, kLineDef, i, 0,
                               FormatText("Sector %d not closed! (no opposite sector found)", own),
                               FormatText("Check LineDef %d (SideDef1 %d)", i, d))
                         : ReportFault(
                               ui, kTitle, kLineDef, i, 0,
                               FormatText("Sector %d not closed! (no opposite sector found))", own),
                               FormatText("Check LineDef %d (SideDef2 %d)", i, d));
    if (found == own)
        return kFaultContinue;
    return ReportFault(
        ui, kTitle, kLineDef, i, 0,
        FormatText("Sectors %d and %d not closed! (not the same sector)", own, found),
        side == 1 ? FormatText("Check LineDef %d (SideDef1 %d) and the one facing it", i, d)
                  : FormatText("Check LineDef %d (SideDef2: %d) and the one facing it", i, d));
}

} // namespace

int CheckSectorsClosed(const CheckUi &ui) {
    int32_t total = int32_t{SectorCount} + LineDefCount;
    ui.begin(ui.user, kTitle);
    ui.note(ui.user, "Check that all the LineDefs", "make a closed loop.");
    if (!CheckLoops(ui, total))
        return 0;
    ui.note(ui.user, "All SideDefs must face a Sector", "with the same Sector number.");
    // The search reads both ends of every LineDef.
    bool searchable = LineDefVerticesExist();
    FacingIndex index;
    if (searchable)
        index = BuildFacingIndex();
    for (int i = 0; i < LineDefCount; i++) {
        ui.progress(ui.user, int32_t{SectorCount} + i, total);
        if (!searchable)
            continue;
        if (CheckFacing(ui, index, i, 1) == kFaultStop ||
            CheckFacing(ui, index, i, 0) == kFaultStop)
            return 0;
    }
    ui.progress(ui.user, total, total);
    return 1;
}
