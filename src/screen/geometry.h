// Three small geometry routines of the editor's operations.
#pragma once

#include <cstdint>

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
