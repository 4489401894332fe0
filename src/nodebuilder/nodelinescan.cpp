// The node line search (ChooseNodeline). The rule is that of a plain walk
// of every candidate over the whole list with the early stop; the scan
// below reaches the same choice while skipping work whose outcome is known:
// - once a candidate with a score of 0 or less is accepted, every later
//   candidate stops at its first seg (the running score there is 0 or more),
//   so the scan ends;
// - a candidate whose line has every end point of the list on its right
//   (or on it) can only gain left segs from segs on its line with the other
//   side field; with none it is rejected, otherwise it is accepted with a
//   score of -min(right, left), all without a walk (such a line is one of
//   the box's edges, and the segs along each edge are counted as the list
//   is copied); a list whose end points all lie on one line is settled the
//   same way;
// - the exact crossing point, needed only for the 2-unit snap, is computed
//   only for an end point that lies near the candidate's line.
#include <algorithm>
#include <cmath>
#include <utility>

#include "nodebuilder/bsp.h"

namespace {

enum Edge { kMinX, kMaxX, kMinY, kMaxY };

// What the whole list shows before any candidate is tried.
struct ScanShape {
    int32_t minX, minY, maxX, maxY;
    int32_t onEdge[4][2] = {}; // segs lying along each box edge, by side field
    int32_t sides[2] = {};     // segs by side field
    bool collinear = false;    // every end point on one line (of a seg with length)
};

ScanShape LoadList(NodeBuild &build, const SegList &list) {
    NodelineScan &scan = build.scan;
    size_t n = list.size();
    scan.x1.resize(n);
    scan.y1.resize(n);
    scan.x2.resize(n);
    scan.y2.resize(n);
    scan.flags.resize(n);
    scan.chosenFlags.resize(n);
    scan.side.resize(n);
    scan.sector.resize(n);
    ScanShape shape{32767, 32767, -32768, -32768};
    int32_t lineSeg = -1;
    // Segs along each edge are counted as the box grows: a new extreme
    // starts the edge's count again.
    auto edge = [&](Edge e, int32_t &bound, int32_t a, int32_t b, bool lower, int side) {
        int32_t far = lower ? std::min(a, b) : std::max(a, b);
        if (lower ? far < bound : far > bound) {
            bound = far;
            shape.onEdge[e][0] = shape.onEdge[e][1] = 0;
        }
        shape.onEdge[e][side] += a == bound && b == bound;
    };
    for (size_t i = 0; i < n; i++) {
        const WorkSeg &s = build.segPool[list[i]];
        scan.x1[i] = static_cast<int16_t>(s.x1);
        scan.y1[i] = static_cast<int16_t>(s.y1);
        scan.x2[i] = static_cast<int16_t>(s.x2);
        scan.y2[i] = static_cast<int16_t>(s.y2);
        int side = s.side != 0;
        scan.side[i] = static_cast<uint8_t>(side);
        scan.sector[i] = s.sector;
        edge(kMinX, shape.minX, s.x1, s.x2, true, side);
        edge(kMaxX, shape.maxX, s.x1, s.x2, false, side);
        edge(kMinY, shape.minY, s.y1, s.y2, true, side);
        edge(kMaxY, shape.maxY, s.y1, s.y2, false, side);
        shape.sides[side]++;
        if (lineSeg < 0 && (s.x1 != s.x2 || s.y1 != s.y2))
            lineSeg = static_cast<int32_t>(i);
    }
    if (lineSeg >= 0) {
        int64_t px = scan.x1[lineSeg], py = scan.y1[lineSeg];
        int64_t ux = scan.x2[lineSeg] - px, uy = scan.y2[lineSeg] - py;
        bool on = true;
        for (size_t i = 0; i < n && on; i++)
            on = (scan.x1[i] - px) * uy == (scan.y1[i] - py) * ux &&
                 (scan.x2[i] - px) * uy == (scan.y2[i] - py) * ux;
        shape.collinear = on;
    }
    return shape;
}

// The side value of a cross product, as SegSides counts it.
int StartFlag(int64_t d) { return d < 0 ? kStartLeft : d > 0 ? kStartRight : kStartOn; }
int EndFlag(int64_t d) { return d < 0 ? kEndLeft : d > 0 ? kEndRight : kEndOn; }

// The side flags of every seg against candidate a's line when no seg crosses
// it (so none needs the snap test), kept for the division.
void FlagsWithoutCrossings(NodelineScan &scan, int32_t a) {
    const int64_t lx = scan.x1[a], ly = scan.y1[a];
    const int64_t ldx = lx - scan.x2[a], ldy = ly - scan.y2[a];
    for (size_t b = 0; b < scan.x1.size(); b++) {
        int64_t d1 = (lx - scan.x1[b]) * ldy - (ly - scan.y1[b]) * ldx;
        int64_t d2 = (lx - scan.x2[b]) * ldy - (ly - scan.y2[b]) * ldx;
        scan.chosenFlags[b] = static_cast<uint8_t>(StartFlag(d1) + EndFlag(d2));
    }
    scan.chosen = a;
}

// The segs on the candidate's line with the other side field, when the
// list's box lies wholly on the candidate's right (or on its line); -1 when
// it does not.
int32_t OppositeOnLineIfAllRight(const NodeBuild &build, const ScanShape &shape, int32_t a,
                                 int side) {
    const NodelineScan &scan = build.scan;
    int64_t x1 = scan.x1[a], y1 = scan.y1[a];
    int64_t dx = x1 - scan.x2[a], dy = y1 - scan.y2[a];
    for (int64_t cx : {shape.minX, shape.maxX})
        for (int64_t cy : {shape.minY, shape.maxY})
            if ((x1 - cx) * dy - (y1 - cy) * dx < 0)
                return -1;
    // Two distinct end points in the box on a line that has the whole box
    // on one side: the line is one of the box's edges.
    int other = 1 - side;
    if (scan.y1[a] == scan.y2[a]) {
        if (scan.y1[a] == shape.minY)
            return shape.onEdge[kMinY][other];
        if (scan.y1[a] == shape.maxY)
            return shape.onEdge[kMaxY][other];
    }
    if (scan.x1[a] == scan.x2[a]) {
        if (scan.x1[a] == shape.minX)
            return shape.onEdge[kMinX][other];
        if (scan.x1[a] == shape.maxX)
            return shape.onEdge[kMaxX][other];
    }
    return -1;
}

} // namespace

