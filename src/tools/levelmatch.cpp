/*
 * Decides which object of an old level lives on as which object of a new one, kind by kind.
 * MatchLevels starts with Vertices at equal coordinates, pairs LineDefs through their ends, and
 * lets new pairs lead to further ones through a work list. SideDefs then follow their LineDefs,
 * Sectors follow their SideDefs, and Things are matched on their own. Each kind has a two-way
 * table in which -1 means unpaired, and a pair is not undone, so the surest evidence has to come
 * first. Indexes in LineDefs and SideDefs are used as they stand and must be in range.
 */
#include "tools/levelmatch.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace {

// A damaged or hostile level may put thousands of objects on one spot;
// beyond this many candidates a search stops rather than slow down.
constexpr int kScanLimit = 64;
// The pairs the nearest-Thing search may weigh in all.
constexpr int64_t kThingPairBudget = 4'000'000;

// Coordinates go through uint16_t so that a negative y cannot fill the bits of x: (-1,2) gives
// 0xFFFF0002. The keys serve for equality only; their order is not the order on the map.
uint64_t PointKey(int x, int y) { return uint64_t(uint16_t(x)) << 16 | uint16_t(y); }
uint64_t PairKey(int32_t a, int32_t b) { return uint64_t(uint32_t(a)) << 32 | uint32_t(b); }
uint64_t EndsKey(int32_t a, int32_t b) { return a < b ? PairKey(a, b) : PairKey(b, a); }

ObjectPairing EmptyPairing(size_t olds, size_t news) {
    ObjectPairing p;
    p.newOf.assign(olds, -1);
    p.oldOf.assign(news, -1);
    return p;
}

using Keyed = std::vector<std::pair<uint64_t, int32_t>>;

// Pairs the listed objects of equal keys: within a key first those that
// keep their number, then the rest in number order (edits keep the order
// of what stays).
void PairByKey(Keyed olds, Keyed news, ObjectPairing &p) {
    // Both lists must hold unpaired objects only, as single candidates are paired without a look
    // at p. Sorting by key and then number lets the loop walk both lists in step and leaves a and
    // b in number order.
    std::sort(olds.begin(), olds.end());
    std::sort(news.begin(), news.end());
    size_t i = 0, j = 0;
    std::vector<int32_t> a, b;
    while (i < olds.size() && j < news.size()) {
        uint64_t key = olds[i].first;
        if (news[j].first < key) {
            j++;
            continue;
        }
        if (news[j].first > key) {
            i++;
            continue;
        }
        a.clear(), b.clear();
        for (; i < olds.size() && olds[i].first == key; i++)
            a.push_back(olds[i].second);
        for (; j < news.size() && news[j].first == key; j++)
            b.push_back(news[j].second);
        if (a.size() == 1 && b.size() == 1) {
            PairObjects(p, a[0], b[0]);
            continue;
        }
        // Equal numbers first, as a merge of two rising lists. With a = {3,5,9} and b = {5,6} this
        // pairs 5 with 5; the loop after it pairs 3 with 6 and leaves 9 unpaired.
        for (size_t x = 0, y = 0; x < a.size() && y < b.size();) {
            if (a[x] == b[y])
                PairObjects(p, a[x++], b[y++]);
            else if (a[x] < b[y])
                x++;
            else
                y++;
        }
        size_t y = 0;
        for (int32_t o : a) {
            if (p.newOf[size_t(o)] >= 0)
                continue;
            while (y < b.size() && p.oldOf[size_t(b[y])] >= 0)
                y++;
            if (y == b.size())
                break;
            PairObjects(p, o, b[y++]);
        }
    }
}

// Objects by key for lookups one at a time.
struct KeyIndex {
    Keyed entries; // sorted
};

KeyIndex MakeKeyIndex(Keyed entries) {
    std::sort(entries.begin(), entries.end());
    return KeyIndex{std::move(entries)};
}

