#include "nodebuilder/bsp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "nodebuilder/buildfail.h"
#include "nodebuilder/buildscreen.h"
#include "nodebuilder/buildsteps.h"
#include "nodebuilder/segtree.h"

namespace {

// 32768 / pi: binary angle units per radian.
constexpr double kAngleScale = 10430.378350470453;

int16_t RoundHalfAway(double v) {
    if (v > 0)
        v += 0.5;
    else if (v < 0)
        v -= 0.5;
    // Crossing points lie on their seg, so they fit; the clamp only keeps
    // the conversion defined.
    v = std::clamp(v, -2147483648.0, 2147483647.0);
    return static_cast<int16_t>(static_cast<int32_t>(v));
}

// A phase's text at column 1 of the status row and its count from column 16.
void StatusText(NodeBuild &build, const char *text, long count) {
    if (!build.screen)
        return;
    char number[32];
    std::snprintf(number, sizeof number, "%5ld", count);
    PrintAt(*build.screen, 1, build.screen->statusRow, text);
    MoveCursor(*build.screen, 16, build.screen->statusRow);
    WriteText(*build.screen, number);
}

void SetNodeLineFromSeg(NodeLine &line, const WorkSeg &seg) {
    SetNodeLine(line, seg.x1, seg.y1, seg.x2, seg.y2);
}

inline void AddToShape(ListShape &shape, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                       int16_t sector) {
    Bounds &b = shape.bounds;
    b.minX = static_cast<int16_t>(std::min<int32_t>({b.minX, x1, x2}));
    b.maxX = static_cast<int16_t>(std::max<int32_t>({b.maxX, x1, x2}));
    b.minY = static_cast<int16_t>(std::min<int32_t>({b.minY, y1, y2}));
    b.maxY = static_cast<int16_t>(std::max<int32_t>({b.maxY, y1, y2}));
    if (shape.empty)
        shape.sector = sector;
    shape.oneSector = shape.oneSector && sector == shape.sector;
    shape.empty = false;
}

inline void AddToShape(ListShape &shape, const WorkSeg &s) {
    AddToShape(shape, s.x1, s.y1, s.x2, s.y2, s.sector);
}

ListShape ShapeOf(const NodeBuild &build, const SegList &list) {
    ListShape shape;
    for (int32_t i : list)
        AddToShape(shape, build.segPool[i]);
    return shape;
}

void BoxOf(const Bounds &b, int16_t box[4]) {
    box[kBoxTop] = b.maxY;
    box[kBoxBottom] = b.minY;
    box[kBoxLeft] = b.minX;
    box[kBoxRight] = b.maxX;
}

} // namespace

uint16_t SegAngle(int32_t dx, int32_t dy) {
    double a = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * kAngleScale;
    if (a < 0)
        a += 65536.0;
    return static_cast<uint16_t>(static_cast<int32_t>(a));
}

void SetNodeLine(NodeLine &line, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    line.x1 = x1;
    line.y1 = y1;
    line.x2 = x2;
    line.y2 = y2;
    line.dx = x1 - x2;
    line.dy = y1 - y2;
    line.unitReady = false;
}

CrossingPoint NodelineCrossing(NodeLine &line, const WorkSeg &seg) {
    int32_t nx = line.x2 - line.x1, ny = line.y2 - line.y1;
    int32_t lx = seg.x2 - seg.x1, ly = seg.y2 - seg.y1;
    if ((nx == 0 && ny == 0) || (lx == 0 && ly == 0))
        AbortBuild("Error Intersection = 0?");
    if (!line.unitReady) {
        double len = static_cast<double>(static_cast<int32_t>(
            std::sqrt(static_cast<double>(int64_t{nx} * nx + int64_t{ny} * ny))));
        line.unitX = nx / len;
        line.unitY = ny / len;
        line.unitReady = true;
    }
    double segLen = static_cast<double>(
        static_cast<int32_t>(std::sqrt(static_cast<double>(int64_t{lx} * lx + int64_t{ly} * ly))));
    double ux = lx / segLen, uy = ly / segLen;
    double det = line.unitY * ux - line.unitX * uy;
    if (det == 0)
        return {static_cast<int16_t>(seg.x1), static_cast<int16_t>(seg.y1)};
    double t = (static_cast<double>(seg.y1 - line.y1) * line.unitX +
                static_cast<double>(line.x1 - seg.x1) * line.unitY) /
               det;
    double x = seg.x1 + ux * t;
    double y = seg.y1 + uy * t;
    return {RoundHalfAway(x), RoundHalfAway(y)};
}

