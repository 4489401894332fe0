// The cross-reference check: LineDefs without SideDefs or with a SideDef or
// Vertex used twice, duplicate LineDefs, wrong flag bits, and the objects
// that nothing uses.
#include <algorithm>
#include <vector>

#include "level/levelmodel.h"
#include "operations/objectlifetime.h"
#include "operations/selection.h"
#include "tools/checkhelpers.h"
#include "tools/checkrun.h"

namespace {

// Each constant is a single bit of LineDef.flags, so FlagPass can set or clear it and leave the
// other bits as they were.
constexpr int16_t kImpassible = 0x0001;
constexpr int16_t kTwoSided = 0x0004;

// Only reports; nothing in the level is changed here. Returns 0 as soon as a report is answered
// with stop, and 1 after the last LineDef. The three tests are independent, so a LineDef with two
// faults is reported twice.
int CheckMissingSideDefs(const CheckUi &ui) {
    const char *title = "Checking Missing SideDefs";
    ui.begin(ui.user, title);
    for (int i = 0; i < LineDefCount; i++) {
        ui.progress(ui.user, i, LineDefCount);
        const LineDef &ld = LineDefArray[i];
        // The && order matters: ReportFault runs only when the test before it holds, and its
        // answer then decides whether to go on.
        if (ld.sideDef1 < 0 &&
            ReportFault(ui, title, kLineDef, i, 1,
                        FormatText("ERROR: LineDef %d has no first SideDef.", i)) == kFaultStop)
            return 0;
        if (ld.sideDef1 == ld.sideDef2 &&
            ReportFault(ui, title, kLineDef, i, 1,
                        FormatText("ERROR: LineDef %d uses %d SideDef twice", i, ld.sideDef1)) ==
                kFaultStop)
            return 0;
        if (ld.startVertex == ld.endVertex &&
            ReportFault(ui, title, kLineDef, i, 1,
                        FormatText("ERROR: LineDef %d uses %d Vertex twice", i, ld.startVertex)) ==
                kFaultStop)
            return 0;
    }
    ui.progress(ui.user, LineDefCount, LineDefCount);
    return 1;
}

// Asks about one LineDef of a pair and deletes it when confirmed.
FaultAnswer AskDeleteDuplicate(const CheckUi &ui, const char *title, int b, int n) {
    std::string text1 = FormatText("ERROR: LineDef %d and %d share the same Vertices", b, n);
    // Only b is listed as the object in question, because b is the one that would be deleted; n
    // appears just in the text. The question is given pointers to these locals, which are good
    // only until this function returns.
    std::vector<int> objects{b};
    FaultAnswer answer = ui.confirm(
        ui.user, CheckQuestion{title, text1.c_str(), "Delete the first redundant LineDef ?",
                               text1.c_str(), true, kLineDef, &objects});
    if (answer == kFaultRepair)
        RemoveObject(kLineDef, b);
    // The answer goes back to the caller even after the deletion, since the caller must know that
    // b is gone and stop pairing it.
    return answer;
}

// For b from the last LineDef down and n from b - 1 down, LineDefs joining
// the same two Vertices. LineDefs grouped by their Vertex pair give the
// same pairs in the same order without comparing every pair: deleting b
// renumbers only LineDefs above it, which are done.
int CheckDuplicateLineDefs(const CheckUi &ui) {
    const char *title = "Checking Duplicate LineDefs";
    ui.begin(ui.user, title);
    // The count is taken before any deletion. LineDefCount can shrink during the loop, while the
    // loop bounds, the keys and the progress scale all refer to the original numbering.
    int32_t total = LineDefCount;
    struct Keyed {
        // low and high are the two Vertex numbers in ascending order. index comes last in the
        // comparison, so no two keys are equal and LineDefs of one pair sort by number.
        int16_t low, high, index;
        bool operator<(const Keyed &o) const {
            return low != o.low ? low < o.low : high != o.high ? high < o.high : index < o.index;
        }
    };
    // Two copies are needed: keys stays in LineDef order so that keys[b] finds the pair of b,
    // while sorted is the one searched for its neighbours.
    std::vector<Keyed> keys(LineDefCount);
    for (int i = 0; i < LineDefCount; i++) {
        const LineDef &ld = LineDefArray[i];
        // Taking the smaller Vertex first makes direction irrelevant: a LineDef from 7 to 3 and
        // one from 3 to 7 both get the pair (3, 7).
        keys[i] = {std::min(ld.startVertex, ld.endVertex), std::max(ld.startVertex, ld.endVertex),
                   static_cast<int16_t>(i)};
    }
    std::vector<Keyed> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    for (int b = total - 1; b >= 1; b--) {
        ui.progress(ui.user, total - b, total);
        const Keyed &kb = keys[b];
        // lower_bound lands on the key of b itself, and stepping back from there meets the
        // lower-numbered LineDefs of the same pair. With LineDefs 2, 5 and 9 on one pair, b = 9 is
        // asked about against 5, then 2; later b = 5 against 2. Entries of deleted LineDefs stay
        // in sorted but lie after b, so they are never reached.
        auto at = std::lower_bound(sorted.begin(), sorted.end(), kb);
        while (at != sorted.begin()) {
            --at;
            if (at->low != kb.low || at->high != kb.high)
                break;
            FaultAnswer answer = AskDeleteDuplicate(ui, title, b, at->index);
            if (answer == kFaultStop)
                return 0;
            // Once b is deleted there is nothing left to compare it with. On other answers the
            // loop offers the next LineDef of the same pair.
            if (answer == kFaultRepair)
                break;
        }
    }
    ui.progress(ui.user, total, total);
    return 1;
}

// One flag pass: the LineDefs that match, offered for one repair.
int FlagPass(const CheckUi &ui, const char *title, int pass, bool (*matches)(const LineDef &),
             const char *text1, const char *text2, const char *finding, int16_t set,
             int16_t clear) {
    // All matches are collected before asking, so one question covers the whole list and one
    // answer repairs every LineDef in it.
    std::vector<int> found;
    for (int i = 0; i < LineDefCount; i++) {
        // The three passes share one progress bar. With 100 LineDefs, pass 1 runs from 100 to 199
        // out of 300.
        ui.progress(ui.user, int32_t{pass} * LineDefCount + i, 3 * int32_t{LineDefCount});
        if (matches(LineDefArray[i]))
            found.push_back(i);
    }
    if (found.empty())
        return 1;
    FaultAnswer answer =
        ui.confirm(ui.user, CheckQuestion{title, text1, text2, finding, false, kLineDef, &found});
    if (answer == kFaultRepair) {
        // Bits are set first and cleared second, and a mask of 0 does nothing. Clearing 0x0004
        // turns flags 0x0005 into 0x0001; setting 0x0001 turns 0x0004 into 0x0005.
        for (int i : found)
            LineDefArray[i].flags = static_cast<int16_t>((LineDefArray[i].flags | set) & ~clear);
        LevelChanged = true;
    }
    return answer != kFaultStop;
}

// Joins the three passes with &&, so a stop in one skips the rest, while declining a repair still
// moves on to the next. Each pass scans the LineDefs afresh and so sees the flags as the earlier
// passes left them.
int CheckFlags(const CheckUi &ui) {
    const char *title = "Checking for Invalid Flags";
    ui.begin(ui.user, title);
    int ran = FlagPass(
                  ui, title, 0,
                  [](const LineDef &ld) { return !(ld.flags & kImpassible) && ld.sideDef2 < 0; },
                  "Some LineDefs have only one side but the ",
                  "Impassible bit is not set. Set the 'Im' flag?",
                  "LineDef has only one side but the Impassible bit is not set.", kImpassible, 0) &&
              FlagPass(
                  ui, title, 1,
                  [](const LineDef &ld) { return (ld.flags & kTwoSided) && ld.sideDef2 < 0; },
                  "Some LineDefs have only one side but their",
                  "2 Sided bit is set. Clear the '2-sided' flag?",
                  "LineDef has only one side but its 2 Sided bit is set.", 0, kTwoSided) &&
              FlagPass(
                  ui, title, 2,
                  [](const LineDef &ld) { return !(ld.flags & kTwoSided) && ld.sideDef2 >= 0; },
                  "Some LineDefs have two sides but their 2 Sided",
                  "bit is not set. Set the 'two-sided' flag ?",
                  "LineDef has two sides but its 2 Sided bit is not set.", kTwoSided, 0);
    ui.progress(ui.user, 3 * int32_t{LineDefCount}, 3 * int32_t{LineDefCount});
    return ran;
}

// Offers the objects of the kind that used[] does not mark for deletion.
int OfferUnused(const CheckUi &ui, const char *title, ObjectKind kind,
                const std::vector<bool> &used, const char *text1, const char *text2) {
    // The size of used[] is the object count at the time of marking, so the caller must have
    // marked against the current arrays.
    std::vector<int> unused;
    for (int n = 0; n < static_cast<int>(used.size()); n++)
        if (!used[n])
            unused.push_back(n);
    if (unused.empty())
        return 1;
    FaultAnswer answer =
        ui.confirm(ui.user, CheckQuestion{title, text1, text2, text1, true, kind, &unused});
    if (answer == kFaultRepair) {
        // The numbers go into one selection and are removed in one call. Deleting them one by one
        // from this ascending list would renumber the later objects and make the remaining numbers
        // wrong.
        ObjectSelection list = nullptr;
        for (int n : unused)
            SelectObject(&list, n);
        RemoveObjects(kind, &list);
    }
    return answer != kFaultStop;
}

// References are marked only where they name an object: a one-sided
// LineDef's -1, or a number edited past the end, marks nothing.
void Mark(std::vector<bool> &used, int n) {
    if (n >= 0 && n < static_cast<int>(used.size()))
        used[n] = true;
}

// Works through Vertices, SideDefs and Sectors in turn, each time marking what is referenced and
// offering the rest. A stop at one kind returns 0 and leaves the later kinds unchecked.
int CheckUnusedObjects(const CheckUi &ui) {
    const char *title = "Checking for Unused Objects";
    ui.begin(ui.user, title);
    ui.progress(ui.user, 1, 3);
    std::vector<bool> used(VertexCount, false);
    for (int i = 0; i < LineDefCount; i++) {
        Mark(used, LineDefArray[i].startVertex);
        Mark(used, LineDefArray[i].endVertex);
    }
    if (!OfferUnused(ui, title, kVertex, used, "Some Vertices are not used by any LineDef",
                     "Do you want to delete these unused Vertices?"))
        return 0;
    ui.progress(ui.user, 2, 3);
    // Sized and marked anew from the current arrays, after any Vertex deletion has been carried
    // out.
    used.assign(SideDefCount, false);
    for (int i = 0; i < LineDefCount; i++) {
        Mark(used, LineDefArray[i].sideDef1);
        Mark(used, LineDefArray[i].sideDef2);
    }
    if (!OfferUnused(ui, title, kSideDef, used, "Some SideDefs are not used by LineDef",
                     "Do you want to delete these unused SideDefs?"))
        return 0;
    ui.progress(ui.user, 3, 3);
    used.assign(SectorCount, false);
    // Sectors are marked by way of the LineDefs and not by scanning SideDefArray, so a SideDef
    // that no LineDef uses does not keep its Sector. IsSideDef guards the array access against -1
    // and numbers out of range.
    for (int i = 0; i < LineDefCount; i++)
        for (int side : {LineDefArray[i].sideDef1, LineDefArray[i].sideDef2})
            if (IsSideDef(side))
                Mark(used, SideDefArray[side].sector);
    return OfferUnused(ui, title, kSector, used, "Some Sectors are not used by any SideDef",
                       "Do you want to delete these unused Sectors?");
}

} // namespace

// Returns 1 when the checks ran through and 0 when the user stopped; a level without Vertices
// passes at once. The unused objects come last so that whatever the earlier deletions leave
// unreferenced can be offered too.
int CheckCrossReferences(const CheckUi &ui) {
    if (VertexCount == 0)
        return 1;
    return CheckMissingSideDefs(ui) && CheckDuplicateLineDefs(ui) && CheckFlags(ui) &&
           CheckUnusedObjects(ui);
}
