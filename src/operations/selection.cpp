/*
 * Builds, searches, converts and frees the linked lists of object numbers that serve as
 * selections. Adding and removing take the address of the list's head, since either may change
 * which entry comes first. Each entry made or freed here also moves one shared count, so entries
 * should come and go only through these functions. Conversion reads the level's LineDefs and
 * builds a fresh list through the same calls.
 */
#include "operations/selection.h"

#include <vector>

#include "app/messages.h"
#include "level/levelmodel.h"
#include "memory/farmemory.h"

int16_t SelectionNodeCount = 0;

void SelectObject(ObjectSelection *list, int n) {
    if (n < 0)
        FatalError("BUG: SelectObject %d", n);
    SelectionEntry *entry = static_cast<SelectionEntry *>(AllocFar(sizeof(SelectionEntry)));
    entry->objnum = static_cast<int16_t>(n);
    entry->next = *list;
    *list = entry;
    SelectionNodeCount = static_cast<int16_t>(SelectionNodeCount + 1);
}

void UnSelectObject(ObjectSelection *list, int n) {
    if (n < 0)
        FatalError("BUG: UnSelectObject %d", n);
    // link points at the pointer that leads to the entry, so the head needs no case of its own.
    // Only the newest match goes: removing 5 from 5, 3, 5 leaves 3, 5.
    for (SelectionEntry **link = list; *link; link = &(*link)->next) {
        SelectionEntry *entry = *link;
        if (entry->objnum == n) {
            *link = entry->next;
            FreeFar(entry);
            SelectionNodeCount = static_cast<int16_t>(SelectionNodeCount - 1);
            return;
        }
    }
}

bool IsInSelection(ObjectSelection list, int n) {
    for (SelectionEntry *entry = list; entry; entry = entry->next)
        if (entry->objnum == n)
            return true;
    return false;
}

void ClearSelection(ObjectSelection *list) {
    while (*list) {
        // The head moves on before the entry is freed, as its next field can't be read afterwards.
        SelectionEntry *entry = *list;
        *list = entry->next;
        FreeFar(entry);
        SelectionNodeCount = static_cast<int16_t>(SelectionNodeCount - 1);
    }
}

int SelectionLength(ObjectSelection list) {
    int n = 0;
    for (SelectionEntry *entry = list; entry; entry = entry->next)
        n++;
    return n;
}

// The source list stays as it is; the caller owns the result and frees it with ClearSelection.
ObjectSelection ConvertSelection(ObjectKind from, ObjectKind to, ObjectSelection list) {
    ObjectSelection result = nullptr;
    if (from == kSector && to == kLineDef) {
        for (int i = 0; i < LineDefCount; i++) {
            int s1 = SectorOfSide(LineDefArray[i].sideDef1),
                s2 = SectorOfSide(LineDefArray[i].sideDef2);
            // One test for both sides adds a LineDef once even when both its Sectors are listed.
            if ((s1 >= 0 && IsInSelection(list, s1)) || (s2 >= 0 && IsInSelection(list, s2)))
                SelectObject(&result, i);
        }
    } else if (from == kLineDef && to == kVertex) {
        for (SelectionEntry *e = list; e; e = e->next) {
            if (e->objnum >= LineDefCount)
                continue;
            for (int v : {LineDefArray[e->objnum].startVertex, LineDefArray[e->objnum].endVertex})
                if (!IsInSelection(result, v))
                    SelectObject(&result, v);
        }
    } else if (from == kLineDef && to == kSector) {
        // Marks Sectors used by unlisted LineDefs. If LineDefs 4 to 7 bound Sector 2 and only 4 to
        // 6 are listed, 7 marks it and it stays out. A Sector no LineDef uses is never marked, so
        // it is selected.
        std::vector<bool> touched(size_t(SectorCount), false);
        for (int i = 0; i < LineDefCount; i++) {
            if (IsInSelection(list, i))
                continue;
            for (int side : {LineDefArray[i].sideDef1, LineDefArray[i].sideDef2}) {
                int s = SectorOfSide(side);
                if (s >= 0 && s < SectorCount)
                    touched[size_t(s)] = true;
            }
        }
        for (int s = 0; s < SectorCount; s++)
            if (!touched[size_t(s)])
                SelectObject(&result, s);
    } else if (from == kVertex && to == kLineDef) {
        for (int i = 0; i < LineDefCount; i++)
            if (IsInSelection(list, LineDefArray[i].startVertex) &&
                IsInSelection(list, LineDefArray[i].endVertex))
                SelectObject(&result, i);
    }
    return result;
}
