// Small helpers shared by the object operations: the map's coordinate
// range, texture fields, midpoints and LineDef splits,
// distances, turns and polygons.
#pragma once

#include <cstdint>

inline constexpr int32_t kMinCoordinate = -32768;
inline constexpr int32_t kMaxCoordinate = 32767;

inline bool IsCoordinate(int32_t v) { return v >= kMinCoordinate && v <= kMaxCoordinate; }
int16_t ClampToCoordinate(int32_t v);

// Turns (x, y) by angle radians about the origin and scales it by factor,
// each result trunc(... + 0.5), as RotateScalePoint does, but in 32 bits
// so that a result past the map range can be refused instead of wrapped;
// false when a result passes 32 bits.
bool RotateScaleOffset(int32_t *x, int32_t *y, double angle, double factor);

// The midpoint of LineDef n, its sums formed in 32 bits so that it always
// lies between the ends.
void LineDefMidpoint32(int n, int16_t *x, int16_t *y);

// Splits LineDef l at Vertex v: l ends at v, a copy of l (with copies of its
// SideDefs in the same places) runs from v to l's old end. Returns the
// copy's number. The caller has made sure the new objects fit.
int SplitLineDefAt(int l, int v);

// Tells the user that the new objects would pass 32767 of a kind.
void TellObjectLimit(const char *what);

// Texture name fields: 8 characters, NUL padded.
bool TextureIs(const char field[8], const char *name);
// A name that begins with "-" means no texture.
bool TextureIsEmpty(const char field[8]);
void SetTexture(char field[8], const char *name);

// The length of (dx, dy) plus 0.5, truncated.
int32_t RoundedDistance(int32_t dx, int32_t dy);
// Turns (x, y) by angle radians about the origin and scales it by factor,
// each result trunc(... + 0.5).
void RotateScalePoint(int16_t &x, int16_t &y, double angle, double factor);
// Where vertex i of count lies on a circle of radius about (cx, cy): the x
// angle uses 6.28 per turn and the y angle 6.2832, as the editor always has.
void PolygonVertexPosition(int16_t cx, int16_t cy, int16_t i, int16_t count, int16_t radius,
                           int16_t *x, int16_t *y);
// Inserts count new Vertices at those positions.
void PlacePolygonVertices(int16_t cx, int16_t cy, int16_t count, int16_t radius);
