// Object numbers and positions, and the tests that find objects under the
// pointer or inside a box. Searches are plain scans in number order.
#pragma once

#include <cstdint>

#include "level/records.h"
#include "operations/selection.h"

// The count of the kind minus 1 (-1 for none), for Things, LineDefs,
// SideDefs, Vertices, Segs, SSectors and Sectors; -1 for any other kind.
int LastObjectNumber(ObjectKind kind);

// The map point that stands for an object: a Thing's or Vertex's
// coordinates, a LineDef's midpoint, the midpoint of the first LineDef that
// uses a SideDef, the mean of the end points of a Sector's LineDefs. A
// SideDef or Sector that no LineDef uses, and a number out of range, give
// the centre of the map bounds.
void ObjectPosition(ObjectKind kind, int n, int16_t *x, int16_t *y);

// Widens LevelMinX/MaxX/MinY/MaxY to include Vertex v.
void UpdateMapBounds(int v);

// True when LineDef n touches the box (bounds inclusive).
bool LineDefCrossesBox(int n, int x1, int y1, int x2, int y2);

// The object of the kind found in the box, or -1. With screen set the
// corners are screen points of the map area, otherwise map points. Things
// and Vertices: the one nearest the box centre (the lowest on a zero-width
// box); LineDefs: the first crossing the centre, else the first crossing
// the box; Sectors: the Sector around the box centre.
int FindObjectInBox(bool screen, ObjectKind kind, int x1, int y1, int x2, int y2);

// FindObjectInBox over a square of range pixels around the pointer; the
// range grows with the zoom but never shrinks below its setting.
int PickObjectAtPointer(ObjectKind kind, int range);

// A new list of every object of the kind inside the box (map points).
ObjectSelection CollectObjectsInBox(ObjectKind kind, int x1, int y1, int x2, int y2);
