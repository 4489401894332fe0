// Every predefined piece added to a real level (Freedoom 1 E1M1): a room
// east of the level holding a pillar, a pool, a pedestal, a light box,
// stairs of both kinds and two doors, and a polygon room beside it. The
// level stays consistent after each piece, and mavobsp builds it.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "level/levelmodel.h"
#include "operations/scripted_dialogs.h"
#include "support/freedoom_level.h"
#include "support/temp_dir.h"
#include "tools/predefinedshapes.h"

namespace {

// Each test runs on a freshly loaded E1M1 and skips itself when that level cannot be loaded. The
// pieces go into one room outside the level, with a consistency check after each, and the finished
// level is then handed to the node builder in the temporary directory.
struct PredefinedOnFreedoom : OperationsTest {
    void SetUp() override {
        OperationsTest::SetUp();
        if (!LoadFreedoomLevel("E1M1"))
            GTEST_SKIP() << "Freedoom is not installed";
        dir = MakeTempDir();
    }
    void TearDown() override {
        // TearDown also runs after a skip in SetUp, so the level is unloaded only when it was
        // loaded.
        if (!IsSkipped())
            UnloadFreedoomLevel();
        RemoveTempDir(dir);
        OperationsTest::TearDown();
    }
    TempDir dir;
};

TEST_F(PredefinedOnFreedoom, EveryPieceInARoomOfItsOwnBuildsAValidBsp) {
    // Starting 512 units east of the level's edge keeps the new room clear of existing geometry.
    // Sector -1 stands for a place outside every Sector, which a room needs.
    int16_t x = int16_t(LevelMaxX + 512), y = LevelMinY;
    ASSERT_TRUE(BuildRectangle(PredefinedPlace{x, y, -1}, 2000, 1200, true, kPillar, 0));
    // Taken before the other pieces are built, because they append Sectors and the last one would
    // no longer be this room.
    int room = SectorCount - 1;
    auto at = [&](int dx, int dy) {
        return PredefinedPlace{int16_t(x + dx), int16_t(y + dy), room};
    };
    struct Piece {
        const char *name;
        std::function<bool()> build;
    };
    const Piece pieces[] = {
        {"pillar", [&] { return BuildRectangle(at(128, 128), 64, 64, false, kPillar, 0); }},
        {"pool", [&] { return BuildRectangle(at(384, 128), 128, 96, false, kSunkenPool, 24); }},
        {"pedestal", [&] { return BuildPolygon(at(800, 192), 8, 64, false, kPedestal, 24); }},
        {"light box", [&] { return BuildPolygon(at(1100, 192), 6, 48, false, kLightBoxes, 16); }},
        {"stairs",
         [&] {
             return BuildStairs(at(128, 512), StairsValues{0, 128, 6, 16, 128, 32, 0}, false);
         }},
        {"turned stairs",
         [&] {
             return BuildStairs(at(800, 640), StairsValues{0, 128, 4, 24, 96, 48, 45}, false);
         }},
        {"stairs room",
         [&] {
             return BuildStairs(at(1400, 512), StairsValues{0, 128, 5, 16, 128, 32, 0}, true);
         }},
        {"door", [&] { return BuildPredefinedDoor(at(1700, 128), 16, 128, 0); }},
        {"turned door", [&] { return BuildPredefinedDoor(at(1700, 640), 16, 128, 90); }},
        {"polygon room",
         [&] {
             // The centre is 3000 east with a radius of 400, so its nearest corner lies about 600
             // units beyond the 2000-wide room.
             return BuildPolygon(PredefinedPlace{int16_t(x + 3000), int16_t(y + 600), -1}, 12, 400,
                                 true, kPillar, 0);
         }},
    };
    for (const Piece &p : pieces) {
        ASSERT_TRUE(p.build()) << p.name << ": "
                               << (Script.messages.empty() ? "" : Script.messages[0]);
        // Checked inside the loop so that a failure names the piece that broke the level.
        ASSERT_TRUE(LevelIsConsistent()) << "after the " << p.name;
    }
    EXPECT_TRUE(Script.messages.empty()) << Script.messages[0];
    EXPECT_EQ(BuildLevelModelWithMavobsp(dir.path), "");
}

} // namespace
