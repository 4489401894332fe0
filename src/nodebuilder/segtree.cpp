#include "nodebuilder/segtree.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

enum Edge { kMinX, kMaxX, kMinY, kMaxY };

// The largest split count at which no running score of the plain scan can
// wrap its 16 bits: a score is at most 9 times the splits so far.
constexpr int64_t kMaxSplitsWithoutWrap = 32766 / 9;
// No score falls below -32768 either: a score is at least minus half the
// segs seen, and a tree holds at most kMaxTreeSegs.

bool IsLeaf(int32_t ref) { return ref < 0; }
int32_t Leaf(int32_t seg) { return ~seg; }
int32_t LeafSeg(int32_t ref) { return ~ref; }

SegTreeNode LeafSummary(const WorkSeg &s) {
    SegTreeNode n{};
    n.count = 1;
    n.bounds = {
        static_cast<int16_t>(std::min(s.x1, s.x2)), static_cast<int16_t>(std::min(s.y1, s.y2)),
        static_cast<int16_t>(std::max(s.x1, s.x2)), static_cast<int16_t>(std::max(s.y1, s.y2))};
    n.sector = s.sector;
    n.oneSector = true;
    int side = s.side != 0;
    n.sides[side] = 1;
    n.onEdge[kMinX][side] = n.onEdge[kMaxX][side] = s.x1 == s.x2;
    n.onEdge[kMinY][side] = n.onEdge[kMaxY][side] = s.y1 == s.y2;
    if (s.x1 == s.x2 && s.y1 == s.y2)
        n.zeroLength = 1;
    else if (s.x1 == s.x2)
        n.outward[s.y2 > s.y1 ? kMinX : kMaxX][side] = 1;
    else if (s.y1 == s.y2)
        n.outward[s.x2 < s.x1 ? kMinY : kMaxY][side] = 1;
    return n;
}

SegTreeNode Summary(const NodeBuild &build, int32_t ref) {
    return IsLeaf(ref) ? LeafSummary(build.segPool[LeafSeg(ref)]) : build.segTree[ref];
}

int32_t NewNode(NodeBuild &build) {
    if (!build.segTreeFree.empty()) {
        int32_t t = build.segTreeFree.back();
        build.segTreeFree.pop_back();
        return t;
    }
    build.segTree.emplace_back();
    return static_cast<int32_t>(build.segTree.size()) - 1;
}

void EdgesOf(const Bounds &b, int16_t edges[4]) {
    edges[kMinX] = b.minX;
    edges[kMaxX] = b.maxX;
    edges[kMinY] = b.minY;
    edges[kMaxY] = b.maxY;
}

// Makes inner node t the parent of a and b (a first in list order).
void Join(NodeBuild &build, int32_t t, int32_t a, int32_t b) {
    SegTreeNode leafA, leafB;
    const SegTreeNode &x =
        IsLeaf(a) ? (leafA = LeafSummary(build.segPool[LeafSeg(a)])) : build.segTree[a];
    const SegTreeNode &y =
        IsLeaf(b) ? (leafB = LeafSummary(build.segPool[LeafSeg(b)])) : build.segTree[b];
    SegTreeNode &n = build.segTree[t];
    n.child[0] = a;
    n.child[1] = b;
    n.count = static_cast<uint16_t>(x.count + y.count);
    n.zeroLength = static_cast<uint16_t>(x.zeroLength + y.zeroLength);
    n.sides[0] = static_cast<uint16_t>(x.sides[0] + y.sides[0]);
    n.sides[1] = static_cast<uint16_t>(x.sides[1] + y.sides[1]);
    n.bounds = {std::min(x.bounds.minX, y.bounds.minX), std::min(x.bounds.minY, y.bounds.minY),
                std::max(x.bounds.maxX, y.bounds.maxX), std::max(x.bounds.maxY, y.bounds.maxY)};
    n.sector = x.sector;
    n.oneSector = x.oneSector && y.oneSector && x.sector == y.sector;
    int16_t edge[4], xEdge[4], yEdge[4];
    EdgesOf(n.bounds, edge);
    EdgesOf(x.bounds, xEdge);
    EdgesOf(y.bounds, yEdge);
    for (int e = 0; e < 4; e++) {
        // A child counts on an edge of the whole only where it reaches it.
        uint16_t xMask = xEdge[e] == edge[e] ? 0xFFFF : 0, yMask = yEdge[e] == edge[e] ? 0xFFFF : 0;
        for (int s = 0; s < 2; s++) {
            n.onEdge[e][s] =
                static_cast<uint16_t>((x.onEdge[e][s] & xMask) + (y.onEdge[e][s] & yMask));
            n.outward[e][s] =
                static_cast<uint16_t>((x.outward[e][s] & xMask) + (y.outward[e][s] & yMask));
        }
    }
}

