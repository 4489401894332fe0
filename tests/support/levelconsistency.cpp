/*
 * Checks the level model in two stages and gathers the faults as text, one per line. Counts and
 * array pointers come first, and references are followed only when these pass. An empty text means
 * success, which LevelIsConsistent turns into a gtest result.
 */
#include "support/levelconsistency.h"

#include <cstdio>

#include "level/levelmodel.h"

namespace {

struct FaultLog {
    std::string text;
    int count = 0;
};

void Fault(FaultLog *log, const char *fmt, int a, int b = 0, int c = 0) {
    // Counting goes on after the eighth fault, but only the first eight are written down.
    if (++log->count > 8)
        return;
    char line[160];
    std::snprintf(line, sizeof line, fmt, a, b, c);
    log->text += line;
    log->text += "\n";
}

void CheckArray(FaultLog *log, const char *name, const void *array, int count, int capacity) {
    // The name goes in first and %%d survives as %d, which Fault then fills with the numbers.
    char fmt[120];
    if (count < 0 || count > capacity) {
        std::snprintf(fmt, sizeof fmt, "%s: count %%d outside capacity %%d", name);
        Fault(log, fmt, count, capacity);
    }
    if (count > 0 && !array) {
        std::snprintf(fmt, sizeof fmt, "%s: %%d records but no array", name);
        Fault(log, fmt, count);
    }
}

} // namespace

std::string FindLevelFaults() {
    FaultLog log;
    CheckArray(&log, "Things", ThingArray, ThingCount, ThingCapacity);
    CheckArray(&log, "LineDefs", LineDefArray, LineDefCount, LineDefCapacity);
    CheckArray(&log, "SideDefs", SideDefArray, SideDefCount, SideDefCapacity);
    CheckArray(&log, "Vertices", VertexArray, VertexCount, VertexCapacity);
    CheckArray(&log, "Sectors", SectorArray, SectorCount, SectorCapacity);
    // With a bad count or a null array, the walk over references could read outside the arrays.
    if (log.count > 0)
        return log.text;
    // The rule of references is the level model's own.
    std::vector<std::string> broken = FindBrokenReferences(kMaxObjectCount);
    for (const std::string &fault : broken)
        if (++log.count <= 8)
            log.text += fault + "\n";
    if (log.count > 8)
        log.text += "... " + std::to_string(log.count - 8) + " more\n";
    return log.text;
}

::testing::AssertionResult LevelIsConsistent() {
    std::string faults = FindLevelFaults();
    if (faults.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faults;
}
