/*
 * Checks how objects are created, copied, renumbered and removed in the level's global arrays, and
 * what that does to the references between them and to the caller's selection. The fixture gives
 * each test an empty level, so object numbers start at 0 and can be written as literals.
 * Selections are built by adding at the head, so a list reads back in the reverse of the order in
 * which it was filled. Many tests end with LevelIsConsistent, which backs up the checks on single
 * fields. The last tests put a full-size Vertex array in place to reach the count limit directly.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/settings.h"
#include "level/levelmodel.h"
#include "memory/farmemory.h"
#include "operations/objectlifetime.h"
#include "platform/console.h"
#include "support/levelbuild.h"
#include "support/levelconsistency.h"

namespace {

// Reads the list from its head, so a comparison covers the order as well as the contents. An empty
// list gives an empty vector, and the entries still have to be cleared by the caller.
std::vector<int> Numbers(ObjectSelection list) {
    std::vector<int> out;
    for (SelectionEntry *e = list; e; e = e->next)
        out.push_back(e->objnum);
    return out;
}

// SelectObject puts the new entry at the head: ListOf({0, 1}) reads back as 1, 0. The caller owns
// the result and clears it, unless RemoveObjects has emptied it.
ObjectSelection ListOf(std::initializer_list<int> numbers) {
    ObjectSelection list = nullptr;
    for (int n : numbers)
        SelectObject(&list, n);
    return list;
}

// A name of 8 characters fills its field and leaves no terminator, so the length is capped at 8
// instead of being looked for past the end.
std::string Name8(const char field[8]) { return std::string(field, strnlen(field, 8)); }

class ObjectLifetime : public ::testing::Test {
  protected:
    void SetUp() override { BuildEmptyTestLevel(); }
    void TearDown() override { DiscardLevel(); }

    // n LineDefs in a row, LineDef i from Vertex i to i + 1, each with its
    // own first SideDef (SideDef i) in Sector 0; the LineDef's tag is i.
    void BuildRow(int n) {
        AddTestSector();
        AddTestVertex(0, 0);
        for (int i = 0; i < n; i++) {
            AddTestVertex(10 * (i + 1), 0);
            // Vertex i + 1 was added just above, so both ends exist by now. BuildRow(10) therefore
            // leaves 11 Vertices, 10 LineDefs and 10 SideDefs.
            int ld = AddTestLineDef(i, i + 1, AddTestSideDef(0));
            // Numbers shift when objects go, but the tag travels with its LineDef and so records
            // which one it was.
            LineDefArray[ld].tag = static_cast<int16_t>(i);
        }
    }
    // Read in array order, the tags left by BuildRow show which LineDefs survived and that their
    // order was kept.
    std::vector<int> Tags() {
        std::vector<int> out;
        for (int i = 0; i < LineDefCount; i++)
            out.push_back(LineDefArray[i].tag);
        return out;
    }
};

TEST_F(ObjectLifetime, RemovingLineDefs3And7InEitherListOrder) {
    for (bool threeFirst : {true, false}) {
        BuildEmptyTestLevel();
        BuildRow(10);
        // ListOf({7, 3}) has 3 at its head. If 3 went first and the entry 7 were then used
        // unchanged, it would hit old LineDef 8, which has slid down to 7, and tag 8 would be
        // missing below instead of tag 7.
        ObjectSelection list = threeFirst ? ListOf({7, 3}) : ListOf({3, 7});
        // Old LineDef 8 ends up as number 6, yet this list goes on saying 8. Code that holds a
        // second selection across a removal must renumber or drop it itself.
        ObjectSelection other = ListOf({8});
        RemoveObjects(kLineDef, &list);
        // RemoveObjects consumes the list it is given and nulls the caller's pointer, so there is
        // nothing left to clear.
        EXPECT_EQ(list, nullptr);
        EXPECT_EQ(Tags(), (std::vector<int>{0, 1, 2, 4, 5, 6, 8, 9}));
        EXPECT_EQ(SideDefCount, 8);                       // each took its SideDef
        EXPECT_EQ(VertexCount, 11);                       // Vertices stay
        EXPECT_EQ(Numbers(other), (std::vector<int>{8})); // other lists untouched
        EXPECT_TRUE(LevelIsConsistent());
        EXPECT_TRUE(LevelChanged);
        EXPECT_TRUE(MapChanged);
        ClearSelection(&other);
    }
}

TEST_F(ObjectLifetime, RemovingAVertexTakesItsLineDefsAndTheirSideDefs) {
    BuildRow(4);
    RemoveObject(kVertex, 2); // LineDefs 1 and 2 use it
    EXPECT_EQ(VertexCount, 4);
    EXPECT_EQ(Tags(), (std::vector<int>{0, 3}));
    EXPECT_EQ(SideDefCount, 2);
    EXPECT_EQ(SectorCount, 1);
    // LineDef 3 ran from Vertex 3 to 4, now 2 to 3.
    EXPECT_EQ(LineDefArray[1].startVertex, 2);
    EXPECT_EQ(LineDefArray[1].endVertex, 3);
    // Old Vertex 3 was placed at 10 * 3 = 30. Finding it at number 2 shows that the array closed
    // up in step with the references.
    EXPECT_EQ(VertexArray[2].x, 30);
    EXPECT_TRUE(LevelIsConsistent());
}

TEST_F(ObjectLifetime, RemovingASectorTakesItsSideDefs) {
    int left = AddTestSector();
    int right = AddTestSector();
    AddTestRoom(0, 0, 100, 100, left);    // LineDefs 0-3, SideDefs 0-3
    AddTestRoom(100, 0, 200, 100, right); // LineDefs 4-7, SideDefs 4-7
    // The shared wall gets a second side in the right room.
    LineDefArray[2].sideDef2 = static_cast<int16_t>(AddTestSideDef(right));
    RemoveObject(kSector, left);
    EXPECT_EQ(SectorCount, 1);
    // The LineDefs outlive their SideDefs: the left room's four stay in place with sideDef1 set to
    // -1.
    EXPECT_EQ(LineDefCount, 8);
    // Nine SideDefs existed, 0-3 on the left, 4-7 on the right and 8 on the shared wall; losing
    // the first four leaves five.
    EXPECT_EQ(SideDefCount, 5);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(LineDefArray[i].sideDef1, -1) << i;
    EXPECT_EQ(LineDefArray[2].sideDef2, 4); // was 8, four removed before it
    for (int i = 4; i < 8; i++)
        EXPECT_EQ(LineDefArray[i].sideDef1, i - 4);
    // The right room was Sector 1 and becomes 0 once the left one is gone, so the remaining
    // SideDefs must follow.
    for (int i = 0; i < SideDefCount; i++)
        EXPECT_EQ(SideDefArray[i].sector, 0);
    EXPECT_TRUE(LevelIsConsistent());
}

TEST_F(ObjectLifetime, RemovingSideDef5RenumbersTheLaterOnes) {
    AddTestSector();
    AddTestVertex(0, 0);
    AddTestVertex(0, 10);
    for (int i = 0; i < 10; i++)
        AddTestSideDef(0);
    // Each LineDef i refers to SideDef i, and LineDef 10 to 5 and 9.
    for (int i = 0; i < 10; i++)
        AddTestLineDef(0, 1, i);
    AddTestLineDef(0, 1, 5, 9);
    RemoveObject(kSideDef, 5);
    EXPECT_EQ(SideDefCount, 9);
    // References below 5 stay, the reference to 5 becomes -1 and those above drop by one, so 9
    // turns into 8. The same rule holds for second sides, which LineDef 10 checks.
    std::vector<int> want = {0, 1, 2, 3, 4, -1, 5, 6, 7, 8};
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(LineDefArray[i].sideDef1, want[i]) << i;
    EXPECT_EQ(LineDefArray[10].sideDef1, -1);
    EXPECT_EQ(LineDefArray[10].sideDef2, 8);
    EXPECT_TRUE(LevelIsConsistent());
}

TEST_F(ObjectLifetime, RemovingThingsKeepsTheOthersInOrder) {
    for (int i = 0; i < 5; i++)
        AddTestThing(i, 0, 100 + i);
    // From the head this list reads 2, 4, 0, sorted neither up nor down, so the removal cannot
    // lean on the order of the list.
    ObjectSelection list = ListOf({0, 4, 2});
    RemoveObjects(kThing, &list);
    // An assertion, because the lines below index the array up to 1.
    ASSERT_EQ(ThingCount, 2);
    EXPECT_EQ(ThingArray[0].type, 101);
    EXPECT_EQ(ThingArray[1].type, 103);
    EXPECT_TRUE(LevelChanged);
    EXPECT_FALSE(MapChanged); // Things do not touch the geometry
}

TEST_F(ObjectLifetime, RemovingALineDefWithOneSideDefOnBothSides) {
    AddTestSector();
    int side = AddTestSideDef(0);
    AddTestSideDef(0);
    // The two Vertices are made inside one argument list, where C++ does not fix the order of the
    // calls. Nothing below depends on which end became Vertex 0.
    AddTestLineDef(AddTestVertex(0, 0), AddTestVertex(0, 10), side, side);
    AddTestLineDef(0, 1, 1);
    // SideDef 0 serves both sides of this LineDef. It must be removed once: a second removal of
    // number 0 would take the SideDef that has just slid into its place, the one LineDef 1 needs.
    RemoveObject(kLineDef, 0);
    EXPECT_EQ(SideDefCount, 1);
    EXPECT_EQ(LineDefArray[0].sideDef1, 0);
    EXPECT_TRUE(LevelIsConsistent());
}

TEST_F(ObjectLifetime, KindsWithoutAnArrayChangeNothing) {
    AddTestThing(0, 0);
    for (ObjectKind k : {kSegment, kSSector, kNode, kReject, kBlockmap}) {
        EXPECT_EQ(CreateObject(k, -1, 0, 0), -1);
        // The listed 0 is also a valid Thing number, so the unchanged ThingCount shows that the
        // number is not applied to some other array.
        ObjectSelection list = ListOf({0});
        RemoveObjects(k, &list);
        ClearSelection(&list);
    }
    EXPECT_EQ(ThingCount, 1);
    EXPECT_FALSE(LevelChanged);
}

TEST_F(ObjectLifetime, NewObjectsGetTheDefaults) {
    AddTestSector();
    AddTestSector();
    AddTestVertex(0, 0);
    AddTestVertex(5, 5);
    AddTestVertex(9, 9);

    // A source of -1 asks for the defaults instead of a copy.
    int t = CreateObject(kThing, -1, 12, -34);
    EXPECT_EQ(t, 0);
    // This reference points into the array and would dangle if a later creation moved it, so the
    // fields are read before another object of the same kind is made.
    const Thing &thing = ThingArray[t];
    EXPECT_EQ(thing.x, 12);
    EXPECT_EQ(thing.y, -34);
    EXPECT_EQ(thing.angle, 0);
    EXPECT_EQ(thing.type, 68);
    EXPECT_EQ(thing.flags, 7);

    const LineDef &ld = LineDefArray[CreateObject(kLineDef, -1)];
    EXPECT_EQ(ld.startVertex, 0);
    // With three Vertices present the new LineDef runs from the first to the last, 0 to 2.
    EXPECT_EQ(ld.endVertex, 2);
    EXPECT_EQ(ld.flags, 1);
    EXPECT_EQ(ld.type, 0);
    EXPECT_EQ(ld.tag, 0);
    EXPECT_EQ(ld.sideDef1, -1);
    EXPECT_EQ(ld.sideDef2, -1);

    const SideDef &sd = SideDefArray[CreateObject(kSideDef, -1)];
    EXPECT_EQ(sd.xOffset, 0);
    EXPECT_EQ(sd.yOffset, 0);
    EXPECT_EQ(Name8(sd.upperTexture), "-");
    EXPECT_EQ(Name8(sd.lowerTexture), "-");
    EXPECT_EQ(Name8(sd.normalTexture), "GRSTNPB");
    // Name8 stops at the first NUL and would miss leftover bytes behind the dash; memcmp compares
    // the whole field.
    EXPECT_EQ(std::memcmp(sd.upperTexture, "-\0\0\0\0\0\0\0", 8), 0); // NUL padded
    // Sectors 0 and 1 exist, and the new SideDef faces the last of them.
    EXPECT_EQ(sd.sector, 1);

    const Sector &s = SectorArray[CreateObject(kSector, -1)];
    EXPECT_EQ(s.floorHeight, 0);
    EXPECT_EQ(s.ceilingHeight, 128);
    EXPECT_EQ(Name8(s.floorTexture), "FLOOR25");
    EXPECT_EQ(Name8(s.ceilingTexture), "FLAT500");
    EXPECT_EQ(s.lightLevel, 255);
    EXPECT_EQ(s.special, 0);
    EXPECT_EQ(s.tag, 0);

    int v = CreateObject(kVertex, -1, -300, 400);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(VertexArray[v].x, -300);
    EXPECT_EQ(LevelMinX, -300); // the bounds take the new Vertex in
    EXPECT_EQ(LevelMaxY, 400);
    EXPECT_TRUE(MapChanged);
}

TEST_F(ObjectLifetime, DefaultsComeFromTheSettingsWhenSet) {
    // Settings is global and the fixture resets only the level, so the record is put back at the
    // end. The checks are EXPECTs, which let the test run on to that line after a failure.
    SettingsRecord saved = Settings;
    Settings.defaultFloorHeight = -16;
    Settings.defaultCeilingHeight = 200;
    // The size 9 covers eight characters and the terminator; with 8, snprintf would cut the name
    // to STARTAN.
    std::snprintf(Settings.defaultTextures[kTexWall], 9, "STARTAN3");
    std::snprintf(Settings.defaultTextures[kTexFloor], 9, "FLAT14LG");
    std::snprintf(Settings.defaultTextures[kTexCeiling], 9, "CEIL5_12");
    AddTestSector();
    const SideDef &sd = SideDefArray[CreateObject(kSideDef, -1)];
    EXPECT_EQ(Name8(sd.normalTexture), "STARTAN3");
    const Sector &s = SectorArray[CreateObject(kSector, -1)];
    EXPECT_EQ(s.floorHeight, -16);
    EXPECT_EQ(s.ceilingHeight, 200);
    EXPECT_EQ(Name8(s.floorTexture), "FLAT14LG"); // 8 characters, no terminator
    EXPECT_EQ(Name8(s.ceilingTexture), "CEIL5_12");
    Settings = saved;
}

TEST_F(ObjectLifetime, CopiesTakeTheSourcesFields) {
    int sector = AddTestSector(24, 96, 7);
    SectorArray[sector].special = 9;
    int a = AddTestVertex(0, 0);
    int b = AddTestVertex(0, 64);
    int side = AddTestSideDef(sector, "BIGDOOR1");
    SideDefArray[side].xOffset = 5;
    // The source has a SideDef on both sides, so the -1 values expected of its copy are not just
    // carried over.
    int line = AddTestLineDef(a, b, side, side);
    LineDefArray[line].type = 31;
    LineDefArray[line].tag = 3;
    LineDefArray[line].flags = 0x14;
    int thing = AddTestThing(1, 2, 3004);
    ThingArray[thing].angle = 90;
    ThingArray[thing].flags = 0x0C;

    const Thing &t = ThingArray[CreateObject(kThing, thing, 50, 60)];
    // The position comes from the arguments, not from the source at (1, 2); the other fields come
    // from the source.
    EXPECT_EQ(t.x, 50);
    EXPECT_EQ(t.type, 3004);
    EXPECT_EQ(t.angle, 90);
    EXPECT_EQ(t.flags, 0x0C);
    const LineDef &l = LineDefArray[CreateObject(kLineDef, line)];
    EXPECT_EQ(l.startVertex, a);
    EXPECT_EQ(l.endVertex, b);
    EXPECT_EQ(l.type, 31);
    EXPECT_EQ(l.tag, 3);
    EXPECT_EQ(l.flags, 0x14);
    EXPECT_EQ(l.sideDef1, -1); // copies never share SideDefs
    EXPECT_EQ(l.sideDef2, -1);
    const SideDef &sd = SideDefArray[CreateObject(kSideDef, side)];
    EXPECT_EQ(Name8(sd.normalTexture), "BIGDOOR1");
    EXPECT_EQ(sd.xOffset, 5);
    EXPECT_EQ(sd.sector, sector);
    const Sector &s = SectorArray[CreateObject(kSector, sector)];
    EXPECT_EQ(s.floorHeight, 24);
    EXPECT_EQ(s.ceilingHeight, 96);
    EXPECT_EQ(s.tag, 7);
    EXPECT_EQ(s.special, 9);
}

TEST_F(ObjectLifetime, CopyingTheLastThingWhileTheArrayGrows) {
    for (int i = 0; i < 200; i++)
        AddTestThing(i, i, 2000 + i);
    // The array has to be exactly full here, otherwise the next creation would not grow it and the
    // case would go untested.
    ASSERT_EQ(ThingCapacity, 200);
    // The source sits in the last slot of the array being replaced. Its fields have to be taken in
    // a way that survives the move, which the type 2199 confirms.
    int copy = CreateObject(kThing, 199, 7, 7);
    EXPECT_EQ(ThingCapacity, 400);
    EXPECT_EQ(ThingArray[copy].type, 2199);
    EXPECT_EQ(ThingArray[0].type, 2000);
}

TEST_F(ObjectLifetime, DuplicatingTwoLineDefsThatShareAVertex) {
    int a = AddTestVertex(0, 0);
    int b = AddTestVertex(10, 0);
    int c = AddTestVertex(10, 10);
    AddTestLineDef(a, b);
    AddTestLineDef(b, c);
    // LineDef 1 is at the head, so it becomes copy 2 and LineDef 0 becomes copy 3; the pairs below
    // follow from that.
    ObjectSelection list = ListOf({0, 1});
    ASSERT_TRUE(DuplicateObjects(kLineDef, list));
    EXPECT_EQ(VertexCount, 6); // three new, not four
    EXPECT_EQ(LineDefCount, 4);
    // The head entry (LineDef 1) was copied first.
    EXPECT_EQ(Numbers(list), (std::vector<int>{2, 3})); // entries renamed in place
    // Each copy runs between new Vertices at the same points.
    struct Pair {
        int old, copy;
    } pairs[] = {{1, 2}, {0, 3}};
    for (const Pair &p : pairs) {
        const LineDef &old = LineDefArray[p.old];
        const LineDef &copy = LineDefArray[p.copy];
        // The originals are Vertices 0 to 2, so a number from 3 up means the copy does not hang on
        // to an old Vertex.
        EXPECT_GE(copy.startVertex, 3);
        EXPECT_GE(copy.endVertex, 3);
        EXPECT_EQ(VertexArray[copy.startVertex].x, VertexArray[old.startVertex].x);
        EXPECT_EQ(VertexArray[copy.startVertex].y, VertexArray[old.startVertex].y);
        EXPECT_EQ(VertexArray[copy.endVertex].x, VertexArray[old.endVertex].x);
        EXPECT_EQ(VertexArray[copy.endVertex].y, VertexArray[old.endVertex].y);
    }
    // LineDef 3 copies a to b and LineDef 2 copies b to c, so the end of one and the start of the
    // other must be the same single copy of b.
    EXPECT_EQ(LineDefArray[3].endVertex, LineDefArray[2].startVertex); // shared
    EXPECT_TRUE(LevelIsConsistent());
    ClearSelection(&list);
}

TEST_F(ObjectLifetime, DuplicatingAFourSidedSector) {
    int room = AddTestSector(0, 128, 4);
    int outside = AddTestSector(-8, 128);
    AddTestRoom(0, 0, 64, 64, room);
    // The east wall is two-sided: its second side faces the unlisted Sector.
    LineDefArray[2].sideDef2 = static_cast<int16_t>(AddTestSideDef(outside));
    // A LineDef elsewhere that only faces the other Sector is not copied.
    AddTestLineDef(AddTestVertex(200, 0), AddTestVertex(200, 64), AddTestSideDef(outside));
    ObjectSelection list = ListOf({room});
    ASSERT_TRUE(DuplicateObjects(kSector, list));
    EXPECT_EQ(SectorCount, 3);
    EXPECT_EQ(LineDefCount, 5 + 4);
    EXPECT_EQ(VertexCount, 6 + 4);
    // The six are four room sides, the east wall's second side and the LineDef elsewhere. The copy
    // adds four first sides and one second side.
    EXPECT_EQ(SideDefCount, 6 + 5);
    int copy = list->objnum;
    EXPECT_EQ(copy, 2);
    EXPECT_EQ(SectorArray[copy].tag, 4);
    for (int i = 5; i < 9; i++) {
        const LineDef &ld = LineDefArray[i];
        // An assertion, since the next line uses this number as an index and -1 would read outside
        // the array.
        ASSERT_GE(ld.sideDef1, 6) << i;
        EXPECT_EQ(SideDefArray[ld.sideDef1].sector, copy) << i;
    }
    // The copy of the two-sided wall still faces the unlisted Sector.
    int twoSided = 0;
    for (int i = 5; i < 9; i++) {
        if (LineDefArray[i].sideDef2 >= 0) {
            twoSided++;
            EXPECT_EQ(SideDefArray[LineDefArray[i].sideDef2].sector, outside);
        }
    }
    // Without this count the loop above would also pass if no second side had been copied at all.
    EXPECT_EQ(twoSided, 1);
    EXPECT_TRUE(LevelIsConsistent());
    ClearSelection(&list);
}

TEST_F(ObjectLifetime, DuplicatingThingsAndVerticesInPlace) {
    AddTestThing(5, 6, 11);
    AddTestThing(7, 8, 22);
    AddTestVertex(1, 2);
    // Thing 0 is at the head, so it is copied to 2 and Thing 1 to 3.
    ObjectSelection things = ListOf({1, 0});
    ASSERT_TRUE(DuplicateObjects(kThing, things));
    EXPECT_EQ(Numbers(things), (std::vector<int>{2, 3}));
    EXPECT_EQ(ThingArray[2].type, 11);
    EXPECT_EQ(ThingArray[2].x, 5);
    EXPECT_EQ(ThingArray[3].type, 22);
    EXPECT_EQ(ThingArray[3].y, 8);
    ObjectSelection vertices = ListOf({0});
    ASSERT_TRUE(DuplicateObjects(kVertex, vertices));
    EXPECT_EQ(VertexArray[1].x, 1);
    EXPECT_EQ(VertexArray[1].y, 2);
    ClearSelection(&things);
    ClearSelection(&vertices);
}

// Vertices at the 16-bit limit, filled directly rather than one by one.
void FillVerticesToTheLimit() {
    // The old array goes before the pointer is replaced. Its contents are lost, so a caller that
    // needs its Vertices has to save them first.
    FreeFar(VertexArray);
    VertexCapacity = kMaxObjectCount;
    VertexArray = static_cast<Vertex *>(AllocLevelArray(kVertex, VertexCapacity));
    // Zeroing gives the Vertices defined coordinates, as the code under test may read any below
    // VertexCount.
    std::memset(VertexArray, 0, sizeof(Vertex) * VertexCapacity);
    VertexCount = kMaxObjectCount;
}

TEST_F(ObjectLifetime, CreatingPastThe16BitLimitIsRefused) {
    FillVerticesToTheLimit();
    std::string shown;
    // The capture refers to a local string and must be switched off before that string goes out of
    // scope.
    SetConsoleCapture(&shown);
    EXPECT_EQ(CreateObject(kVertex, -1, 1, 1), -1);
    SetConsoleCapture(nullptr);
    EXPECT_NE(shown.find("at most 32767 Vertices"), std::string::npos) << shown;
    EXPECT_EQ(VertexCount, kMaxObjectCount);
    EXPECT_FALSE(LevelChanged);
    EXPECT_TRUE(LevelIsConsistent());
}

TEST_F(ObjectLifetime, DuplicationThatWouldPassTheLimitCopiesNothing) {
    // Two LineDefs need three new Vertices; only two fit.
    AddTestLineDef(AddTestVertex(0, 0), AddTestVertex(1, 0));
    // Vertex 1 is an end of LineDef 0 whichever call above ran first, so the two LineDefs have
    // three distinct Vertices between them.
    AddTestLineDef(1, AddTestVertex(2, 0));
    Vertex saved[3] = {VertexArray[0], VertexArray[1], VertexArray[2]};
    FillVerticesToTheLimit();
    std::memcpy(VertexArray, saved, sizeof saved);
    // That makes 32765 Vertices; three more would give 32768, one past the limit.
    VertexCount = kMaxObjectCount - 2;
    ObjectSelection list = ListOf({0, 1});
    std::string shown;
    SetConsoleCapture(&shown);
    EXPECT_FALSE(DuplicateObjects(kLineDef, list));
    SetConsoleCapture(nullptr);
    EXPECT_NE(shown.find("Cannot duplicate"), std::string::npos) << shown;
    EXPECT_EQ(LineDefCount, 2);
    EXPECT_EQ(VertexCount, kMaxObjectCount - 2);
    // The entries still name the originals, so the refusal came before any of them was renamed.
    EXPECT_EQ(Numbers(list), (std::vector<int>{1, 0}));
    EXPECT_FALSE(LevelChanged);
    // Exactly three places are free now, so the same request fills the array to the limit and
    // succeeds.
    VertexCount = kMaxObjectCount - 3;
    EXPECT_TRUE(DuplicateObjects(kLineDef, list));
    EXPECT_EQ(VertexCount, kMaxObjectCount);
    EXPECT_TRUE(LevelIsConsistent());
    ClearSelection(&list);
}

} // namespace