int32_t ChooseNodeline(NodeBuild &build, const SegList &list) {
    NodelineScan &scan = build.scan;
    scan.chosen = -1;
    int32_t n = static_cast<int32_t>(list.size());
    if (n == 0)
        return -1;
    ScanShape shape = LoadList(build, list);
    // A seg of length 0 (a LineDef whose ends meet) has no direction: as a
    // node line every seg would lie on it. It is never chosen, and the
    // fallback is the first seg that has a length.
    auto hasLength = [&](int32_t i) {
        return scan.x1[i] != scan.x2[i] || scan.y1[i] != scan.y2[i];
    };
    int32_t best = 0;
    while (best < n - 1 && !hasLength(best))
        best++;
    int16_t bestScore = 32767;
    NodeLine line{};
    for (int32_t a = 0; a < n; a++) {
        if (!hasLength(a))
            continue;
        // After an accepted score of 0 or less, every later candidate stops
        // at its first seg (never the candidate itself) with a score of at
        // least 0.
        if (bestScore <= 0)
            break;
        int side = scan.side[a];
        int32_t opposite = shape.collinear ? shape.sides[1 - side]
                                           : OppositeOnLineIfAllRight(build, shape, a, side);
        if (opposite == 0)
            continue; // nothing on its left
        if (opposite > 0) {
            // Every running score is -min(right, left) <= 0, below the best.
            best = a;
            bestScore = static_cast<int16_t>(-std::min(n - opposite, opposite));
            FlagsWithoutCrossings(scan, a);
            scan.chosenRight = n - opposite;
            scan.chosenLeft = opposite;
            continue;
        }
        SetNodeLine(line, scan.x1[a], scan.y1[a], scan.x2[a], scan.y2[a]);
        const int64_t lx = line.x1, ly = line.y1, ldx = line.dx, ldy = line.dy;
        // An end point at least this far (as a cross product) from the line
        // is more than 2.71 units from it, so no rounded crossing point can
        // lie within 2 units of it.
        const double near = 3.0 * std::sqrt(static_cast<double>(ldx * ldx + ldy * ldy));
        const uint8_t sideField = scan.side[a];
        int32_t right = 0, left = 0, splits = 0, seen = 0;
        bool scored = false;
        int16_t score = 0;
        uint8_t *flags = scan.flags.data();
        for (int32_t b = 0; b < n; b++) {
            seen++;
            if (b == a) {
                right++;
                flags[b] = 0;
                continue;
            }
            int64_t d1 = (lx - scan.x1[b]) * ldy - (ly - scan.y1[b]) * ldx;
            int64_t d2 = (lx - scan.x2[b]) * ldy - (ly - scan.y2[b]) * ldx;
            int f;
            if ((d1 < 0 && d2 > 0) || (d1 > 0 && d2 < 0)) {
                if (std::fabs(static_cast<double>(d1)) < near ||
                    std::fabs(static_cast<double>(d2)) < near)
                    f = SegSides(line, build.segPool[list[b]]);
                else
                    f = d1 < 0 ? kCrossesLeftToRight : kCrossesRightToLeft;
            } else {
                f = StartFlag(d1) + EndFlag(d2);
            }
            flags[b] = static_cast<uint8_t>(f);
            if (IsCrossing(f)) {
                splits++;
                left++;
                right++;
            } else if (f == kOnNodeLine) {
                if (scan.side[b] == sideField)
                    right++;
                else
                    left++;
            } else {
                left += (f & (kStartLeft | kEndLeft)) != 0;
                right += (f & (kStartRight | kEndRight)) != 0;
            }
            score = static_cast<int16_t>(std::max(right, left) + 8 * splits - seen);
            scored = true;
            // The early stop decides the choice: once a score of 0 or less
            // is accepted, later candidates stop at their first seg.
            if (score >= bestScore)
                break;
        }
        if (scored && score < bestScore && right > 0 && left > 0) {
            best = a;
            bestScore = score;
            // An accepted walk went through the whole list.
            std::swap(scan.flags, scan.chosenFlags);
            scan.chosen = a;
            scan.chosenRight = right;
            scan.chosenLeft = left;
        }
    }
    if (scan.chosen != best) {
        scan.chosen = -1;
        // No candidate qualified. On a line all segs lie on it and none is
        // split: the flags are known at once.
        if (shape.collinear && hasLength(best)) {
            FlagsWithoutCrossings(scan, best);
            scan.chosenRight = shape.sides[scan.side[best]];
            scan.chosenLeft = shape.sides[1 - scan.side[best]];
        }
    }
    return best;
}
