// The seg tree's division against the plain one, node by node, on lists of
// every size (MakeNode hands only large lists to the tree).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "nodebuilder/bsp.h"
#include "nodebuilder/segtree.h"
#include "nodebuilder/synthlevels.h"

namespace {

// The segs of a list as the output would hold them, with their end points.
std::string Describe(const NodeBuild &build, const SegList &list) {
    std::string out;
    for (int32_t i : list) {
        const WorkSeg &s = build.segPool[i];
        out += std::to_string(s.startVertex) + ">" + std::to_string(s.endVertex) + " a" +
               std::to_string(s.angle) + " l" + std::to_string(s.lineDef) + " s" +
               std::to_string(s.side) + " o" + std::to_string(s.offset) + " (" +
               std::to_string(s.x1) + "," + std::to_string(s.y1) + ")-(" + std::to_string(s.x2) +
               "," + std::to_string(s.y2) + ");";
    }
    return out;
}

std::string Describe(const ListShape &shape) {
    const Bounds &b = shape.bounds;
    return std::to_string(b.minX) + " " + std::to_string(b.minY) + " " + std::to_string(b.maxX) +
           " " + std::to_string(b.maxY) + (shape.oneSector ? " one" : " many") +
           (shape.empty ? " empty" : "");
}

// One-sided walls end to end on a slanted line, each facing its own sector:
// no candidate has anything on its left.
TestLevel SlantedRow(int walls) {
    TestLevel level;
    int previous = AddVertex(level, 0, 0);
    for (int i = 1; i <= walls; i++) {
        int next = AddVertex(level, i * 32, i * 16);
        AddLine(level, previous, next, AddSector(level));
        previous = next;
    }
    return level;
}

// The same row and, after it, one wall on the row's right that has the row
// on its left: the walks of the row's walls find nothing on the left, but
// the list is not on one line.
TestLevel SlantedRowAndAWall(int walls) {
    TestLevel level = SlantedRow(walls);
    AddLine(level, AddVertex(level, 300, 0), AddVertex(level, 400, 0), AddSector(level));
    return level;
}

// LineDefs whose two ends meet, in several sectors, some two-sided.
TestLevel NoLengths(int lines) {
    TestLevel level;
    for (int i = 0; i < lines; i++) {
        int v = AddVertex(level, 64 * (i % 3), 0);
        AddLine(level, v, v, AddSector(level), i % 4 == 0 ? AddSector(level) : -1);
    }
    return level;
}

// Segs on a line only need dividing when they face several sectors.
TestLevel CollinearWithSectors(int lines) {
    for (uint64_t seed = 1;; seed++) {
        TestLevel level = CollinearLevel(seed, lines);
        if (level.sectors.size() > 1)
            return level;
    }
}

enum Settles { kEveryDivision, kSomeDivisions };

struct TreeCase {
    const char *name;
    std::function<TestLevel()> level;
    Settles settles; // which divisions the tree must settle by itself
};

TEST(PartitionSegTree, DividesAsThePlainListDoes) {
    const TreeCase cases[] = {
        // Whole subtrees move to one side; the box-edge shortcut settles many.
        {"grid", [] { return GridLevel(5, 6, 64); }, kEveryDivision},
        {"brick", [] { return BrickLevel(5, 5, 64); }, kEveryDivision},
        // Zero-length and doubled LineDefs, slanted walls.
        {"rooms", [] { return RandomRoomsLevel(3, 9); }, kSomeDivisions},
        // Crossings inside straddling subtrees; positive scores need the plain scan.
        {"tangle", [] { return TangleLevel(5, 24, 2000); }, kSomeDivisions},
        // No candidate is accepted: the first seg is peeled off.
        {"one side on a line", [] { return SlantedRow(40); }, kEveryDivision},
        {"a line and a wall", [] { return SlantedRowAndAWall(12); }, kEveryDivision},
        {"no seg with a length", [] { return NoLengths(30); }, kEveryDivision},
        {"both sides on a line", [] { return CollinearWithSectors(40); }, kEveryDivision},
    };
    for (const TreeCase &c : cases) {
        SCOPED_TRACE(c.name);
        TestLevel level = c.level();
        NodeBuild plain = LoadedLevel(level), treed = LoadedLevel(level);
        std::vector<SegList> work{MakeSegs(plain)};
        MakeSegs(treed);
        int divisions = 0, settled = 0;
        while (!work.empty() && divisions < 400) {
            SegList list = std::move(work.back());
            work.pop_back();
            if (!NeedsNodeline(plain, list))
                continue;
            divisions++;
            const SegList original = list;
            SegList right, left, treeRight, treeLeft;
            int32_t tree = SegTreeFromList(treed, list), rightTree = kNoSegs, leftTree = kNoSegs;
            ListShape rightShape, leftShape, treeRightShape, treeLeftShape;
            PartitionSegs(plain, list, right, left, &rightShape, &leftShape);
            if (PartitionSegTree(treed, tree, rightTree, leftTree, treeRightShape, treeLeftShape)) {
                settled++;
                SegTreeToList(treed, rightTree, treeRight);
                SegTreeToList(treed, leftTree, treeLeft);
                EXPECT_EQ(Describe(treeRightShape), Describe(rightShape));
                EXPECT_EQ(Describe(treeLeftShape), Describe(leftShape));
            } else {
                // Nothing changed: the plain division takes over.
                SegList same;
                SegTreeToList(treed, tree, same);
                ASSERT_EQ(same, original);
                PartitionSegs(treed, same, treeRight, treeLeft);
            }
            ASSERT_EQ(Describe(treed, treeRight), Describe(plain, right))
                << "division " << divisions;
            ASSERT_EQ(Describe(treed, treeLeft), Describe(plain, left)) << "division " << divisions;
            ASSERT_EQ(treed.vertices.size(), plain.vertices.size());
            EXPECT_EQ(treed.line.x1, plain.line.x1);
            EXPECT_EQ(treed.line.y1, plain.line.y1);
            EXPECT_EQ(treed.line.x2, plain.line.x2);
            EXPECT_EQ(treed.line.y2, plain.line.y2);
            work.push_back(std::move(right));
            work.push_back(std::move(left));
        }
        EXPECT_GT(divisions, 10);
        if (c.settles == kEveryDivision)
            EXPECT_EQ(settled, divisions);
        else
            EXPECT_TRUE(settled > 0 && settled < divisions) << settled << " of " << divisions;
    }
}

} // namespace
