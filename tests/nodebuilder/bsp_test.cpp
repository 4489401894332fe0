// The BSP construction rules on small levels built in code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "nodebuilder/bsp.h"
#include "nodebuilder/bspcheck.h"
#include "nodebuilder/buildfail.h"
#include "nodebuilder/buildsteps.h"
#include "nodebuilder/levelextract.h"
#include "nodebuilder/levelio.h"
#include "nodebuilder/testlevel.h"

namespace {

NodeBuild Built(const TestLevel &level, std::vector<uint8_t> *output = nullptr) {
    NodeBuild b;
    std::vector<uint8_t> out = BuildWadBytes(MakeLevelWad(level), "test.wad", &b);
    if (output)
        *output = out;
    return b;
}

WorkSeg SegFrom(int x1, int y1, int x2, int y2) {
    WorkSeg s{};
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    return s;
}

TestLevel SquareRoom() {
    TestLevel level;
    AddRoom(level, {{0, 0}, {0, 256}, {256, 256}, {256, 0}});
    return level;
}

struct AngleCase {
    int dx, dy;
    uint16_t angle;
};

TEST(SegAngle, BinaryAnglesOfDirections) {
    const AngleCase cases[] = {
        {100, 0, 0},
        {0, 100, 16384},
        {-100, 0, 32768},
        {0, -100, 49152},
        {100, 100, 8192},
        {-5, 5, 24576},
        // Slightly south of east: just below a full turn.
        {1000, -1, 65525},
        {30000, -1, 65535},
    };
    for (const AngleCase &c : cases)
        EXPECT_EQ(SegAngle(c.dx, c.dy), c.angle) << c.dx << "," << c.dy;
}

struct SidesCase {
    const char *what;
    WorkSeg seg;
    int flags;
};

TEST(SegSides, SidesAndTheTwoUnitSnap) {
    // Node line x = 0 running north: east is right.
    NodeLine line{};
    SetNodeLine(line, 0, -50, 0, 50);
    const SidesCase cases[] = {
        {"right", SegFrom(10, 0, 20, 5), kStartRight | kEndRight},
        {"left", SegFrom(-10, 0, -20, 5), kStartLeft | kEndLeft},
        {"on the line", SegFrom(0, 60, 0, 90), kOnNodeLine},
        {"start on, end right", SegFrom(0, 10, 40, 10), kStartOn | kEndRight},
        {"crossing left to right", SegFrom(-30, 10, 70, 10), kCrossesLeftToRight},
        {"crossing right to left", SegFrom(70, 10, -30, 10), kCrossesRightToLeft},
        // Start 1 unit from the crossing: counts as on the line, no split.
        {"start 1 unit from crossing", SegFrom(-1, 10, 70, 12), kStartOn | kEndRight},
        {"end 1 unit from crossing", SegFrom(70, 12, -1, 10), kStartRight | kEndOn},
        // Exactly 2 units is not closer than 2: split.
        {"start 2 units from crossing", SegFrom(-2, 10, 70, 10), kCrossesLeftToRight},
        {"diagonal 1.4 units", SegFrom(-1, -1, 50, 50), kStartOn | kEndRight},
    };
    for (const SidesCase &c : cases)
        EXPECT_EQ(SegSides(line, c.seg), c.flags) << c.what;
}

TEST(NodelineCrossing, RoundsHalfAwayFromZeroAndParallelGivesStart) {
    NodeLine line{};
    SetNodeLine(line, 0, 0, 10, 0); // the x axis, running east
    CrossingPoint p = NodelineCrossing(line, SegFrom(3, -1, 4, 1));
    EXPECT_EQ(p.x, 4); // 3.5 rounds away from zero
    EXPECT_EQ(p.y, 0);
    p = NodelineCrossing(line, SegFrom(-3, -1, -4, 1));
    EXPECT_EQ(p.x, -4); // -3.5 likewise
    p = NodelineCrossing(line, SegFrom(5, 7, 9, 7));
    EXPECT_EQ(p.x, 5); // parallel: the seg's start
    EXPECT_EQ(p.y, 7);
    EXPECT_THROW(NodelineCrossing(line, SegFrom(2, 2, 2, 2)), BuildAbort);
}

TEST(MakeSegs, SideOneRunsFromTheEndWithOffsetZero) {
    TestLevel level;
    int s0 = AddSector(level), s1 = AddSector(level);
    int a = AddVertex(level, 0, 0), b = AddVertex(level, -100, 0);
    AddLine(level, a, b, s0, s1);
    NodeBuild build = LoadedLevel(level);
    SegList list = MakeSegs(build);
    ASSERT_EQ(list.size(), 2u);
    const WorkSeg &front = build.segPool[list[0]], &back = build.segPool[list[1]];
    EXPECT_EQ(front.startVertex, a);
    EXPECT_EQ(front.side, 0);
    EXPECT_EQ(front.angle, 32768);
    EXPECT_EQ(front.sector, s0);
    EXPECT_EQ(back.startVertex, b);
    EXPECT_EQ(back.endVertex, a);
    EXPECT_EQ(back.side, 1);
    EXPECT_EQ(back.offset, 0);
    EXPECT_EQ(back.angle, 0);
    EXPECT_EQ(back.sector, s1);
}

TEST(MakeNode, SquareRoomPeelsTheFirstSegAsTheLeftSubsector) {
    std::vector<uint8_t> out;
    NodeBuild b = Built(SquareRoom(), &out);
    ASSERT_EQ(b.nodes.size(), 1u);
    ASSERT_EQ(b.subsectors.size(), 2u);
    const NodeRecord &n = b.nodes[0];
    EXPECT_EQ(n.x, 0);
    EXPECT_EQ(n.y, 0);
    EXPECT_EQ(n.dx, 0);
    EXPECT_EQ(n.dy, 256);
    EXPECT_EQ(n.leftChild, kSubsectorBit | 0);
    EXPECT_EQ(n.rightChild, kSubsectorBit | 1);
    const int16_t leftBox[4] = {256, 0, 0, 0}, rightBox[4] = {256, 0, 0, 256};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(n.leftBox[i], leftBox[i]) << i;
        EXPECT_EQ(n.rightBox[i], rightBox[i]) << i;
    }
    EXPECT_EQ(b.subsectors[0].segCount, 1);
    EXPECT_EQ(b.subsectors[0].firstSeg, 0);
    EXPECT_EQ(b.subsectors[1].segCount, 3);
    EXPECT_EQ(b.subsectors[1].firstSeg, 1);
    const uint16_t angles[4] = {16384, 0, 49152, 32768};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(b.segs[i].lineDef, i);
        EXPECT_EQ(b.segs[i].angle, angles[i]);
    }
    EXPECT_TRUE(CheckBspWad(out).empty());
}

