/*
 * Coordinate arithmetic, texture name fields and object-creating helpers for the map operations.
 * Turns go through polar form in floating point and come back truncated; RotateScaleOffset reports
 * a result too large for 32 bits, while the 16-bit functions simply narrow it. SplitLineDefAt and
 * PlacePolygonVertices do not check what CreateObject returns, so their callers must make sure
 * there is room first.
 */
#include "operations/geometryutil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "level/levelmodel.h"
#include "operations/objectlifetime.h"
#include "operations/operationdialogs.h"

int16_t ClampToCoordinate(int32_t v) {
    if (v < kMinCoordinate)
        return static_cast<int16_t>(kMinCoordinate);
    if (v > kMaxCoordinate)
        return static_cast<int16_t>(kMaxCoordinate);
    return static_cast<int16_t>(v);
}

namespace {

bool TruncatedToInt32(double v, int32_t *out) {
    double t = std::trunc(v);
    // Converting a double outside the int32_t range is undefined, hence the test first. Written as
    // a negation, it also turns away NaN, which fails both comparisons.
    if (!(t >= -2147483648.0 && t <= 2147483647.0))
        return false;
    *out = static_cast<int32_t>(t);
    return true;
}

} // namespace

// Both results are worked out before either is stored, so on false x and y keep their old values.
// Turning (10, 0) by a quarter turn with factor 2 gives (0, 20).
bool RotateScaleOffset(int32_t *x, int32_t *y, double angle, double factor) {
    double r = std::hypot(static_cast<double>(*x), static_cast<double>(*y));
    double a = std::atan2(static_cast<double>(*y), static_cast<double>(*x));
    int32_t nx, ny;
    if (!TruncatedToInt32(std::cos(a + angle) * r * factor + 0.5, &nx) ||
        !TruncatedToInt32(std::sin(a + angle) * r * factor + 0.5, &ny))
        return false;
    *x = nx;
    *y = ny;
    return true;
}

void LineDefMidpoint32(int n, int16_t *x, int16_t *y) {
    const Vertex &s = VertexArray[LineDefArray[n].startVertex];
    const Vertex &e = VertexArray[LineDefArray[n].endVertex];
    *x = static_cast<int16_t>((static_cast<int32_t>(s.x) + e.x) / 2);
    *y = static_cast<int16_t>((static_cast<int32_t>(s.y) + e.y) / 2);
}

int SplitLineDefAt(int l, int v) {
    // The copy must be made while l still has its old end, which the copy keeps. Splitting 2 to 7
    // at Vertex 9 gives l from 2 to 9 and n from 9 to 7.
    int n = CreateObject(kLineDef, l);
    // CreateObject may have moved the arrays: index afresh.
    LineDefArray[l].endVertex = static_cast<int16_t>(v);
    LineDefArray[n].startVertex = static_cast<int16_t>(v);
    // The new half gets SideDefs of its own, so that a later change to one half's textures does
    // not show on the other.
    if (LineDefArray[l].sideDef1 >= 0) {
        int side = CreateObject(kSideDef, LineDefArray[l].sideDef1);
        LineDefArray[n].sideDef1 = static_cast<int16_t>(side);
    }
    if (LineDefArray[l].sideDef2 >= 0) {
        int side = CreateObject(kSideDef, LineDefArray[l].sideDef2);
        LineDefArray[n].sideDef2 = static_cast<int16_t>(side);
    }
    return n;
}

void TellObjectLimit(const char *what) {
    char line[80];
    std::snprintf(line, sizeof line, "a level holds at most %d objects of a kind.",
                  kMaxObjectCount);
    OperationDialogs.pressAnyKey(what, line);
}

// Padding the name the same way lets all 8 bytes be compared; a full 8-character field has no NUL
// for a string compare to stop at. Case matters.
bool TextureIs(const char field[8], const char *name) {
    char padded[8];
    SetTexture(padded, name);
    return std::memcmp(field, padded, 8) == 0;
}

bool TextureIsEmpty(const char field[8]) { return field[0] == '-'; }

// A longer name is cut to 8 characters. The field is cleared before the copy, so name must not
// point into it.
void SetTexture(char field[8], const char *name) {
    size_t n = strnlen(name, 8);
    std::memset(field, 0, 8);
    std::memcpy(field, name, n);
}

namespace {

// A coordinate as the 16-bit result of a truncated value.
int16_t TruncTo16(double v) {
    double t = std::trunc(v);
    // Keeps the conversion to 32 bits defined; the step to 16 bits then keeps the low bits, so
    // 40000 becomes -25536.
    t = std::clamp(t, -2147483648.0, 2147483647.0);
    return int16_t(int32_t(t));
}

} // namespace

int32_t RoundedDistance(int32_t dx, int32_t dy) {
    return int32_t(std::hypot(double(dx), double(dy)) + 0.5);
}

void RotateScalePoint(int16_t &x, int16_t &y, double angle, double factor) {
    // Radius and angle are both taken before x is overwritten, since y's result depends on the old
    // x too.
    double r = std::hypot(double(x), double(y));
    double a = std::atan2(double(y), double(x));
    x = TruncTo16(std::cos(a + angle) * r * factor + 0.5);
    y = TruncTo16(std::sin(a + angle) * r * factor + 0.5);
}

// Offsets are truncated without adding 0.5: vertex 1 of 4 at radius 100 lies at (0, 99) from the
// centre. Vertex 0 lies directly to the right.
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
