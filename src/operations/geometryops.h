// Vertex and LineDef operations on a selection: moving, rotating and
// scaling, adding and reversing LineDefs, deleting and merging Vertices,
// splitting LineDefs, and the overlap check that tidies the map after
// Vertices were moved or drawn. Each one that changes anything sets
// LevelChanged, and MapChanged when it touches more than Things. A move
// that would put an object outside the 16-bit map range is refused with a
// message and changes nothing.
#pragma once

#include <cstdint>

#include "level/records.h"
#include "operations/selection.h"

// With no list: records the (rounded) target as the reference point and
// returns 1. With a list: moves its objects by target minus reference
// (Things by the rounded difference, Vertices each onto the grid, the
// Vertices of LineDefs and Sectors exactly) and returns 1; 0 when nothing
// moved. Rounding to the grid happens only while GridSnap is on.
int ShiftObjects(ObjectKind kind, ObjectSelection list, int x, int y, int grid);
// The reference point ShiftObjects keeps between its two calls.
extern int16_t ShiftReferenceX;
extern int16_t ShiftReferenceY;

// Turns the objects by angle (radians) and scales them by factor about
// their centre. Returns false when refused (a point would leave the map
// range); nothing moves then.
bool TurnAndScaleObjects(ObjectKind kind, ObjectSelection list, double angle, double factor);

// A new LineDef from b to a (flags 1, no SideDefs), unless a = b or a
// LineDef already joins them; its number, or -1 when none was made.
int AddLineDefBetween(int a, int b);
// The first LineDef joining Vertices a and b in either direction, -1 none.
int LineDefBetween(int a, int b);

// The smallest tag from 1 up used by no LineDef and no Sector.
int FirstFreeTag();

// Swaps the SideDefs of every listed LineDef, and with swapEnds also its
// start and end Vertex.
void ReverseLineDefs(ObjectSelection list, bool swapEnds);

// Deletes each listed Vertex that is the start of exactly one LineDef and
// the end of exactly one other, joining the two into one. Others, and a
// Vertex between two LineDefs that run there and back, are refused with a
// message and kept. The list is left as it was given.
void DissolveVertices(ObjectSelection list);

// Merges every listed Vertex into the one at the head: the LineDefs follow
// and those that would join two merged Vertices go. The list ends empty.
void FuseVertices(ObjectSelection *list);

// The overlap check on the listed Vertices: with asking, Vertices on the
// same spot are merged (after a question) and the check runs only when
// "OverLap Check" is on; then LineDefs running within 3 units of a listed
// Vertex are split there, and, when something changed, LineDefs joining
// the same two Vertices are merged into one. A "no" to a merge or split
// ends the check; a "no" to a superimposed pair skips that pair. The list
// is kept up to date with the merges.
void VerifyOverlaps(ObjectSelection *list, bool asking);

// Splits each listed LineDef at its midpoint: a new Vertex there, a copy of
// the LineDef from it to the old end with copies of its SideDefs. Refused
// as a whole (with a message) when the new objects would not fit or a
// LineDef is too short to have a midpoint apart from its ends.
void HalveLineDefs(ObjectSelection list);
