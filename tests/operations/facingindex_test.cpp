// The facing search through a FacingIndex must give what the plain search
// gives, for every side of every LineDef: on small levels with ties and
// LineDefs on strip borders, and on real levels.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "level/levelmodel.h"
#include "operations/scripted_dialogs.h"
#include "operations/sectorops.h"
#include "wad/wadfiles.h"

namespace {

using FacingIndexTest = OperationsTest;

void ExpectIndexAgrees(const std::string &what) {
    FacingIndex index = BuildFacingIndex();
    int differ = 0;
    for (int i = 0; i < LineDefCount; i++)
        for (int side : {0, 1})
            if (FacingSectorOf(i, side, index) != FacingSectorOf(i, side) && ++differ <= 5)
                ADD_FAILURE() << what << ": LineDef " << i << " side " << side;
}

TEST_F(FacingIndexTest, SameSectorsAsThePlainSearch) {
    // Nested rooms, LineDefs of one length side by side (equal crossings
    // and midpoints), a zero-length LineDef and one far away stretching the
    // strips.
    int outer = AddTestSector(), inner = AddTestSector(), far = AddTestSector();
    AddTestRoom(-512, -512, 512, 512, outer);
    AddTestRoom(-64, -64, 64, 64, inner);
    for (int x = -300; x <= 300; x += 100) {
        int a = AddTestVertex(x, -200), b = AddTestVertex(x, 200);
        AddTestLineDef(a, b, AddTestSideDef(outer), AddTestSideDef(inner));
        int c = AddTestVertex(x + 50, 300), d = AddTestVertex(x - 50, 300);
        AddTestLineDef(c, d, AddTestSideDef(outer));
    }
    int p = AddTestVertex(10, 400);
    AddTestLineDef(p, p, AddTestSideDef(outer));
    AddTestRoom(30000, 30000, 30100, 30100, far);
    ExpectIndexAgrees("hand-built level");
    brokenOnPurpose = true; // the level's geometry overlaps on purpose
}

TEST_F(FacingIndexTest, SameSectorsOnFreedoomLevels) {
    const char *wad = "/usr/share/games/doom/freedoom2.wad";
    std::FILE *f = std::fopen(wad, "rb");
    if (!f)
        GTEST_SKIP() << wad << " is not installed";
    std::fclose(f);
    char path[64];
    std::snprintf(path, sizeof path, "%s", wad);
    LoadMainWad(path);
    for (const char *level : {"MAP01", "MAP07", "MAP15"}) {
        std::snprintf(LevelName, sizeof LevelName, "%s", level);
        LoadLevel(false);
        ExpectIndexAgrees(level);
    }
    DiscardLevel();
    CloseWads(kCloseAllFiles, 1);
    BuildEmptyTestLevel();
}

} // namespace
