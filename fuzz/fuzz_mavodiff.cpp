// mavodiff's library on a WAD from outside: the checked reader, the
// matching of each level against an edited copy of itself (numbers
// reversed, a LineDef gone, some Vertices and Things moved) and against
// itself, which must find no change at all, the report's lines and the
// text form for git.
#include <algorithm>
#include <cstdlib>

#include "tools/leveldiffprint.h"
#include "tools/leveltext.h"

namespace {

// The copy an editor might have saved: every Vertex and Thing numbered
// backwards, the first LineDef deleted, every seventh Vertex and Thing
// moved a little (16-bit wrap and all).
LevelData EditedCopy(const LevelData &level) {
    LevelData copy = level;
    int n = int(copy.vertices.size());
    std::reverse(copy.vertices.begin(), copy.vertices.end());
    for (LineDef &ld : copy.lineDefs) {
        ld.startVertex = int16_t(n - 1 - ld.startVertex);
        ld.endVertex = int16_t(n - 1 - ld.endVertex);
    }
    if (!copy.lineDefs.empty())
        copy.lineDefs.erase(copy.lineDefs.begin());
    for (size_t i = 0; i < copy.vertices.size(); i += 7)
        copy.vertices[i].x = int16_t(copy.vertices[i].x + 3),
        copy.vertices[i].y = int16_t(copy.vertices[i].y - 5);
    std::reverse(copy.things.begin(), copy.things.end());
    for (size_t i = 0; i < copy.things.size(); i += 7)
        copy.things[i].x = int16_t(copy.things[i].x + 24);
    return copy;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    WadImage wad;
    wad.path = "fuzz.wad";
    wad.bytes.assign(data, data + size);
    std::string error;
    if (!ParseWadImage(wad, error))
        return 0;
    std::vector<LevelData> levels = FindLevels(wad);
    if (levels.size() > 4)
        levels.resize(4);
    for (LevelData &level : levels) {
        if (!ReadLevelRecords(wad, level, error))
            continue;
        if (!DiffLevel(level, level, MatchLevels(level, level)).changes.empty())
            std::abort(); // a level differs from itself
        LevelData copy = EditedCopy(level);
        LevelDiff d = DiffLevel(level, copy, MatchLevels(level, copy));
        for (const ObjectChange &c : d.changes)
            ChangeText(c);
        SummaryText(d);
        LevelTextLines(wad, level);
    }
    return 0;
}
