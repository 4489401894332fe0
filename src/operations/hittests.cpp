#include "operations/hittests.h"

#include <cstdlib>
#include <initializer_list>

#include "app/settings.h"
#include "level/levelmodel.h"
#include "screen/drawing.h"
#include "screen/graphics.h"
#include "screen/pointer.h"

namespace {

int16_t Wrap16(int32_t v) { return static_cast<int16_t>(v); }

void OrderCorners(int *x1, int *y1, int *x2, int *y2) {
    if (*x1 > *x2) {
        int t = *x1;
        *x1 = *x2;
        *x2 = t;
    }
    if (*y1 > *y2) {
        int t = *y1;
        *y1 = *y2;
        *y2 = t;
    }
}

// A screen point of the map area to a map point: the differences from the
// view's centre are 16-bit, the division floating point, truncated.
void ScreenToMapPoint(int sx, int sy, int *mx, int *my) {
    float scale = Settings.ViewScale;
    int16_t dx = Wrap16(sx - CenterX);
    int16_t dy = Wrap16(CenterY - sy);
    *mx = Wrap16(static_cast<int32_t>(dx / scale) + ViewOriginX);
    *my = Wrap16(static_cast<int32_t>(dy / scale) + ViewOriginY);
}

bool InBox(int x, int y, int x1, int y1, int x2, int y2) {
    return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

// Things and Vertices: nearest to the box centre by |dx| + |dy|; on a box of
// zero width the first one on that vertical segment, however far.
template <typename Record>
int FindPointInBox(const Record *array, int count, int x1, int y1, int x2, int y2, int cx, int cy) {
    int32_t best = 9999999;
    int answer = -1;
    for (int n = 0; n < count; n++) {
        int x = array[n].x;
        int y = array[n].y;
        if (!InBox(x, y, x1, y1, x2, y2))
            continue;
        if (x1 == x2)
            return n;
        int32_t d = std::abs(cx - x) + std::abs(cy - y);
        if (d < best) {
            best = d;
            answer = n;
        }
    }
    return answer;
}

// Some LineDef with a SideDef in Sector s has an end point at or left of cx.
bool SectorReachesLeftOf(int s, int cx) {
    for (int i = 0; i < LineDefCount; i++) {
        const LineDef &ld = LineDefArray[i];
        if (SectorOfSide(ld.sideDef1) != s && SectorOfSide(ld.sideDef2) != s)
            continue;
        if (VertexArray[ld.startVertex].x <= cx || VertexArray[ld.endVertex].x <= cx)
            return true;
    }
    return false;
}

// The Sector around (cx, cy): follow a ray towards increasing x and take the
// Sector of the nearest LineDef side it meets.
int FindSectorAt(int cx, int cy) {
    int32_t best = 32767;
    int answer = -1;
    for (int i = 0; i < LineDefCount; i++) {
        const LineDef &ld = LineDefArray[i];
        int32_t sx = VertexArray[ld.startVertex].x;
        int32_t sy = VertexArray[ld.startVertex].y;
        int32_t ex = VertexArray[ld.endVertex].x;
        int32_t ey = VertexArray[ld.endVertex].y;
        if ((cy < sy) == (cy < ey))
            continue;
        // Differences of 16-bit coordinates take 17 bits: the product is
        // formed in 64 bits so that it cannot overflow.
        int64_t u = sx + static_cast<int64_t>(ex - sx) * (cy - sy) / (ey - sy);
        if (u < cx || u >= best)
            continue;
        int side = ld.sideDef1;
        if (ey >= sy && ld.sideDef2 >= 0)
            side = ld.sideDef2;
        int s = SectorOfSide(side);
        if (s >= 0 && SectorReachesLeftOf(s, cx))
            answer = s;
        best = static_cast<int32_t>(u); // below 32767 here
    }
    return answer;
}

void MapBoundsCentre(int16_t *x, int16_t *y) {
    *x = Wrap16((LevelMinX + LevelMaxX) / 2);
    *y = Wrap16((LevelMinY + LevelMaxY) / 2);
}

// The sums are formed in 32 bits: a 16-bit sum past 32767 would wrap and
// put the midpoint far from the LineDef. The halves always fit.
void LineDefMidpoint(int n, int16_t *x, int16_t *y) {
    const Vertex &s = VertexArray[LineDefArray[n].startVertex];
    const Vertex &e = VertexArray[LineDefArray[n].endVertex];
    *x = Wrap16((s.x + e.x) / 2);
    *y = Wrap16((s.y + e.y) / 2);
}

bool LineDefInside(const LineDef &ld, int x1, int y1, int x2, int y2) {
    const Vertex &s = VertexArray[ld.startVertex];
    const Vertex &e = VertexArray[ld.endVertex];
    return InBox(s.x, s.y, x1, y1, x2, y2) && InBox(e.x, e.y, x1, y1, x2, y2);
}

} // namespace

int LastObjectNumber(ObjectKind kind) {
    switch (kind) {
    case kThing: return ThingCount - 1;
    case kLineDef: return LineDefCount - 1;
    case kSideDef: return SideDefCount - 1;
    case kVertex: return VertexCount - 1;
    case kSegment: return SegCount - 1;
    case kSSector: return SSectorCount - 1;
    case kSector: return SectorCount - 1;
    default: return -1;
    }
}

void ObjectPosition(ObjectKind kind, int n, int16_t *x, int16_t *y) {
    switch (kind) {
    case kThing:
        if (n >= 0 && n < ThingCount) {
            *x = ThingArray[n].x;
            *y = ThingArray[n].y;
            return;
        }
        break;
    case kVertex:
        if (n >= 0 && n < VertexCount) {
            *x = VertexArray[n].x;
            *y = VertexArray[n].y;
            return;
        }
        break;
    case kLineDef:
        if (n >= 0 && n < LineDefCount) {
            LineDefMidpoint(n, x, y);
            return;
        }
        break;
    case kSideDef:
        if (n >= 0) {
            for (int i = 0; i < LineDefCount; i++) {
                if (LineDefArray[i].sideDef1 == n || LineDefArray[i].sideDef2 == n) {
                    LineDefMidpoint(i, x, y);
                    return;
                }
            }
        }
        break;
    case kSector:
        if (n >= 0) {
            int32_t sumX = 0;
            int32_t sumY = 0;
            int32_t points = 0;
            for (int i = 0; i < LineDefCount; i++) {
                const LineDef &ld = LineDefArray[i];
                if (SectorOfSide(ld.sideDef1) != n && SectorOfSide(ld.sideDef2) != n)
                    continue;
                sumX += VertexArray[ld.startVertex].x + VertexArray[ld.endVertex].x;
                sumY += VertexArray[ld.startVertex].y + VertexArray[ld.endVertex].y;
                points += 2;
            }
            if (points > 0) {
                *x = Wrap16(sumX / points);
                *y = Wrap16(sumY / points);
                return;
            }
        }
        break;
    default: break;
    }
    MapBoundsCentre(x, y);
}

void UpdateMapBounds(int v) {
    if (v < 0 || v >= VertexCount)
        return;
    WidenLevelBounds(VertexArray[v]);
}

bool LineDefCrossesBox(int n, int x1, int y1, int x2, int y2) {
    const LineDef &ld = LineDefArray[n];
    int sx = VertexArray[ld.startVertex].x;
    int sy = VertexArray[ld.startVertex].y;
    int ex = VertexArray[ld.endVertex].x;
    int ey = VertexArray[ld.endVertex].y;
    if (InBox(sx, sy, x1, y1, x2, y2) || InBox(ex, ey, x1, y1, x2, y2))
        return true;
    // Differences of 16-bit coordinates take 17 bits (a 16-bit difference
    // would wrap on a LineDef longer than 32767); their products 34.
    int64_t dx = ex - sx;
    int64_t dy = ey - sy;
    // Horizontal edges: where the line meets y = edge.
    for (int edge : {y1, y2}) {
        if ((edge < sy) != (edge < ey)) {
            int64_t x = sx + dx * (edge - sy) / dy;
            if (x1 <= x && x <= x2)
                return true;
        }
    }
    // Vertical edges: where the line meets x = edge.
    for (int edge : {x1, x2}) {
        if ((edge < sx) != (edge < ex)) {
            int64_t y = sy + dy * (edge - sx) / dx;
            if (y1 <= y && y <= y2)
                return true;
        }
    }
    return false;
}

int FindObjectInBox(bool screen, ObjectKind kind, int x1, int y1, int x2, int y2) {
    if (screen) {
        ScreenToMapPoint(x1, y1, &x1, &y1);
        ScreenToMapPoint(x2, y2, &x2, &y2);
    }
    OrderCorners(&x1, &y1, &x2, &y2);
    // The centre's sums in 32 bits: a 16-bit sum would wrap for a box past
    // 16383 and look for the object on the other side of the map.
    int cx = (x1 + x2) / 2;
    int cy = (y1 + y2) / 2;
    switch (kind) {
    case kThing: return FindPointInBox(ThingArray, ThingCount, x1, y1, x2, y2, cx, cy);
    case kVertex: return FindPointInBox(VertexArray, VertexCount, x1, y1, x2, y2, cx, cy);
    case kLineDef: {
        for (int n = 0; n < LineDefCount; n++)
            if (LineDefCrossesBox(n, cx - 1, cy - 1, cx + 1, cy + 1))
                return n;
        for (int n = 0; n < LineDefCount; n++)
            if (LineDefCrossesBox(n, x1, y1, x2, y2))
                return n;
        return -1;
    }
    case kSector: return FindSectorAt(cx, cy);
    default: return -1;
    }
}

int PickObjectAtPointer(ObjectKind kind, int range) {
    if (range != 0) {
        int scaled = static_cast<int>(range * Settings.ViewScale);
        if (scaled >= range)
            range = scaled;
    }
    int mx = MouseMapX;
    int my = MouseMapY;
    return FindObjectInBox(true, kind, mx - range, my - range, mx + range, my + range);
}

ObjectSelection CollectObjectsInBox(ObjectKind kind, int x1, int y1, int x2, int y2) {
    OrderCorners(&x1, &y1, &x2, &y2);
    ObjectSelection list = nullptr;
    switch (kind) {
    case kThing:
        for (int n = 0; n < ThingCount; n++)
            if (InBox(ThingArray[n].x, ThingArray[n].y, x1, y1, x2, y2))
                SelectObject(&list, n);
        break;
    case kVertex:
        for (int n = 0; n < VertexCount; n++)
            if (InBox(VertexArray[n].x, VertexArray[n].y, x1, y1, x2, y2))
                SelectObject(&list, n);
        break;
    case kLineDef:
        for (int n = 0; n < LineDefCount; n++)
            if (LineDefInside(LineDefArray[n], x1, y1, x2, y2))
                SelectObject(&list, n);
        break;
    case kSector:
        for (int n = 0; n < SectorCount; n++)
            SelectObject(&list, n);
        for (int n = 0; n < LineDefCount; n++) {
            const LineDef &ld = LineDefArray[n];
            if (LineDefInside(ld, x1, y1, x2, y2))
                continue;
            for (int s : {SectorOfSide(ld.sideDef1), SectorOfSide(ld.sideDef2)})
                if (s >= 0)
                    UnSelectObject(&list, s);
        }
        break;
    default: break;
    }
    return list;
}
