/*
 * Appends, deletes and copies records in the level's global arrays while keeping the numbers that
 * LineDefs and SideDefs store in step with them. Deletion first removes the dependent objects
 * through RemoveObject, then renumbers references, closes the gap and lets ResizeObject drop the
 * last place. Duplication tests the limits of every affected kind before the first copy, then
 * calls CreateObject per record and overwrites the numbers in the caller's list. Growing an array
 * may move it, so a reference into one must be taken after the growth.
 */
#include "operations/objectlifetime.h"

#include <cstring>
#include <initializer_list>
#include <vector>

#include "app/messages.h"
#include "app/settings.h"
#include "level/levelmodel.h"
#include "operations/hittests.h"

namespace {

// Segs and SSectors have a count in LastObjectNumber but are refused here, so CreateObject and
// RemoveObjects turn them away.
bool HasArray(ObjectKind kind) {
    return kind == kThing || kind == kLineDef || kind == kSideDef || kind == kVertex ||
           kind == kSector;
}

void MarkChanged(ObjectKind kind) {
    LevelChanged = true;
    if (kind != kThing)
        MapChanged = true;
}

// An 8-character name field: shorter names NUL padded, 8 characters
// without a terminator.
void SetTextureName(char field[8], const char *name) {
    // strnlen stops at 8, so a name without a terminator is not read past its field and a longer
    // one is cut. "-" becomes one character and seven NULs.
    size_t n = strnlen(name, 8);
    std::memset(field, 0, 8);
    std::memcpy(field, name, n);
}

// A kind without a count gives -1 + 1 = 0, so every number fails a range test against it.
int CountOf(ObjectKind kind) { return LastObjectNumber(kind) + 1; }

// Moves the records after n down by one place.
template <typename Record> void CloseGap(Record *array, int count, int n) {
    // The two ranges overlap, which memmove allows and memcpy does not. With count 5 and n 2 the
    // records 3 and 4 move; for the last record nothing moves. The count itself drops in the
    // ResizeObject call that follows.
    std::memmove(array + n, array + n + 1, sizeof(Record) * (count - n - 1));
}

// With 5 removed, 5 becomes -1, 7 becomes 6 and 3 stays. A reference of -1 stays -1, since removed
// is a valid number.
int16_t Renumbered(int16_t ref, int removed) {
    if (ref == removed)
        return -1;
    return ref > removed ? static_cast<int16_t>(ref - 1) : ref;
}

void RemoveThing(int a) {
    CloseGap(ThingArray, ThingCount, a);
    ResizeObject(kThing, -1);
}

// LineDefs that used the SideDef stay and hold -1 on that side. If several share it, all of them
// lose it.
void RemoveSideDef(int a) {
    for (int i = 0; i < LineDefCount; i++) {
        LineDef &ld = LineDefArray[i];
        ld.sideDef1 = Renumbered(ld.sideDef1, a);
        ld.sideDef2 = Renumbered(ld.sideDef2, a);
    }
    CloseGap(SideDefArray, SideDefCount, a);
    ResizeObject(kSideDef, -1);
}

// The SideDefs go while the LineDef still has its record, because their numbers are read from it.
// When both sides name one SideDef, the first removal sets both to -1 and the second test then
// skips.
void RemoveLineDef(int a) {
    if (LineDefArray[a].sideDef1 >= 0)
        RemoveObject(kSideDef, LineDefArray[a].sideDef1);
    // Read again: removing the first SideDef renumbered the second.
    if (LineDefArray[a].sideDef2 >= 0)
        RemoveObject(kSideDef, LineDefArray[a].sideDef2);
    CloseGap(LineDefArray, LineDefCount, a);
    ResizeObject(kLineDef, -1);
}

void RemoveVertex(int a) {
    // LineDefs below i are already renumbered and later ones are not. Removing LineDef i shifts
    // just the later ones, so each surviving reference above a is lowered exactly once.
    for (int i = 0; i < LineDefCount;) {
        if (LineDefArray[i].startVertex == a || LineDefArray[i].endVertex == a) {
            RemoveObject(kLineDef, i);
            continue; // the next LineDef now has number i
        }
        LineDef &ld = LineDefArray[i];
        if (ld.startVertex > a)
            ld.startVertex--;
        if (ld.endVertex > a)
            ld.endVertex--;
        i++;
    }
    // The map bounds are kept: they only ever widen while editing.
    CloseGap(VertexArray, VertexCount, a);
    ResizeObject(kVertex, -1);
}

void RemoveSector(int a) {
    // Same in-place scan as in RemoveVertex: i stands still after a removal because the next
    // SideDef has moved into its place. The LineDefs survive, with -1 where the SideDef was.
    for (int i = 0; i < SideDefCount;) {
        if (SideDefArray[i].sector == a) {
            RemoveObject(kSideDef, i);
            continue;
        }
        if (SideDefArray[i].sector > a)
            SideDefArray[i].sector--;
        i++;
    }
    CloseGap(SectorArray, SectorCount, a);
    ResizeObject(kSector, -1);
}

// Counts the distinct Vertices of the LineDefs of the list.
int CountLineDefVertices(ObjectSelection lineDefs) {
    // Marks Vertices already counted, so that LineDefs 1-2 and 2-3 count three Vertices and not
    // four, matching the number of copies DuplicateLineDefs makes.
    std::vector<bool> seen(VertexCount, false);
    int n = 0;
    for (SelectionEntry *e = lineDefs; e; e = e->next) {
        const LineDef &ld = LineDefArray[e->objnum];
        for (int v : {ld.startVertex, ld.endVertex}) {
            if (v >= 0 && v < VertexCount && !seen[v]) {
                seen[v] = true;
                n++;
            }
        }
    }
    return n;
}

bool SectorListed(ObjectSelection sectors, int side) {
    return side >= 0 && IsInSelection(sectors, SectorOfSide(side));
}

// The LineDefs with a SideDef in one of the listed Sectors, in two lists
// holding the same numbers in the same order.
void CollectSectorLineDefs(ObjectSelection sectors, ObjectSelection *oldList,
                           ObjectSelection *newList) {
    // A LineDef enters once even when both its sides lie in listed Sectors. Callers that just
    // count pass a null newList; DuplicateSectors needs two separate lists because it overwrites
    // the numbers in both.
    for (int i = 0; i < LineDefCount; i++) {
        const LineDef &ld = LineDefArray[i];
        if (SectorListed(sectors, ld.sideDef1) || SectorListed(sectors, ld.sideDef2)) {
            SelectObject(oldList, i);
            if (newList)
                SelectObject(newList, i);
        }
    }
}

bool RoomFor(ObjectKind kind, int n) {
    if (HasRoomFor(kind, n))
        return true;
    ShowMessage(1, 25, 1, "Cannot duplicate: a level holds at most %d objects of a kind",
                kMaxObjectCount);
    return false;
}

// Whether the copies of the list fit under the count limit of every kind
// that the duplication adds to.
bool DuplicatesFit(ObjectKind kind, ObjectSelection list) {
    // Must come first: the counting below indexes the arrays with these numbers.
    for (SelectionEntry *e = list; e; e = e->next)
        if (e->objnum < 0 || e->objnum >= CountOf(kind))
            return false;
    int n = SelectionLength(list);
    switch (kind) {
    case kThing:
    case kVertex: return RoomFor(kind, n);
    // The first kind without room ends the chain, so the user sees one message.
    case kLineDef: return RoomFor(kLineDef, n) && RoomFor(kVertex, CountLineDefVertices(list));
    case kSector: {
        ObjectSelection lineDefs = nullptr;
        CollectSectorLineDefs(list, &lineDefs, nullptr);
        int sides = 0;
        // Both sides count, including one that faces a Sector outside the list, because
        // DuplicateSectors copies every SideDef of a collected LineDef.
        for (SelectionEntry *e = lineDefs; e; e = e->next)
            sides +=
                (LineDefArray[e->objnum].sideDef1 >= 0) + (LineDefArray[e->objnum].sideDef2 >= 0);
        bool fits = RoomFor(kSector, n) && RoomFor(kLineDef, SelectionLength(lineDefs)) &&
                    RoomFor(kVertex, CountLineDefVertices(lineDefs)) && RoomFor(kSideDef, sides);
        ClearSelection(&lineDefs);
        return fits;
    }
    default: return false;
    }
}

// Each copied LineDef starts out on its source's Vertices. Their distinct numbers are gathered in
// two parallel lists, one of which DuplicateObjects turns into the copies' numbers; the pairs then
// tell which end to replace by what.
void DuplicateLineDefs(ObjectSelection list) {
    ObjectSelection oldVertices = nullptr;
    ObjectSelection newVertices = nullptr;
    for (SelectionEntry *e = list; e; e = e->next) {
        e->objnum = static_cast<int16_t>(CreateObject(kLineDef, e->objnum));
        // Taken after CreateObject, which may have moved the array.
        const LineDef &copy = LineDefArray[e->objnum];
        for (int v : {copy.startVertex, copy.endVertex}) {
            if (!IsInSelection(oldVertices, v)) {
                SelectObject(&oldVertices, v);
                SelectObject(&newVertices, v);
            }
        }
    }
    DuplicateObjects(kVertex, newVertices);
    // Copied Vertices are appended behind all existing ones, so an end that has been replaced
    // cannot match a later old number. A Vertex shared by two listed LineDefs has one pair and
    // stays shared by their copies.
    for (SelectionEntry *o = oldVertices, *n = newVertices; o && n; o = o->next, n = n->next) {
        for (SelectionEntry *e = list; e; e = e->next) {
            LineDef &ld = LineDefArray[e->objnum];
            if (ld.startVertex == o->objnum)
                ld.startVertex = n->objnum;
            if (ld.endVertex == o->objnum)
                ld.endVertex = n->objnum;
        }
    }
    ClearSelection(&oldVertices);
    ClearSelection(&newVertices);
}

void DuplicateSectors(ObjectSelection list) {
    ObjectSelection oldLineDefs = nullptr;
    ObjectSelection newLineDefs = nullptr;
    CollectSectorLineDefs(list, &oldLineDefs, &newLineDefs);
    // The copies come back without SideDefs and newLineDefs now holds their numbers, while
    // oldLineDefs still names the sources, pair by pair.
    DuplicateObjects(kLineDef, newLineDefs);
    // From here on the two lists hold the new SideDefs: the old list those
    // on first sides, the new list those on second sides (-1 for none).
    for (SelectionEntry *o = oldLineDefs, *n = newLineDefs; o && n; o = o->next, n = n->next) {
        int side1 = -1;
        int side2 = -1;
        if (LineDefArray[o->objnum].sideDef1 >= 0) {
            // The whole record is copied, so the new SideDef still names the old Sector until the
            // loop below redirects it. The number is kept in a local first and LineDefArray is
            // indexed afterwards.
            side1 = CreateObject(kSideDef, LineDefArray[o->objnum].sideDef1);
            LineDefArray[n->objnum].sideDef1 = static_cast<int16_t>(side1);
        }
        if (LineDefArray[o->objnum].sideDef2 >= 0) {
            side2 = CreateObject(kSideDef, LineDefArray[o->objnum].sideDef2);
            LineDefArray[n->objnum].sideDef2 = static_cast<int16_t>(side2);
        }
        o->objnum = static_cast<int16_t>(side1);
        n->objnum = static_cast<int16_t>(side2);
    }
    // Just the new SideDefs of Sector s move to its copy. If a LineDef divides Sectors 3 and 4 and
    // only 3 is listed, the copied side facing 4 keeps naming 4.
    for (SelectionEntry *e = list; e; e = e->next) {
        int s = e->objnum;
        int copy = CreateObject(kSector, s);
        for (SelectionEntry *o = oldLineDefs, *n = newLineDefs; o && n; o = o->next, n = n->next) {
            for (int side : {static_cast<int>(o->objnum), static_cast<int>(n->objnum)})
                if (side >= 0 && SideDefArray[side].sector == s)
                    SideDefArray[side].sector = static_cast<int16_t>(copy);
        }
        e->objnum = static_cast<int16_t>(copy);
    }
    ClearSelection(&oldLineDefs);
    ClearSelection(&newLineDefs);
}

} // namespace

