/*
 * Computes distances, rotations and circle points in floating point and narrows the results to
 * integers; PlacePolygonVertices passes each computed point to CreateObject.
 */
#include "screen/geometry.h"

#include <algorithm>
#include <cmath>

#include "level/records.h"
#include "operations/objectlifetime.h"

namespace {

// A coordinate as the 16-bit result of a truncated value.
int16_t TruncTo16(double v) {
    double t = std::trunc(v);
    // Converting an out-of-range double to int32_t is undefined, hence the clamp; the low 16 bits
    // are then kept, so 40000 becomes -25536.
    t = std::clamp(t, -2147483648.0, 2147483647.0);
    return int16_t(int32_t(t));
}

} // namespace

int32_t RoundedDistance(int32_t dx, int32_t dy) {
    return int32_t(std::hypot(double(dx), double(dy)) + 0.5);
}

void RotateScalePoint(int16_t &x, int16_t &y, double angle, double factor) {
    double r = std::hypot(double(x), double(y));
    double a = std::atan2(double(y), double(x));
    x = TruncTo16(std::cos(a + angle) * r * factor + 0.5);
    y = TruncTo16(std::sin(a + angle) * r * factor + 0.5);
}

// Truncation pulls points towards the centre: with count 4 and radius 100, vertex 1 lands at (cx,
// cy + 99).
void PolygonVertexPosition(int16_t cx, int16_t cy, int16_t i, int16_t count, int16_t radius,
                           int16_t *x, int16_t *y) {
    *x = int16_t(cx + TruncTo16(std::cos(i * 6.28 / count) * radius));
    *y = int16_t(cy + TruncTo16(std::sin(i * 6.2832 / count) * radius));
}

void PlacePolygonVertices(int16_t cx, int16_t cy, int16_t count, int16_t radius) {
    for (int16_t i = 0; i < count; i++) {
        int16_t x, y;
        PolygonVertexPosition(cx, cy, i, count, radius, &x, &y);
        CreateObject(kVertex, -1, x, y);
    }
}