int SegSides(NodeLine &line, const WorkSeg &seg) {
    // 64-bit products: the sign stays right for any pair of 16-bit points.
    int64_t d1 = int64_t{line.x1 - seg.x1} * line.dy - int64_t{line.y1 - seg.y1} * line.dx;
    int64_t d2 = int64_t{line.x1 - seg.x2} * line.dy - int64_t{line.y1 - seg.y2} * line.dx;
    if ((d1 < 0 && d2 > 0) || (d1 > 0 && d2 < 0)) {
        // An end point closer than 2 units to the crossing counts as on the
        // line, so the seg is not split into a sliver.
        CrossingPoint p = NodelineCrossing(line, seg);
        int64_t ax = seg.x1 - p.x, ay = seg.y1 - p.y;
        int64_t bx = seg.x2 - p.x, by = seg.y2 - p.y;
        if (ax * ax + ay * ay < 4)
            d1 = 0;
        if (bx * bx + by * by < 4)
            d2 = 0;
    }
    int flags = d1 < 0 ? kStartLeft : d1 > 0 ? kStartRight : kStartOn;
    flags += d2 < 0 ? kEndLeft : d2 > 0 ? kEndRight : kEndOn;
    return flags;
}

int16_t SplitDist(const NodeBuild &build, const WorkSeg &seg) {
    const LineDef &ld = build.lineDefs[seg.lineDef];
    const Vertex &ref = build.vertices[seg.side == 0 ? ld.startVertex : ld.endVertex];
    int32_t dx = ref.x - seg.x1, dy = ref.y - seg.y1;
    if (dx == 0 && dy == 0)
        AbortBuild("SplitDist %f,%f\n", static_cast<double>(dx), static_cast<double>(dy));
    double len = std::sqrt(static_cast<double>(int64_t{dx} * dx + int64_t{dy} * dy));
    return static_cast<int16_t>(static_cast<int32_t>(len));
}

SegList MakeSegs(NodeBuild &build) {
    int32_t count = static_cast<int32_t>(build.lineDefs.size());
    StatusText(build, "Making Segs ...", count);
    if (build.screen)
        ProgressBar(*build.screen, kBarColumn, build.screen->statusRow, -1);
    SegList list;
    build.segPool.clear();
    build.segPool.reserve(static_cast<size_t>(count) * 2 + count / 4 + 16);
    for (int32_t i = 0; i < count; i++) {
        const LineDef &ld = build.lineDefs[i];
        const Vertex &a = build.vertices[ld.startVertex];
        const Vertex &b = build.vertices[ld.endVertex];
        if (ld.sideDef1 != -1) {
            WorkSeg s{ld.startVertex,
                      ld.endVertex,
                      SegAngle(b.x - a.x, b.y - a.y),
                      static_cast<int16_t>(i),
                      0,
                      0,
                      build.sideDefs[ld.sideDef1].sector,
                      a.x,
                      a.y,
                      b.x,
                      b.y};
            list.push_back(static_cast<int32_t>(build.segPool.size()));
            build.segPool.push_back(s);
        }
        if (ld.sideDef2 != -1) {
            WorkSeg s{ld.endVertex,
                      ld.startVertex,
                      SegAngle(a.x - b.x, a.y - b.y),
                      static_cast<int16_t>(i),
                      1,
                      0,
                      build.sideDefs[ld.sideDef2].sector,
                      b.x,
                      b.y,
                      a.x,
                      a.y};
            list.push_back(static_cast<int32_t>(build.segPool.size()));
            build.segPool.push_back(s);
        }
        if (build.screen)
            ProgressBar(*build.screen, kBarColumn, build.screen->statusRow,
                        static_cast<long>(int64_t{i} * 100 / count));
    }
    if (build.screen) {
        ProgressBar(*build.screen, kBarColumn, build.screen->statusRow, 100);
        PlainRow(*build.screen, build.screen->statusRow);
        build.screen->statusRow++;
    }
    return list;
}