TEST(PartitionSegs, SegsOnTheNodeLineGoBySideField) {
    // Two rooms side by side; the shared two-sided LineDef comes first, so
    // its side-0 seg is the node line and its side-1 seg lies on it.
    TestLevel level;
    int west = AddSector(level), east = AddSector(level);
    int v[6];
    const int pts[6][2] = {{0, 0}, {100, 0}, {200, 0}, {200, 100}, {100, 100}, {0, 100}};
    for (int i = 0; i < 6; i++)
        v[i] = AddVertex(level, pts[i][0], pts[i][1]);
    AddLine(level, v[1], v[4], east, west); // north along x = 100: east is right
    // A collinear one-sided wall on the same line, same direction (side 0).
    int w0 = AddVertex(level, 100, 150), w1 = AddVertex(level, 100, 250);
    AddLine(level, w0, w1, east);
    AddLine(level, v[0], v[5], west);
    AddLine(level, v[5], v[4], west);
    AddLine(level, v[4], v[3], east);
    AddLine(level, v[3], v[2], east);
    AddLine(level, v[2], v[1], east);
    AddLine(level, v[1], v[0], west);
    NodeBuild build = LoadedLevel(level);
    SegList all = MakeSegs(build);
    ASSERT_EQ(ChooseNodeline(build, all), 0);
    int32_t front = all[0], back = all[1], wall = all[2];
    SegList right, left;
    PartitionSegs(build, all, right, left);
    EXPECT_EQ(right.front(), front);
    EXPECT_NE(std::find(right.begin(), right.end(), wall), right.end());
    EXPECT_EQ(left.front(), back);
    for (int32_t s : right)
        EXPECT_TRUE(s == front || s == wall || build.segPool[s].sector == east);
    for (int32_t s : left)
        EXPECT_EQ(build.segPool[s].sector, west);
    EXPECT_TRUE(all.empty());
}