// Whether the box-edge shortcut rejects every candidate of subtree n (or
// skips it for having no length) in the list all. Only segs that run along
// an edge of the list's box with the box on their right are counted, each
// on one edge: the shortcut takes such a seg's left count from that edge.
bool AllRejected(const SegTreeNode &n, const SegTreeNode &all) {
    int16_t mine[4], list[4];
    EdgesOf(n.bounds, mine);
    EdgesOf(all.bounds, list);
    int32_t rejected = n.zeroLength;
    for (int e = 0; e < 4; e++)
        if (mine[e] == list[e])
            for (int s = 0; s < 2; s++)
                if (all.onEdge[e][1 - s] == 0)
                    rejected += n.outward[e][s];
    return rejected == n.count;
}

int32_t Build(NodeBuild &build, const SegList &list, size_t begin, size_t end) {
    if (end - begin == 1)
        return Leaf(list[begin]);
    size_t mid = begin + (end - begin) / 2;
    int32_t a = Build(build, list, begin, mid);
    int32_t b = Build(build, list, mid, end);
    int32_t t = NewNode(build);
    Join(build, t, a, b);
    return t;
}

// A candidate's line with what its side tests need.
struct Candidate {
    NodeLine line; // for the exact test near the line
    int64_t lx, ly, ldx, ldy;
    int64_t k;   // the cross product at the origin
    double near; // see ChooseNodeline: past it no 2-unit snap can apply
    int sideField;
};

// The line alone, enough for the box tests.
void SetCandidateLine(Candidate &c, const WorkSeg &s) {
    c.lx = s.x1;
    c.ly = s.y1;
    c.ldx = s.x1 - s.x2;
    c.ldy = s.y1 - s.y2;
    c.k = c.lx * c.ldy - c.ly * c.ldx;
    c.sideField = s.side != 0;
}

void SetCandidate(Candidate &c, const WorkSeg &s) {
    SetCandidateLine(c, s);
    SetNodeLine(c.line, s.x1, s.y1, s.x2, s.y2);
    c.near = 3.0 * std::sqrt(static_cast<double>(c.ldx * c.ldx + c.ldy * c.ldy));
}

// 1 when the box lies strictly right of the line, -1 strictly left, else 0.
// The cross product is linear, so its extremes over the box are at corners.
int BoxSide(const Candidate &c, const Bounds &b) {
    int64_t xa = -int64_t{b.minX} * c.ldy, xb = -int64_t{b.maxX} * c.ldy;
    int64_t ya = int64_t{b.minY} * c.ldx, yb = int64_t{b.maxY} * c.ldx;
    if (c.k + std::min(xa, xb) + std::min(ya, yb) > 0)
        return 1;
    if (c.k + std::max(xa, xb) + std::max(ya, yb) < 0)
        return -1;
    return 0;
}

// BoxSide for the division. A line without a length (the plain scan's
// last resort when no seg has one) has every seg on it, so the side field
// alone decides.
int WholeSide(const Candidate &c, const SegTreeNode &n) {
    if (c.ldx == 0 && c.ldy == 0)
        return n.sides[1 - c.sideField] == 0 ? 1 : n.sides[c.sideField] == 0 ? -1 : 0;
    return BoxSide(c, n.bounds);
}

