/*
 * Checks how the level's record arrays grow, shrink and are released. The arrays, counts and
 * capacities are globals shared by the tests, so the fixture builds an empty level before each one
 * and discards it afterwards. Several tests push ResizeObject to an edge (a full array, an empty
 * one, a kind it rejects, the int16_t limit) and then read the globals back.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "level/levelmodel.h"
#include "memory/farmemory.h"
#include "support/fatal_trap.h"
#include "support/levelbuild.h"

namespace {

class LevelModel : public ::testing::Test {
  protected:
    void SetUp() override { BuildEmptyTestLevel(); }
    void TearDown() override { DiscardLevel(); }
};

TEST_F(LevelModel, The201stThingGrowsTheArrayTo400) {
    for (int i = 0; i < 200; i++)
        AddTestThing(i, -i, i);
    // Other arrays hold data that must survive the move.
    AddTestVertex(11, 22);
    AddTestSector(8, 99);
    EXPECT_EQ(ThingCapacity, 200);
    // Count equals capacity here, so this one addition has to move the array: 200 + 200 = 400.
    ASSERT_TRUE(ResizeObject(kThing, 1));
    EXPECT_EQ(ThingCount, 201);
    EXPECT_EQ(ThingCapacity, 400);
    for (int i = 0; i < 200; i++)
        ASSERT_EQ(ThingArray[i].type, i) << i;
    EXPECT_EQ(ThingArray[199].y, -199);
    EXPECT_EQ(VertexArray[0].y, 22);
    EXPECT_EQ(SectorArray[0].ceilingHeight, 99);
    ThingArray[400 - 1].x = 1; // the whole new capacity is usable
}

TEST_F(LevelModel, GrowthStepsPerKind) {
    struct Case {
        ObjectKind kind;
        int16_t *count;
        int16_t *capacity;
        int step;
    } cases[] = {
        {kThing, &ThingCount, &ThingCapacity, 200},
        {kLineDef, &LineDefCount, &LineDefCapacity, 146},
        {kSideDef, &SideDefCount, &SideDefCapacity, 272},
        {kVertex, &VertexCount, &VertexCapacity, 200},
        {kSector, &SectorCount, &SectorCapacity, 78},
    };
    for (const Case &c : cases) {
        // Copied before the call because c.capacity points at the global that ResizeObject
        // changes.
        int before = *c.capacity;
        *c.count = *c.capacity;
        ASSERT_TRUE(ResizeObject(c.kind, 1));
        EXPECT_EQ(*c.capacity, before + c.step) << c.kind;
        EXPECT_EQ(*c.count, before + 1);
    }
}

TEST_F(LevelModel, RemovingFromAnEmptyArrayLeavesZero) {
    for (ObjectKind k : {kThing, kLineDef, kSideDef, kVertex, kSector}) {
        EXPECT_TRUE(ResizeObject(k, -1));
        // A direction of 0 counts as a removal too, and at count 0 it still succeeds without going
        // negative.
        EXPECT_TRUE(ResizeObject(k, 0));
    }
    EXPECT_EQ(ThingCount + LineDefCount + SideDefCount + VertexCount + SectorCount, 0);
    AddTestThing(0, 0);
    ResizeObject(kThing, -5); // any non-positive direction removes one
    EXPECT_EQ(ThingCount, 0);
}

TEST_F(LevelModel, KindsWithoutAnArrayAreFatal) {
    for (ObjectKind k : {kSegment, kSSector, kNode, kReject, kBlockmap})
        EXPECT_FATAL(ResizeObject(k, 1), "ResizeObject wrong type " + std::to_string(k));
    // The kind is rejected for removals as well as additions.
    EXPECT_FATAL(ResizeObject(static_cast<ObjectKind>(0), -1), "ResizeObject wrong type 0");
}

TEST_F(LevelModel, CapacityStopsAtThe16BitLimit) {
    // A Sector array one step short of the limit grows only up to 32767.
    FreeFar(SectorArray);
    // Pointer, capacity and count are replaced together, since a resize relies on all three
    // agreeing.
    SectorCapacity = 32700;
    SectorArray = static_cast<Sector *>(AllocLevelArray(kSector, SectorCapacity));
    SectorCount = 32700;
    ASSERT_TRUE(ResizeObject(kSector, 1));
    // A full step would give 32700 + 78 = 32778, past int16_t, so the capacity is cut to 32767.
    EXPECT_EQ(SectorCapacity, 32767);
    SectorCount = 32767;
    EXPECT_FALSE(ResizeObject(kSector, 1));
    EXPECT_EQ(SectorCount, 32767);
    // No Things exist, so 32767 more fit exactly; the full Sector array has room for 0 but not 1.
    EXPECT_TRUE(HasRoomFor(kThing, 32767));
    EXPECT_FALSE(HasRoomFor(kSector, 1));
    EXPECT_TRUE(HasRoomFor(kSector, 0));
}

TEST_F(LevelModel, DiscardLevelFreesEverythingAndIsSafeTwice) {
    AddTestThing(0, 0);
    AddTestVertex(0, 0);
    DiscardLevel();
    EXPECT_EQ(ThingArray, nullptr);
    EXPECT_EQ(LineDefArray, nullptr);
    EXPECT_EQ(SideDefArray, nullptr);
    EXPECT_EQ(VertexArray, nullptr);
    EXPECT_EQ(SectorArray, nullptr);
    EXPECT_EQ(ThingCount + VertexCount, 0);
    EXPECT_EQ(ThingCapacity, 200); // left for LoadLevel to set
    // The arrays are already null here, and TearDown will make the same call once more.
    DiscardLevel();
    EXPECT_EQ(ThingArray, nullptr);
}

TEST_F(LevelModel, RecordSizes) {
    EXPECT_EQ(RecordSize(kThing), 10);
    EXPECT_EQ(RecordSize(kLineDef), 14);
    EXPECT_EQ(RecordSize(kSideDef), 30);
    EXPECT_EQ(RecordSize(kVertex), 4);
    EXPECT_EQ(RecordSize(kSector), 26);
    EXPECT_EQ(RecordSize(kNode), 0);
}

} // namespace
