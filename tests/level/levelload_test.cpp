/*
 * Builds small WADs in a temporary directory, loads levels from them and checks the arrays,
 * counts, capacities and error messages that result. A test starts from TestLevelData, often the
 * valid Triangle(), and changes just what it is about; LevelLumps turns that into lumps and
 * OpenMainWad writes and opens the file. LoadLevel then works on globals: LevelName says which
 * level, CurrentLevelWad where it was found, and the arrays and counters receive it. The fixture's
 * TearDown releases the level before the WADs and the WADs before the directory.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/levelmodel.h"
#include "memory/farmemory.h"
#include "support/fatal_trap.h"
#include "support/levelconsistency.h"
#include "support/temp_dir.h"
#include "support/wad_builder.h"
#include "wad/wadfiles.h"

namespace {

// The lumps of one level, built from records.
struct TestLevelData {
    std::vector<Thing> things;
    std::vector<LineDef> lineDefs;
    std::vector<SideDef> sideDefs;
    std::vector<Vertex> vertices;
    std::vector<Sector> sectors;
    // These lumps are given by size only and filled with zeros, so the tests that set them look at
    // counts and sizes, not contents. A count of records needs a multiple of the record size, such
    // as 12 * 7 bytes for 7 Segs.
    int32_t segsBytes = 0;
    int32_t ssectorsBytes = 0;
    int32_t nodesBytes = 0;
    int32_t rejectBytes = 0;
    int32_t blockmapBytes = 0;
    const char *omit = nullptr; // a lump left out
};

// An empty list gives an empty lump, and the copy is skipped because data() may then be null.
template <typename Record> std::vector<uint8_t> Bytes(const std::vector<Record> &records) {
    std::vector<uint8_t> out(records.size() * sizeof(Record));
    if (!out.empty())
        std::memcpy(out.data(), records.data(), out.size());
    return out;
}

// Keeps the usual order of a level's lumps behind an empty marker. The `omit` name is compared
// with the marker too, but only a lump name is meant.
std::vector<TestLump> LevelLumps(const std::string &marker, const TestLevelData &d) {
    std::vector<TestLump> lumps = {
        {marker, {}},
        {"THINGS", Bytes(d.things)},
        {"LINEDEFS", Bytes(d.lineDefs)},
        {"SIDEDEFS", Bytes(d.sideDefs)},
        {"VERTEXES", Bytes(d.vertices)},
        {"SEGS", std::vector<uint8_t>(d.segsBytes)},
        {"SSECTORS", std::vector<uint8_t>(d.ssectorsBytes)},
        {"NODES", std::vector<uint8_t>(d.nodesBytes)},
        {"SECTORS", Bytes(d.sectors)},
        {"REJECT", std::vector<uint8_t>(d.rejectBytes)},
        {"BLOCKMAP", std::vector<uint8_t>(d.blockmapBytes)},
    };
    std::vector<TestLump> kept;
    // The null test comes first because a std::string must not be compared with a null pointer.
    for (const TestLump &l : lumps)
        if (!d.omit || l.name != d.omit)
            kept.push_back(l);
    return kept;
}

SideDef Side(int sector) {
    SideDef s{};
    // Eight characters fill the field completely, leaving no ending zero, so readers must give the
    // length 8 themselves.
    std::memcpy(s.normalTexture, "STARTAN3", 8);
    s.upperTexture[0] = '-';
    s.lowerTexture[0] = '-';
    s.sector = static_cast<int16_t>(sector);
    return s;
}

// A side of -1 means that the LineDef has no SideDef there; leaving both out gives a line without
// any.
LineDef Line(int start, int end, int side1 = -1, int side2 = -1) {
    return LineDef{static_cast<int16_t>(start), static_cast<int16_t>(end),  1, 0, 0,
                   static_cast<int16_t>(side1), static_cast<int16_t>(side2)};
}

// A triangle room: LineDefs over Vertices 0, 1, 2 with one Sector.
TestLevelData Triangle() {
    TestLevelData d;
    d.vertices = {{0, 0}, {0, 64}, {64, 0}};
    d.sectors = {Sector{}};
    d.sideDefs = {Side(0), Side(0), Side(0)};
    // Line i runs from Vertex i to the next one and uses SideDef i, so every Vertex and SideDef is
    // in use and the valid numbers are 0 to 2. Damage is made by going just outside that range.
    d.lineDefs = {Line(0, 1, 0), Line(1, 2, 1), Line(2, 0, 2)};
    d.things = {Thing{16, 16, 90, 1, 7}};
    return d;
}

class LevelLoad : public ::testing::Test {
  protected:
    void SetUp() override { dir = MakeTempDir(); }
    void TearDown() override {
        DiscardLevel();
        CloseWads(kCloseAllFiles, 1);
        RemoveTempDir(dir);
    }

    // Writes the level as the main WAD E1M1 (plus a second level after it)
    // and opens it.
    void OpenMainWad(const TestLevelData &d) {
        // E1M2 gives the file a second complete level, so a load that mixed up the two would find
        // lumps of different sizes wherever the test has changed E1M1.
        std::vector<TestLump> lumps = Concat(LevelLumps("E1M1", d), LevelLumps("E1M2", Triangle()));
        std::string path = (dir.path / "main.wad").string();
        WriteBytes(path, BuildWad("IWAD", lumps));
        std::snprintf(mainPath, sizeof mainPath, "%s", path.c_str());
        LoadMainWad(mainPath);
        // Only names the level; the test calls LoadLevel itself, so it can change the name or the
        // mode first.
        std::snprintf(LevelName, sizeof LevelName, "E1M1");
    }

    TempDir dir;
    char mainPath[512] = "";
};

TEST_F(LevelLoad, ReadsEveryLumpWithSpareCapacity) {
    TestLevelData d = Triangle();
    // Seven records of 12 bytes; the counts 7, 3 and 2 differ so that swapped counters would show.
    d.segsBytes = 12 * 7;
    d.ssectorsBytes = 4 * 3;
    d.nodesBytes = 28 * 2;
    d.rejectBytes = 5;
    d.blockmapBytes = 300;
    OpenMainWad(d);
    LoadLevel(false);
    EXPECT_EQ(ThingCount, 1);
    EXPECT_EQ(LineDefCount, 3);
    EXPECT_EQ(SideDefCount, 3);
    EXPECT_EQ(VertexCount, 3);
    EXPECT_EQ(SectorCount, 1);
    // Capacity is the number loaded plus a fixed spare for the type, so one Thing gives 101 and
    // three LineDefs give 283.
    EXPECT_EQ(ThingCapacity, 1 + 100);
    EXPECT_EQ(LineDefCapacity, 3 + 280);
    EXPECT_EQ(SideDefCapacity, 3 + 550);
    EXPECT_EQ(VertexCapacity, 3 + 560);
    EXPECT_EQ(SectorCapacity, 1 + 78);
    EXPECT_EQ(SegCount, 7);
    EXPECT_EQ(SSectorCount, 3);
    EXPECT_EQ(NodeCount, 2);
    EXPECT_EQ(RejectSize, 5);
    EXPECT_EQ(BlockmapSize, 300);
    EXPECT_EQ(ThingArray[0].angle, 90);
    EXPECT_EQ(std::string(SideDefArray[1].normalTexture, 8), "STARTAN3");
    EXPECT_EQ(LevelMinX, 0);
    EXPECT_EQ(LevelMaxX, 64);
    EXPECT_EQ(LevelMinY, 0);
    EXPECT_EQ(LevelMaxY, 64);
    // The WAD's directory pointer rests on the level's marker.
    EXPECT_EQ(std::string(CurrentLevelWad.directory->name, 4), "E1M1");
    EXPECT_TRUE(LevelIsConsistent());
}

TEST_F(LevelLoad, VerticesThatOnlyTheNodeLumpsUseAreDropped) {
    TestLevelData d = Triangle();
    d.vertices.push_back({500, 500}); // used by SEGS only
    d.vertices.push_back({-500, -500});
    OpenMainWad(d);
    LoadLevel(false);
    EXPECT_EQ(VertexCount, 3);
    // The dropped Vertices come after the used ones, so the LineDefs keep their numbers.
    EXPECT_EQ(LineDefArray[1].startVertex, 1);
    EXPECT_EQ(LineDefArray[1].endVertex, 2);
    EXPECT_EQ(LevelMaxX, 64); // the bounds take only the kept ones
    EXPECT_EQ(LevelMinY, 0);
}

TEST_F(LevelLoad, UsedVerticesMoveDownOverUnusedOnes) {
    TestLevelData d = Triangle();
    // Unused Vertices at 0 and 2; the used ones were 0, 1, 2 and become
    // lump numbers 1, 3, 4.
    d.vertices = {{999, 999}, {0, 0}, {-999, -999}, {0, 64}, {64, 0}};
    // The same triangle by lump numbers. Once 0 and 2 are dropped, 1, 3 and 4 become 0, 1 and 2,
    // so the second line changes from 3-4 to 1-2.
    d.lineDefs = {Line(1, 3, 0), Line(3, 4, 1), Line(4, 1, 2)};
    OpenMainWad(d);
    LoadLevel(false);
    ASSERT_EQ(VertexCount, 3);
    struct Expect {
        int line, start, end;
    } want[] = {{0, 0, 1}, {1, 1, 2}, {2, 2, 0}};
    for (const Expect &w : want) {
        EXPECT_EQ(LineDefArray[w.line].startVertex, w.start) << w.line;
        EXPECT_EQ(LineDefArray[w.line].endVertex, w.end) << w.line;
    }
    // Checks the coordinates as well: correct numbers over Vertices that had not moved would still
    // draw the wrong shape.
    EXPECT_EQ(VertexArray[1].y, 64);
    EXPECT_EQ(VertexArray[2].x, 64);
    EXPECT_EQ(LevelMaxX, 64);
}

TEST_F(LevelLoad, ALevelWithoutLineDefsKeepsNoVertices) {
    TestLevelData d;
    d.vertices = {{1, 1}};
    d.things = {Thing{0, 0, 0, 1, 7}};
    OpenMainWad(d);
    LoadLevel(false);
    EXPECT_EQ(VertexCount, 0);
    // With no Vertex kept the capacity is 1000, the same as for a new level, not 0 plus the usual
    // spare of 560.
    EXPECT_EQ(VertexCapacity, 1000);
    // With nothing to measure the bounds stay at their reversed starting values, minimum above
    // maximum, so code that uses them must expect this for an empty level.
    EXPECT_EQ(LevelMinX, 32767);
    EXPECT_EQ(LevelMaxX, -32767);
}

TEST_F(LevelLoad, NewLevelIsEmptyWithItsOwnCapacities) {
    TestLevelData d = Triangle();
    d.segsBytes = 120;
    d.rejectBytes = 9;
    OpenMainWad(d);
    // Passing true starts an empty level even though E1M1 exists in the open WAD with all its
    // lumps.
    LoadLevel(true);
    EXPECT_EQ(ThingCount + LineDefCount + SideDefCount + VertexCount + SectorCount, 0);
    EXPECT_EQ(ThingCapacity, 200);
    EXPECT_EQ(LineDefCapacity, 1500);
    EXPECT_EQ(SideDefCapacity, 2000);
    EXPECT_EQ(VertexCapacity, 1000);
    EXPECT_EQ(SectorCapacity, 300);
    EXPECT_EQ(SegCount + SSectorCount + NodeCount + RejectSize + BlockmapSize, 0);
    // The new level is known as such (a save then copies nothing of the
    // file's level); the file's directory, which others read, is left alone.
    EXPECT_TRUE(LevelIsNew);
    EXPECT_EQ(FindEntry(&CurrentLevelWad, "SEGS")->size, 120);
    EXPECT_EQ(FindEntry(&CurrentLevelWad, "REJECT")->size, 9);
    // One Thing record of 10 bytes is still listed, although ThingCount is 0.
    EXPECT_EQ(FindEntry(&CurrentLevelWad, "THINGS")->size, 10);
    // An ordinary load afterwards must clear the flag again.
    LoadLevel(false);
    EXPECT_FALSE(LevelIsNew);
}

TEST_F(LevelLoad, NodeStatisticsKeepToTheirFields) {
    TestLevelData d = Triangle();
    // Both values are just too big for their fields. They must stop at the limit, not wrap: 70000
    // cut to 16 bits would read 4464, and 33000 Segs would turn negative.
    d.rejectBytes = 70000;
    d.segsBytes = 12 * 33000;
    OpenMainWad(d);
    LoadLevel(false);
    EXPECT_EQ(RejectSize, 65535);
    EXPECT_EQ(SegCount, 32767);
}

TEST_F(LevelLoad, APwadLevelLoadsAfterItsFileWasClosed) {
    OpenMainWad(Triangle());
    TestLevelData d = Triangle();
    // The extra Thing tells the two E1M1 levels apart: two Things mean the PWAD's was loaded, one
    // the main WAD's.
    d.things.push_back(Thing{1, 2, 3, 4, 5});
    std::string path = (dir.path / "mine.wad").string();
    WriteBytes(path, BuildWad("PWAD", LevelLumps("E1M1", d)));
    char pwadPath[512];
    std::snprintf(pwadPath, sizeof pwadPath, "%s", path.c_str());
    int slot = LoadPwad(pwadPath);
    ASSERT_GT(slot, 0);
    // The file must be closed at this point, or the test would not show that LoadLevel opens it
    // again.
    ASSERT_EQ(WadTable[slot].state, kWadClosed);
    // Points the loader at the PWAD by hand, in place of the lookup by level name.
    CurrentLevelWad = WadTable[slot];
    LoadLevel(false);
    EXPECT_EQ(ThingCount, 2);
    // The fourth value of the record is the type.
    EXPECT_EQ(ThingArray[1].type, 4);
    // Loading again closes the PWAD first and reopens it through the lookup.
    DiscardLevel();
    LoadLevel(false);
    EXPECT_EQ(ThingCount, 2);
}

TEST_F(LevelLoad, DamagedLevelsAreRefusedNamingTheFault) {
    // Each case damages one thing in a fresh triangle, and `message` is the part of the error that
    // must name the record and the bad number. The valid Vertices and SideDefs are 0 to 2 and the
    // only Sector is 0, so 3 and 1 are the first numbers too high. For SideDefs -1 is legal, so
    // the low case uses -2.
    struct Case {
        const char *what;
        void (*damage)(TestLevelData *);
        const char *message;
    } cases[] = {
        {"LineDef refers to vertex n", [](TestLevelData *d) { d->lineDefs[2] = Line(2, 3, 2); },
         "LineDef 2 of level E1M1 uses Vertices 2 and 3"},
        {"negative Vertex", [](TestLevelData *d) { d->lineDefs[0] = Line(-1, 1, 0); },
         "LineDef 0 of level E1M1 uses Vertices -1 and 1"},
        {"SideDef one past the last", [](TestLevelData *d) { d->lineDefs[1].sideDef2 = 3; },
         "LineDef 1 of level E1M1 uses SideDef 3"},
        {"SideDef below -1", [](TestLevelData *d) { d->lineDefs[0].sideDef1 = -2; },
         "LineDef 0 of level E1M1 uses SideDef -2"},
        {"Sector one past the last", [](TestLevelData *d) { d->sideDefs[2].sector = 1; },
         "SideDef 2 of level E1M1 faces Sector 1"},
        {"negative Sector", [](TestLevelData *d) { d->sideDefs[0].sector = -1; },
         "SideDef 0 of level E1M1 faces Sector -1"},
        {"too many Things", [](TestLevelData *d) { d->things.resize(32768); },
         "holds 32768 records, more than 32767"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestLevelData d = Triangle();
        c.damage(&d);
        OpenMainWad(d);
        // Measured after the WAD is open, so the comparison covers only what LoadLevel itself
        // takes and must give back.
        int32_t farFree = FarFreeBytes();
        EXPECT_FALSE(LoadLevel(false));
        EXPECT_NE(LevelLoadError.find(c.message), std::string::npos) << LevelLoadError;
        // A null array shows that the refused level was released as a whole, not left half loaded.
        EXPECT_EQ(LineDefArray, nullptr) << "no part of the level is kept";
        EXPECT_EQ(FarFreeBytes(), farFree) << "far memory given back";
        // The next case writes main.wad again under the same path, so the old file must be closed
        // first.
        CloseWads(kCloseAllFiles, 1);
    }
}

TEST_F(LevelLoad, AMissingLumpIsRefused) {
    // The lookup walks on from the marker to the end of the directory, so
    // the level lacking a lump is the WAD's last.
    TestLevelData d = Triangle();
    d.omit = "SECTORS";
    std::string path = (dir.path / "main.wad").string();
    // Written here without OpenMainWad, which would add E1M2 and with it a SECTORS lump further on
    // for the lookup to find.
    WriteBytes(path, BuildWad("IWAD", LevelLumps("E1M1", d)));
    std::snprintf(mainPath, sizeof mainPath, "%s", path.c_str());
    LoadMainWad(mainPath);
    std::snprintf(LevelName, sizeof LevelName, "E1M1");
    EXPECT_FALSE(LoadLevel(false));
    EXPECT_NE(LevelLoadError.find("SECTORS of level E1M1 not found"), std::string::npos)
        << LevelLoadError;
}

TEST_F(LevelLoad, AMissingLevelIsRefused) {
    OpenMainWad(Triangle());
    // The WAD holds only E1M1 and E1M2, so the load fails at the marker, before any lump is looked
    // for.
    std::snprintf(LevelName, sizeof LevelName, "E3M9");
    EXPECT_FALSE(LoadLevel(false));
    EXPECT_NE(LevelLoadError.find("level E3M9 not found"), std::string::npos) << LevelLoadError;
}

} // namespace