// Returns the lowest-numbered accepted entry; INT32_MIN makes the search start before the key's
// other entries. Refused entries count towards kScanLimit as well, so -1 means that none of the
// first 64 would do.
template <typename Accept> int32_t FindByKey(const KeyIndex &index, uint64_t key, Accept accept) {
    auto it = std::lower_bound(index.entries.begin(), index.entries.end(),
                               std::make_pair(key, INT32_MIN));
    for (int n = 0; it != index.entries.end() && it->first == key && n < kScanLimit; ++it, n++)
        if (accept(it->second))
            return it->second;
    return -1;
}

// The LineDefs at each Vertex, as one array of lists.
struct Incidence {
    std::vector<int32_t> first; // per Vertex, into lines; one more entry at the end
    std::vector<int32_t> lines;
};

// A counting sort: counts are stored one place up, summed into starts, and the lines then filled
// in. LineDef 0 from Vertex 0 to 1 and LineDef 1 from Vertex 1 to 2 give first = {0,1,3,4} and
// lines = {0,0,1,1}. A LineDef that starts and ends at one Vertex is listed once, so both loops
// need the same test.
Incidence MakeIncidence(const LevelData &level) {
    Incidence inc;
    size_t n = level.vertices.size();
    inc.first.assign(n + 1, 0);
    for (const LineDef &ld : level.lineDefs) {
        inc.first[size_t(ld.startVertex) + 1]++;
        if (ld.endVertex != ld.startVertex)
            inc.first[size_t(ld.endVertex) + 1]++;
    }
    for (size_t v = 0; v < n; v++)
        inc.first[v + 1] += inc.first[v];
    inc.lines.resize(size_t(inc.first[n]));
    std::vector<int32_t> fill(inc.first.begin(), inc.first.end() - 1);
    for (size_t i = 0; i < level.lineDefs.size(); i++) {
        const LineDef &ld = level.lineDefs[i];
        inc.lines[size_t(fill[size_t(ld.startVertex)]++)] = int32_t(i);
        if (ld.endVertex != ld.startVertex)
            inc.lines[size_t(fill[size_t(ld.endVertex)]++)] = int32_t(i);
    }
    return inc;
}

bool SameSidePattern(const LineDef &a, const LineDef &b) {
    return (a.sideDef1 >= 0) == (b.sideDef1 >= 0) && (a.sideDef2 >= 0) == (b.sideDef2 >= 0);
}

struct Matcher {
    const LevelData &o;
    const LevelData &n;
    LevelMatch &m;
    Incidence oldInc, newInc;
    KeyIndex newLinesByEnds;   // unordered end points
    KeyIndex newVertexByPoint; // used Vertices
    std::vector<int32_t> work; // old LineDefs to look at again
};

bool VertexPaired(const Matcher &c, int16_t v) { return c.m.vertices.newOf[size_t(v)] >= 0; }

// The old start Vertex must be paired before this is called, because flipped compares its partner
// with the new start: with 2 paired to 8, a new LineDef from 8 to 9 is not flipped, one from 9 to
// 8 is.
void PairLineDefs(Matcher &c, int32_t oldLine, int32_t newLine) {
    PairObjects(c.m.lineDefs, oldLine, newLine);
    const LineDef &a = c.o.lineDefs[size_t(oldLine)];
    const LineDef &b = c.n.lineDefs[size_t(newLine)];
    c.m.flipped[size_t(oldLine)] = c.m.vertices.newOf[size_t(a.startVertex)] != b.startVertex;
}

void PairVertex(Matcher &c, int32_t oldVertex, int32_t newVertex) {
    PairObjects(c.m.vertices, oldVertex, newVertex);
    for (int32_t k = c.oldInc.first[size_t(oldVertex)]; k < c.oldInc.first[size_t(oldVertex) + 1];
         k++)
        if (c.m.lineDefs.newOf[size_t(c.oldInc.lines[size_t(k)])] < 0)
            c.work.push_back(c.oldInc.lines[size_t(k)]);
}