struct SplitCase {
    int side;
    int16_t secondOffset;
};

TEST(PartitionSegs, SplitAppendsTheVertexAndOffsetsTheSecondPiece) {
    // A vertical node line x = 0 and one horizontal LineDef from (-30, 10)
    // to (70, 10) crossing it; seen from side 0 and from side 1.
    for (SplitCase c : {SplitCase{0, 30}, SplitCase{1, 70}}) {
        TestLevel level;
        int s = AddSector(level);
        int a = AddVertex(level, 0, -50), b = AddVertex(level, 0, 50);
        AddLine(level, a, b, s);
        int h0 = AddVertex(level, -30, 10), h1 = AddVertex(level, 70, 10);
        if (c.side == 0)
            AddLine(level, h0, h1, s);
        else
            AddLine(level, h0, h1, -1, s);
        AddVertex(level, 500, 500); // the split point comes after every vertex
        NodeBuild build = LoadedLevel(level);
        SegList all = MakeSegs(build);
        int32_t crossing = all[1];
        SegList right, left;
        PartitionSegs(build, all, right, left);
        ASSERT_EQ(build.vertices.size(), 6u) << "side " << c.side;
        EXPECT_EQ(build.vertices[5].x, 0);
        EXPECT_EQ(build.vertices[5].y, 10);
        ASSERT_EQ(build.segPool.size(), 3u);
        const WorkSeg &first = build.segPool[crossing], &second = build.segPool[2];
        EXPECT_EQ(first.endVertex, 5);
        EXPECT_EQ(first.offset, 0);
        EXPECT_EQ(second.startVertex, 5);
        EXPECT_EQ(second.offset, c.secondOffset) << "side " << c.side;
        EXPECT_EQ(second.angle, first.angle);
        EXPECT_EQ(second.lineDef, 1);
        EXPECT_EQ(second.side, c.side);
        // Side 0 runs west to east: it starts left of the line, so the first
        // piece goes left; side 1 runs east to west, the other way round.
        const SegList &firstSide = c.side == 0 ? left : right;
        const SegList &secondSide = c.side == 0 ? right : left;
        EXPECT_NE(std::find(firstSide.begin(), firstSide.end(), crossing), firstSide.end());
        EXPECT_NE(std::find(secondSide.begin(), secondSide.end(), 2), secondSide.end());
    }
}

TEST(PartitionSegs, NearMissOfTwoUnitsIsNotSplit) {
    // The node line x = 0 (accepted because a wall lies on its left) and a
    // seg starting 1 unit west of it.
    TestLevel level;
    int s = AddSector(level);
    AddLine(level, AddVertex(level, 0, -50), AddVertex(level, 0, 50), s);
    AddLine(level, AddVertex(level, -1, 10), AddVertex(level, 70, 12), s);
    AddLine(level, AddVertex(level, -50, 0), AddVertex(level, -50, 5), s);
    NodeBuild build = LoadedLevel(level);
    SegList all = MakeSegs(build);
    SegList right, left;
    PartitionSegs(build, all, right, left);
    EXPECT_EQ(build.line.x1, 0);
    EXPECT_EQ(build.line.y1, -50);
    EXPECT_EQ(build.vertices.size(), 6u);
    EXPECT_EQ(build.segPool.size(), 3u);
    // The other end point decides: the seg goes right, with the node line.
    EXPECT_EQ(right, (SegList{0, 1}));
    EXPECT_EQ(left, (SegList{2}));
}

