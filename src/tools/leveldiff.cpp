/*
 * Turns the object pairings of a LevelMatch into a sorted list of change records, and compares
 * levels and lumps of two WAD images by name. DiffLevel runs one function per kind, all appending
 * to the same list: old objects without a partner become removed records, new ones without a
 * partner added records, and pairs are compared field by field. SideDefs have no walk of their
 * own; they are reached through the paired LineDefs. The list is sorted and counted once all kinds
 * are in it. PairLevels and DiffLumps need no LevelMatch and pair by name and occurrence.
 */
#include "tools/leveldiff.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

namespace {

std::string Number(int v) { return std::to_string(v); }

void CompareNumber(std::vector<FieldChange> &out, const char *name, int a, int b) {
    if (a != b)
        out.push_back({name, Number(a), Number(b), false});
}

void CompareName(std::vector<FieldChange> &out, const char *name, const char a[8],
                 const char b[8]) {
    if (!LumpNamesEqual(a, b))
        out.push_back({name, LumpName(a), LumpName(b), true});
}

// Both Vertex numbers are used as indexes unchecked, so the LineDef must refer to existing
// Vertices of the same level.
std::vector<int> LineDefAt(const LevelData &level, int32_t n) {
    const LineDef &ld = level.lineDefs[size_t(n)];
    const Vertex &s = level.vertices[size_t(ld.startVertex)],
                 &e = level.vertices[size_t(ld.endVertex)];
    return {s.x, s.y, e.x, e.y};
}

// For each old object without a partner, where it stood in the new
// numbering: just after the new number of the last old object before it
// that has one.
std::vector<int32_t> RemovedPlaces(const ObjectPairing &p) {
    // Entries of objects that have a partner stay -1. With newOf {0, -1, 1, -1} the second object
    // gets place 1 and the fourth place 2; an unpaired object at the very start gets 0, because
    // previous begins at -1.
    std::vector<int32_t> place(p.newOf.size(), -1);
    int32_t previous = -1;
    for (size_t i = 0; i < p.newOf.size(); i++) {
        if (p.newOf[i] >= 0)
            previous = p.newOf[i];
        else
            place[i] = previous + 1;
    }
    return place;
}

ObjectChange Removed(DiffKind kind, int32_t oldNumber, int32_t place, std::vector<int> at) {
    ObjectChange c;
    c.kind = kind;
    c.change = kDiffRemoved;
    c.oldNumber = oldNumber;
    c.place = place;
    c.at = std::move(at);
    return c;
}

ObjectChange Present(DiffKind kind, DiffChange change, int32_t oldNumber, int32_t newNumber,
                     std::vector<int> at) {
    ObjectChange c;
    c.kind = kind;
    c.change = change;
    c.oldNumber = oldNumber;
    c.newNumber = newNumber;
    c.place = newNumber;
    c.at = std::move(at);
    return c;
}

void DiffVertices(const LevelData &o, const LevelData &n, const LevelMatch &m,
                  std::vector<ObjectChange> &out) {
    std::vector<int32_t> places = RemovedPlaces(m.vertices);
    // Vertices that no LineDef uses are passed over here and in the loop below; a difference in
    // those shows up through NodesDiffer instead.
    for (size_t i = 0; i < o.vertices.size(); i++)
        if (m.oldVertexUsed[i] && m.vertices.newOf[i] < 0)
            out.push_back(
                Removed(kDiffVertex, int32_t(i), places[i], {o.vertices[i].x, o.vertices[i].y}));
    for (size_t k = 0; k < n.vertices.size(); k++) {
        if (!m.newVertexUsed[k])
            continue;
        const Vertex &v = n.vertices[k];
        int32_t i = m.vertices.oldOf[k];
        if (i < 0) {
            out.push_back(Present(kDiffVertex, kDiffAdded, -1, int32_t(k), {v.x, v.y}));
            continue;
        }
        const Vertex &w = o.vertices[size_t(i)];
        if (w.x == v.x && w.y == v.y)
            continue;
        ObjectChange c = Present(kDiffVertex, kDiffMoved, i, int32_t(k), {v.x, v.y});
        CompareNumber(c.fields, "x", w.x, v.x);
        CompareNumber(c.fields, "y", w.y, v.y);
        out.push_back(c);
    }
}

// The new number of the old Sector's partner as a field value, or its old
// number marked as such.
std::string SectorValue(const LevelMatch &m, int16_t oldSector) {
    // The old number must be a valid index. An old Sector 5 whose partner is now 7 gives "7";
    // without a partner it gives "old 5", which cannot be mistaken for a new number.
    int32_t k = m.sectors.newOf[size_t(oldSector)];
    return k >= 0 ? Number(k) : "old " + Number(oldSector);
}

std::vector<FieldChange> SideDefFields(const SideDef &a, const SideDef &b, const LevelMatch &m) {
    std::vector<FieldChange> f;
    CompareNumber(f, "x offset", a.xOffset, b.xOffset);
    CompareNumber(f, "y offset", a.yOffset, b.yOffset);
    CompareName(f, "upper texture", a.upperTexture, b.upperTexture);
    CompareName(f, "lower texture", a.lowerTexture, b.lowerTexture);
    CompareName(f, "middle texture", a.normalTexture, b.normalTexture);
    // The old Sector is translated to its new number before comparing, so a side whose Sector
    // merely shifted from 4 to 5 shows no change. Without a partner the translation is -1, which
    // differs from any real Sector number.
    if (m.sectors.newOf[size_t(a.sector)] != b.sector)
        f.push_back({"sector", SectorValue(m, a.sector), Number(b.sector), false});
    return f;
}

void DiffLineDefs(const LevelData &o, const LevelData &n, const LevelMatch &m,
                  std::vector<ObjectChange> &out) {
    std::vector<int32_t> places = RemovedPlaces(m.lineDefs);
    for (size_t i = 0; i < o.lineDefs.size(); i++)
        if (m.lineDefs.newOf[i] < 0)
            out.push_back(Removed(kDiffLineDef, int32_t(i), places[i], LineDefAt(o, int32_t(i))));
    // Several LineDefs may share one SideDef. These flags let it be recorded once, under the first
    // paired LineDef in new number order that uses it.
    std::vector<bool> sideSeen(n.sideDefs.size(), false), oldSideSeen(o.sideDefs.size(), false);
    for (size_t k = 0; k < n.lineDefs.size(); k++) {
        const LineDef &b = n.lineDefs[k];
        int32_t i = m.lineDefs.oldOf[k];
        std::vector<int> at = LineDefAt(n, int32_t(k));
        if (i < 0) {
            out.push_back(Present(kDiffLineDef, kDiffAdded, -1, int32_t(k), at));
            // Leaving here means that the sides of an added LineDef get no records of their own;
            // the LineDef's record stands for them. The same holds for removed LineDefs above.
            continue;
        }
        const LineDef &a = o.lineDefs[size_t(i)];
        ObjectChange c = Present(kDiffLineDef, m.flipped[size_t(i)] ? kDiffFlipped : kDiffChanged,
                                 i, int32_t(k), at);
        CompareNumber(c.fields, "flags", a.flags, b.flags);
        CompareNumber(c.fields, "type", a.type, b.type);
        CompareNumber(c.fields, "tag", a.tag, b.tag);
        // A flip is recorded even with no field changed, since the turned direction is itself the
        // change; an unflipped pair needs at least one differing field.
        if (c.change == kDiffFlipped || !c.fields.empty())
            out.push_back(c);
        // The sides as the new LineDef has them, front then back; the old
        // side on the same side of the line is the one paired with it.
        int16_t newSides[2] = {b.sideDef1, b.sideDef2};
        int16_t oldSides[2] = {a.sideDef1, a.sideDef2};
        // On a flipped LineDef the old front lies where the new back is. With old sides 10 and 11,
        // the new front is set against 11 and the new back against 10.
        if (m.flipped[size_t(i)])
            std::swap(oldSides[0], oldSides[1]);
        for (int back = 0; back < 2; back++) {
            int16_t ns = newSides[back], os = oldSides[back];
            ObjectChange s;
            s.kind = kDiffSideDef;
            s.lineDef = int32_t(k);
            s.oldLineDef = i;
            s.back = back == 1;
            s.at = at;
            // A side is sorted by the new number of its LineDef, not by its own number, so that
            // ChangeOrder can put it right behind that LineDef.
            s.place = int32_t(k);
            if (ns >= 0 && !sideSeen[size_t(ns)]) {
                sideSeen[size_t(ns)] = true;
                // The fields are compared with the partner the match gives, which need not be the
                // side in oldSides; that one only serves to find removed sides below.
                int32_t partner = m.sideDefs.oldOf[size_t(ns)];
                s.newNumber = ns;
                s.oldNumber = partner;
                if (partner < 0) {
                    s.change = kDiffAdded;
                    s.fields.push_back(
                        {"sector", "", Number(n.sideDefs[size_t(ns)].sector), false});
                    out.push_back(s);
                } else {
                    oldSideSeen[size_t(partner)] = true;
                    s.fields =
                        SideDefFields(o.sideDefs[size_t(partner)], n.sideDefs[size_t(ns)], m);
                    if (!s.fields.empty())
                        out.push_back(s);
                }
            } else if (ns < 0 && os >= 0 && m.sideDefs.newOf[size_t(os)] < 0 &&
                       !oldSideSeen[size_t(os)]) {
                // Reached only where the new LineDef has no side here and the old side found no
                // partner anywhere. An old side that lives on under another number is therefore
                // not called removed.
                oldSideSeen[size_t(os)] = true;
                s.change = kDiffRemoved;
                s.oldNumber = os;
                out.push_back(s);
            }
        }
    }
}

void DiffSectors(const LevelData &o, const LevelData &n, const LevelMatch &m,
                 std::vector<ObjectChange> &out) {
    std::vector<int32_t> places = RemovedPlaces(m.sectors);
    // A Sector has no single position, so its records carry an empty at; code that reads
    // coordinates must check the kind first.
    for (size_t i = 0; i < o.sectors.size(); i++)
        if (m.sectors.newOf[i] < 0)
            out.push_back(Removed(kDiffSector, int32_t(i), places[i], {}));
    for (size_t k = 0; k < n.sectors.size(); k++) {
        const Sector &b = n.sectors[k];
        int32_t i = m.sectors.oldOf[k];
        ObjectChange c = Present(kDiffSector, i < 0 ? kDiffAdded : kDiffChanged, i, int32_t(k), {});
        if (i < 0) {
            // An added Sector lists only its heights, with empty old values to show that there was
            // nothing before.
            c.fields.push_back({"floor height", "", Number(b.floorHeight), false});
            c.fields.push_back({"ceiling height", "", Number(b.ceilingHeight), false});
            out.push_back(c);
            continue;
        }
        const Sector &a = o.sectors[size_t(i)];
        CompareNumber(c.fields, "floor height", a.floorHeight, b.floorHeight);
        CompareNumber(c.fields, "ceiling height", a.ceilingHeight, b.ceilingHeight);
        CompareName(c.fields, "floor texture", a.floorTexture, b.floorTexture);
        CompareName(c.fields, "ceiling texture", a.ceilingTexture, b.ceilingTexture);
        CompareNumber(c.fields, "light level", a.lightLevel, b.lightLevel);
        CompareNumber(c.fields, "special", a.special, b.special);
        CompareNumber(c.fields, "tag", a.tag, b.tag);
        if (!c.fields.empty())
            out.push_back(c);
    }
}

void DiffThings(const LevelData &o, const LevelData &n, const LevelMatch &m,
                std::vector<ObjectChange> &out) {
    std::vector<int32_t> places = RemovedPlaces(m.things);
    for (size_t i = 0; i < o.things.size(); i++)
        if (m.things.newOf[i] < 0) {
            ObjectChange c =
                Removed(kDiffThing, int32_t(i), places[i], {o.things[i].x, o.things[i].y});
            // The type comes from the old Thing here, as no new one exists; added and paired
            // Things carry the new type.
            c.thingType = o.things[i].type;
            out.push_back(c);
        }
    for (size_t k = 0; k < n.things.size(); k++) {
        const Thing &b = n.things[k];
        int32_t i = m.things.oldOf[k];
        if (i < 0) {
            ObjectChange c = Present(kDiffThing, kDiffAdded, -1, int32_t(k), {b.x, b.y});
            c.thingType = b.type;
            out.push_back(c);
            continue;
        }
        const Thing &a = o.things[size_t(i)];
        // A move takes precedence in the record's kind: a Thing that moved and also turned is
        // "moved", with the angle listed among its fields.
        bool moved = a.x != b.x || a.y != b.y;
        ObjectChange c =
            Present(kDiffThing, moved ? kDiffMoved : kDiffChanged, i, int32_t(k), {b.x, b.y});
        c.thingType = b.type;
        CompareNumber(c.fields, "x", a.x, b.x);
        CompareNumber(c.fields, "y", a.y, b.y);
        CompareNumber(c.fields, "type", a.type, b.type);
        CompareNumber(c.fields, "angle", a.angle, b.angle);
        CompareNumber(c.fields, "flags", a.flags, b.flags);
        if (!c.fields.empty())
            out.push_back(c);
    }
}

// Gives the order of the output, which is not the order of DiffKind. LineDef and SideDef share a
// rank so that the place decides between them before the kind does.
int KindRank(DiffKind kind) {
    switch (kind) {
    case kDiffVertex: return 0;
    case kDiffLineDef:
    case kDiffSideDef: return 1;
    case kDiffSector: return 2;
    default: return 3;
    }
}

// Vertices, LineDefs (each followed by its front and back side), Sectors,
// Things; within a kind by the number shown, a removed object before the
// one now there.
bool ChangeOrder(const ObjectChange &a, const ObjectChange &b) {
    auto key = [](const ObjectChange &c) {
        // For LineDef 7 the keys start (1, 7, 0), for its front side (1, 7, 1) and for its back
        // (1, 7, 2), so the three stay together. Removed objects that fell into the same place are
        // told apart by their old number, last in the key.
        int sub = c.kind == kDiffSideDef ? (c.back ? 2 : 1) : 0;
        return std::make_tuple(KindRank(c.kind), c.place, sub, c.change == kDiffRemoved ? 0 : 1,
                               c.oldNumber);
    };
    return key(a) < key(b);
}

} // namespace