Bounds SegBounds(const NodeBuild &build, const SegList &list) {
    int32_t minX = 32767, minY = 32767, maxX = -32768, maxY = -32768;
    for (int32_t i : list) {
        const WorkSeg &s = build.segPool[i];
        minX = std::min({minX, s.x1, s.x2});
        maxX = std::max({maxX, s.x1, s.x2});
        minY = std::min({minY, s.y1, s.y2});
        maxY = std::max({maxY, s.y1, s.y2});
    }
    return {static_cast<int16_t>(minX), static_cast<int16_t>(minY), static_cast<int16_t>(maxX),
            static_cast<int16_t>(maxY)};
}

int32_t SplitAtNodeline(NodeBuild &build, int32_t si) {
    CrossingPoint p = NodelineCrossing(build.line, build.segPool[si]);
    if (static_cast<int32_t>(build.vertices.size()) >= kMaxVertices)
        AbortBuild("Level needs more than %d vertices (vertex numbers are 16-bit)", kMaxVertices);
    int16_t v = static_cast<int16_t>(build.vertices.size());
    build.vertices.push_back({p.x, p.y});
    WorkSeg n = build.segPool[si];
    n.startVertex = v;
    n.x1 = p.x;
    n.y1 = p.y;
    n.offset = SplitDist(build, n);
    WorkSeg &s = build.segPool[si];
    s.endVertex = v;
    s.x2 = p.x;
    s.y2 = p.y;
    int32_t ni = static_cast<int32_t>(build.segPool.size());
    build.segPool.push_back(n);
    return ni;
}

void PartitionSegs(NodeBuild &build, SegList &list, SegList &right, SegList &left,
                   ListShape *rightShape, ListShape *leftShape) {
    int32_t chosen = ChooseNodeline(build, list);
    if (chosen < 0)
        AbortBuild("No valid Nodeline ?");
    const WorkSeg c = build.segPool[list[chosen]];
    SetNodeLineFromSeg(build.line, c);
    // The scan left the chosen line's side flags for every seg (its walk, or
    // a shortcut that knew them).
    const uint8_t *known = build.scan.chosen == chosen ? build.scan.chosenFlags.data() : nullptr;
    // Segs that stay whole are taken from the scan's copy of the list
    // (ChooseNodeline made it), read in order.
    const NodelineScan &scan = build.scan;
    ListShape rightSeen, leftSeen;
    int32_t at = 0;
    auto whole = [&](ListShape &shape) {
        AddToShape(shape, scan.x1[at], scan.y1[at], scan.x2[at], scan.y2[at], scan.sector[at]);
    };
    // When the walk found nothing on the left, the chosen seg is peeled off
    // below and the shapes are made there.
    const bool peel = known && build.scan.chosenLeft == 0;
    auto toRight = [&](int32_t si) {
        right.push_back(si);
        if (!peel)
            whole(rightSeen);
    };
    auto toLeft = [&](int32_t si) {
        left.push_back(si);
        whole(leftSeen);
    };
    auto pieceTo = [&](SegList &side, ListShape &shape, int32_t si) {
        side.push_back(si);
        AddToShape(shape, build.segPool[si]);
    };
    right.clear();
    left.clear();
    if (known) {
        // The walk counted both sides, a split seg on each.
        right.reserve(static_cast<size_t>(build.scan.chosenRight));
        left.reserve(static_cast<size_t>(build.scan.chosenLeft));
    }
    int32_t chosenInRight = -1;
    for (int32_t i = 0; i < static_cast<int32_t>(list.size()); i++) {
        int32_t si = list[i];
        at = i;
        if (i == chosen) {
            chosenInRight = static_cast<int32_t>(right.size());
            toRight(si);
            continue;
        }
        int f = known ? known[i] : SegSides(build.line, build.segPool[si]);
        if (IsCrossing(f)) {
            int32_t ni = SplitAtNodeline(build, si);
            if (f == kCrossesRightToLeft) {
                pieceTo(right, rightSeen, si);
                pieceTo(left, leftSeen, ni);
            } else {
                pieceTo(right, rightSeen, ni);
                pieceTo(left, leftSeen, si);
            }
        } else if (f == kOnNodeLine) {
            if ((scan.side[i] != 0) == (c.side != 0))
                toRight(si);
            else
                toLeft(si);
        } else if (f & (kStartLeft | kEndLeft)) {
            toLeft(si);
        } else {
            toRight(si);
        }
    }
    if (left.empty()) {
        left.push_back(right[chosenInRight]);
        right.erase(right.begin() + chosenInRight);
        // Nothing crossed (a crossing leaves a piece on the left), so every
        // seg is whole and in the scan's copy, in list order.
        leftSeen = rightSeen = ListShape{};
        for (at = 0; at < static_cast<int32_t>(list.size()); at++)
            whole(at == chosen ? leftSeen : rightSeen);
    }
    SegList().swap(list);
    if (rightShape)
        *rightShape = rightSeen;
    if (leftShape)
        *leftShape = leftSeen;
}

