// Real levels (Freedoom 2 MAP01, Freedoom 1 E1M1) edited with the Sector
// operations (a room divided, a lift, a door, Sectors united), then saved
// as a one-level PWAD and built by mavobsp: the build must succeed and its
// output pass the BSP check.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/levelmodel.h"
#include "operations/doorslifts.h"
#include "operations/scripted_dialogs.h"
#include "operations/sectorops.h"
#include "support/freedoom_level.h"
#include "support/temp_dir.h"
#include "wad/wadfiles.h"

namespace {

// The LineDefs with a SideDef in Sector s.
std::vector<int> LineDefsOf(int s) {
    std::vector<int> out;
    for (int i = 0; i < LineDefCount; i++)
        if (SectorOfSide(LineDefArray[i].sideDef1) == s ||
            SectorOfSide(LineDefArray[i].sideDef2) == s)
            out.push_back(i);
    return out;
}

// A Sector whose LineDefs all lie on the edges of an axis-aligned rectangle
// at least 64 units each way, with the Sector on one side of each and no
// Vertex inside; its number and a LineDef on its left and on its right
// edge, or -1.
int FindRectangularRoom(int *wallA, int *wallB) {
    for (int s = 0; s < SectorCount; s++) {
        std::vector<int> walls = LineDefsOf(s);
        int minX = 32767, minY = 32767, maxX = -32768, maxY = -32768;
        for (int l : walls) {
            for (int v : {LineDefArray[l].startVertex, LineDefArray[l].endVertex}) {
                minX = std::min(minX, int(VertexArray[v].x));
                maxX = std::max(maxX, int(VertexArray[v].x));
                minY = std::min(minY, int(VertexArray[v].y));
                maxY = std::max(maxY, int(VertexArray[v].y));
            }
        }
        if (walls.empty() || maxX - minX < 64 || maxY - minY < 64)
            continue;
        bool rectangle = true;
        *wallA = *wallB = -1;
        for (int l : walls) {
            const LineDef &ld = LineDefArray[l];
            const Vertex &a = VertexArray[ld.startVertex];
            const Vertex &b = VertexArray[ld.endVertex];
            rectangle = rectangle && SectorOfSide(ld.sideDef1) != SectorOfSide(ld.sideDef2) &&
                        ((a.x == b.x && (a.x == minX || a.x == maxX)) ||
                         (a.y == b.y && (a.y == minY || a.y == maxY)));
            if (a.x == b.x && a.x == minX && *wallA < 0)
                *wallA = l;
            if (a.x == b.x && a.x == maxX && *wallB < 0)
                *wallB = l;
        }
        for (int v = 0; v < VertexCount && rectangle; v++)
            rectangle = !(VertexArray[v].x > minX && VertexArray[v].x < maxX &&
                          VertexArray[v].y > minY && VertexArray[v].y < maxY);
        if (rectangle && *wallA >= 0 && *wallB >= 0)
            return s;
    }
    return -1;
}

// A door as the level has it: a Sector of four LineDefs, two two-sided
// faces with the door behind them and two one-sided tracks facing into it.
int FindDoor(std::vector<int> *lines) {
    for (int s = 0; s < SectorCount; s++) {
        std::vector<int> found = LineDefsOf(s);
        if (found.size() != 4)
            continue;
        int faces = 0, tracks = 0;
        for (int l : found) {
            const LineDef &ld = LineDefArray[l];
            if (ld.sideDef2 >= 0 && SectorOfSide(ld.sideDef2) == s &&
                SectorOfSide(ld.sideDef1) != s)
                faces++;
            if (ld.sideDef2 < 0 && SectorOfSide(ld.sideDef1) == s)
                tracks++;
        }
        if (faces == 2 && tracks == 2) {
            *lines = found;
            return s;
        }
    }
    return -1;
}

// A two-sided LineDef between two Sectors, neither of them listed.
int FindLineDefBetweenOthers(const std::set<int> &avoid) {
    for (int i = 0; i < LineDefCount; i++) {
        int s1 = SectorOfSide(LineDefArray[i].sideDef1);
        int s2 = SectorOfSide(LineDefArray[i].sideDef2);
        if (s1 >= 0 && s2 >= 0 && s1 != s2 && !avoid.count(s1) && !avoid.count(s2))
            return i;
    }
    return -1;
}

struct FreedoomLevel {
    const char *wad;
    const char *level;
};

struct EditedFreedoomLevel : OperationsTest, ::testing::WithParamInterface<FreedoomLevel> {
    void SetUp() override {
        OperationsTest::SetUp();
        std::snprintf(path, sizeof path, "/usr/share/games/doom/%s", GetParam().wad);
        std::FILE *f = std::fopen(path, "rb");
        if (!f)
            GTEST_SKIP() << path << " is not installed";
        std::fclose(f);
        LoadMainWad(path);
        std::snprintf(LevelName, sizeof LevelName, "%s", GetParam().level);
        LoadLevel(false);
        loaded = true;
        ASSERT_GT(LineDefCount, 100);
        dir = MakeTempDir();
    }
    void TearDown() override {
        if (loaded) {
            DiscardLevel();
            CloseWads(kCloseAllFiles, 1);
        }
        RemoveTempDir(dir);
        OperationsTest::TearDown();
    }
    char path[128] = "";
    bool loaded = false;
    TempDir dir;
};

TEST_P(EditedFreedoomLevel, DividedLiftDoorAndUnitedSectorsBuildAValidBsp) {
    ASSERT_TRUE(LevelIsConsistent());

    // A rectangular room divided between the middles of two opposite walls.
    int wallA = -1, wallB = -1;
    int room = FindRectangularRoom(&wallA, &wallB);
    ASSERT_GE(room, 0) << "no rectangular room in " << LevelName;
    ASSERT_GE(wallB, 0);
    int sectors = SectorCount, lineDefs = LineDefCount;
    int part = HalveLineDefsAndDivideSector(wallA, wallB);
    ASSERT_EQ(part, sectors) << (Script.messages.empty() ? "" : Script.messages[0]);
    ASSERT_EQ(LineDefCount, lineDefs + 3);
    const LineDef &cut = LineDefArray[lineDefs + 2];
    EXPECT_EQ(SectorOfSide(cut.sideDef1), room);
    EXPECT_EQ(SectorOfSide(cut.sideDef2), part);
    EXPECT_GE(LineDefsOf(part).size(), 4u);
    ASSERT_TRUE(LevelIsConsistent()) << "after dividing Sector " << room;

    // The part cut off becomes a lift beside the rest of the room.
    ASSERT_TRUE(BuildLift(part));
    int tag = SectorArray[part].tag;
    EXPECT_GT(tag, 0);
    EXPECT_GE(SectorArray[part].ceilingHeight, SectorArray[room].floorHeight + 56);
    int liftLines = 0;
    for (int l : LineDefsOf(part))
        if (LineDefArray[l].type == 62 || LineDefArray[l].type == 88) {
            EXPECT_EQ(LineDefArray[l].tag, tag);
            liftLines++;
        }
    EXPECT_GE(liftLines, 1);
    ASSERT_TRUE(LevelIsConsistent()) << "after the lift";

    // A door of the level built again from its four LineDefs.
    std::vector<int> doorLines;
    int oldDoor = FindDoor(&doorLines);
    ASSERT_GE(oldDoor, 0) << "no door in " << LevelName;
    ObjectSelection list = nullptr;
    for (int l : doorLines)
        SelectObject(&list, l);
    int door = BuildDoor(list);
    ClearSelection(&list);
    ASSERT_GE(door, 0) << (Script.messages.empty() ? "" : Script.messages[0]);
    EXPECT_EQ(SectorArray[door].floorHeight, SectorArray[door].ceilingHeight);
    EXPECT_EQ(LineDefsOf(door).size(), 4u);
    EXPECT_TRUE(LineDefsOf(oldDoor).empty());
    ASSERT_TRUE(LevelIsConsistent()) << "after the door";

    // The old door Sector, bare now, united into the new one.
    SelectObject(&list, oldDoor);
    SelectObject(&list, door);
    sectors = SectorCount;
    UniteSectors(&list);
    ASSERT_EQ(Numbers(list), std::vector<int>{door - 1}); // door > oldDoor
    ClearSelection(&list);
    EXPECT_EQ(SectorCount, sectors - 1);
    // The Sectors above the one that went moved down by one.
    auto after = [](int s, int gone) { return s > gone ? s - 1 : s; };
    room = after(room, oldDoor);
    part = after(part, oldDoor);
    door = after(door, oldDoor);
    EXPECT_EQ(SectorArray[part].tag, tag);
    ASSERT_TRUE(LevelIsConsistent()) << "after uniting the door Sectors";

    // Two neighbouring Sectors elsewhere united, then the LineDef between
    // two others deleted with their Sectors merged.
    std::set<int> avoid = {room, part, door};
    int between = FindLineDefBetweenOthers(avoid);
    ASSERT_GE(between, 0);
    int kept = SectorOfSide(LineDefArray[between].sideDef1);
    int merged = SectorOfSide(LineDefArray[between].sideDef2);
    SelectObject(&list, merged);
    SelectObject(&list, kept);
    sectors = SectorCount;
    UniteSectors(&list);
    ClearSelection(&list);
    EXPECT_EQ(SectorCount, sectors - 1);
    EXPECT_EQ(SectorOfSide(LineDefArray[between].sideDef1),
              SectorOfSide(LineDefArray[between].sideDef2));
    ASSERT_TRUE(LevelIsConsistent()) << "after uniting two Sectors";

    avoid.clear();
    for (int s : {room, part, door, kept})
        avoid.insert(after(s, merged));
    between = FindLineDefBetweenOthers(avoid);
    ASSERT_GE(between, 0);
    SelectObject(&list, between);
    sectors = SectorCount;
    lineDefs = LineDefCount;
    RemoveLineDefsUniteSectors(&list);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(SectorCount, sectors - 1);
    EXPECT_EQ(LineDefCount, lineDefs - 1);
    ASSERT_TRUE(LevelIsConsistent()) << "after deleting LineDef " << between;
    EXPECT_TRUE(Script.messages.empty()) << Script.messages[0];

    // Saved and built by the node builder as a user would run it.
    EXPECT_EQ(BuildLevelModelWithMavobsp(dir.path), "");
}

INSTANTIATE_TEST_SUITE_P(Freedoom, EditedFreedoomLevel,
                         ::testing::Values(FreedoomLevel{"freedoom2.wad", "MAP01"},
                                           FreedoomLevel{"freedoom1.wad", "E1M1"}),
                         [](const ::testing::TestParamInfo<FreedoomLevel> &info) {
                             return std::string(info.param.level);
                         });

} // namespace