// Indexed by the enum value, so the names must stay in the order of DiffKind, and a new kind needs
// a name at the same position.
const char *DiffKindName(DiffKind kind) {
    static const char *const names[] = {"Thing",  "LineDef", "SideDef", "Vertex",
                                        "Sector", "lump",    "level"};
    return names[kind];
}

// The same rule ties this table to DiffChange.
const char *DiffChangeName(DiffChange change) {
    static const char *const names[] = {"added", "removed", "changed", "moved", "flipped"};
    return names[change];
}

// The match must have been made from these two levels in this order, because its tables are
// indexed by their object numbers. Presence, nodesRebuilt and the node check fields are left at
// their defaults for the caller.
LevelDiff DiffLevel(const LevelData &oldLevel, const LevelData &newLevel, const LevelMatch &match) {
    LevelDiff d;
    d.name = newLevel.name.empty() ? oldLevel.name : newLevel.name;
    DiffVertices(oldLevel, newLevel, match, d.changes);
    DiffLineDefs(oldLevel, newLevel, match, d.changes);
    DiffSectors(oldLevel, newLevel, match, d.changes);
    DiffThings(oldLevel, newLevel, match, d.changes);
    std::stable_sort(d.changes.begin(), d.changes.end(), ChangeOrder);
    // Moved and flipped objects count as changed. The counts array ends at kDiffSector, so records
    // of kind lump or level must not get into this list.
    for (const ObjectChange &c : d.changes) {
        KindCounts &k = d.counts[c.kind];
        (c.change == kDiffAdded ? k.added : c.change == kDiffRemoved ? k.removed : k.changed)++;
    }
    return d;
}

