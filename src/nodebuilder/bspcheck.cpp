/*
 * Checks a built level's lumps in stages, gathering one line of text per problem in a Checker.
 * CheckBspWad tests the header and directory, then hands the lump entries to CheckBspLevel, which
 * reads them into a Level and checks that references between records are in range. Only when those
 * stages record nothing do the geometry checks run, because they index the arrays without testing
 * again. These compare segs with their LineDefs, walk the node tree down to its subsectors and
 * test the blockmap's lists against the LineDefs near each block.
 */
#include "nodebuilder/bspcheck.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>

#include "level/records.h"
#include "nodebuilder/nodeformat.h"
#include "wad/wadformat.h"

namespace {

// Split points are rounded to whole units and end points within 2 units of
// a node line count as on it: that much may lie on the wrong side.
constexpr double kSideTolerance = 3.0;

// The lumps as arrays of records, filled by ReadLevel and only read afterwards, so pointers into
// nodes stay valid during the tree walk.
struct Level {
    std::vector<LineDef> lineDefs;
    std::vector<SideDef> sideDefs;
    std::vector<Vertex> vertices;
    std::vector<SegRecord> segs;
    std::vector<SSectorRecord> subsectors;
    std::vector<NodeRecord> nodes;
    std::vector<Sector> sectors;
    std::vector<uint8_t> reject;
    std::vector<uint16_t> blockmap;
};

// State shared by the checks. An empty problems list is also the signal that lets later stages
// run.
struct Checker {
    Level level;
    std::vector<std::string> problems;
};

// Declared apart from its definition because GCC takes an attribute after the parameter list only
// on a declaration; it has the compiler match arguments to the format.
void Fail(Checker &c, const char *format, ...) __attribute__((format(printf, 2, 3)));

void Fail(Checker &c, const char *format, ...) {
    // The cap limits what is recorded, not the work: the calling check carries on and its further
    // problems are dropped.
    if (c.problems.size() >= kMostBspProblems)
        return;
    char text[300];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    c.problems.push_back(text);
}

// Copies one lump into records. Any size that is a whole number of records passes, including zero,
// which gives an empty array.
template <typename Record>
bool ReadLump(Checker &c, const std::vector<uint8_t> &wad, const DirEntry &e,
              std::vector<Record> &out) {
    // The sum is taken in 64 bits because offset and size can each be near the 32-bit limit.
    // Negative values are refused first, so the modulo and the resize see a size of zero or more.
    if (e.offset < 0 || e.size < 0 ||
        int64_t{e.offset} + e.size > static_cast<int64_t>(wad.size()) ||
        e.size % sizeof(Record) != 0) {
        // A lump name that fills its eight bytes has no terminator, hence the limit of 8 in the
        // format.
        Fail(c, "lump %.8s has a bad offset or size", e.name);
        return false;
    }
    out.resize(e.size / sizeof(Record));
    if (!out.empty())
        std::memcpy(out.data(), wad.data() + e.offset, e.size);
    return true;
}

// Reads the lumps in directory order and stops at the first that cannot be read. A wrong name is
// recorded but does not make this return false; CheckReferences ends the run then, since it
// returns true only for an empty problem list.
bool ReadLevel(Checker &c, const std::vector<uint8_t> &wad,
               const DirEntry (&dir)[kLevelLumpCount]) {
    for (int i = 0; i < kLevelLumpCount; i++)
        if (!LumpNamesEqual(dir[i].name, kLevelLumpNames[i]))
            Fail(c, "entry %d is not %s", i + 1, kLevelLumpNames[i]);
    Level &l = c.level;
    // THINGS is read just to test its offset and size; the records are dropped on return.
    std::vector<Thing> things;
    return ReadLump(c, wad, dir[0], things) && ReadLump(c, wad, dir[1], l.lineDefs) &&
           ReadLump(c, wad, dir[2], l.sideDefs) && ReadLump(c, wad, dir[3], l.vertices) &&
           ReadLump(c, wad, dir[4], l.segs) && ReadLump(c, wad, dir[5], l.subsectors) &&
           ReadLump(c, wad, dir[6], l.nodes) && ReadLump(c, wad, dir[7], l.sectors) &&
           ReadLump(c, wad, dir[8], l.reject) && ReadLump(c, wad, dir[9], l.blockmap);
}

// The sector a seg faces, through its LineDef's SideDef on the seg's side. The indices are not
// tested here, so CheckReferences must have passed.
int SectorOfSeg(const Level &l, const SegRecord &s) {
    const LineDef &ld = l.lineDefs[s.lineDef];
    return l.sideDefs[s.side == 0 ? ld.sideDef1 : ld.sideDef2].sector;
}

// Tests each index that the later checks follow. It returns true only if nothing at all has been
// recorded, lump names included.
bool CheckReferences(Checker &c) {
    const Level &l = c.level;
    int32_t nv = static_cast<int32_t>(l.vertices.size());
    for (size_t i = 0; i < l.lineDefs.size(); i++) {
        const LineDef &ld = l.lineDefs[i];
        if (ld.startVertex < 0 || ld.startVertex >= nv || ld.endVertex < 0 || ld.endVertex >= nv)
            Fail(c, "LineDef %zu: vertex out of range", i);
        // -1 means no SideDef on that side. The SideDef number is tested before it is used to look
        // up the sector.
        for (int16_t sd : {ld.sideDef1, ld.sideDef2})
            if (sd != -1 && (sd < 0 || sd >= static_cast<int32_t>(l.sideDefs.size()) ||
                             l.sideDefs[sd].sector < 0 ||
                             l.sideDefs[sd].sector >= static_cast<int32_t>(l.sectors.size())))
                Fail(c, "LineDef %zu: bad SideDef or sector", i);
    }
    for (size_t i = 0; i < l.segs.size(); i++) {
        const SegRecord &s = l.segs[i];
        if (s.startVertex < 0 || s.startVertex >= nv || s.endVertex < 0 || s.endVertex >= nv ||
            s.lineDef < 0 || s.lineDef >= static_cast<int32_t>(l.lineDefs.size()) ||
            (s.side != 0 && s.side != 1)) {
            Fail(c, "seg %zu: field out of range", i);
            // The LineDef number may be the bad field, so the SideDef test below must not use it.
            continue;
        }
        const LineDef &ld = l.lineDefs[s.lineDef];
        if ((s.side == 0 ? ld.sideDef1 : ld.sideDef2) == -1)
            Fail(c, "seg %zu: LineDef %d has no SideDef on side %d", i, s.lineDef, s.side);
    }
    // Subsectors must share out the segs in order with no gap or overlap: if subsector 0 has 4
    // segs from 0, subsector 1 must start at 4. The total after the loop then proves that every
    // seg belongs to one subsector and that no range runs past the array.
    size_t next = 0;
    for (size_t i = 0; i < l.subsectors.size(); i++) {
        const SSectorRecord &ss = l.subsectors[i];
        if (ss.segCount == 0 || ss.firstSeg != next)
            Fail(c, "subsector %zu: segs %u+%u do not follow on", i, ss.firstSeg, ss.segCount);
        next = static_cast<size_t>(ss.firstSeg) + ss.segCount;
    }
    if (next != l.segs.size())
        Fail(c, "subsectors hold %zu segs of %zu", next, l.segs.size());
    // One bit for each pair of sectors, rounded up to whole bytes: 10 sectors need 100 bits, so 13
    // bytes.
    size_t expectReject = (l.sectors.size() * l.sectors.size() + 7) / 8;
    if (l.reject.size() != expectReject)
        Fail(c, "REJECT is %zu bytes, not %zu", l.reject.size(), expectReject);
    return c.problems.empty();
}

// The direction (dx, dy) in binary angle units, 0 to 65536.
double BinaryAngle(double dx, double dy) {
    // atan2 gives -pi to pi, so the lower half turn comes out negative and is moved up by a full
    // turn: (0, -1) gives -16384, then 49152.
    double angle = std::atan2(dy, dx) / M_PI * 32768.0;
    return angle < 0 ? angle + 65536 : angle;
}

// The shorter way round the circle, so that 65535 and 0 are 1 apart and not 65535.
double AngleDifference(double a, double b) {
    double diff = std::fabs(a - b);
    return std::min(diff, 65536 - diff);
}

// Compares each seg's end points, direction, offset and angle with its LineDef. Side 0 runs from
// the LineDef's start to its end, side 1 the other way. On a LineDef from (0,0) to (128,0), a side
// 1 seg from (96,0) to (32,0) has offset 32, measured from (128,0), and angle 32768.
void CheckSegsOnLineDefs(Checker &c) {
    const Level &l = c.level;
    for (size_t i = 0; i < l.segs.size(); i++) {
        const SegRecord &s = l.segs[i];
        const LineDef &ld = l.lineDefs[s.lineDef];
        const Vertex &a = l.vertices[ld.startVertex], &b = l.vertices[ld.endVertex];
        const Vertex &p = l.vertices[s.startVertex], &q = l.vertices[s.endVertex];
        double lx = b.x - a.x, ly = b.y - a.y, len = std::hypot(lx, ly);
        // A LineDef with no length has no direction to compare with, and the distances below
        // divide by len.
        if (len == 0)
            continue;
        for (const Vertex *v : {&p, &q}) {
            // The cross product over the length is the distance from the LineDef's infinite line;
            // the dot product over it is how far along the LineDef the point lies, 0 at the start
            // and len at the end.
            double dist = std::fabs((v->x - a.x) * ly - (v->y - a.y) * lx) / len;
            double along = ((v->x - a.x) * lx + (v->y - a.y) * ly) / len;
            // Each split rounds to whole units and a piece split again
            // follows its rounded ends, so the error adds up a little.
            if (dist > 2.0 || along < -2.0 || along > len + 2.0)
                Fail(c, "seg %zu: point (%d,%d) is off LineDef %d", i, v->x, v->y, s.lineDef);
        }
        // Positive when the seg runs with the LineDef. Zero passes for both sides, as for a seg
        // whose two ends are the same point.
        double dot = (q.x - p.x) * lx + (q.y - p.y) * ly;
        if ((s.side == 0 && dot < 0) || (s.side == 1 && dot > 0))
            Fail(c, "seg %zu: runs the wrong way for side %d of LineDef %d", i, s.side, s.lineDef);
        const Vertex &ref = s.side == 0 ? a : b;
        // Builders truncate or round, and measure from the split point before
        // it was rounded to whole units: the offset only aligns the texture,
        // so as much error is allowed as in the seg's end points.
        double distance = std::hypot(p.x - ref.x, p.y - ref.y);
        if (std::fabs(s.offset - distance) > 2.0)
            Fail(c, "seg %zu: offset %d, distance from the LineDef's %s is %d", i, s.offset,
                 s.side == 0 ? "start" : "end", static_cast<int>(distance));
        // The LineDef's direction, or the seg's own between its rounded end
        // points, as other builders take it.
        double angle = BinaryAngle(s.side == 0 ? lx : -lx, s.side == 0 ? ly : -ly);
        double own = BinaryAngle(q.x - p.x, q.y - p.y);
        // One unit of slack covers rounding to a whole angle. The seg fails only if its angle
        // matches neither direction.
        if (AngleDifference(angle, s.angle) > 1.0 && AngleDifference(own, s.angle) > 1.0)
            Fail(c, "seg %zu: angle %u, LineDef direction gives %.1f", i, s.angle, angle);
    }
}

// Each side of each LineDef that has a SideDef is one chain of segs from the
// side's start vertex to its end vertex.
void CheckLineDefsCovered(Checker &c) {
    const Level &l = c.level;
    // Seg numbers grouped by LineDef and side, so that each chain can be followed without
    // searching all the segs.
    std::map<std::pair<int, int>, std::vector<int>> bySide;
    for (size_t i = 0; i < l.segs.size(); i++)
        bySide[{l.segs[i].lineDef, l.segs[i].side}].push_back(static_cast<int>(i));
    for (size_t i = 0; i < l.lineDefs.size(); i++) {
        const LineDef &ld = l.lineDefs[i];
        for (int side = 0; side < 2; side++) {
            bool has = (side == 0 ? ld.sideDef1 : ld.sideDef2) != -1;
            auto it = bySide.find({static_cast<int>(i), side});
            if (!has) {
                if (it != bySide.end())
                    Fail(c, "LineDef %zu side %d: segs without a SideDef", i, side);
                continue;
            }
            if (it == bySide.end()) {
                Fail(c, "LineDef %zu side %d: no segs", i, side);
                continue;
            }
            // Start vertex to seg. If two segs of a side start at the same vertex, the later
            // replaces the earlier; the chain then cannot use them all, and the count below
            // reports it.
            std::map<int, int> from;
            for (int s : it->second)
                from[l.segs[s].startVertex] = s;
            int at = side == 0 ? ld.startVertex : ld.endVertex;
            int target = side == 0 ? ld.endVertex : ld.startVertex;
            size_t used = 0;
            // Follows the chain by vertex number, whatever order the segs are stored in. Counting
            // the steps ends the loop even if the segs form a ring that misses the target.
            while (used < it->second.size()) {
                auto f = from.find(at);
                if (f == from.end())
                    break;
                at = l.segs[f->second].endVertex;
                used++;
                if (at == target)
                    break;
            }
            // Both tests are needed: the first finds a gap, the second finds segs left over once
            // the target is reached.
            if (at != target || used != it->second.size())
                Fail(c, "LineDef %zu side %d: segs do not cover it end to end", i, side);
        }
    }
}

// One ancestor on the way down the tree and the side of its line that the subtree lies on.
struct Constraint {
    const NodeRecord *node;
    bool right;
};

// Signed distance from the node's line, positive on the right. For a line from (0,0) with
// direction (0,64), the point (10,0) gives 10 * 64 / 64 = 10. The direction must not be zero,
// which CheckTree makes sure of before its walk.
double SideDistance(const NodeRecord &n, int x, int y) {
    double len = std::hypot(n.dx, n.dy);
    return (static_cast<double>(x - n.x) * n.dy - static_cast<double>(y - n.y) * n.dx) / len;
}

// The edges count as inside.
bool InBox(const int16_t box[4], int x, int y) {
    return x >= box[kBoxLeft] && x <= box[kBoxRight] && y >= box[kBoxBottom] && y <= box[kBoxTop];
}

// First proves that the nodes form one tree, then walks it and tests each seg's end points against
// all the ancestors' lines and boxes.
void CheckTree(Checker &c) {
    const Level &l = c.level;
    int32_t nn = static_cast<int32_t>(l.nodes.size());
    int32_t ns = static_cast<int32_t>(l.subsectors.size());
    if (nn == 0) {
        Fail(c, "no nodes");
        return;
    }
    // How often each node and subsector is named as a child. In a proper tree that is once for
    // each, apart from the root.
    std::vector<int> nodeRefs(nn, 0), subRefs(ns, 0);
    for (int32_t i = 0; i < nn; i++) {
        const NodeRecord &n = l.nodes[i];
        if (n.dx == 0 && n.dy == 0)
            Fail(c, "node %d: zero-length line", i);
        for (uint16_t child : {n.rightChild, n.leftChild}) {
            if (child & kSubsectorBit) {
                int32_t s = child & ~kSubsectorBit;
                if (s >= ns)
                    Fail(c, "node %d: subsector %d out of range", i, s);
                else
                    subRefs[s]++;
            } else if (child >= i) {
                // With every child numbered below its parent there can be no loop, and the last
                // node can be nobody's child, so it is the root.
                Fail(c, "node %d: child node %u is not numbered below it", i, child);
            } else {
                nodeRefs[child]++;
            }
        }
    }
    for (int32_t i = 0; i < nn - 1; i++)
        if (nodeRefs[i] != 1)
            Fail(c, "node %d is the child of %d nodes", i, nodeRefs[i]);
    for (int32_t i = 0; i < ns; i++)
        if (subRefs[i] != 1)
            Fail(c, "subsector %d is the child of %d nodes", i, subRefs[i]);
    // Problems from the earlier checks count here too. The walk needs sound child numbers, single
    // references and node lines with a length.
    if (!c.problems.empty())
        return;

    // Walk from the root (the last node), carrying the ancestors' lines and
    // the boxes the subtree must fit in.
    struct Visit {
        uint16_t child;
        std::vector<Constraint> path;
        std::vector<const int16_t *> boxes;
    };
    // An explicit stack in place of recursion, so a deep, lopsided tree does not use up the call
    // stack. Each entry has its own copy of the path and boxes, since the two children need
    // different ones.
    std::vector<Visit> stack{{static_cast<uint16_t>(nn - 1), {}, {}}};
    while (!stack.empty()) {
        Visit v = std::move(stack.back());
        stack.pop_back();
        if (!(v.child & kSubsectorBit)) {
            const NodeRecord &n = l.nodes[v.child];
            Visit right{n.rightChild, v.path, v.boxes}, left{n.leftChild, v.path, v.boxes};
            right.path.push_back({&n, true});
            right.boxes.push_back(n.rightBox);
            left.path.push_back({&n, false});
            left.boxes.push_back(n.leftBox);
            stack.push_back(std::move(right));
            stack.push_back(std::move(left));
            continue;
        }
        int32_t si = v.child & ~kSubsectorBit;
        const SSectorRecord &ss = l.subsectors[si];
        // CheckReferences has refused empty subsectors, so there is a first seg to take the sector
        // from; the others must face the same one.
        int sector = SectorOfSeg(l, l.segs[ss.firstSeg]);
        for (int k = ss.firstSeg; k < ss.firstSeg + ss.segCount; k++) {
            const SegRecord &s = l.segs[k];
            if (SectorOfSeg(l, s) != sector)
                Fail(c, "subsector %d: segs face sectors %d and %d", si, sector, SectorOfSeg(l, s));
            for (int16_t vi : {s.startVertex, s.endVertex}) {
                const Vertex &p = l.vertices[vi];
                for (const Constraint &con : v.path) {
                    double d = SideDistance(*con.node, p.x, p.y);
                    // Points within the tolerance pass on either side. The boxes below are
                    // compared exactly.
                    if ((con.right && d < -kSideTolerance) || (!con.right && d > kSideTolerance))
                        Fail(c, "subsector %d: seg %d point (%d,%d) on the wrong side of node %d",
                             si, k, p.x, p.y, static_cast<int>(con.node - l.nodes.data()));
                }
                for (const int16_t *box : v.boxes)
                    if (!InBox(box, p.x, p.y))
                        Fail(c, "subsector %d: seg %d point (%d,%d) outside an ancestor's box", si,
                             k, p.x, p.y);
            }
        }
    }
}

// Plain geometry: the closed segment meets the closed block when their
// boxes meet and the block's corners are not all strictly on one side.
bool SegmentMeetsBlock(int x1, int y1, int x2, int y2, int left, int bottom, int right, int top,
                       double *cornerDistance) {
    // This early return leaves *cornerDistance as the caller set it.
    if (std::max(x1, x2) < left || std::min(x1, x2) > right || std::max(y1, y2) < bottom ||
        std::min(y1, y2) > top)
        return false;
    // 64 bits because the products below can pass the 32-bit range: two differences of 65535
    // multiply to over 4 thousand million.
    int64_t dx = x2 - x1, dy = y2 - y1;
    int pos = 0, neg = 0;
    // The least distance of a corner from the segment's infinite line. For a segment with no
    // length it stays huge, so the caller's allowance for near misses does not apply to it.
    double nearest = 1e30, len = std::hypot(double(dx), double(dy));
    for (int cx : {left, right})
        for (int cy : {bottom, top}) {
            int64_t cross = (cx - x1) * dy - (cy - y1) * dx;
            pos += cross > 0;
            neg += cross < 0;
            if (len > 0)
                nearest = std::min(nearest, std::fabs(double(cross)) / len);
        }
    *cornerDistance = nearest;
    // A corner exactly on the line counts for neither side, so a line that just grazes a corner
    // meets the block.
    return pos != 4 && neg != 4;
}

// Rounds down for negative values too: -1 gives -1, where plain division would give 0 and put a
// point left of the origin in the first column.
int FloorDiv128(int v) { return v >= 0 ? v / 128 : -((127 - v) / 128); }

// Both ends are inclusive.
struct BlockRange {
    int c1, c2, r1, r2; // columns and rows, empty when c1 > c2 or r1 > r2
};

// The blocks that the LineDef's bounding box covers, cut to the grid. With ox 0 and 2 columns, x
// from 100 to 300 gives columns 0 to 1, while x from 300 to 400 gives 2 to 1, which is empty.
BlockRange BlocksOfBox(const Level &l, const LineDef &ld, int ox, int oy, int cols, int rows) {
    const Vertex &a = l.vertices[ld.startVertex], &e = l.vertices[ld.endVertex];
    return {std::max(FloorDiv128(std::min(a.x, e.x) - ox), 0),
            std::min(FloorDiv128(std::max(a.x, e.x) - ox), cols - 1),
            std::max(FloorDiv128(std::min(a.y, e.y) - oy), 0),
            std::min(FloorDiv128(std::max(a.y, e.y) - oy), rows - 1)};
}

// The most LineDef-block pairs looked at: far above a real level's, and
// a bound on the work a made-up grid of long diagonals can ask for.
constexpr int64_t kMaxBlockPairs = 64 * 1024 * 1024;

// For each block of the grid, the LineDefs (ascending) whose bounding box
// meets it; false when there would be more than kMaxBlockPairs of them.
bool LineDefsNearBlocks(const Level &l, int ox, int oy, int cols, int rows,
                        std::vector<std::vector<int>> *near) {
    // Counted before anything is stored, so a grid over the limit costs no memory for its lists.
    int64_t pairs = 0;
    for (const LineDef &ld : l.lineDefs) {
        BlockRange r = BlocksOfBox(l, ld, ox, oy, cols, rows);
        // Both ranges must be tested: two negative extents would multiply to a positive count.
        if (r.c1 <= r.c2 && r.r1 <= r.r2)
            pairs += int64_t{r.c2 - r.c1 + 1} * (r.r2 - r.r1 + 1);
    }
    if (pairs > kMaxBlockPairs)
        return false;
    near->assign(static_cast<size_t>(cols) * rows, {});
    // Taking the LineDefs in number order is what makes each block's list ascending.
    for (size_t i = 0; i < l.lineDefs.size(); i++) {
        BlockRange r = BlocksOfBox(l, l.lineDefs[i], ox, oy, cols, rows);
        for (int row = r.r1; row <= r.r2; row++)
            for (int col = r.c1; col <= r.c2; col++)
                (*near)[static_cast<size_t>(row) * cols + col].push_back(static_cast<int>(i));
    }
    return true;
}

// Tests the header, the grid's extent and then every block's list against plain geometry. The lump
// is handled as 16-bit words: four of header, one offset per block, then the lists.
void CheckBlockmap(Checker &c) {
    const Level &l = c.level;
    const std::vector<uint16_t> &bm = l.blockmap;
    if (bm.size() < 4) {
        Fail(c, "blockmap shorter than its header");
        return;
    }
    // The origin is signed, while the column and row counts are unsigned.
    int ox = static_cast<int16_t>(bm[0]), oy = static_cast<int16_t>(bm[1]);
    int cols = bm[2], rows = bm[3];
    size_t blocks = static_cast<size_t>(cols) * rows;
    // This also bounds the grid by the lump's real size before a list is made for each block.
    if (bm.size() < 4 + blocks) {
        Fail(c, "blockmap shorter than its offsets");
        return;
    }
    for (const SegRecord &s : l.segs)
        for (int16_t vi : {s.startVertex, s.endVertex}) {
            const Vertex &p = l.vertices[vi];
            // The upper edges are outside the grid: with ox 0 and 2 columns, x may be 0 to 255.
            if (p.x < ox || p.y < oy || p.x >= ox + cols * 128 || p.y >= oy + rows * 128)
                Fail(c, "blockmap grid does not cover (%d,%d)", p.x, p.y);
        }
    std::vector<std::vector<int>> near;
    if (!LineDefsNearBlocks(l, ox, oy, cols, rows, &near)) {
        Fail(c, "blockmap of %d x %d blocks too large to check", cols, rows);
        return;
    }
    for (int row = 0; row < rows; row++)
        for (int col = 0; col < cols; col++) {
            size_t b = static_cast<size_t>(row) * cols + col;
            // Offsets count words from the start of the lump, so they index bm directly.
            size_t at = bm[4 + b];
            std::vector<int> listed;
            if (at >= bm.size() || bm[at] != 0) {
                Fail(c, "block %zu: list does not start with 0", b);
                continue;
            }
            // Skips the leading 0 and reads up to the 0xFFFF that ends the list, never past the
            // lump.
            for (at++; at < bm.size() && bm[at] != 0xFFFF; at++)
                listed.push_back(bm[at]);
            if (at >= bm.size()) {
                Fail(c, "block %zu: list has no end", b);
                continue;
            }
            // The second test refuses duplicates, which is_sorted lets through.
            if (!std::is_sorted(listed.begin(), listed.end()) ||
                std::adjacent_find(listed.begin(), listed.end()) != listed.end())
                Fail(c, "block %zu: list not in ascending order", b);
            // The entries read as LineDef numbers: the rising run from the
            // start that names LineDefs; what follows is out of order or
            // out of range.
            size_t valid = 0;
            // With 10 LineDefs, a list of 3, 7, 5 gives 2. The binary search below needs sorted
            // input, so it looks only at this run.
            while (valid < listed.size() && listed[valid] < static_cast<int>(l.lineDefs.size()) &&
                   (valid == 0 || listed[valid] > listed[valid - 1]))
                valid++;
            int left = ox + col * 128, bottom = oy + row * 128;
            // Only a LineDef whose box meets the block can touch it, and
            // only one that touches it can be missing from the list or be
            // listed while passing clear of its corners.
            for (int i : near[b]) {
                const LineDef &ld = l.lineDefs[i];
                const Vertex &a = l.vertices[ld.startVertex], &e = l.vertices[ld.endVertex];
                double distance = 0;
                // A block's last whole unit is left + 127; left + 128 belongs to the next column.
                bool touches = SegmentMeetsBlock(a.x, a.y, e.x, e.y, left, bottom, left + 127,
                                                 bottom + 127, &distance);
                bool isListed = std::binary_search(listed.begin(), listed.begin() + valid, i);
                // A line passing within a unit of a corner is where the
                // whole-unit clipping may round either way.
                if (touches != isListed && distance >= 1.0)
                    Fail(c, "block %zu (%d,%d): LineDef %d %s", b, left, bottom, i,
                         touches ? "touches it but is not listed" : "is listed but misses it");
            }
            if (valid != listed.size())
                Fail(c, "block %zu: lists a LineDef number that is out of range", b);
        }
}

} // namespace