int NeedsNodeline(NodeBuild &build, const SegList &list) {
    return NeedsNodeline(build, list, ShapeOf(build, list));
}

int NeedsNodeline(NodeBuild &build, const SegList &list, const ListShape &shape) {
    if (shape.empty)
        return 0;
    if (!shape.oneSector)
        return 1;
    // Segs on one line have no point left of each other (pieces of a level
    // squashed onto a line would otherwise be compared pair by pair).
    const WorkSeg *withLength = nullptr;
    for (int32_t i : list) {
        const WorkSeg &s = build.segPool[i];
        if (s.x1 != s.x2 || s.y1 != s.y2) {
            withLength = &s;
            break;
        }
    }
    if (!withLength)
        return 0;
    int64_t ux = withLength->x2 - withLength->x1, uy = withLength->y2 - withLength->y1;
    bool collinear = true;
    for (size_t i = 0; i < list.size() && collinear; i++) {
        const WorkSeg &s = build.segPool[list[i]];
        collinear = (s.x1 - withLength->x1) * uy == (s.y1 - withLength->y1) * ux &&
                    (s.x2 - withLength->x1) * uy == (s.y2 - withLength->y1) * ux;
    }
    if (collinear)
        return 0;
    NodeLine line{};
    for (size_t a = 0; a < list.size(); a++) {
        SetNodeLineFromSeg(line, build.segPool[list[a]]);
        for (size_t b = 0; b < list.size(); b++) {
            if (b == a)
                continue;
            if (SegSides(line, build.segPool[list[b]]) & (kStartLeft | kEndLeft))
                return 1;
        }
    }
    return 0;
}

int32_t EmitSubsector(NodeBuild &build, const SegList &list) {
    int32_t number = static_cast<int32_t>(build.subsectors.size());
    if (number >= kMaxSubsectors)
        AbortBuild("Level needs more than %d subsectors (subsector numbers are 15-bit)",
                   kMaxSubsectors);
    if (static_cast<int64_t>(build.segs.size()) + static_cast<int64_t>(list.size()) > kMaxSegs)
        AbortBuild("Level needs more than %d segs (seg numbers are 16-bit)", kMaxSegs);
    SSectorRecord rec;
    rec.firstSeg = static_cast<uint16_t>(build.segs.size());
    for (int32_t i : list) {
        const WorkSeg &s = build.segPool[i];
        build.segs.push_back({s.startVertex, s.endVertex, s.angle, s.lineDef, s.side, s.offset});
    }
    rec.segCount = static_cast<uint16_t>(list.size());
    build.subsectors.push_back(rec);
    return number;
}

