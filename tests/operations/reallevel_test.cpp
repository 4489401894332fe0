// Deleting and duplicating on a real level (Freedoom 2, MAP01): after every
// step each reference in the model still names an object that exists, and
// the counts change by what the step takes or adds.
#include <cstdio>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "level/levelmodel.h"
#include "operations/hittests.h"
#include "operations/objectlifetime.h"
#include "support/levelconsistency.h"
#include "wad/wadfiles.h"

namespace {

class RealLevel : public ::testing::Test {
  protected:
    void SetUp() override {
        std::snprintf(path, sizeof path, "/usr/share/games/doom/freedoom2.wad");
        LoadMainWad(path);
        std::snprintf(LevelName, sizeof LevelName, "MAP01");
        LoadLevel(false);
        ASSERT_GT(LineDefCount, 100);
    }
    void TearDown() override {
        DiscardLevel();
        CloseWads(kCloseAllFiles, 1);
    }
    char path[128] = "";
};

// LineDefs, SideDefs and Vertices that duplicating the listed Sectors adds.
struct SectorCopyCounts {
    int lineDefs = 0, sideDefs = 0, vertices = 0;
};
SectorCopyCounts CountSectorCopies(const std::set<int> &sectors) {
    SectorCopyCounts c;
    std::set<int> vertices;
    for (int i = 0; i < LineDefCount; i++) {
        const LineDef &ld = LineDefArray[i];
        if (!sectors.count(SectorOfSide(ld.sideDef1)) && !sectors.count(SectorOfSide(ld.sideDef2)))
            continue;
        c.lineDefs++;
        c.sideDefs += (ld.sideDef1 >= 0) + (ld.sideDef2 >= 0);
        vertices.insert(ld.startVertex);
        vertices.insert(ld.endVertex);
    }
    c.vertices = static_cast<int>(vertices.size());
    return c;
}

TEST_F(RealLevel, ScriptedDeletesAndDuplicatesKeepEveryReferenceInRange) {
    ASSERT_TRUE(LevelIsConsistent());

    // A Vertex takes the LineDefs that use it and their SideDefs.
    {
        int v = LineDefArray[40].startVertex;
        int lines = 0;
        std::set<int> sides;
        for (int i = 0; i < LineDefCount; i++) {
            const LineDef &ld = LineDefArray[i];
            if (ld.startVertex == v || ld.endVertex == v) {
                lines++;
                for (int s : {ld.sideDef1, ld.sideDef2})
                    if (s >= 0)
                        sides.insert(s);
            }
        }
        int lineDefs = LineDefCount, sideDefs = SideDefCount, vertexCount = VertexCount;
        RemoveObject(kVertex, v);
        EXPECT_EQ(LineDefCount, lineDefs - lines);
        EXPECT_EQ(SideDefCount, sideDefs - static_cast<int>(sides.size()));
        EXPECT_EQ(VertexCount, vertexCount - 1);
        ASSERT_TRUE(LevelIsConsistent()) << "after removing Vertex " << v;
    }

    // A Sector takes its SideDefs; the LineDefs stay.
    {
        int s = 5;
        int sides = 0;
        for (int i = 0; i < SideDefCount; i++)
            sides += SideDefArray[i].sector == s;
        int lineDefs = LineDefCount, sideDefs = SideDefCount, sectors = SectorCount;
        RemoveObject(kSector, s);
        EXPECT_EQ(SideDefCount, sideDefs - sides);
        EXPECT_EQ(LineDefCount, lineDefs);
        EXPECT_EQ(SectorCount, sectors - 1);
        ASSERT_TRUE(LevelIsConsistent()) << "after removing Sector " << s;
    }

    // Several LineDefs in one list, in no particular order.
    {
        ObjectSelection list = nullptr;
        for (int n : {20, 3, 57, 7, 58})
            SelectObject(&list, n);
        int lineDefs = LineDefCount;
        RemoveObjects(kLineDef, &list);
        EXPECT_EQ(list, nullptr);
        EXPECT_EQ(LineDefCount, lineDefs - 5);
        ASSERT_TRUE(LevelIsConsistent()) << "after removing five LineDefs";
    }

    // Two Sectors copied with their LineDefs, Vertices and SideDefs.
    ObjectSelection copies = nullptr;
    {
        SelectObject(&copies, 0);
        SelectObject(&copies, 1);
        SectorCopyCounts c = CountSectorCopies({0, 1});
        ASSERT_GT(c.lineDefs, 0);
        int lineDefs = LineDefCount, sideDefs = SideDefCount, vertices = VertexCount;
        int sectors = SectorCount;
        // The copies are made from the highest-numbered LineDef down (the
        // head of the collected list).
        std::vector<int> originals;
        for (int i = LineDefCount - 1; i >= 0; i--) {
            const LineDef &ld = LineDefArray[i];
            int s1 = SectorOfSide(ld.sideDef1), s2 = SectorOfSide(ld.sideDef2);
            if (s1 == 0 || s1 == 1 || s2 == 0 || s2 == 1)
                originals.push_back(i);
        }
        ASSERT_TRUE(DuplicateObjects(kSector, copies));
        EXPECT_EQ(SectorCount, sectors + 2);
        EXPECT_EQ(LineDefCount, lineDefs + c.lineDefs);
        EXPECT_EQ(SideDefCount, sideDefs + c.sideDefs);
        EXPECT_EQ(VertexCount, vertices + c.vertices);
        for (SelectionEntry *e = copies; e; e = e->next)
            EXPECT_GE(e->objnum, sectors);
        // The copies lie on the originals: same end points, new Vertices.
        for (int i = 0; i < c.lineDefs; i++) {
            const LineDef &copy = LineDefArray[lineDefs + i];
            const LineDef &old = LineDefArray[originals[i]];
            EXPECT_GE(copy.startVertex, vertices);
            EXPECT_GE(copy.endVertex, vertices);
            EXPECT_EQ(VertexArray[copy.startVertex].x, VertexArray[old.startVertex].x);
            EXPECT_EQ(VertexArray[copy.startVertex].y, VertexArray[old.startVertex].y);
            EXPECT_EQ(VertexArray[copy.endVertex].x, VertexArray[old.endVertex].x);
            EXPECT_EQ(VertexArray[copy.endVertex].y, VertexArray[old.endVertex].y);
            EXPECT_EQ(copy.sideDef1 >= 0, old.sideDef1 >= 0);
            EXPECT_EQ(copy.sideDef2 >= 0, old.sideDef2 >= 0);
            // A side faces a copied Sector exactly where the original faced
            // a listed one.
            int s1 = SectorOfSide(old.sideDef1);
            if (s1 == 0 || s1 == 1)
                EXPECT_GE(SectorOfSide(copy.sideDef1), sectors);
            else
                EXPECT_EQ(SectorOfSide(copy.sideDef1), s1);
        }
        ASSERT_TRUE(LevelIsConsistent()) << "after duplicating two Sectors";
    }

    // Things copied in place.
    {
        ObjectSelection things = nullptr;
        for (int n = 0; n < 10; n++)
            SelectObject(&things, n);
        int thingCount = ThingCount;
        ASSERT_TRUE(DuplicateObjects(kThing, things));
        EXPECT_EQ(ThingCount, thingCount + 10);
        for (SelectionEntry *e = things; e; e = e->next)
            EXPECT_GE(e->objnum, thingCount);
        ClearSelection(&things);
    }

    // The copied Sectors deleted again: their SideDefs go, the copied
    // LineDefs stay without sides.
    {
        int sectors = SectorCount;
        RemoveObjects(kSector, &copies);
        EXPECT_EQ(SectorCount, sectors - 2);
        ASSERT_TRUE(LevelIsConsistent()) << "after removing the copied Sectors";
    }

    // Every Vertex in a quarter of the map.
    {
        int midX = (LevelMinX + LevelMaxX) / 2, midY = (LevelMinY + LevelMaxY) / 2;
        ObjectSelection list = CollectObjectsInBox(kVertex, LevelMinX, LevelMinY, midX, midY);
        int n = SelectionLength(list);
        ASSERT_GT(n, 0);
        int vertices = VertexCount;
        RemoveObjects(kVertex, &list);
        EXPECT_EQ(VertexCount, vertices - n);
        ASSERT_TRUE(LevelIsConsistent()) << "after removing a quarter's Vertices";
    }

    // A run of mixed steps driven by a fixed pseudo-random sequence.
    uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
    };
    const ObjectKind kinds[] = {kThing, kLineDef, kSideDef, kVertex, kSector};
    for (int step = 0; step < 60; step++) {
        ObjectKind kind = kinds[next(5)];
        int count = LastObjectNumber(kind) + 1;
        if (count < 4)
            continue;
        ObjectSelection list = nullptr;
        for (int i = 0; i < 3; i++) {
            int n = next(count);
            if (!IsInSelection(list, n))
                SelectObject(&list, n);
        }
        if (step % 3 == 0 && kind != kSideDef) {
            ASSERT_TRUE(DuplicateObjects(kind, list));
            ClearSelection(&list);
        } else {
            RemoveObjects(kind, &list);
        }
        ASSERT_TRUE(LevelIsConsistent()) << "after step " << step << " on kind " << kind;
    }
    EXPECT_TRUE(LevelChanged);
    EXPECT_TRUE(MapChanged);
}

} // namespace