// Both ends paired: the new LineDef between the same two Vertices, the
// same way round if there is one.
void PairByEnds(Matcher &c, int32_t oldLine) {
    const LineDef &ld = c.o.lineDefs[size_t(oldLine)];
    int32_t s = c.m.vertices.newOf[size_t(ld.startVertex)],
            e = c.m.vertices.newOf[size_t(ld.endVertex)];
    auto unpaired = [&](int32_t k) { return c.m.lineDefs.oldOf[size_t(k)] < 0; };
    // The first search insists on the same direction, the second takes either; PairLineDefs then
    // records whether it was reversed. If neither finds one, the old LineDef stays unpaired.
    int32_t same = FindByKey(c.newLinesByEnds, EndsKey(s, e), [&](int32_t k) {
        return unpaired(k) && c.n.lineDefs[size_t(k)].startVertex == s;
    });
    int32_t any = same >= 0 ? same : FindByKey(c.newLinesByEnds, EndsKey(s, e), unpaired);
    if (any >= 0)
        PairLineDefs(c, oldLine, any);
}

// Ranges from 0 to 7. An equal number weighs 4, more than the 3 that equal flags, type and tag and
// an equal texture reach together.
int Likeness(const Matcher &c, int32_t oldLine, int32_t newLine) {
    const LineDef &a = c.o.lineDefs[size_t(oldLine)], &b = c.n.lineDefs[size_t(newLine)];
    int score = oldLine == newLine ? 4 : 0;
    if (a.flags == b.flags && a.type == b.type && a.tag == b.tag)
        score += 2;
    if (a.sideDef1 >= 0 && b.sideDef1 >= 0 &&
        LumpNamesEqual(c.o.sideDefs[size_t(a.sideDef1)].normalTexture,
                       c.n.sideDefs[size_t(b.sideDef1)].normalTexture))
        score += 1;
    return score;
}

// Cosine of the angle between the two LineDefs' directions.
double Alignment(const Matcher &c, int32_t oldLine, int32_t newLine) {
    const LineDef &a = c.o.lineDefs[size_t(oldLine)], &b = c.n.lineDefs[size_t(newLine)];
    const Vertex &as = c.o.vertices[size_t(a.startVertex)], &ae = c.o.vertices[size_t(a.endVertex)];
    const Vertex &bs = c.n.vertices[size_t(b.startVertex)], &be = c.n.vertices[size_t(b.endVertex)];
    double ax = ae.x - as.x, ay = ae.y - as.y, bx = be.x - bs.x, by = be.y - bs.y;
    double la = ax * ax + ay * ay, lb = bx * bx + by * by;
    return la > 0 && lb > 0 ? (ax * bx + ay * by) / std::sqrt(la * lb) : 0;
}

// One end paired, the other not: a LineDef that leaves the same Vertex the
// same way round towards a Vertex not paired either has moved that Vertex.
void PairByOneEnd(Matcher &c, int32_t oldLine) {
    const LineDef &ld = c.o.lineDefs[size_t(oldLine)];
    bool fromStart = VertexPaired(c, ld.startVertex);
    int16_t loose = fromStart ? ld.endVertex : ld.startVertex;
    int32_t anchor = c.m.vertices.newOf[size_t(fromStart ? ld.startVertex : ld.endVertex)];
    int32_t begin = c.newInc.first[size_t(anchor)], end = c.newInc.first[size_t(anchor) + 1];
    if (end - begin > kScanLimit)
        return;
    int32_t best = -1, bestScore = -1;
    double bestAlignment = -2;
    for (int32_t k = begin; k < end; k++) {
        int32_t cand = c.newInc.lines[size_t(k)];
        const LineDef &nd = c.n.lineDefs[size_t(cand)];
        int16_t at = fromStart ? nd.startVertex : nd.endVertex,
                other = fromStart ? nd.endVertex : nd.startVertex;
        // A candidate must be unpaired, run the same way at the anchor, lead to a Vertex that is
        // unpaired, and have the same sides present. The test of other against anchor drops
        // LineDefs that start and end there.
        if (c.m.lineDefs.oldOf[size_t(cand)] >= 0 || at != anchor || other == anchor ||
            c.m.vertices.oldOf[size_t(other)] >= 0 || !SameSidePattern(ld, nd))
            continue;
        int score = Likeness(c, oldLine, cand);
        double alignment = Alignment(c, oldLine, cand);
        // Likeness decides and direction breaks its ties; on a full tie the LineDef met first
        // stays, which is the one with the lowest number.
        if (score > bestScore || (score == bestScore && alignment > bestAlignment)) {
            best = cand, bestScore = score, bestAlignment = alignment;
        }
    }
    if (best < 0)
        return;
    const LineDef &nd = c.n.lineDefs[size_t(best)];
    // This comes before PairLineDefs, which needs the start Vertex paired, and that may be the
    // loose one. PairVertex also queues oldLine itself, still unpaired at this point; RunWork
    // later skips it.
    PairVertex(c, loose, fromStart ? nd.endVertex : nd.startVertex);
    PairLineDefs(c, oldLine, best);
}

