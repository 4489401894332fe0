// The blockmap's grid rules and its clipping test.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "nodebuilder/blockmap.h"
#include "nodebuilder/buildfail.h"
#include "nodebuilder/buildsteps.h"
#include "nodebuilder/synthlevels.h"
#include "nodebuilder/testlevel.h"

namespace {

NodeBuild LinesBuild(const std::vector<std::array<int, 4>> &lines, Bounds bounds) {
    NodeBuild b;
    for (const auto &l : lines) {
        int16_t v = static_cast<int16_t>(b.vertices.size());
        b.vertices.push_back({static_cast<int16_t>(l[0]), static_cast<int16_t>(l[1])});
        b.vertices.push_back({static_cast<int16_t>(l[2]), static_cast<int16_t>(l[3])});
        LineDef ld{};
        ld.startVertex = v;
        ld.endVertex = static_cast<int16_t>(v + 1);
        ld.sideDef1 = 0;
        ld.sideDef2 = -1;
        b.lineDefs.push_back(ld);
    }
    b.levelBounds = bounds;
    return b;
}

// The LineDef numbers of one block's list.
std::vector<int> BlockList(const NodeBuild &b, int column, int row) {
    int columns = b.blockmap[2];
    size_t at = b.blockmap[4 + row * columns + column];
    EXPECT_EQ(b.blockmap[at], 0);
    std::vector<int> list;
    for (at++; b.blockmap[at] != 0xFFFF; at++)
        list.push_back(b.blockmap[at]);
    return list;
}

struct GridCase {
    Bounds bounds;
    int originX, originY, columns, rows;
};

TEST(BlockGridFor, OriginAndSizeFollowTheMultipleOfEightRules) {
    const GridCase cases[] = {
        {{0, 0, 1000, 500}, -8, -8, 8, 5},
        {{8, 8, 100, 100}, 0, 0, 1, 1},
        {{1, 1, 100, 100}, -8, -8, 1, 1},
        {{-9, -1, 100, 100}, -16, -8, 1, 1},
        {{0, 0, 112, 112}, -8, -8, 1, 1}, // limit 112: 120 / 128 + 1
        {{0, 0, 113, 113}, -8, -8, 2, 2}, // limit 120: 128 / 128 + 1
        {{-3000, -2000, 3000, 2000}, -3008, -2008, 47, 32},
    };
    for (const GridCase &c : cases) {
        BlockGrid g = BlockGridFor(c.bounds);
        EXPECT_EQ(g.originX, c.originX) << c.bounds.minX;
        EXPECT_EQ(g.originY, c.originY) << c.bounds.minY;
        EXPECT_EQ(g.columns, c.columns) << c.bounds.maxX;
        EXPECT_EQ(g.rows, c.rows) << c.bounds.maxY;
    }
}

TEST(MakeMap, LayoutOfHeaderOffsetsAndLists) {
    // A 1000 x 500 room's four walls.
    NodeBuild b =
        LinesBuild({{0, 0, 0, 500}, {0, 500, 1000, 500}, {1000, 500, 1000, 0}, {1000, 0, 0, 0}},
                   {0, 0, 1000, 500});
    int32_t listBytes = MakeMap(b);
    ASSERT_EQ(b.blockCount, 40);
    EXPECT_EQ(static_cast<int16_t>(b.blockmap[0]), -8);
    EXPECT_EQ(static_cast<int16_t>(b.blockmap[1]), -8);
    EXPECT_EQ(b.blockmap[2], 8);
    EXPECT_EQ(b.blockmap[3], 5);
    EXPECT_EQ(b.blockmap[4], 44); // 4 header words + 40 offsets
    EXPECT_EQ(static_cast<size_t>(listBytes), (b.blockmap.size() - 44) * 2);
    // Bottom-left block: the west wall and the south wall.
    EXPECT_EQ(BlockList(b, 0, 0), (std::vector<int>{0, 3}));
    // An inner block is empty: 0, 0xFFFF.
    EXPECT_EQ(BlockList(b, 3, 2), std::vector<int>{});
    // The north wall (y = 500) lies in row 3 (376..503); row 4 is the
    // extra row that the limit rule adds.
    EXPECT_EQ(BlockList(b, 3, 3), (std::vector<int>{1}));
    EXPECT_EQ(BlockList(b, 3, 4), std::vector<int>{});
    // Offsets grow block by block, row by row.
    for (int i = 1; i < 40; i++)
        EXPECT_GT(b.blockmap[4 + i], b.blockmap[3 + i]);
}

struct TouchCase {
    const char *what;
    int x1, y1, x2, y2;
    int touches;
};

TEST(LineTouchesBlock, EdgesCornersAndCrossings) {
    // The block [0, 127] x [0, 127].
    const TouchCase cases[] = {
        {"inside", 10, 10, 50, 60, 1},
        {"along the top edge", -50, 127, 300, 127, 1},
        {"along the left edge", 0, -300, 0, 300, 1},
        {"just above the top", -50, 128, 300, 128, 0},
        {"passing the corner outside", 120, 140, 140, 120, 0},
        {"through the corner", 120, 134, 134, 120, 1},
        {"crossing the whole block", -1000, 60, 1000, 70, 1},
        {"ending on the right edge", 300, 50, 127, 50, 1},
        {"beside, same side", 200, 0, 200, 127, 0},
        {"steep through", 60, -5000, 70, 5000, 1},
        {"a point inside", 5, 5, 5, 5, 1},
    };
    for (const TouchCase &c : cases) {
        EXPECT_EQ(LineTouchesBlock(c.x1, c.y1, c.x2, c.y2, 0, 0, 127, 127), c.touches) << c.what;
        EXPECT_EQ(LineTouchesBlock(c.x2, c.y2, c.x1, c.y1, 0, 0, 127, 127), c.touches)
            << c.what << " (reversed)";
    }
}

// Plain geometry for a closed segment and a closed block.
bool Meets(int x1, int y1, int x2, int y2, int l, int b, int r, int t) {
    if (std::max(x1, x2) < l || std::min(x1, x2) > r || std::max(y1, y2) < b ||
        std::min(y1, y2) > t)
        return false;
    int64_t dx = x2 - x1, dy = y2 - y1;
    int pos = 0, neg = 0;
    for (int cx : {l, r})
        for (int cy : {b, t}) {
            int64_t cross = (cx - x1) * dy - (cy - y1) * dx;
            pos += cross > 0;
            neg += cross < 0;
        }
    return pos != 4 && neg != 4;
}

TEST(MakeMap, LongLinesAreListedInEveryBlockTheyCross) {
    // The diagonal (0,0)-(1000,1000) meets only the blocks on the diagonal;
    // the shallow line and a line across the whole map stay exact too: the
    // clipping products do not overflow.
    NodeBuild b = LinesBuild({{0, 0, 1000, 1000}, {0, 990, 1000, 7}, {-30000, 3, 30000, 900}},
                             {0, 0, 1000, 1000});
    MakeMap(b);
    int columns = b.blockmap[2], rows = b.blockmap[3];
    ASSERT_EQ(columns, 8);
    ASSERT_EQ(rows, 8);
    for (int row = 0; row < rows; row++)
        for (int col = 0; col < columns; col++) {
            std::vector<int> list = BlockList(b, col, row);
            int left = -8 + col * 128, bottom = -8 + row * 128;
            for (int i = 0; i < 3; i++) {
                const Vertex &p = b.vertices[2 * i], &q = b.vertices[2 * i + 1];
                bool listed = std::find(list.begin(), list.end(), i) != list.end();
                EXPECT_EQ(listed, Meets(p.x, p.y, q.x, q.y, left, bottom, left + 127, bottom + 127))
                    << "line " << i << " block " << col << "," << row;
            }
            EXPECT_EQ(std::find(list.begin(), list.end(), 0) != list.end(), col == row);
        }
}

TEST(MakeMap, RefusesWhatTheFormatCannotHold) {
    // 250 x 250 blocks: the offsets pass 16 bits.
    NodeBuild wide = LinesBuild({{0, 0, 32000, 32000}}, {0, 0, 32000, 32000});
    try {
        MakeMap(wide);
        FAIL() << "built a blockmap whose offsets wrap";
    } catch (const BuildAbort &e) {
        EXPECT_NE(e.message.find("16-bit"), std::string::npos) << e.message;
    }
    // At the edge of the map the 16-bit origin wraps: no grid.
    NodeBuild edge = LinesBuild({{-32768, 0, 0, 0}}, {-32768, 0, 0, 0});
    EXPECT_THROW(MakeMap(edge), BuildAbort);
}

TEST(MakeMap, ABlockmapThatCannotFitIsRefusedBeforeTheNodeTree) {
    // 1,500 long crossing LineDefs: the tree would also pass the vertex
    // limit, but only after seconds of work; the blockmap settles it first.
    NodeBuild build;
    try {
        BuildWadBytes(MakeLevelWad(TangleLevel(1, 1500, 12000)), "tangle.wad", &build);
        FAIL() << "built a level whose blockmap passes 16-bit offsets";
    } catch (const BuildAbort &e) {
        EXPECT_EQ(e.message, "Blockmap needs more than 65535 words (offsets are 16-bit)");
    }
    EXPECT_EQ(build.nodeCount, 0);
    EXPECT_TRUE(build.segs.empty());
}

} // namespace
