#include "mapedit/mapview.h"

#include <cmath>
#include <cstdint>

#include "app/settings.h"
#include "level/levelmodel.h"
#include "mapedit/editstate.h"
#include "operations/hittests.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "screen/drawing.h"
#include "screen/graphics.h"
#include "screen/pointer.h"
#include "screen/repaint.h"

bool AutoScrolling = false;

namespace {

constexpr int16_t kCoarsestGrid = 256;
constexpr int16_t kFinestGrid = 8;
constexpr int kMaxScrollDelay = 500;
constexpr float kScaleOfKeyZero = 0.1f;
constexpr double kEdgeScrollFactor = 2.0;

int16_t Wrap16(int32_t v) { return static_cast<int16_t>(v); }

// Map units from the centre to a pixel offset at the current scale.
int32_t PixelsToMap(int32_t pixels) {
    return static_cast<int32_t>(std::trunc(Wrap16(pixels) / double(Settings.ViewScale)));
}

// A view origin moved by a scroll: held at the ends of the 16-bit map
// instead of wrapping to its other side, where the bounds tests would send
// it on for ever.
int16_t Clamp16(int32_t v) {
    return static_cast<int16_t>(v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : v);
}

// The map point shown at a pixel, without the 16-bit wrap, for the bounds
// tests of scrolling.
int32_t ShownX(int sx) { return PixelsToMap(sx - CenterX) + ViewOriginX; }
int32_t ShownY(int sy) { return PixelsToMap(CenterY - sy) + ViewOriginY; }

void RepaintAll() {
    RedrawMap = true;
    RedrawMenuBar = true;
    RedrawStatusLine = true;
}

} // namespace

int16_t MapXAt(int sx) { return Wrap16(PixelsToMap(sx - CenterX) + ViewOriginX); }
int16_t MapYAt(int sy) { return Wrap16(PixelsToMap(CenterY - sy) + ViewOriginY); }
int16_t PointerMapX() { return MapXAt(MouseMapX); }
int16_t PointerMapY() { return MapYAt(MouseMapY); }

void CentreViewOn(int16_t x, int16_t y) {
    ViewOriginX = x;
    ViewOriginY = y;
    MouseMapX = CenterX;
    MouseMapY = CenterY;
    MoveMouseTo(CenterX, int16_t(2 * CharHeight + CenterY));
}

float ScaleStepIn(float scale) {
    if (scale < 1.0f)
        return float(1.0 / (1.0 / double(scale) - 1.0));
    return scale * 2.0f;
}

float ScaleStepOut(float scale) {
    if (scale < 1.0f)
        return float(1.0 / (1.0 / double(scale) + 1.0));
    return scale / 2.0f;
}

void ZoomAboutPointer(float newScale) {
    ViewOriginX = Wrap16(ViewOriginX + PixelsToMap(MouseMapX - CenterX));
    ViewOriginY = Wrap16(ViewOriginY + PixelsToMap(CenterY - MouseMapY));
    Settings.ViewScale = newScale;
    ViewOriginX = Wrap16(ViewOriginX - PixelsToMap(MouseMapX - CenterX));
    ViewOriginY = Wrap16(ViewOriginY - PixelsToMap(CenterY - MouseMapY));
    RedrawMap = true;
}

void ZoomIn() {
    if (BoxSelecting || Dragging || !(Settings.ViewScale < kLargestScale))
        return;
    ZoomAboutPointer(ScaleStepIn(Settings.ViewScale));
    // MouseMapY counts from the top of the map area: above 0 is the bar.
    if (CurrentObject >= 0 && CentreOnZoom && MouseMapY > 0)
        JumpToObject(ModeKind(EditMode), CurrentObject, false);
}

void ZoomOut() {
    if (BoxSelecting || Dragging || !(double(Settings.ViewScale) > kSmallestScale))
        return;
    ZoomAboutPointer(ScaleStepOut(Settings.ViewScale));
}

void ZoomToDigit(int digit) { ZoomAboutPointer(digit == 0 ? kScaleOfKeyZero : float(1.0 / digit)); }

void GridKey(bool shift) {
    int16_t &step = Settings.GridStep;
    if (!shift)
        step = step == 0 ? kCoarsestGrid : step > kFinestGrid ? int16_t(step / 2) : int16_t(0);
    else
        step = step == 0 ? kFinestGrid : step < kCoarsestGrid ? int16_t(step * 2) : int16_t(0);
    RedrawMenuBar = true;
    RedrawMap = true;
}

void GridVisibleKey(bool shift) {
    if (!shift)
        Settings.GridVisible = int16_t(!Settings.GridVisible);
    else
        Settings.GridStep = 0;
    RedrawMenuBar = true;
    RedrawMap = true;
}

void GridSnapKey() {
    Settings.GridSnap = int16_t(!Settings.GridSnap);
    RedrawMenuBar = true;
}

void ScrollHalfScreen(uint16_t key) {
    int32_t across = PixelsToMap(CenterX), down = PixelsToMap(CenterY);
    switch (key) {
    case kKeyHome:
        if (ViewOriginX > LevelMinX)
            ViewOriginX = Clamp16(ViewOriginX - across);
        break;
    case kKeyEnd:
        if (ViewOriginX < LevelMaxX)
            ViewOriginX = Clamp16(ViewOriginX + across);
        break;
    case kKeyPgUp:
        if (ViewOriginY < LevelMaxY)
            ViewOriginY = Clamp16(ViewOriginY + down);
        break;
    case kKeyPgDn:
        if (ViewOriginY > LevelMinY)
            ViewOriginY = Clamp16(ViewOriginY - down);
        break;
    default: return;
    }
    RedrawMap = true;
}