int CreateObject(ObjectKind kind, int source, int x, int y) {
    if (!HasArray(kind)) {
        ErrorBeep();
        return -1;
    }
    // A source is read after the array has grown (growing may move it).
    if (source >= CountOf(kind))
        source = -1;
    // Nothing is marked as changed when the array cannot grow.
    if (!ResizeObject(kind, 1))
        return -1;
    MarkChanged(kind);
    int n = CountOf(kind) - 1;
    switch (kind) {
    case kThing: {
        Thing &t = ThingArray[n];
        // A copied Thing takes its place from the arguments, not from its source; DuplicateObjects
        // passes the source's coordinates.
        t.x = static_cast<int16_t>(x);
        t.y = static_cast<int16_t>(y);
        if (source >= 0) {
            t.type = ThingArray[source].type;
            t.angle = ThingArray[source].angle;
            t.flags = ThingArray[source].flags;
        } else {
            t.angle = 0;
            t.type = 68;
            t.flags = 7;
        }
        break;
    }
    case kLineDef: {
        LineDef &ld = LineDefArray[n];
        if (source >= 0) {
            const LineDef &from = LineDefArray[source];
            ld.startVertex = from.startVertex;
            ld.endVertex = from.endVertex;
            ld.flags = from.flags;
            ld.type = from.type;
            ld.tag = from.tag;
        } else {
            // Default ends are the first and last Vertex; DivideSector overwrites them with its
            // own.
            ld.startVertex = 0;
            ld.endVertex = static_cast<int16_t>(VertexCount - 1);
            ld.flags = 1;
            ld.type = 0;
            ld.tag = 0;
        }
        // SideDefs are not shared with the source, since deleting either LineDef would delete them
        // for both. Callers attach their own.
        ld.sideDef1 = -1;
        ld.sideDef2 = -1;
        break;
    }
    case kSideDef: {
        SideDef &sd = SideDefArray[n];
        if (source >= 0) {
            sd = SideDefArray[source];
        } else {
            sd.xOffset = 0;
            sd.yOffset = 0;
            SetTextureName(sd.upperTexture, "-");
            SetTextureName(sd.lowerTexture, "-");
            SetTextureName(sd.normalTexture, Settings.defaultTextures[kTexWall]);
            // The default is the newest Sector, so a caller that creates a Sector and then a
            // SideDef gets the two joined. DivideSector relies on this order.
            sd.sector = static_cast<int16_t>(SectorCount - 1);
        }
        break;
    }
    case kVertex:
        VertexArray[n].x = static_cast<int16_t>(x);
        VertexArray[n].y = static_cast<int16_t>(y);
        // Needs the coordinates written just before.
        UpdateMapBounds(n);
        break;
    case kSector: {
        Sector &s = SectorArray[n];
        if (source >= 0) {
            s = SectorArray[source];
        } else {
            s.floorHeight = Settings.defaultFloorHeight;
            s.ceilingHeight = Settings.defaultCeilingHeight;
            SetTextureName(s.floorTexture, Settings.defaultTextures[kTexFloor]);
            SetTextureName(s.ceilingTexture, Settings.defaultTextures[kTexCeiling]);
            s.lightLevel = 255;
            s.special = 0;
            s.tag = 0;
        }
        break;
    }
    default: break;
    }
    return n;
}