// Takes the last entry first, so a chain of moved Vertices is followed outward before older
// entries. It ends because entries are added only when a Vertex is paired, which happens once for
// each. A LineDef that finds no partner through one end is dropped, and comes back when its other
// end is paired.
void RunWork(Matcher &c) {
    while (!c.work.empty()) {
        int32_t line = c.work.back();
        c.work.pop_back();
        if (c.m.lineDefs.newOf[size_t(line)] >= 0)
            continue;
        const LineDef &ld = c.o.lineDefs[size_t(line)];
        bool s = VertexPaired(c, ld.startVertex), e = VertexPaired(c, ld.endVertex);
        if (s && e)
            PairByEnds(c, line);
        else if (s || e)
            PairByOneEnd(c, line);
    }
}

// Groups of Vertices joined by unpaired LineDefs none of whose ends are
// paired, each listed in number order.
std::vector<std::vector<int32_t>> LooseGroups(const LevelData &level, const ObjectPairing &lines,
                                              const ObjectPairing &vertices, bool old) {
    size_t n = level.vertices.size();
    std::vector<int32_t> parent(n);
    for (size_t i = 0; i < n; i++)
        parent[i] = int32_t(i);
    auto root = [&](int32_t v) {
        while (parent[size_t(v)] != v)
            v = parent[size_t(v)] = parent[size_t(parent[size_t(v)])];
        return v;
    };
    const std::vector<int32_t> &lineOther = old ? lines.newOf : lines.oldOf;
    const std::vector<int32_t> &vertexOther = old ? vertices.newOf : vertices.oldOf;
    std::vector<bool> loose(n, false);
    for (size_t i = 0; i < level.lineDefs.size(); i++) {
        const LineDef &ld = level.lineDefs[i];
        if (lineOther[i] >= 0 || vertexOther[size_t(ld.startVertex)] >= 0 ||
            vertexOther[size_t(ld.endVertex)] >= 0)
            continue;
        loose[size_t(ld.startVertex)] = loose[size_t(ld.endVertex)] = true;
        int32_t a = root(ld.startVertex), b = root(ld.endVertex);
        if (a != b)
            parent[size_t(std::max(a, b))] = std::min(a, b);
    }
    std::vector<std::vector<int32_t>> groups;
    std::vector<int32_t> slot(n, -1);
    // Going up in number puts the lowest Vertex first in each group; PairShiftedGroups measures
    // its shifts from that entry.
    for (size_t v = 0; v < n; v++) {
        if (!loose[v])
            continue;
        int32_t r = root(int32_t(v));
        if (slot[size_t(r)] < 0) {
            slot[size_t(r)] = int32_t(groups.size());
            groups.emplace_back();
        }
        groups[size_t(slot[size_t(r)])].push_back(int32_t(v));
    }
    return groups;
}

// A new unpaired Vertex at the point, or -1.
int32_t UnpairedNewVertexAt(const Matcher &c, int x, int y) {
    // PointKey keeps 16 bits, so a shifted x of 40000 would wrap to -25536 and could find a Vertex
    // far away.
    if (x < -32768 || x > 32767 || y < -32768 || y > 32767)
        return -1;
    return FindByKey(c.newVertexByPoint, PointKey(x, y),
                     [&](int32_t k) { return c.m.vertices.oldOf[size_t(k)] < 0; });
}