std::vector<std::string> CheckBspLevel(const std::vector<uint8_t> &wad,
                                       const DirEntry (&lumps)[kLevelLumpCount]) {
    Checker c;
    if (!ReadLevel(c, wad, lumps) || !CheckReferences(c))
        return c.problems;
    // From here on the record indices are known to be in range. CheckTree comes after the two seg
    // checks, and its walk is skipped if they found anything.
    CheckSegsOnLineDefs(c);
    CheckLineDefsCovered(c);
    CheckTree(c);
    CheckBlockmap(c);
    return c.problems;
}

std::vector<std::string> CheckBspWad(const std::vector<uint8_t> &wad) {
    // The header is copied out below, so the file must hold at least that much.
    if (wad.size() < sizeof(WadHeader))
        return {"file shorter than a header"};
    WadHeader h;
    std::memcpy(&h, wad.data(), sizeof h);
    // The directory must end exactly at the end of the file. That equality, with an offset of zero
    // or more, also keeps the directory copy below within the file.
    if (h.numEntries != 1 + kLevelLumpCount || h.dirOffset < 0 ||
        int64_t{h.dirOffset} + (1 + kLevelLumpCount) * int64_t{sizeof(DirEntry)} !=
            static_cast<int64_t>(wad.size())) {
        char text[80];
        std::snprintf(text, sizeof text, "header: %d entries at %d", h.numEntries, h.dirOffset);
        return {text};
    }
    DirEntry lumps[kLevelLumpCount];
    // Starts one entry in, past the level marker, so lumps[0] is THINGS.
    std::memcpy(lumps, wad.data() + h.dirOffset + sizeof(DirEntry), sizeof lumps);
    return CheckBspLevel(wad, lumps);
}