bool NodesDiffer(const WadImage &oldWad, const LevelData &oldLevel, const WadImage &newWad,
                 const LevelData &newLevel) {
    // The unused Vertices are compared as well because DiffVertices skips them; otherwise a change
    // in them alone would go unreported.
    return !SameNodeLumps(oldWad, oldLevel, newWad, newLevel) ||
           UnusedVertexPoints(oldLevel) != UnusedVertexPoints(newLevel);
}

std::vector<LevelPair> PairLevels(const std::vector<LevelData> &oldLevels,
                                  const std::vector<LevelData> &newLevels) {
    // The n-th level of a name in one file with the n-th in the other.
    std::map<std::string, std::vector<int>> oldByName;
    // Filled from the end so that the lowest index is at the back of each list. If a name stands
    // at 0 and 3, the list is {3, 0}, and the first new level of that name takes 0, the second 3.
    for (size_t i = oldLevels.size(); i-- > 0;)
        oldByName[oldLevels[i].name].push_back(int(i));
    std::vector<bool> oldTaken(oldLevels.size(), false);
    std::vector<LevelPair> pairs;
    for (size_t k = 0; k < newLevels.size(); k++) {
        LevelPair p;
        p.name = newLevels[k].name;
        p.newIndex = int(k);
        // A name the old file lacks gets an empty list here, and the pair keeps its oldIndex of
        // -1.
        std::vector<int> &olds = oldByName[p.name];
        if (!olds.empty()) {
            p.oldIndex = olds.back();
            olds.pop_back();
            oldTaken[size_t(p.oldIndex)] = true;
        }
        pairs.push_back(p);
    }
    // Old levels nobody took follow in old file order, with no new index.
    for (size_t i = 0; i < oldLevels.size(); i++)
        if (!oldTaken[i])
            pairs.push_back({oldLevels[i].name, int(i), -1});
    return pairs;
}