// The seg's side flags as the candidate scan finds them.
int SideFlags(Candidate &c, const WorkSeg &s) {
    int64_t d1 = (c.lx - s.x1) * c.ldy - (c.ly - s.y1) * c.ldx;
    int64_t d2 = (c.lx - s.x2) * c.ldy - (c.ly - s.y2) * c.ldx;
    if ((d1 < 0 && d2 > 0) || (d1 > 0 && d2 < 0)) {
        if (std::fabs(static_cast<double>(d1)) < c.near ||
            std::fabs(static_cast<double>(d2)) < c.near)
            return SegSides(c.line, s);
        return d1 < 0 ? kCrossesLeftToRight : kCrossesRightToLeft;
    }
    return (d1 < 0   ? kStartLeft
            : d1 > 0 ? kStartRight
                     : kStartOn) +
           (d2 < 0   ? kEndLeft
            : d2 > 0 ? kEndRight
                     : kEndOn);
}

enum Goes { kGoesRight, kGoesLeft, kIsSplit };

Goes Where(const Candidate &c, int flags, const WorkSeg &s) {
    if (IsCrossing(flags))
        return kIsSplit;
    if (flags == kOnNodeLine)
        return (s.side != 0) == (c.sideField != 0) ? kGoesRight : kGoesLeft;
    return flags & (kStartLeft | kEndLeft) ? kGoesLeft : kGoesRight;
}

struct Tally {
    int64_t right = 0, left = 0, splits = 0;
    int64_t onLine = 0; // segs lying on the line
};

// The candidate walk's counts over the whole list.
Tally CountSides(NodeBuild &build, Candidate &c, int32_t tree, std::vector<int32_t> &stack) {
    Tally t;
    stack.assign(1, tree);
    while (!stack.empty()) {
        int32_t ref = stack.back();
        stack.pop_back();
        if (IsLeaf(ref)) {
            const WorkSeg &s = build.segPool[LeafSeg(ref)];
            int flags = SideFlags(c, s);
            t.onLine += flags == kOnNodeLine;
            switch (Where(c, flags, s)) {
            case kGoesRight: t.right++; break;
            case kGoesLeft: t.left++; break;
            case kIsSplit:
                t.right++;
                t.left++;
                t.splits++;
                break;
            }
            continue;
        }
        const SegTreeNode &n = build.segTree[ref];
        int side = BoxSide(c, n.bounds);
        if (side > 0) {
            t.right += n.count;
        } else if (side < 0) {
            t.left += n.count;
        } else {
            stack.push_back(n.child[0]);
            stack.push_back(n.child[1]);
        }
    }
    return t;
}

// The segs along the box edge that the candidate lies on with the other side
// field, when the whole box is on its right or on it; -1 when it is not.
// (The box-edge shortcut of ChooseNodeline.)
int32_t OppositeOnEdge(const Candidate &c, const SegTreeNode &all, const WorkSeg &s) {
    const Bounds &b = all.bounds;
    int64_t xa = -int64_t{b.minX} * c.ldy, xb = -int64_t{b.maxX} * c.ldy;
    int64_t ya = int64_t{b.minY} * c.ldx, yb = int64_t{b.maxY} * c.ldx;
    if (c.k + std::min(xa, xb) + std::min(ya, yb) < 0)
        return -1;
    int other = 1 - c.sideField;
    if (s.y1 == s.y2) {
        if (s.y1 == b.minY)
            return all.onEdge[kMinY][other];
        if (s.y1 == b.maxY)
            return all.onEdge[kMaxY][other];
    }
    if (s.x1 == s.x2) {
        if (s.x1 == b.minX)
            return all.onEdge[kMinX][other];
        if (s.x1 == b.maxX)
            return all.onEdge[kMaxX][other];
    }
    return -1;
}