// How many Vertices of the group lie, shifted by (dx, dy), on new unpaired
// Vertices; stops once more than a quarter miss.
size_t ShiftHits(const Matcher &c, const std::vector<int32_t> &group, int dx, int dy) {
    // The division rounds down: 8 Vertices allow 2 misses, 3 allow none. A count cut short here
    // stays below the three quarters that PairShiftedGroups asks for, so it cannot win against a
    // shift that fits.
    size_t hits = 0, misses = 0, allowed = group.size() / 4;
    for (int32_t v : group) {
        const Vertex &p = c.o.vertices[size_t(v)];
        if (UnpairedNewVertexAt(c, p.x + dx, p.y + dy) >= 0)
            hits++;
        else if (++misses > allowed)
            break;
    }
    return hits;
}

// A group moved as a whole (a room dragged to a new place, touching nothing
// that stayed): its Vertices paired with those at one shift from them. The
// shifts tried come from the new groups of the same size and from the new
// Vertices numbered near the group's first.
void PairShiftedGroups(Matcher &c) {
    std::vector<std::vector<int32_t>> olds = LooseGroups(c.o, c.m.lineDefs, c.m.vertices, true);
    std::vector<std::vector<int32_t>> news = LooseGroups(c.n, c.m.lineDefs, c.m.vertices, false);
    for (const std::vector<int32_t> &group : olds) {
        if (group.size() < 2)
            continue;
        const Vertex &first = c.o.vertices[size_t(group[0])];
        std::vector<int32_t> anchors;
        for (const std::vector<int32_t> &g : news)
            if (g.size() == group.size() && anchors.size() < size_t(kScanLimit) * 4)
                anchors.push_back(g[0]);
        // Numbers near the old one can catch a group whose size changed, for instance by a Vertex
        // added to the room as it was moved. Unused Vertices are passed over, as newVertexByPoint
        // does not hold them.
        for (int32_t d = -8; d <= 8; d++) {
            int32_t v = group[0] + d;
            if (v >= 0 && size_t(v) < c.n.vertices.size() && c.m.newVertexUsed[size_t(v)])
                anchors.push_back(v);
        }
        size_t bestHits = 0;
        int bestX = 0, bestY = 0;
        for (int32_t a : anchors) {
            if (c.m.vertices.oldOf[size_t(a)] >= 0)
                continue;
            // Each anchor is taken as the new place of the group's first Vertex: from (100,200) to
            // (164,200) the shift is (64,0), and the group is tested against it.
            int dx = c.n.vertices[size_t(a)].x - first.x, dy = c.n.vertices[size_t(a)].y - first.y;
            size_t hits = ShiftHits(c, group, dx, dy);
            if (hits > bestHits)
                bestHits = hits, bestX = dx, bestY = dy;
        }
        // At least two Vertices and three quarters of the group must fit: 3 of 4, 6 of 8, but all
        // of 3.
        if (bestHits < 2 || bestHits * 4 < group.size() * 3)
            continue;
        for (int32_t v : group) {
            const Vertex &p = c.o.vertices[size_t(v)];
            // Looked up again for each Vertex, because each pair takes a partner away: two old
            // Vertices on one spot need two new ones. Some may find none and stay unpaired here.
            int32_t w = UnpairedNewVertexAt(c, p.x + bestX, p.y + bestY);
            if (w >= 0)
                PairVertex(c, v, w);
        }
        RunWork(c);
    }
}