void ChangeScrollDelay(int by) {
    int delay = Settings.ScrollDelay + by;
    Settings.ScrollDelay = int16_t(delay < 0                 ? 0
                                   : delay > kMaxScrollDelay ? kMaxScrollDelay
                                                             : delay);
}

void ToggleScrollStep() { ScrollStep = ScrollStep == 1 ? MapScrollSpeed : int16_t(1); }

bool ScrollAtEdge(bool keyMoved) {
    if (ReadShiftFlags() & kScrollLockFlag)
        return false;
    // A pointer gone to the terminal beside the window stays at the edge it
    // left by: that is no pointing at the edge.
    if (MousePresent && !MousePointerInWindow())
        return false;
    int16_t x = MouseMapX, y = MouseMapY;
    if (MousePresent)
        GetMouse(&x, &y, nullptr);
    bool top, bottom;
    if (keyMoved) {
        top = y <= 2 * CharHeight + 1;
        bottom = !top && y >= ScreenMaxY - 1;
    } else {
        top = y <= 0;
        bottom = !top && y >= ScreenMaxY - 9;
    }
    bool left = x <= 9;
    bool right = !left && x >= ScreenMaxX - 9;
    if (!MousePresent) {
        if (top)
            MouseMapY = int16_t(MouseMapY + ScrollStep);
        else if (bottom)
            MouseMapY = int16_t(MouseMapY - ScrollStep);
        if (left)
            MouseMapX = int16_t(MouseMapX + ScrollStep);
        else if (right)
            MouseMapX = int16_t(MouseMapX - ScrollStep);
    }
    int32_t d = int32_t(std::trunc(ScrollStep * kEdgeScrollFactor / double(Settings.ViewScale)));
    // The view moves while the map goes on beyond the edge and the origin
    // can still move: at the end of the 16-bit map it stops.
    int16_t oldX = ViewOriginX, oldY = ViewOriginY;
    if (top && ShownY(ScreenMaxY - 8 * CharHeight) < LevelMaxY)
        ViewOriginY = Clamp16(ViewOriginY + d);
    else if (bottom && ShownY(8 * CharHeight) > LevelMinY)
        ViewOriginY = Clamp16(ViewOriginY - d);
    if (left && ShownX(ScreenMaxX - 6 * CharWidth) > LevelMinX)
        ViewOriginX = Clamp16(ViewOriginX - d);
    else if (right && ShownX(6 * CharWidth) < LevelMaxX)
        ViewOriginX = Clamp16(ViewOriginX + d);
    bool moved = ViewOriginX != oldX || ViewOriginY != oldY;
    if (moved) {
        AutoScrolling = true;
        RedrawMap = true;
    }
    return moved;
}

namespace {

// The first LineDef with a SideDef in Sector s, first SideDef tested first.
int FirstLineDefOfSector(int s) {
    for (int i = 0; i < LineDefCount; i++)
        if (SectorOfSide(LineDefArray[i].sideDef1) == s ||
            SectorOfSide(LineDefArray[i].sideDef2) == s)
            return i;
    return -1;
}

// Moves the view near the middle of the Sector's first LineDef until the
// Sector is under the pointer; the last centre tried stays.
void FindSectorNearItsLineDef(int s) {
    int l = FirstLineDefOfSector(s);
    if (l < 0)
        return;
    const LineDef &ld = LineDefArray[l];
    int16_t mx = Wrap16((VertexArray[ld.startVertex].x + VertexArray[ld.endVertex].x) / 2);
    int16_t my = Wrap16((VertexArray[ld.startVertex].y + VertexArray[ld.endVertex].y) / 2);
    static const int kCorners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (int d = 1; d <= 15; d++)
        for (const auto &c : kCorners) {
            CentreViewOn(Wrap16(mx + c[0] * d), Wrap16(my + c[1] * d));
            if (PickObjectAtPointer(kSector, 2) == s)
                return;
        }
}

} // namespace

void JumpToObject(ObjectKind kind, int n, bool zoom) {
    RepaintAll();
    int16_t x, y;
    ObjectPosition(kind, n, &x, &y);
    CentreViewOn(x, y);
    if (kind == kSector && PickObjectAtPointer(kSector, 2) != n)
        FindSectorNearItsLineDef(n);
    if (zoom) {
        while (Settings.ViewScale < kLargestScale && PickObjectAtPointer(kind, 2) != n)
            Settings.ViewScale = ScaleStepIn(Settings.ViewScale);
        MoveMouseTo(MouseMapX, int16_t(MouseMapY + 2 * CharHeight));
    }
}

void SnapPoint(int16_t *x, int16_t *y) {
    int16_t step = Settings.GridStep;
    if (step == 0 || !Settings.GridSnap)
        return;
    *x = Wrap16((*x + step / 2) & ~(step - 1));
    *y = Wrap16((*y + step / 2) & ~(step - 1));
}