// What the candidate scan of a tree list finds.
enum Choice {
    kAccepted,     // a candidate with a score of 0 or less: the node line
    kNoneAccepted, // every candidate rejected: the first seg with a length is peeled off
    kNoLength,     // no seg has a length: the last one is the node line
    kNeedsPlain,   // anything else: the plain scan decides
};

// The first candidate in list order that the plain scan accepts (its seg
// in chosen), when that ends the scan. Until the first acceptance every walk
// runs against the initial best score, so a walk accepts exactly when it
// finds something on the left.
Choice FirstAccepted(NodeBuild &build, int32_t tree, Candidate &c, int32_t &chosen) {
    const SegTreeNode all = Summary(build, tree);
    if (all.zeroLength == all.count)
        return kNoLength;
    std::vector<int32_t> order{tree}, stack;
    while (!order.empty()) {
        int32_t ref = order.back();
        order.pop_back();
        if (!IsLeaf(ref)) {
            const SegTreeNode &n = build.segTree[ref];
            if (AllRejected(n, all))
                continue;
            order.push_back(n.child[1]);
            order.push_back(n.child[0]);
            continue;
        }
        chosen = LeafSeg(ref);
        const WorkSeg &s = build.segPool[chosen];
        if (s.x1 == s.x2 && s.y1 == s.y2)
            continue;
        SetCandidateLine(c, s);
        int32_t opposite = OppositeOnEdge(c, all, s);
        if (opposite == 0)
            continue;
        if (opposite > 0)
            return kAccepted;
        SetCandidate(c, s);
        Tally t = CountSides(build, c, tree, stack);
        if (t.left == 0) {
            // All on one line and all with one side field: so is every
            // candidate, and none has anything on its left.
            if (t.onLine == all.count)
                return kNoneAccepted;
            continue;
        }
        if (t.splits > kMaxSplitsWithoutWrap || t.right > kMaxTreeSegs || t.left > kMaxTreeSegs)
            return kNeedsPlain;
        return std::max(t.right, t.left) + 8 * t.splits - all.count <= 0 ? kAccepted : kNeedsPlain;
    }
    return kNoneAccepted;
}

int32_t Joined(NodeBuild &build, int32_t a, int32_t b, int32_t &spare) {
    if (a == kNoSegs)
        return b;
    if (b == kNoSegs)
        return a;
    int32_t t = spare;
    if (t < 0)
        t = NewNode(build);
    spare = -1;
    Join(build, t, a, b);
    return t;
}

// Divides the subtree in list order, so that splits are made (and their
// vertices numbered) in the plain division's order.
void Divide(NodeBuild &build, Candidate &c, int32_t ref, int32_t &right, int32_t &left) {
    right = left = kNoSegs;
    if (IsLeaf(ref)) {
        int32_t si = LeafSeg(ref);
        int flags = SideFlags(c, build.segPool[si]);
        switch (Where(c, flags, build.segPool[si])) {
        case kGoesRight: right = ref; break;
        case kGoesLeft: left = ref; break;
        case kIsSplit: {
            int32_t ni = SplitAtNodeline(build, si);
            right = Leaf(flags == kCrossesRightToLeft ? si : ni);
            left = Leaf(flags == kCrossesRightToLeft ? ni : si);
            break;
        }
        }
        return;
    }
    const SegTreeNode n = build.segTree[ref];
    int side = WholeSide(c, n);
    if (side > 0) {
        right = ref;
        return;
    }
    if (side < 0) {
        left = ref;
        return;
    }
    int32_t rightA, leftA, rightB, leftB;
    Divide(build, c, n.child[0], rightA, leftA);
    Divide(build, c, n.child[1], rightB, leftB);
    int32_t spare = ref;
    right = Joined(build, rightA, rightB, spare);
    left = Joined(build, leftA, leftB, spare);
    if (spare >= 0)
        build.segTreeFree.push_back(spare);
}

