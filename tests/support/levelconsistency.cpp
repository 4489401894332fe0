#include "support/levelconsistency.h"

#include <cstdio>

#include "level/levelmodel.h"

namespace {

struct FaultLog {
    std::string text;
    int count = 0;
};

void Fault(FaultLog *log, const char *fmt, int a, int b = 0, int c = 0)
{
    if (++log->count > 8)
        return;
    char line[160];
    std::snprintf(line, sizeof line, fmt, a, b, c);
    log->text += line;
    log->text += "\n";
}

void CheckArray(FaultLog *log, const char *name, const void *array, int count, int capacity)
{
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

std::string FindLevelFaults()
{
    FaultLog log;
    CheckArray(&log, "Things", ThingArray, ThingCount, ThingCapacity);
    CheckArray(&log, "LineDefs", LineDefArray, LineDefCount, LineDefCapacity);
    CheckArray(&log, "SideDefs", SideDefArray, SideDefCount, SideDefCapacity);
    CheckArray(&log, "Vertices", VertexArray, VertexCount, VertexCapacity);
    CheckArray(&log, "Sectors", SectorArray, SectorCount, SectorCapacity);
    if (log.count > 0)
        return log.text;
    for (int i = 0; i < LineDefCount; i++) {
        const LineDef &ld = LineDefArray[i];
        if (ld.startVertex < 0 || ld.startVertex >= VertexCount)
            Fault(&log, "LineDef %d: start Vertex %d of %d", i, ld.startVertex, VertexCount);
        if (ld.endVertex < 0 || ld.endVertex >= VertexCount)
            Fault(&log, "LineDef %d: end Vertex %d of %d", i, ld.endVertex, VertexCount);
        if (ld.sideDef1 < -1 || ld.sideDef1 >= SideDefCount)
            Fault(&log, "LineDef %d: first SideDef %d of %d", i, ld.sideDef1, SideDefCount);
        if (ld.sideDef2 < -1 || ld.sideDef2 >= SideDefCount)
            Fault(&log, "LineDef %d: second SideDef %d of %d", i, ld.sideDef2, SideDefCount);
    }
    for (int i = 0; i < SideDefCount; i++) {
        int s = SideDefArray[i].sector;
        if (s < 0 || s >= SectorCount)
            Fault(&log, "SideDef %d: Sector %d of %d", i, s, SectorCount);
    }
    if (log.count > 8)
        log.text += "... " + std::to_string(log.count - 8) + " more\n";
    return log.text;
}

::testing::AssertionResult LevelIsConsistent()
{
    std::string faults = FindLevelFaults();
    if (faults.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faults;
}