void MatchVerticesAndLineDefs(Matcher &c) {
    Keyed olds, news;
    for (size_t i = 0; i < c.o.vertices.size(); i++)
        if (c.m.oldVertexUsed[i])
            olds.push_back({PointKey(c.o.vertices[i].x, c.o.vertices[i].y), int32_t(i)});
    for (size_t i = 0; i < c.n.vertices.size(); i++)
        if (c.m.newVertexUsed[i])
            news.push_back({PointKey(c.n.vertices[i].x, c.n.vertices[i].y), int32_t(i)});
    c.newVertexByPoint = MakeKeyIndex(news);
    PairByKey(olds, news, c.m.vertices);

    // LineDefs between paired Vertices: the same way round first.
    Keyed newLines, newEnds;
    for (size_t i = 0; i < c.n.lineDefs.size(); i++) {
        const LineDef &ld = c.n.lineDefs[i];
        newLines.push_back({PairKey(ld.startVertex, ld.endVertex), int32_t(i)});
        newEnds.push_back({EndsKey(ld.startVertex, ld.endVertex), int32_t(i)});
    }
    c.newLinesByEnds = MakeKeyIndex(newEnds);
    // Pass 0 wants the same direction, pass 1 takes either, so a reversed LineDef cannot take the
    // partner of one that kept its direction.
    for (int pass = 0; pass < 2; pass++) {
        Keyed oldLines, unpairedNew;
        for (size_t i = 0; i < c.o.lineDefs.size(); i++) {
            const LineDef &ld = c.o.lineDefs[i];
            // The old ends are turned into new Vertex numbers, so that old and new keys can be
            // compared.
            int32_t s = c.m.vertices.newOf[size_t(ld.startVertex)],
                    e = c.m.vertices.newOf[size_t(ld.endVertex)];
            if (s >= 0 && e >= 0 && c.m.lineDefs.newOf[i] < 0)
                oldLines.push_back({pass == 0 ? PairKey(s, e) : EndsKey(s, e), int32_t(i)});
        }
        for (auto &[key, i] : pass == 0 ? newLines : newEnds)
            if (c.m.lineDefs.oldOf[size_t(i)] < 0)
                unpairedNew.push_back({key, i});
        PairByKey(oldLines, unpairedNew, c.m.lineDefs);
    }
    // PairByKey does not set flipped, so that is done here. Unpaired LineDefs with a paired end
    // start the work list; those with none are left to PairShiftedGroups.
    for (size_t i = 0; i < c.o.lineDefs.size(); i++) {
        int32_t k = c.m.lineDefs.newOf[i];
        if (k >= 0)
            c.m.flipped[i] = c.m.vertices.newOf[size_t(c.o.lineDefs[i].startVertex)] !=
                             c.n.lineDefs[size_t(k)].startVertex;
        else if (VertexPaired(c, c.o.lineDefs[i].startVertex) ||
                 VertexPaired(c, c.o.lineDefs[i].endVertex))
            c.work.push_back(int32_t(i));
    }
    RunWork(c);
    PairShiftedGroups(c);
}

void MatchSideDefs(const LevelData &o, const LevelData &n, LevelMatch &m) {
    // A side may be missing, and LineDefs may share a SideDef; then the first pair stands and
    // later ones are ignored.
    auto pair = [&](int16_t a, int16_t b) {
        if (a >= 0 && b >= 0 && m.sideDefs.newOf[size_t(a)] < 0 && m.sideDefs.oldOf[size_t(b)] < 0)
            PairObjects(m.sideDefs, a, b);
    };
    for (size_t i = 0; i < o.lineDefs.size(); i++) {
        int32_t k = m.lineDefs.newOf[i];
        if (k < 0)
            continue;
        const LineDef &a = o.lineDefs[i], &b = n.lineDefs[size_t(k)];
        // Reversed end points face the other way: the right side is the
        // old left side.
        pair(a.sideDef1, m.flipped[i] ? b.sideDef2 : b.sideDef1);
        pair(a.sideDef2, m.flipped[i] ? b.sideDef1 : b.sideDef2);
    }
}