namespace {

enum TaskKind { kMakeNodeTask, kRightSideTask };

struct NodeTask {
    TaskKind kind;
    int32_t node;   // kMakeNodeTask: the parent (-1 for the root); else the node
    bool leftChild; // kMakeNodeTask: which child of the parent it becomes
    SegList list;
    ListShape shape;        // kRightSideTask: the list's shape
    int32_t tree = kNoSegs; // the list as a seg tree, when it is one (list is then empty)
    int32_t peels = 0;      // the divisions in a row that made it by peeling a little off
    bool plainOnly = false; // a tree of an ancestor's needed the plain scan: it stays plain
};

// A division peels when its smaller side is at most this part of the list.
constexpr int32_t kPeelPart = 16;
// A tree costs about as much to build as a few dozen plain candidate walks,
// so a plain list becomes one only after this many peels in a row: the
// shape in which the plain divisions' work adds up to the square of the
// list's size. A tree list stays one while it is large enough.
constexpr int32_t kPeelsBeforeTree = 8;

int32_t SizeOf(const NodeBuild &build, const SegList &list, int32_t tree) {
    return tree != kNoSegs ? SegTreeSize(build, tree) : static_cast<int32_t>(list.size());
}

void HoldList(NodeBuild &build, SegList &list, int32_t &tree, int32_t peels, bool plainOnly) {
    int32_t size = SizeOf(build, list, tree);
    if (tree != kNoSegs && size < kTreeListMin) {
        SegTreeToList(build, tree, list);
        tree = kNoSegs;
    } else if (tree == kNoSegs && !plainOnly && peels >= kPeelsBeforeTree && size >= kTreeListMin &&
               size <= kMaxTreeSegs) {
        tree = SegTreeFromList(build, list);
        list.clear();
    }
}

// NeedsNodeline for a list that may be a tree: a tree of several sectors
// needs one; one of a single sector is made plain for the convexity test.
int NeedsNodeline(NodeBuild &build, SegList &list, int32_t &tree, const ListShape &shape) {
    if (tree != kNoSegs) {
        if (!shape.oneSector)
            return 1;
        SegTreeToList(build, tree, list);
        tree = kNoSegs;
    }
    return NeedsNodeline(build, list, shape);
}

// The node count and free memory as the last CountNode would have written
// them.
void ShowNodeCount(NodeBuild &build) {
    if (!build.screen || build.nodeCount == 0)
        return;
    BuildScreen &screen = *build.screen;
    ShowFreeMemory(screen);
    char text[48];
    std::snprintf(text, sizeof text, "Making Node ...%5lu ",
                  static_cast<unsigned long>(build.nodeCount));
    PrintAt(screen, 1, screen.statusRow, text);
}

// Brings the screen up to date when MakeNode ends, also by a failure.
struct NodeCountShown {
    NodeBuild &build;
    ~NodeCountShown() { ShowNodeCount(build); }
};

void CountNode(NodeBuild &build) {
    build.nodeCount++;
    if (build.nodeCount > kMaxNodes)
        AbortBuild("Level needs more than %d nodes (node numbers are 15-bit)", kMaxNodes);
    if (build.expectedNodes < build.nodeCount)
        build.expectedNodes = build.nodeCount;
    if (!build.screen)
        return;
    // The screen is shown only when a bar grows, so the count and the free
    // memory are written out only then (and once at the end, ShowNodeCount).
    BuildScreen &screen = *build.screen;
    screen.freeMemory = BudgetLeft(build);
    long percent = static_cast<long>(int64_t{build.nodeCount} * 100 / build.expectedNodes);
    if (BarGrows(screen, kBarColumn, screen.statusRow, percent)) {
        ShowNodeCount(build);
        ProgressBar(screen, kBarColumn, screen.statusRow, percent);
    }
}

} // namespace

