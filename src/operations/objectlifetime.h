// Creating, deleting and duplicating objects. Deleting renumbers every
// reference to later objects, so the arrays stay dense and consistent.
// Every creating or deleting call sets LevelChanged, and MapChanged for every
// kind but Things.
#pragma once

#include <cstdint>

#include "level/records.h"
#include "operations/selection.h"

// Appends one object of the kind: a copy of object source when source >= 0,
// else the defaults (textures and heights from the settings); Things and
// Vertices are placed at (x, y). Returns the new object's number (the
// kind's count - 1), or -1 when the kind already holds 32767 objects (the
// user is told; nothing changes). A source that names no object counts as
// none. Kinds without an array beep and return -1.
int CreateObject(ObjectKind kind, int source, int x = 0, int y = 0);

// Deletes every object of the list with everything that depends on it: a
// LineDef takes its SideDefs, a Vertex its LineDefs, a Sector its SideDefs.
// The list ends empty; entries naming no object are dropped. Kinds without
// an array beep and change nothing.
void RemoveObjects(ObjectKind kind, ObjectSelection *list);
void RemoveObject(ObjectKind kind, int n);

// Copies the objects of the list (Things, LineDefs, Vertices, Sectors) and
// replaces each number in the list by its copy's. LineDefs are copied with
// their own Vertex copies (shared Vertices stay shared) and no SideDefs;
// Sectors with their LineDefs, Vertices and SideDefs. When the copies would
// pass 32767 objects of a kind, or an entry names no object, nothing is
// copied and the result is false (the user is told about the limit).
bool DuplicateObjects(ObjectKind kind, ObjectSelection list);
