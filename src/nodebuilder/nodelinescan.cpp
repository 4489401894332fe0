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
#include <atomic>
#include <exception>
#include <limits>
#include <memory>
#include <thread>
#include <utility>

#include "nodebuilder/bsp.h"

namespace {

// The walk tests segs in blocks of this many.
constexpr int32_t kBlock = 32;

enum Edge { kMinX, kMaxX, kMinY, kMaxY };

// What the whole list shows before any candidate is tried.
struct ScanShape {
    int32_t minX, minY, maxX, maxY;
    int32_t onEdge[4][2] = {}; // segs lying along each box edge, by side field
    int32_t sides[2] = {};     // segs by side field
    bool collinear = false;    // every end point on one line (of a seg with length)
};

// The box of a block's end points, widened into box (kMinX, kMaxX, kMinY,
// kMaxY).
void BlockBox(const int16_t *__restrict x1, const int16_t *__restrict y1,
              const int16_t *__restrict x2, const int16_t *__restrict y2, int16_t box[4]) {
    int16_t minX = box[kMinX], maxX = box[kMaxX], minY = box[kMinY], maxY = box[kMaxY];
    for (int32_t i = 0; i < kBlock; i++) {
        minX = std::min(minX, std::min(x1[i], x2[i]));
        maxX = std::max(maxX, std::max(x1[i], x2[i]));
        minY = std::min(minY, std::min(y1[i], y2[i]));
        maxY = std::max(maxY, std::max(y1[i], y2[i]));
    }
    box[kMinX] = minX, box[kMaxX] = maxX, box[kMinY] = minY, box[kMaxY] = maxY;
}

// Segs lying along each edge of the box, and of them those with side field
// 1; all segs with side field 1.
struct EdgeCounts {
    int32_t along[4] = {}, alongSide1[4] = {}, side1 = 0;
};

// Adds the first count segs of a block to the counts.
void BlockEdges(const int16_t *__restrict x1, const int16_t *__restrict y1,
                const int16_t *__restrict x2, const int16_t *__restrict y2,
                const int16_t *__restrict side, size_t count, const int16_t box[4],
                EdgeCounts &counts) {
    const int16_t minX = box[kMinX], maxX = box[kMaxX], minY = box[kMinY], maxY = box[kMaxY];
    const int32_t used = static_cast<int32_t>(count);
    int32_t a0 = 0, a1 = 0, a2 = 0, a3 = 0, s0 = 0, s1 = 0, s2 = 0, s3 = 0, ones = 0;
    for (int32_t i = 0; i < kBlock; i++) {
        int32_t in = i < used, one = side[i] & in;
        int32_t e0 = in & (x1[i] == minX) & (x2[i] == minX);
        int32_t e1 = in & (x1[i] == maxX) & (x2[i] == maxX);
        int32_t e2 = in & (y1[i] == minY) & (y2[i] == minY);
        int32_t e3 = in & (y1[i] == maxY) & (y2[i] == maxY);
        a0 += e0, a1 += e1, a2 += e2, a3 += e3;
        s0 += e0 & one, s1 += e1 & one, s2 += e2 & one, s3 += e3 & one;
        ones += one;
    }
    counts.along[kMinX] += a0, counts.along[kMaxX] += a1, counts.along[kMinY] += a2,
        counts.along[kMaxY] += a3;
    counts.alongSide1[kMinX] += s0, counts.alongSide1[kMaxX] += s1,
        counts.alongSide1[kMinY] += s2, counts.alongSide1[kMaxY] += s3;
    counts.side1 += ones;
}

ScanShape LoadList(NodeBuild &build, const SegList &list) {
    NodelineScan &scan = build.scan;
    size_t n = list.size();
    // The walk reads and writes whole blocks: the columns run on past the
    // list to the next block's start (what lies there is never counted).
    size_t padded = (n + kBlock - 1) / kBlock * kBlock;
    scan.x1.resize(padded);
    scan.y1.resize(padded);
    scan.x2.resize(padded);
    scan.y2.resize(padded);
    scan.flags.resize(padded);
    scan.chosenFlags.resize(padded);
    scan.words.resize(padded);
    scan.side.resize(padded);
    scan.sector.resize(n);
    ScanShape shape{32767, 32767, -32768, -32768};
    int32_t lineSeg = -1;
    for (size_t i = 0; i < n; i++) {
        const WorkSeg &s = build.segPool[list[i]];
        scan.x1[i] = static_cast<int16_t>(s.x1);
        scan.y1[i] = static_cast<int16_t>(s.y1);
        scan.x2[i] = static_cast<int16_t>(s.x2);
        scan.y2[i] = static_cast<int16_t>(s.y2);
        scan.side[i] = s.side != 0;
        scan.sector[i] = s.sector;
        if (lineSeg < 0 && (s.x1 != s.x2 || s.y1 != s.y2))
            lineSeg = static_cast<int32_t>(i);
    }
    // The padding repeats the first seg, which leaves the box as it is.
    for (size_t i = n; i < padded; i++) {
        scan.x1[i] = scan.x1[0];
        scan.y1[i] = scan.y1[0];
        scan.x2[i] = scan.x2[0];
        scan.y2[i] = scan.y2[0];
        scan.side[i] = 0;
    }
    // Whole blocks, so that the compiler makes vector code.
    int16_t box[4] = {32767, -32768, 32767, -32768};
    for (size_t b0 = 0; b0 < padded; b0 += kBlock)
        BlockBox(scan.x1.data() + b0, scan.y1.data() + b0, scan.x2.data() + b0,
                 scan.y2.data() + b0, box);
    shape.minX = box[kMinX], shape.maxX = box[kMaxX], shape.minY = box[kMinY],
    shape.maxY = box[kMaxY];
    EdgeCounts counts;
    for (size_t b0 = 0; b0 < padded; b0 += kBlock)
        BlockEdges(scan.x1.data() + b0, scan.y1.data() + b0, scan.x2.data() + b0,
                   scan.y2.data() + b0, scan.side.data() + b0, std::min<size_t>(n - b0, kBlock),
                   box, counts);
    int32_t side1 = counts.side1;
    for (int e = 0; e < 4; e++) {
        shape.onEdge[e][0] = counts.along[e] - counts.alongSide1[e];
        shape.onEdge[e][1] = counts.alongSide1[e];
    }
    shape.sides[1] = side1;
    shape.sides[0] = static_cast<int32_t>(n) - side1;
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

bool scanHasLength(const NodelineScan &scan, int32_t i) {
    return scan.x1[i] != scan.x2[i] || scan.y1[i] != scan.y2[i];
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

// A walk step's counts as one word a seg (NodelineScan::words), one count a
// byte, so that a block's words sum to its counts (a block has fewer than
// 256 segs). The top byte marks a crossing near the line that needs the
// exact test; once it is made, the top byte holds the exact flags.
constexpr uint32_t kWordRight = 1, kWordLeft = 1 << 8, kWordSplit = 1 << 16,
                   kWordNear = 1 << 24;

// The candidate's line as the block test reads it. With P = x * dy - y * dx
// for a seg end (x, y), SegSides' cross product is c - P: the end lies left
// of the line when P > c, right when P < c; within [lo, hi] it is near it.
// W holds P exactly, D the direction (16-bit when it fits, so that the
// products are 16 by 16 bits and every lane is 32 bits wide).
template <typename W, typename D> struct SideKey {
    D dx, dy;
    W c, lo, hi;
    int16_t sideField;
};

template <typename W, typename D>
SideKey<W, D> MakeSideKey(const NodeLine &line, int16_t sideField) {
    const int64_t c = int64_t{line.x1} * line.dy - int64_t{line.y1} * line.dx;
    // |c - P| below this is what the scalar test calls near (a cross product
    // under 3 line lengths); c - P is an integer, so the bound is inclusive.
    const double near = 3.0 * std::sqrt(static_cast<double>(int64_t{line.dx} * line.dx +
                                                             int64_t{line.dy} * line.dy));
    int64_t reach = static_cast<int64_t>(near);
    if (static_cast<double>(reach) == near)
        reach--;
    // P fits W, so bounds past W's range are clamped without changing a test.
    const int64_t wmin = std::numeric_limits<W>::min(), wmax = std::numeric_limits<W>::max();
    return {static_cast<D>(line.dx),
            static_cast<D>(line.dy),
            static_cast<W>(c),
            static_cast<W>(std::clamp(c - reach, wmin, wmax)),
            static_cast<W>(std::clamp(c + reach, wmin, wmax)),
            sideField};
}

// P of the end (x, y).
template <typename W, typename D>
[[gnu::always_inline]] inline W CrossOf(int16_t x, int16_t y, D dx, D dy) {
    return static_cast<W>(x) * static_cast<W>(dy) - static_cast<W>(y) * static_cast<W>(dx);
}

// The words of the block of segs from b0, without branches, so that the
// compiler makes vector code of it. Returns their sum.
template <typename W, typename D>
[[gnu::always_inline]] inline uint32_t
TestBlock(const int16_t *__restrict x1, const int16_t *__restrict y1,
          const int16_t *__restrict x2, const int16_t *__restrict y2,
          const int16_t *__restrict side, uint32_t *__restrict words, const SideKey<W, D> key) {
    const D dx = key.dx, dy = key.dy;
    const W c = key.c, lo = key.lo, hi = key.hi;
    const int16_t sideField = key.sideField;
    uint32_t sum = 0;
    for (int32_t i = 0; i < kBlock; i++) {
        W p1 = CrossOf<W>(x1[i], y1[i], dx, dy), p2 = CrossOf<W>(x2[i], y2[i], dx, dy);
        uint32_t left1 = p1 > c, right1 = p1 < c, left2 = p2 > c, right2 = p2 < c;
        uint32_t split = (left1 & right2) | (right1 & left2);
        uint32_t on = 1 ^ (left1 | right1 | left2 | right2);
        uint32_t same = side[i] == sideField;
        uint32_t r = right1 | right2 | (on & same);
        uint32_t l = left1 | left2 | (on & (same ^ 1));
        uint32_t nearEnd = ((p1 >= lo) & (p1 <= hi)) | ((p2 >= lo) & (p2 <= hi));
        uint32_t word =
            r * kWordRight + l * kWordLeft + split * kWordSplit + (split & nearEnd) * kWordNear;
        words[i] = word;
        sum += word;
    }
    return sum;
}

// The side flags of the block from b0 for an accepted walk: those of the
// cross products, or the exact ones where the walk made the exact test.
template <typename W, typename D>
[[gnu::always_inline]] inline void
FlagBlock(const int16_t *__restrict x1, const int16_t *__restrict y1,
          const int16_t *__restrict x2, const int16_t *__restrict y2,
          const uint32_t *__restrict words, uint8_t *__restrict flags, const SideKey<W, D> key) {
    const D dx = key.dx, dy = key.dy;
    const W c = key.c;
    for (int32_t i = 0; i < kBlock; i++) {
        W p1 = CrossOf<W>(x1[i], y1[i], dx, dy), p2 = CrossOf<W>(x2[i], y2[i], dx, dy);
        uint32_t left1 = p1 > c, right1 = p1 < c, left2 = p2 > c, right2 = p2 < c;
        uint32_t f = kStartOn + left1 * (kStartLeft - kStartOn) +
                     right1 * (kStartRight - kStartOn) + kEndOn + left2 * (kEndLeft - kEndOn) +
                     right2 * (kEndRight - kEndOn);
        uint32_t exact = words[i] >> 24;
        flags[i] = static_cast<uint8_t>(exact ? exact : f);
    }
}

uint32_t WordOf(int f, bool sameSide) {
    if (IsCrossing(f))
        return kWordRight + kWordLeft + kWordSplit;
    if (f == kOnNodeLine)
        return sameSide ? kWordRight : kWordLeft;
    return (f & (kStartLeft | kEndLeft)) ? kWordLeft : kWordRight;
}

// The exact test (with the 2-unit snap) for the marked crossings of the
// block's first count segs; the block's sum after it (its top byte no longer
// counts anything).
uint32_t SettleNearCrossings(const NodeBuild &build, const SegList &list, NodeLine &line,
                             uint32_t *words, int32_t b0, int32_t count, int16_t sideField,
                             uint32_t sum) {
    const NodelineScan &scan = build.scan;
    for (int32_t b = b0; b < b0 + count; b++) {
        uint32_t word = words[b];
        if (word < kWordNear)
            continue;
        int f = SegSides(line, build.segPool[list[b]]);
        uint32_t settled = WordOf(f, scan.side[b] == sideField) | static_cast<uint32_t>(f) << 24;
        words[b] = settled;
        sum = sum - word + settled;
    }
    return sum;
}

// The walk of one candidate over the list: the plain rule (each seg's counts
// and the running score, stopping once the score reaches the best) taken a
// block at a time. A block whose splits cannot lift the score to the best
// (nor take it past 16 bits) is counted at once. The words of a walk that
// did not stop are left for its side flags.
struct Walk {
    int32_t right = 0, left = 0;
    int16_t score = 0;
    bool scored = false, stopped = false;
};

template <typename W, typename D>
[[gnu::always_inline]] inline Walk WalkWithKey(const NodeBuild &build, const SegList &list,
                                               NodeLine &line, int32_t a, int16_t best,
                                               const SideKey<W, D> &key, uint32_t *words) {
    const NodelineScan &scan = build.scan;
    const int32_t n = static_cast<int32_t>(list.size());
    Walk w;
    int32_t splits = 0, seen = 0;
    for (int32_t b0 = 0; b0 < n; b0 += kBlock) {
        uint32_t sum = TestBlock(scan.x1.data() + b0, scan.y1.data() + b0, scan.x2.data() + b0,
                                 scan.y2.data() + b0, scan.side.data() + b0, words + b0, key);
        const int32_t count = std::min(kBlock, n - b0);
        if (sum >= kWordNear)
            sum = SettleNearCrossings(build, list, line, words, b0, count, key.sideField, sum);
        if (count == kBlock && (a < b0 || a >= b0 + count)) {
            // The score rises only by a split (by 8) and falls by at most 1
            // a seg.
            int32_t value = std::max(w.right, w.left) + 8 * splits - seen;
            int32_t blockSplits = static_cast<int32_t>(sum >> 16 & 0xff);
            if (value + 8 * blockSplits < best && value - kBlock >= -32768) {
                w.right += static_cast<int32_t>(sum & 0xff);
                w.left += static_cast<int32_t>(sum >> 8 & 0xff);
                splits += blockSplits;
                seen += kBlock;
                w.score = static_cast<int16_t>(std::max(w.right, w.left) + 8 * splits - seen);
                w.scored = true;
                continue;
            }
        }
        for (int32_t b = b0; b < b0 + count; b++) {
            uint32_t word = words[b];
            seen++;
            w.right += static_cast<int32_t>(word & 0xff);
            w.left += static_cast<int32_t>(word >> 8 & 0xff);
            splits += static_cast<int32_t>(word >> 16 & 0xff);
            if (b == a)
                continue;
            w.score = static_cast<int16_t>(std::max(w.right, w.left) + 8 * splits - seen);
            w.scored = true;
            // The early stop decides the choice: once a score of 0 or less
            // is accepted, later candidates stop at their first seg.
            if (w.score >= best) {
                w.stopped = true;
                return w;
            }
        }
    }
    return w;
}

// The side flags of candidate a into scan.flags, from the words its walk
// left, or with the words made again.
template <typename W, typename D>
[[gnu::always_inline]] inline void FlagsWithKey(NodeBuild &build, const SegList &list,
                                                NodeLine &line, int32_t a, bool wordsLeft,
                                                const SideKey<W, D> &key) {
    NodelineScan &scan = build.scan;
    const int32_t n = static_cast<int32_t>(list.size());
    uint32_t *words = scan.words.data();
    for (int32_t b0 = 0; b0 < n; b0 += kBlock) {
        if (!wordsLeft) {
            uint32_t sum =
                TestBlock(scan.x1.data() + b0, scan.y1.data() + b0, scan.x2.data() + b0,
                          scan.y2.data() + b0, scan.side.data() + b0, words + b0, key);
            if (sum >= kWordNear)
                SettleNearCrossings(build, list, line, words, b0, std::min(kBlock, n - b0),
                                    key.sideField, sum);
        }
        FlagBlock(scan.x1.data() + b0, scan.y1.data() + b0, scan.x2.data() + b0,
                  scan.y2.data() + b0, words + b0, scan.flags.data() + b0, key);
    }
    scan.flags[a] = 0;
}

// With a 16-bit direction every P fits 32 bits: |x * dy| and |y * dx| are
// below 2^30.
bool ShortDirection(const NodeLine &line) {
    return line.dx >= -32767 && line.dx <= 32767 && line.dy >= -32767 && line.dy <= 32767;
}

__attribute__((target_clones("avx2", "default"))) Walk
WalkCandidate(const NodeBuild &build, const SegList &list, NodeLine &line, int32_t a,
              int16_t best, uint32_t *words) {
    const int16_t sideField = build.scan.side[a];
    if (ShortDirection(line))
        return WalkWithKey(build, list, line, a, best,
                           MakeSideKey<int32_t, int16_t>(line, sideField), words);
    return WalkWithKey(build, list, line, a, best,
                       MakeSideKey<int64_t, int64_t>(line, sideField), words);
}

__attribute__((target_clones("avx2", "default"))) void
CandidateFlags(NodeBuild &build, const SegList &list, NodeLine &line, int32_t a, bool wordsLeft) {
    const int16_t sideField = build.scan.side[a];
    if (ShortDirection(line))
        FlagsWithKey(build, list, line, a, wordsLeft,
                     MakeSideKey<int32_t, int16_t>(line, sideField));
    else
        FlagsWithKey(build, list, line, a, wordsLeft,
                     MakeSideKey<int64_t, int64_t>(line, sideField));
}

// What one candidate gives, tried against a best score.
struct Outcome {
    enum Kind : uint8_t { kNone, kStopped, kWalked, kSettled } kind = kNone;
    int16_t bound = 0; // kWalked: the best it was walked against
    Walk walk;         // kWalked: its counts and score; kSettled: its sides
};

// Candidate a against best (a candidate with a length): settled without a
// walk when the box lies on its right, else walked.
Outcome TryCandidate(const NodeBuild &build, const SegList &list, const ScanShape &shape,
                     int32_t a, int16_t best, uint32_t *words) {
    const NodelineScan &scan = build.scan;
    const int32_t n = static_cast<int32_t>(list.size());
    int side = scan.side[a];
    int32_t opposite =
        shape.collinear ? shape.sides[1 - side] : OppositeOnLineIfAllRight(build, shape, a, side);
    Outcome o;
    if (opposite == 0)
        return o; // nothing on its left
    if (opposite > 0) {
        // Every running score is -min(right, left) <= 0, below the best.
        o.kind = Outcome::kSettled;
        o.walk.right = n - opposite;
        o.walk.left = opposite;
        o.walk.score = static_cast<int16_t>(-std::min(n - opposite, opposite));
        return o;
    }
    NodeLine line{};
    SetNodeLine(line, scan.x1[a], scan.y1[a], scan.x2[a], scan.y2[a]);
    o.walk = WalkCandidate(build, list, line, a, best, words);
    o.kind = o.walk.stopped ? Outcome::kStopped : Outcome::kWalked;
    o.bound = best;
    return o;
}

// The scan's choice so far, as the candidates are taken in list order.
struct Choice {
    int32_t best;
    int16_t bestScore = 32767;
    int32_t flagsOf = -1;    // the accepted walk whose flags are in scan.flags
    bool wordsLeft = false;  // its words are still in scan.words
};

// Takes candidate a's outcome into the choice. An outcome walked against a
// higher best than the choice's is walked again (a walk that stopped
// against a higher best stops against the choice's as well).
void TakeOutcome(NodeBuild &build, const SegList &list, const ScanShape &shape, int32_t a,
                 Outcome o, bool wordsLeft, Choice &choice) {
    NodelineScan &scan = build.scan;
    if (o.kind == Outcome::kWalked && o.bound != choice.bestScore) {
        o = TryCandidate(build, list, shape, a, choice.bestScore, scan.words.data());
        wordsLeft = true;
    }
    if (o.kind == Outcome::kSettled) {
        choice.best = a;
        choice.bestScore = o.walk.score;
        FlagsWithoutCrossings(scan, a);
        choice.flagsOf = -1;
        scan.chosenRight = o.walk.right;
        scan.chosenLeft = o.walk.left;
    } else if (o.kind == Outcome::kWalked && o.walk.scored && o.walk.score < choice.bestScore &&
               o.walk.right > 0 && o.walk.left > 0) {
        choice.best = a;
        choice.bestScore = o.walk.score;
        choice.flagsOf = a;
        choice.wordsLeft = wordsLeft;
        scan.chosen = -1;
        scan.chosenRight = o.walk.right;
        scan.chosenLeft = o.walk.left;
        if (wordsLeft) {
            // Kept at once: the next walk overwrites the words.
            NodeLine line{};
            SetNodeLine(line, scan.x1[a], scan.y1[a], scan.x2[a], scan.y2[a]);
            CandidateFlags(build, list, line, a, true);
            std::swap(scan.flags, scan.chosenFlags);
            scan.chosen = a;
            choice.flagsOf = -1;
        }
    }
}

// A list at least this long whose scan goes on past this many walks has
// the rest of its candidates tried by several threads, each taking this
// many at a time; the outcomes are taken in list order.
constexpr int32_t kSharedList = 2048;
constexpr int32_t kSerialWalks = 32;
constexpr int32_t kShare = 8;
constexpr unsigned kMaxThreads = 4;

struct SharedScan {
    const NodeBuild &build;
    const SegList &list;
    const ScanShape &shape;
    int32_t end;
    std::vector<Outcome> outcomes; // by list position
    std::unique_ptr<std::atomic<bool>[]> done;
    std::atomic<int32_t> next = 0;
    std::atomic<int32_t> best = 0; // the choice's best score as far as it is taken
    std::atomic<bool> stop = false; // the choice is made (or a thread failed)
    std::exception_ptr failure = nullptr;
};

// Tries the next candidates against the best score taken so far, which is
// never below the best a candidate is accepted against. False when none is
// left.
bool TryShare(SharedScan &s, uint32_t *words) {
    if (s.stop.load(std::memory_order_relaxed))
        return false;
    int32_t first = s.next.fetch_add(kShare, std::memory_order_relaxed);
    if (first >= s.end)
        return false;
    const NodelineScan &scan = s.build.scan;
    for (int32_t a = first; a < std::min(first + kShare, s.end); a++) {
        if (scan.x1[a] != scan.x2[a] || scan.y1[a] != scan.y2[a]) {
            int16_t best = static_cast<int16_t>(s.best.load(std::memory_order_relaxed));
            s.outcomes[a] = TryCandidate(s.build, s.list, s.shape, a, best, words);
        }
        s.done[a].store(true, std::memory_order_release);
    }
    return true;
}

// Tries the candidates from first on with the other threads; false when
// there are none to share with.
bool ShareTheScan(NodeBuild &build, const SegList &list, const ScanShape &shape, int32_t first,
                  Choice &choice) {
    unsigned threads = std::min(kMaxThreads, std::thread::hardware_concurrency());
    if (threads < 2)
        return false;
    const int32_t n = static_cast<int32_t>(list.size());
    SharedScan s{build, list, shape, n, std::vector<Outcome>(static_cast<size_t>(n)),
                 std::make_unique<std::atomic<bool>[]>(static_cast<size_t>(n))};
    s.next = first;
    s.best = choice.bestScore;
    std::vector<std::vector<uint32_t>> words(threads - 1,
                                             std::vector<uint32_t>(build.scan.words.size()));
    {
        std::vector<std::jthread> helpers;
        for (unsigned t = 0; t + 1 < threads; t++)
            helpers.emplace_back([&s, w = words[t].data()] {
                try {
                    while (TryShare(s, w)) {
                    }
                } catch (...) {
                    s.failure = std::current_exception();
                    s.stop = true;
                }
            });
        // Ends the helpers' work should this thread fail.
        struct StopOnExit {
            SharedScan &s;
            ~StopOnExit() { s.stop = true; }
        } stopOnExit{s};
        int32_t taken = first;
        auto take = [&](bool all) {
            while (taken < n && (all || s.done[taken].load(std::memory_order_acquire))) {
                if (scanHasLength(build.scan, taken)) {
                    // After an accepted score of 0 or less no later candidate
                    // is accepted.
                    if (choice.bestScore <= 0) {
                        s.stop = true;
                        taken = n;
                        return;
                    }
                    TakeOutcome(build, list, shape, taken, s.outcomes[taken], false, choice);
                    s.best.store(choice.bestScore, std::memory_order_relaxed);
                }
                taken++;
            }
        };
        while (TryShare(s, build.scan.words.data()))
            take(false);
        for (std::jthread &h : helpers)
            h.join();
        if (s.failure)
            std::rethrow_exception(s.failure);
        take(true);
    }
    return true;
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
    auto hasLength = [&](int32_t i) { return scanHasLength(scan, i); };
    Choice choice{0};
    while (choice.best < n - 1 && !hasLength(choice.best))
        choice.best++;
    int32_t walks = 0;
    for (int32_t a = 0; a < n; a++) {
        if (!hasLength(a))
            continue;
        // After an accepted score of 0 or less, every later candidate stops
        // at its first seg (never the candidate itself) with a score of at
        // least 0.
        if (choice.bestScore <= 0)
            break;
        if (n >= kSharedList && walks == kSerialWalks &&
            ShareTheScan(build, list, shape, a, choice))
            break;
        Outcome o = TryCandidate(build, list, shape, a, choice.bestScore, scan.words.data());
        walks += o.kind == Outcome::kStopped || o.kind == Outcome::kWalked;
        TakeOutcome(build, list, shape, a, o, true, choice);
    }
    const int32_t best = choice.best;
    if (choice.flagsOf == best) {
        NodeLine line{};
        SetNodeLine(line, scan.x1[best], scan.y1[best], scan.x2[best], scan.y2[best]);
        CandidateFlags(build, list, line, best, false);
        std::swap(scan.flags, scan.chosenFlags);
        scan.chosen = best;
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
