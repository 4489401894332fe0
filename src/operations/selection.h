// Selection lists: singly linked lists of object numbers of one kind, newest
// first. The kind is known to the list's owner, not stored. Entries live in
// far memory, one allocation each.
#pragma once

#include <cstdint>

#include "level/records.h"

struct SelectionEntry {
    int16_t objnum;
    SelectionEntry *next;
};

// A list is the link to its first entry; nullptr when empty.
typedef SelectionEntry *ObjectSelection;

// Entries alive in all lists together.
extern int16_t SelectionNodeCount;

// Adds n at the head. No duplicate test: callers that could add a number
// twice ask IsInSelection first. A negative n is a program error (fatal).
void SelectObject(ObjectSelection *list, int n);
// Removes and frees the entry holding n; nothing happens when n is absent.
// A negative n is a program error (fatal).
void UnSelectObject(ObjectSelection *list, int n);
bool IsInSelection(ObjectSelection list, int n);
// Frees every entry; the list becomes empty.
void ClearSelection(ObjectSelection *list);
// Number of entries in the list.
int SelectionLength(ObjectSelection list);

// A selection of one kind converted for the edit mode of another, as a new
// list: Sectors to their LineDefs, LineDefs to their Vertices (each once),
// LineDefs to the Sectors that no other LineDef touches, Vertices to the
// LineDefs with both ends among them; any other pair gives an empty list.
ObjectSelection ConvertSelection(ObjectKind from, ObjectKind to, ObjectSelection list);