TEST(ChooseNodeline, FirstBalancedCandidateWinsOnceScoreIsNotPositive) {
    // Three parallel walls: the middle one divides the others; the first
    // wall has everything on one side. The middle wall scores -1 and wins;
    // the third, also dividing nothing better, is given up at once.
    TestLevel level;
    int s = AddSector(level);
    AddLine(level, AddVertex(level, 0, 0), AddVertex(level, 0, 100), s);
    AddLine(level, AddVertex(level, 50, 0), AddVertex(level, 50, 100), s);
    AddLine(level, AddVertex(level, 100, 0), AddVertex(level, 100, 100), s);
    NodeBuild build = LoadedLevel(level);
    SegList all = MakeSegs(build);
    EXPECT_EQ(ChooseNodeline(build, all), 1);
    SegList one = {all[0]};
    EXPECT_EQ(ChooseNodeline(build, one), 0);
    EXPECT_EQ(ChooseNodeline(build, SegList{}), -1);
}

TEST(ChooseNodeline, EarlyStopKeepsAnUnbalancedFirstChoice) {
    // Six parallel walls, the one at x = 10 first in the list: it scores -1
    // (one wall left, five right). Every later candidate reaches a running
    // score of 0 at its first examined seg and is given up, although the
    // wall at x = 30 would divide the list three to three (score -3).
    TestLevel level;
    int s = AddSector(level);
    for (int x : {10, 0, 20, 30, 40, 50})
        AddLine(level, AddVertex(level, x, 0), AddVertex(level, x, 100), s);
    NodeBuild build = LoadedLevel(level);
    EXPECT_EQ(ChooseNodeline(build, MakeSegs(build)), 0);
}

TEST(ChooseNodeline, ZeroLengthSegIsNeverTheNodeLine) {
    // A LineDef whose two vertices lie on the same spot comes first; as a
    // node line it would put every seg "on the line".
    TestLevel level;
    int s = AddSector(level);
    int a = AddVertex(level, 0, 100), b = AddVertex(level, 0, 100);
    AddLine(level, a, b, s, s);
    AddRoom(level, {{-100, 0}, {-100, 256}, {256, 256}, {256, 0}});
    AddRoom(level, {{300, 0}, {300, 256}, {556, 256}, {556, 0}});
    NodeBuild build = LoadedLevel(level);
    SegList all = MakeSegs(build);
    int32_t chosen = ChooseNodeline(build, all);
    const WorkSeg &c = build.segPool[all[chosen]];
    EXPECT_TRUE(c.x1 != c.x2 || c.y1 != c.y2);
    std::vector<uint8_t> out;
    Built(level, &out);
    std::vector<std::string> problems = CheckBspWad(out);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems[0]);
}

TEST(NeedsNodeline, SectorsAndConvexity) {
    TestLevel level = SquareRoom();
    NodeBuild build = LoadedLevel(level);
    SegList all = MakeSegs(build);
    EXPECT_EQ(NeedsNodeline(build, all), 0); // convex, one sector
    TestLevel two = SquareRoom();
    AddRoom(two, {{300, 0}, {300, 256}, {556, 256}, {556, 0}});
    NodeBuild build2 = LoadedLevel(two);
    EXPECT_EQ(NeedsNodeline(build2, MakeSegs(build2)), 1); // two sectors
    // An L-shaped room: one wall has a corner on its left.
    TestLevel ell;
    AddRoom(ell, {{0, 0}, {0, 200}, {100, 200}, {100, 100}, {200, 100}, {200, 0}});
    NodeBuild build3 = LoadedLevel(ell);
    EXPECT_EQ(NeedsNodeline(build3, MakeSegs(build3)), 1);
}

TEST(MakeNode, EmptyLevelHasNoValidNodeline) {
    TestLevel level;
    int s = AddSector(level);
    int a = AddVertex(level, 0, 0), b = AddVertex(level, 10, 0);
    LineDef ld{};
    ld.startVertex = static_cast<int16_t>(a);
    ld.endVertex = static_cast<int16_t>(b);
    ld.sideDef1 = ld.sideDef2 = -1; // no SideDef: no segs
    level.lineDefs.push_back(ld);
    AddSideDef(level, s);
    try {
        Built(level);
        FAIL() << "built a level without segs";
    } catch (const BuildAbort &e) {
        EXPECT_EQ(e.message, "No valid Nodeline ?");
    }
}