int32_t MakeNode(NodeBuild &build, SegList list) {
    NodeCountShown shown{build};
    int32_t root = -1;
    std::vector<NodeTask> stack;
    build.segTree.clear();
    build.segTreeFree.clear();
    stack.push_back({kMakeNodeTask, -1, false, std::move(list), {}});
    SegList right, left;
    while (!stack.empty()) {
        NodeTask task = std::move(stack.back());
        stack.pop_back();
        if (task.kind == kRightSideTask) {
            TreeNode &node = build.tree[task.node];
            BoxOf(task.shape.bounds, node.record.rightBox);
            if (NeedsNodeline(build, task.list, task.tree, task.shape)) {
                node.record.rightChild = 0;
                stack.push_back({kMakeNodeTask,
                                 task.node,
                                 false,
                                 std::move(task.list),
                                 {},
                                 task.tree,
                                 task.peels,
                                 task.plainOnly});
            } else {
                node.record.rightChild =
                    static_cast<uint16_t>(EmitSubsector(build, task.list) | kSubsectorBit);
            }
            continue;
        }
        CountNode(build);
        int32_t t = static_cast<int32_t>(build.tree.size());
        build.tree.emplace_back();
        if (task.node < 0)
            root = t;
        else if (task.leftChild)
            build.tree[task.node].leftNode = t;
        else
            build.tree[task.node].rightNode = t;
        ListShape rightShape, leftShape;
        int32_t rightTree = kNoSegs, leftTree = kNoSegs;
        if (task.tree == kNoSegs ||
            !PartitionSegTree(build, task.tree, rightTree, leftTree, rightShape, leftShape)) {
            if (task.tree != kNoSegs) {
                // Its parts would most likely need the plain scan too, and
                // building trees for them again and again costs more than
                // the plain divisions.
                SegTreeToList(build, task.tree, task.list);
                task.plainOnly = true;
            }
            PartitionSegs(build, task.list, right, left, &rightShape, &leftShape);
        }
        int32_t rightSize = SizeOf(build, right, rightTree),
                leftSize = SizeOf(build, left, leftTree);
        bool peeled = int64_t{std::min(rightSize, leftSize)} * kPeelPart <= rightSize + leftSize;
        int32_t rightPeels = peeled && rightSize >= leftSize ? task.peels + 1 : 0;
        int32_t leftPeels = peeled && leftSize > rightSize ? task.peels + 1 : 0;
        HoldList(build, right, rightTree, rightPeels, task.plainOnly);
        HoldList(build, left, leftTree, leftPeels, task.plainOnly);
        TreeNode &node = build.tree[t];
        const NodeLine &nl = build.line;
        node.record.x = static_cast<int16_t>(nl.x1);
        node.record.y = static_cast<int16_t>(nl.y1);
        node.record.dx = static_cast<int16_t>(nl.x2 - nl.x1);
        node.record.dy = static_cast<int16_t>(nl.y2 - nl.y1);
        BoxOf(leftShape.bounds, node.record.leftBox);
        // The right side waits until the whole left subtree is done.
        stack.push_back({kRightSideTask, t, false, std::move(right), rightShape, rightTree,
                         rightPeels, task.plainOnly});
        if (NeedsNodeline(build, left, leftTree, leftShape)) {
            node.record.leftChild = 0;
            stack.push_back(
                {kMakeNodeTask, t, true, std::move(left), {}, leftTree, leftPeels, task.plainOnly});
        } else {
            node.record.leftChild =
                static_cast<uint16_t>(EmitSubsector(build, left) | kSubsectorBit);
        }
        right = SegList();
        left = SegList();
    }
    return root;
}

void NumberNodes(NodeBuild &build, int32_t root) {
    build.nodes.assign(build.tree.size(), NodeRecord{});
    if (root < 0)
        return;
    struct Frame {
        int32_t node;
        int state;
    };
    std::vector<Frame> stack{{root, 0}};
    std::vector<int32_t> numberOf(build.tree.size(), -1);
    int32_t next = 0;
    while (!stack.empty()) {
        Frame &f = stack.back();
        TreeNode &node = build.tree[f.node];
        if (f.state == 0) {
            f.state = 1;
            if (!(node.record.rightChild & kSubsectorBit)) {
                stack.push_back({node.rightNode, 0});
                continue;
            }
        }
        if (f.state == 1) {
            f.state = 2;
            if (!(node.record.rightChild & kSubsectorBit))
                node.record.rightChild = static_cast<uint16_t>(numberOf[node.rightNode]);
            if (!(node.record.leftChild & kSubsectorBit)) {
                stack.push_back({node.leftNode, 0});
                continue;
            }
        }
        if (!(node.record.leftChild & kSubsectorBit))
            node.record.leftChild = static_cast<uint16_t>(numberOf[node.leftNode]);
        numberOf[f.node] = next;
        build.nodes[next] = node.record;
        next++;
        stack.pop_back();
    }
}