void RemoveObjects(ObjectKind kind, ObjectSelection *list) {
    if (!HasArray(kind)) {
        ErrorBeep();
        return;
    }
    // Entries are handled from the head, and each is unlinked once done. Dependent deletions are
    // of other kinds, so the numbers left in the list shift just by the object removed here: with
    // 5, 7, 2 listed, removing 5 turns 7 into 6 and leaves 2.
    while (*list) {
        SelectionEntry *head = *list;
        int a = head->objnum;
        if (a >= 0 && a < CountOf(kind)) {
            MarkChanged(kind);
            switch (kind) {
            case kThing: RemoveThing(a); break;
            case kLineDef: RemoveLineDef(a); break;
            case kSideDef: RemoveSideDef(a); break;
            case kVertex: RemoveVertex(a); break;
            case kSector: RemoveSector(a); break;
            default: break;
            }
            // The other entries keep naming the same objects.
            for (SelectionEntry *e = head->next; e; e = e->next)
                if (e->objnum > a)
                    e->objnum--;
        }
        *list = head->next;
        // Cut off from the rest, so that ClearSelection frees this one entry and not the whole
        // list.
        head->next = nullptr;
        ClearSelection(&head);
    }
}

// A list of one, so single deletions take the same path with the same range test; RemoveObjects
// frees the entry.
void RemoveObject(ObjectKind kind, int n) {
    ObjectSelection list = nullptr;
    SelectObject(&list, n);
    RemoveObjects(kind, &list);
}

bool DuplicateObjects(ObjectKind kind, ObjectSelection list) {
    if (!HasArray(kind) || kind == kSideDef)
        return false;
    if (!DuplicatesFit(kind, list))
        return false;
    switch (kind) {
    case kThing:
        for (SelectionEntry *e = list; e; e = e->next) {
            // The coordinates are passed by value, so it does not matter that CreateObject may
            // move the array t refers to.
            const Thing &t = ThingArray[e->objnum];
            e->objnum = static_cast<int16_t>(CreateObject(kThing, e->objnum, t.x, t.y));
        }
        break;
    case kVertex:
        for (SelectionEntry *e = list; e; e = e->next) {
            const Vertex &v = VertexArray[e->objnum];
            e->objnum = static_cast<int16_t>(CreateObject(kVertex, e->objnum, v.x, v.y));
        }
        break;
    case kLineDef: DuplicateLineDefs(list); break;
    case kSector: DuplicateSectors(list); break;
    default: break;
    }
    return true;
}