std::string AbortMessage(const std::function<void()> &step) {
    try {
        step();
    } catch (const BuildAbort &e) {
        return e.message;
    }
    return "";
}

TEST(FormatLimits, CountsPastTheLimitsAreRefusedNotWrapped) {
    // Each count is brought to its last allowed value: one more item still
    // fits, the next is refused.
    TestLevel cross;
    int s = AddSector(cross);
    AddLine(cross, AddVertex(cross, 0, -50), AddVertex(cross, 0, 50), s);
    AddLine(cross, AddVertex(cross, -30, 10), AddVertex(cross, 70, 10), s);
    AddLine(cross, AddVertex(cross, 50, -40), AddVertex(cross, 50, -30), s);
    for (int room : {1, 0}) {
        // Vertex numbers are signed 16-bit: a split may make vertex 32767.
        NodeBuild b = LoadedLevel(cross);
        b.vertices.resize(static_cast<size_t>(kMaxVertices - room));
        SegList all = MakeSegs(b), right, left;
        std::string message = AbortMessage([&] { PartitionSegs(b, all, right, left); });
        if (room) {
            EXPECT_EQ(message, "");
            EXPECT_EQ(b.segPool.back().startVertex, 32767); // the split piece
        } else {
            EXPECT_NE(message.find("more than 32768 vertices"), std::string::npos) << message;
        }
    }
    TestLevel level = SquareRoom();
    {
        // Seg numbers and counts are unsigned 16-bit: at most 65535 segs.
        NodeBuild b = LoadedLevel(level);
        SegList all = MakeSegs(b);
        b.segs.resize(static_cast<size_t>(kMaxSegs - 1));
        EXPECT_EQ(AbortMessage([&] { EmitSubsector(b, {all[0]}); }), "");
        std::string message = AbortMessage([&] { EmitSubsector(b, {all[1]}); });
        EXPECT_NE(message.find("more than 65535 segs"), std::string::npos) << message;
    }
    {
        // Subsector numbers have 15 bits: the last is 32767.
        NodeBuild b = LoadedLevel(level);
        SegList all = MakeSegs(b);
        b.subsectors.resize(static_cast<size_t>(kMaxSubsectors - 1));
        EXPECT_EQ(EmitSubsector(b, {all[0]}), 32767);
        std::string message = AbortMessage([&] { EmitSubsector(b, {all[1]}); });
        EXPECT_NE(message.find("more than 32768 subsectors"), std::string::npos) << message;
    }
    for (int room : {1, 0}) {
        // Node numbers have 15 bits as well.
        NodeBuild b = LoadedLevel(level);
        b.nodeCount = kMaxNodes - room;
        std::string message = AbortMessage([&] { MakeNode(b, MakeSegs(b)); });
        if (room)
            EXPECT_EQ(message, "");
        else
            EXPECT_NE(message.find("more than 32768 nodes"), std::string::npos) << message;
    }
}

// The recursive construction exactly as the rules state it, to compare the
// iterative MakeNode with.
int32_t RecursiveMakeNode(NodeBuild &b, SegList list) {
    b.nodeCount++;
    int32_t t = static_cast<int32_t>(b.tree.size());
    b.tree.emplace_back();
    SegList right, left;
    PartitionSegs(b, list, right, left);
    b.tree[t].record.x = static_cast<int16_t>(b.line.x1);
    b.tree[t].record.y = static_cast<int16_t>(b.line.y1);
    b.tree[t].record.dx = static_cast<int16_t>(b.line.x2 - b.line.x1);
    b.tree[t].record.dy = static_cast<int16_t>(b.line.y2 - b.line.y1);
    Bounds lb = SegBounds(b, left);
    int16_t *box = b.tree[t].record.leftBox;
    box[kBoxTop] = lb.maxY, box[kBoxBottom] = lb.minY, box[kBoxLeft] = lb.minX,
    box[kBoxRight] = lb.maxX;
    if (NeedsNodeline(b, left)) {
        int32_t child = RecursiveMakeNode(b, left);
        b.tree[t].leftNode = child;
        b.tree[t].record.leftChild = 0;
    } else {
        b.tree[t].record.leftChild = static_cast<uint16_t>(EmitSubsector(b, left) | kSubsectorBit);
    }
    Bounds rb = SegBounds(b, right);
    box = b.tree[t].record.rightBox;
    box[kBoxTop] = rb.maxY, box[kBoxBottom] = rb.minY, box[kBoxLeft] = rb.minX,
    box[kBoxRight] = rb.maxX;
    if (NeedsNodeline(b, right)) {
        int32_t child = RecursiveMakeNode(b, right);
        b.tree[t].rightNode = child;
        b.tree[t].record.rightChild = 0;
    } else {
        b.tree[t].record.rightChild =
            static_cast<uint16_t>(EmitSubsector(b, right) | kSubsectorBit);
    }
    return t;
}