// Each pair of paired SideDefs votes for the pair of their Sectors; the
// strongest votes win. Sectors that no vote speaks for keep their number
// when the other version's Sector of that number has none either.
void MatchSectors(const LevelData &o, const LevelData &n, LevelMatch &m) {
    // For example, four votes for old 2 with new 3 and one for old 2 with new 7 pair 2 with 3, and
    // 7 stays free for another Sector's votes.
    std::vector<uint64_t> votes;
    for (size_t i = 0; i < o.sideDefs.size(); i++)
        if (m.sideDefs.newOf[i] >= 0)
            votes.push_back(
                PairKey(o.sideDefs[i].sector, n.sideDefs[size_t(m.sideDefs.newOf[i])].sector));
    std::sort(votes.begin(), votes.end());
    struct Tally {
        int32_t count, oldSector, newSector;
    };
    std::vector<Tally> tallies;
    std::vector<bool> oldVoted(o.sectors.size(), false), newVoted(n.sectors.size(), false);
    for (size_t i = 0; i < votes.size();) {
        size_t j = i;
        while (j < votes.size() && votes[j] == votes[i])
            j++;
        Tally t{int32_t(j - i), int32_t(votes[i] >> 32), int32_t(votes[i] & 0xffffffffu)};
        tallies.push_back(t);
        oldVoted[size_t(t.oldSector)] = newVoted[size_t(t.newSector)] = true;
        i = j;
    }
    std::sort(tallies.begin(), tallies.end(), [](const Tally &a, const Tally &b) {
        if (a.count != b.count)
            return a.count > b.count;
        // On equal counts a Sector that keeps its number wins, then the lower numbers, so the
        // outcome does not depend on how the sort treats ties.
        bool sa = a.oldSector == a.newSector, sb = b.oldSector == b.newSector;
        if (sa != sb)
            return sa;
        return std::make_pair(a.oldSector, a.newSector) < std::make_pair(b.oldSector, b.newSector);
    });
    for (const Tally &t : tallies)
        if (m.sectors.newOf[size_t(t.oldSector)] < 0 && m.sectors.oldOf[size_t(t.newSector)] < 0)
            PairObjects(m.sectors, t.oldSector, t.newSector);
    size_t both = std::min(o.sectors.size(), n.sectors.size());
    // A Sector that had votes but lost stays unpaired, even if its number is free in the other
    // version.
    for (size_t s = 0; s < both; s++)
        if (!oldVoted[s] && !newVoted[s] && m.sectors.newOf[s] < 0 && m.sectors.oldOf[s] < 0)
            PairObjects(m.sectors, int32_t(s), int32_t(s));
}