// Takes the first seg with a length (or, with last, the last seg) out of
// the subtree into leaf; the rest of the subtree, in order.
int32_t Peel(NodeBuild &build, int32_t ref, bool last, int32_t &leaf) {
    if (IsLeaf(ref)) {
        leaf = ref;
        return kNoSegs;
    }
    const SegTreeNode n = build.segTree[ref];
    SegTreeNode first = Summary(build, n.child[0]);
    int32_t a = n.child[0], b = n.child[1];
    if (!last && first.count > first.zeroLength)
        a = Peel(build, a, last, leaf);
    else
        b = Peel(build, b, last, leaf);
    int32_t spare = ref;
    int32_t rest = Joined(build, a, b, spare);
    if (spare >= 0)
        build.segTreeFree.push_back(spare);
    return rest;
}

int32_t LastSeg(const NodeBuild &build, int32_t ref) {
    while (!IsLeaf(ref))
        ref = build.segTree[ref].child[1];
    return LeafSeg(ref);
}

} // namespace

int32_t SegTreeFromList(NodeBuild &build, const SegList &list) {
    // A list's tree has one inner node less than it has segs; splits add
    // some. Growing the array step by step would copy it and touch fresh
    // memory several times over.
    if (build.segTree.capacity() < build.segTree.size() + list.size())
        build.segTree.reserve(build.segTree.size() + list.size() + list.size() / 4);
    return list.empty() ? kNoSegs : Build(build, list, 0, list.size());
}

void SegTreeToList(NodeBuild &build, int32_t tree, SegList &list) {
    list.clear();
    if (tree == kNoSegs)
        return;
    list.reserve(static_cast<size_t>(SegTreeSize(build, tree)));
    std::vector<int32_t> stack{tree};
    while (!stack.empty()) {
        int32_t ref = stack.back();
        stack.pop_back();
        if (IsLeaf(ref)) {
            list.push_back(LeafSeg(ref));
            continue;
        }
        stack.push_back(build.segTree[ref].child[1]);
        stack.push_back(build.segTree[ref].child[0]);
        build.segTreeFree.push_back(ref);
    }
}

int32_t SegTreeSize(const NodeBuild &build, int32_t tree) {
    return tree == kNoSegs ? 0 : Summary(build, tree).count;
}

ListShape SegTreeShape(const NodeBuild &build, int32_t tree) {
    ListShape shape;
    if (tree == kNoSegs)
        return shape;
    SegTreeNode n = Summary(build, tree);
    shape.bounds = n.bounds;
    shape.sector = n.sector;
    shape.oneSector = n.oneSector;
    shape.empty = false;
    return shape;
}

bool PartitionSegTree(NodeBuild &build, int32_t tree, int32_t &right, int32_t &left,
                      ListShape &rightShape, ListShape &leftShape) {
    Candidate c{};
    int32_t chosen = -1;
    switch (FirstAccepted(build, tree, c, chosen)) {
    case kNeedsPlain: return false;
    case kAccepted: {
        const WorkSeg &s = build.segPool[chosen];
        SetNodeLine(build.line, s.x1, s.y1, s.x2, s.y2);
        SetCandidate(c, s);
        Divide(build, c, tree, right, left);
        break;
    }
    case kNoneAccepted: {
        // Nothing is on the left of the first seg with a length (nothing
        // crosses it), so the plain division leaves it alone on the left.
        right = Peel(build, tree, false, left);
        const WorkSeg &s = build.segPool[LeafSeg(left)];
        SetNodeLine(build.line, s.x1, s.y1, s.x2, s.y2);
        break;
    }
    case kNoLength: {
        // Every seg lies on the last one's "line" and goes by its side
        // field; with one side field only, the last seg is peeled off.
        const WorkSeg &s = build.segPool[LastSeg(build, tree)];
        SetNodeLine(build.line, s.x1, s.y1, s.x2, s.y2);
        SetCandidate(c, s);
        if (Summary(build, tree).sides[1 - c.sideField] == 0)
            right = Peel(build, tree, true, left);
        else
            Divide(build, c, tree, right, left);
        break;
    }
    }
    rightShape = SegTreeShape(build, right);
    leftShape = SegTreeShape(build, left);
    return true;
}