void RecursiveNumber(NodeBuild &b, int32_t t, std::vector<NodeRecord> &out) {
    TreeNode &n = b.tree[t];
    if (!(n.record.rightChild & kSubsectorBit)) {
        RecursiveNumber(b, n.rightNode, out);
        n.record.rightChild = static_cast<uint16_t>(out.size() - 1);
    }
    if (!(n.record.leftChild & kSubsectorBit)) {
        RecursiveNumber(b, n.leftNode, out);
        n.record.leftChild = static_cast<uint16_t>(out.size() - 1);
    }
    out.push_back(n.record);
}

void ExpectSameAsRecursive(const std::vector<uint8_t> &wad, const std::string &what) {
    NodeBuild iterative;
    BuildWadBytes(wad, what, &iterative);

    NodeBuild rec;
    rec.inputName = what;
    rec.input = wad;
    ReadWadDirectory(rec);
    ReadLevelLumps(rec);
    SegList all = MakeSegs(rec);
    int32_t root = RecursiveMakeNode(rec, all);
    std::vector<NodeRecord> nodes;
    RecursiveNumber(rec, root, nodes);

    ASSERT_EQ(iterative.vertices.size(), rec.vertices.size()) << what;
    EXPECT_EQ(0, std::memcmp(iterative.vertices.data(), rec.vertices.data(),
                             rec.vertices.size() * sizeof(Vertex)))
        << what;
    ASSERT_EQ(iterative.segs.size(), rec.segs.size()) << what;
    EXPECT_EQ(
        0, std::memcmp(iterative.segs.data(), rec.segs.data(), rec.segs.size() * sizeof(SegRecord)))
        << what;
    ASSERT_EQ(iterative.subsectors.size(), rec.subsectors.size()) << what;
    EXPECT_EQ(0, std::memcmp(iterative.subsectors.data(), rec.subsectors.data(),
                             rec.subsectors.size() * sizeof(SSectorRecord)))
        << what;
    ASSERT_EQ(iterative.nodes.size(), nodes.size()) << what;
    EXPECT_EQ(0,
              std::memcmp(iterative.nodes.data(), nodes.data(), nodes.size() * sizeof(NodeRecord)))
        << what;
}

TEST(MakeNode, IterativeBuildEqualsTheRecursiveRules) {
    TestLevel rooms = SquareRoom();
    AddRoom(rooms, {{300, 0}, {300, 256}, {556, 256}, {556, 0}});
    AddRoom(rooms, {{0, 300}, {0, 400}, {250, 520}, {400, 300}});
    ExpectSameAsRecursive(MakeLevelWad(rooms), "rooms");
    std::vector<uint8_t> iwad = ReadWholeFile("/usr/share/games/doom/freedoom2.wad");
    if (iwad.empty())
        GTEST_SKIP() << "freedoom2.wad is not installed";
    for (const char *name : {"MAP01", "MAP07"}) {
        std::vector<uint8_t> wad;
        ASSERT_TRUE(ExtractLevelWad(iwad, name, wad));
        ExpectSameAsRecursive(wad, name);
    }
}