// Things at the same spot with the same type, then the nearest of the same
// type, then those at the same spot whose type changed.
void MatchThings(const LevelData &o, const LevelData &n, ObjectPairing &p) {
    // x, y and type take 16 bits each. A Thing's other fields are not in the key, so a change in
    // those alone does not break the pair.
    auto spotAndType = [](const Thing &t) { return PointKey(t.x, t.y) << 16 | uint16_t(t.type); };
    Keyed olds, news;
    for (size_t i = 0; i < o.things.size(); i++)
        olds.push_back({spotAndType(o.things[i]), int32_t(i)});
    for (size_t i = 0; i < n.things.size(); i++)
        news.push_back({spotAndType(n.things[i]), int32_t(i)});
    PairByKey(olds, news, p);

    Keyed oldByType, newByType;
    for (size_t i = 0; i < o.things.size(); i++)
        if (p.newOf[i] < 0)
            oldByType.push_back({uint16_t(o.things[i].type), int32_t(i)});
    for (size_t i = 0; i < n.things.size(); i++)
        if (p.oldOf[i] < 0)
            newByType.push_back({uint16_t(n.things[i].type), int32_t(i)});
    std::sort(oldByType.begin(), oldByType.end());
    std::sort(newByType.begin(), newByType.end());
    struct Candidate {
        int64_t distance;
        int32_t oldThing, newThing;
    };
    std::vector<Candidate> candidates;
    int64_t budget = kThingPairBudget;
    for (size_t i = 0, j = 0; i < oldByType.size();) {
        uint64_t type = oldByType[i].first;
        size_t iEnd = i;
        while (iEnd < oldByType.size() && oldByType[iEnd].first == type)
            iEnd++;
        while (j < newByType.size() && newByType[j].first < type)
            j++;
        size_t jEnd = j;
        while (jEnd < newByType.size() && newByType[jEnd].first == type)
            jEnd++;
        int64_t pairs = int64_t(iEnd - i) * int64_t(jEnd - j);
        // A type with more pairs than the budget has left is skipped whole, and a rarer type may
        // still fit after it: 3000 old by 3000 new Things are 9,000,000 pairs and too many, 2000
        // by 2000 use up the full budget exactly.
        if (pairs <= budget) {
            budget -= pairs;
            for (size_t a = i; a < iEnd; a++)
                for (size_t b = j; b < jEnd; b++) {
                    const Thing &s = o.things[size_t(oldByType[a].second)],
                                &t = n.things[size_t(newByType[b].second)];
                    int64_t dx = t.x - s.x, dy = t.y - s.y;
                    candidates.push_back(
                        {dx * dx + dy * dy, oldByType[a].second, newByType[b].second});
                }
        }
        i = iEnd;
        j = jEnd;
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        return std::make_tuple(a.distance, a.oldThing, a.newThing) <
               std::make_tuple(b.distance, b.oldThing, b.newThing);
    });
    // Nearest pairs first, each Thing once, with no limit on distance. Old Things at x 0 and 10
    // and new ones at 12 and 30, all on one y, pair 10 with 12 (squared distance 4) and then 0
    // with 30.
    for (const Candidate &c : candidates)
        if (p.newOf[size_t(c.oldThing)] < 0 && p.oldOf[size_t(c.newThing)] < 0)
            PairObjects(p, c.oldThing, c.newThing);

    // What is left is keyed by place without type, so a Thing swapped for another type counts as
    // one that lives on, not as one removed and one added.
    olds.clear(), news.clear();
    for (size_t i = 0; i < o.things.size(); i++)
        if (p.newOf[i] < 0)
            olds.push_back({PointKey(o.things[i].x, o.things[i].y), int32_t(i)});
    for (size_t i = 0; i < n.things.size(); i++)
        if (p.oldOf[i] < 0)
            news.push_back({PointKey(n.things[i].x, n.things[i].y), int32_t(i)});
    PairByKey(olds, news, p);
}

} // namespace

// Writes both directions at once, which keeps the two tables in agreement. Both objects must be
// unpaired: overwriting a pair would leave its former partner still pointing here.
void PairObjects(ObjectPairing &pairing, int32_t o, int32_t n) {
    pairing.newOf[size_t(o)] = n;
    pairing.oldOf[size_t(n)] = o;
}

LevelMatch MatchLevels(const LevelData &oldLevel, const LevelData &newLevel) {
    LevelMatch m;
    m.things = EmptyPairing(oldLevel.things.size(), newLevel.things.size());
    m.lineDefs = EmptyPairing(oldLevel.lineDefs.size(), newLevel.lineDefs.size());
    m.sideDefs = EmptyPairing(oldLevel.sideDefs.size(), newLevel.sideDefs.size());
    m.vertices = EmptyPairing(oldLevel.vertices.size(), newLevel.vertices.size());
    m.sectors = EmptyPairing(oldLevel.sectors.size(), newLevel.sectors.size());
    m.flipped.assign(oldLevel.lineDefs.size(), false);
    m.oldVertexUsed = UsedVertices(oldLevel);
    m.newVertexUsed = UsedVertices(newLevel);
    // The Matcher writes into m through a reference, so the tables must have their sizes by now.
    // The two key indexes and the work list start empty and are filled by
    // MatchVerticesAndLineDefs.
    Matcher c{oldLevel, newLevel, m, MakeIncidence(oldLevel), MakeIncidence(newLevel), {}, {}, {}};
    MatchVerticesAndLineDefs(c);
    MatchSideDefs(oldLevel, newLevel, m);
    MatchSectors(oldLevel, newLevel, m);
    MatchThings(oldLevel, newLevel, m.things);
    return m;
}
