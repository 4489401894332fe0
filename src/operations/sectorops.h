// Sector operations: which Sector a LineDef side looks at, giving LineDefs
// SideDefs and a Sector, dividing a Sector by a new LineDef, merging
// Sectors, and deleting LineDefs while merging the Sectors on their sides.
// Every change sets LevelChanged and MapChanged; every refusal shows its
// message and changes nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "operations/selection.h"

// The Sector seen from the midpoint of LineDef n towards one side (1 the
// first SideDef's side, 0 the second's), or -1.
int FacingSectorOf(int n, int side);

// The LineDefs sorted into strips by their x and by their y ranges, so
// that many searches over a level that does not change meanwhile look only
// at the LineDefs near each ray's line.
struct FacingIndex {
    int32_t minX = 0, minY = 0, width = 1;
    std::vector<std::vector<int16_t>> byX, byY;
};
FacingIndex BuildFacingIndex();
// FacingSectorOf through the index: the same result.
int FacingSectorOf(int n, int side, const FacingIndex &index);

// How MakeSectorFromLineDefs was started.
enum SectorMakeMode {
    kMakeSectorInsert = 0,      // Ins key
    kMakeSectorRightButton = 1, // right button
    kMakeSectorRetrace = 2,     // Ins while drawing: closes a drawn path
    kMakeSectorEndDrawing = 3,  // Esc while drawing
};
// Gives the LineDefs of the list (the editor's selection) SideDefs and a
// Sector. Mode 2 puts LineDefs without SideDefs into the Sector found on
// the path and leaves the others; the other modes make a new Sector with
// the look of the one found and turn LineDefs that had a front side into
// two-sided boundaries of it. Returns the Sector, or -1 when the new
// objects would not fit (told to the user).
int MakeSectorFromLineDefs(int mode, ObjectSelection lineDefs);

// A new two-sided LineDef from Vertex a to Vertex b splits the Sector
// between them: the part its boundary walk from a to b cuts off (left of
// the new LineDef) becomes a new Sector, with the inner details standing in
// it. Returns the new Sector, or -1 when refused.
int DivideSector(int a, int b);

// Splits LineDefs a and b at their midpoints and divides the Sector they
// share between the two new Vertices. Returns the new Sector or -1.
int HalveLineDefsAndDivideSector(int a, int b);

// Merges the listed Sectors into the head: their SideDefs go to it, their
// records leave. The list ends holding the kept Sector's new number.
void UniteSectors(ObjectSelection *list);

// Deletes the listed LineDefs and merges the Sectors on their two sides
// (the second side's into the first's). Refused as a whole when a LineDef
// lacks a side or a side lacks a Sector. The list ends empty when done.
void RemoveLineDefsUniteSectors(ObjectSelection *list);