TEST(MakeNode, DeepTreeNeedsNoDeepStack) {
    // A row of 3000 thin rooms, each its own sector: every node peels off
    // about one room, so the tree is thousands of levels deep.
    TestLevel level;
    for (int i = 0; i < 3000; i++) {
        int x = i * 8;
        AddRoom(level, {{x, 0}, {x, 64}, {x + 6, 64}, {x + 6, 0}});
    }
    std::vector<uint8_t> out;
    NodeBuild b = Built(level, &out);
    // Children are numbered below their parents, so depths fill in order.
    std::vector<int> depth(b.nodes.size(), 1);
    int deepest = 0;
    for (size_t i = 0; i < b.nodes.size(); i++) {
        for (uint16_t child : {b.nodes[i].rightChild, b.nodes[i].leftChild})
            if (!(child & kSubsectorBit))
                depth[i] = std::max(depth[i], depth[child] + 1);
        deepest = std::max(deepest, depth[i]);
    }
    EXPECT_GT(deepest, 1000);
    std::vector<std::string> problems = CheckBspWad(out);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems[0]);
}

// The check must catch faults, not only pass good output.
TEST(CheckBspWad, FindsDamagedOutput) {
    TestLevel level = SquareRoom();
    AddRoom(level, {{300, 0}, {300, 256}, {556, 256}, {556, 0}});
    AddRoom(level, {{0, 300}, {0, 500}, {100, 500}, {100, 400}, {200, 400}, {200, 300}});
    std::vector<uint8_t> good;
    NodeBuild b = Built(level, &good);
    ASSERT_TRUE(CheckBspWad(good).empty());
    ASSERT_GE(b.nodes.size(), 3u);
    struct Damage {
        const char *what;
        std::function<void(NodeBuild &)> apply;
    };
    const Damage damages[] = {
        {"seg offset", [](NodeBuild &x) { x.segs[1].offset = 5; }},
        {"seg side", [](NodeBuild &x) { x.segs[1].side = 1; }},
        {"seg angle", [](NodeBuild &x) { x.segs[0].angle += 100; }},
        {"child numbered above parent",
         [](NodeBuild &x) { std::swap(x.nodes.front(), x.nodes.back()); }},
        {"box too small", [](NodeBuild &x) { x.nodes.back().rightBox[kBoxTop] -= 10; }},
        {"missing blockmap entry",
         [](NodeBuild &x) {
             for (size_t i = 4 + x.blockCount; i < x.blockmap.size(); i++)
                 if (x.blockmap[i] != 0 && x.blockmap[i] != 0xFFFF) {
                     x.blockmap[i] = x.blockmap[i] == 7 ? 6 : 7;
                     return;
                 }
         }},
        {"subsector with two sectors",
         [](NodeBuild &x) { std::swap(x.segs.front(), x.segs.back()); }},
    };
    for (const Damage &d : damages) {
        NodeBuild copy = b;
        d.apply(copy);
        EXPECT_FALSE(CheckBspWad(BuildOutputWad(copy)).empty()) << d.what;
    }
}

// Made-up input: a 255 x 255 grid crossed by a thousand LineDefs that each
// span all of it would be 70 million LineDef-block pairs to look at; the
// check says so instead of walking them.
TEST(CheckBspWad, RefusesToWalkAGridOfLongLinesFromStrangers) {
    NodeBuild b = Built(SquareRoom(), nullptr);
    int16_t from = static_cast<int16_t>(b.vertices.size());
    b.vertices.push_back({-32768, -32768});
    b.vertices.push_back({32767, 32767});
    for (int i = 0; i < 1100; i++)
        b.lineDefs.push_back({from, static_cast<int16_t>(from + 1), 1, 0, 0, -1, -1});
    b.blockmap = {static_cast<uint16_t>(-16384), static_cast<uint16_t>(-16384), 255, 255};
    uint16_t list = static_cast<uint16_t>(4 + 255 * 255);
    b.blockmap.resize(4 + 255 * 255, 0);
    for (size_t i = 4; i < b.blockmap.size(); i++)
        b.blockmap[i] = list;
    b.blockmap.push_back(0);
    b.blockmap.push_back(0xFFFF);
    std::vector<std::string> problems = CheckBspWad(BuildOutputWad(b));
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.back(), "blockmap of 255 x 255 blocks too large to check");
}

} // namespace