std::vector<LumpChange> DiffLumps(const WadImage &oldWad, const std::vector<LevelData> &oldLevels,
                                  const WadImage &newWad, const std::vector<LevelData> &newLevels) {
    // The n-th lump of each name outside the levels.
    auto collect = [](const WadImage &wad, const std::vector<LevelData> &levels) {
        std::vector<bool> inLevel = LevelEntries(wad, levels);
        std::map<std::string, int> seen;
        std::vector<std::pair<std::pair<std::string, int>, int>> lumps;
        for (size_t i = 0; i < wad.directory.size(); i++) {
            if (inLevel[i])
                continue;
            std::string name = EntryName(wad.directory[i]);
            // The count starts at 0, so two lumps of one name get the keys (name, 0) and (name,
            // 1). Where a lump stands in the directory is not part of the key, so moving it among
            // lumps of other names is no change.
            lumps.push_back({{name, seen[name]++}, int(i)});
        }
        return lumps;
    };
    auto olds = collect(oldWad, oldLevels), news = collect(newWad, newLevels);
    std::map<std::pair<std::string, int>, int> oldByKey;
    for (auto &[key, i] : olds)
        oldByKey[key] = i;
    std::vector<LumpChange> out;
    std::map<std::pair<std::string, int>, bool> matched;
    for (auto &[key, k] : news) {
        const DirEntry &b = newWad.directory[size_t(k)];
        auto it = oldByKey.find(key);
        if (it == oldByKey.end()) {
            out.push_back({key.first, kDiffAdded, 0, b.size});
            continue;
        }
        matched[key] = true;
        const DirEntry &a = oldWad.directory[size_t(it->second)];
        // Sizes are compared first, so the byte comparison runs over a length both lumps have, and
        // empty lumps are equal without fetching their data.
        bool same = a.size == b.size &&
                    (a.size == 0 || std::memcmp(EntryData(oldWad, it->second), EntryData(newWad, k),
                                                size_t(a.size)) == 0);
        if (!same)
            out.push_back({key.first, kDiffChanged, a.size, b.size});
    }
    for (auto &[key, i] : olds)
        if (!matched.count(key))
            out.push_back({key.first, kDiffRemoved, oldWad.directory[size_t(i)].size, 0});
    return out;
}
