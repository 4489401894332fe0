/*
 * Turns the level arrays into pictures in the map area. PaintMap repaints for the EditMode or XORs
 * just the LineDefs; MarkObject and DrawDragOutline lay XOR figures on top, which the same call
 * drawn again removes. A repaint first computes the screen points of the Vertices, and the
 * culling, the lines and the vertex marks then read them. A drag begins with StartDragOutline,
 * which sets the anchor; after that the outline is drawn and erased through one remembered offset
 * and the work lists of the editor state.
 */
#include "mapedit/mapdraw.h"

#include <cmath>
#include <functional>
#include <vector>

#include "level/levelmodel.h"
#include "mapedit/editstate.h"
#include "mapedit/mapview.h"
#include "objects/typetables.h"
#include "platform/graph.h"
#include "screen/drawing.h"
#include "screen/graphics.h"
#include "screen/pointer.h"

int16_t VertexMarkColor = LIGHTGREEN;
int16_t DragAnchorX = 0, DragAnchorY = 0;

namespace {

constexpr int16_t kOtherModeThingCross = 7;
// Half the side of the highlight box, in map units: a Vertex at (100, 50) gets a box from (86, 36)
// to (114, 64).
constexpr int16_t kVertexBox = 14;
constexpr int kTickLength = 24;

// The offset at which the outline was last drawn and whether it is still on the screen. Erasing
// needs both, because the pointer has moved on by then.
struct DragOutline {
    bool drawn = false;
    int16_t dx = 0, dy = 0;
};
DragOutline outline;

int16_t Wrap16(int32_t v) { return static_cast<int16_t>(v); }

// Screen points as plain ints: zoomed in, a far point lies beyond 16 bits.
// The conversion to int truncates.
int ScreenPointX(int16_t x) {
    // With ViewOriginX -100, x 100 and a scale of 0.5, the distance of 200 map units puts the
    // point 100 pixels right of CenterX.
    return CenterX + int(Wrap16(x - ViewOriginX) * double(Settings.ViewScale));
}
int ScreenPointY(int16_t y) {
    // Map y grows upwards and screen y downwards, so the operands are swapped compared with x.
    return CenterY + int(Wrap16(ViewOriginY - y) * double(Settings.ViewScale));
}

int PreferredThickness() {
    return Settings.lineThickness == kThickWidth ? kThickWidth : kNormalWidth;
}
void SetThickness(int thickness) { SetLineStyle(kSolidLine, 0, int16_t(thickness)); }

bool ValidSector(int s) { return s >= 0 && s < SectorCount; }

void DrawLineDef(const LineDef &ld) {
    const Vertex &s = VertexArray[ld.startVertex], &e = VertexArray[ld.endVertex];
    PlotLine(s.x, s.y, e.x, e.y);
}

// The impassable bit decides between the two LineDef colours.
int16_t SidedColor(const LineDef &ld) { return (ld.flags & 1) ? OneSidedColor : TwoSidedColor; }

// Works out which map coordinates the borders of the map area show, rounds them outwards to grid
// lines and draws the lines between those bounds.
void DrawGrid() {
    int32_t step = Settings.GridStep;
    // With a power of two as step, and-ing with -step rounds down to a multiple of it, for
    // negative values too: with 64, 100 becomes 64 and -100 becomes -128.
    int32_t m = -step;
    double scale = Settings.ViewScale;
    // Rounding down already moves the left bound outwards. The right and top bounds add a step
    // first, so that rounding does not drop the last visible line.
    int32_t left = (int32_t(std::trunc(-CenterX / scale)) + ViewOriginX) & m;
    int32_t right = (int32_t(std::trunc((ScreenMaxX - CenterX) / scale)) + ViewOriginX + step) & m;
    int32_t bottom = (int32_t(std::trunc((CenterY - ScreenMaxY) / scale)) + ViewOriginY - step) & m;
    int32_t top = (int32_t(std::trunc(CenterY / scale)) + ViewOriginY + step) & m;
    // Beyond the 16-bit map there is nothing to line up with.
    auto clamp = [](int32_t v) { return v < -32768 ? -32768 : v > 32767 ? 32767 : v; };
    left = clamp(left), right = clamp(right), bottom = clamp(bottom), top = clamp(top);
    UseColor(GridColor);
    SetLineStyle(Settings.gridDashed ? kDashedLine : kSolidLine, 0, kNormalWidth);
    // The counter has 32 bits because the bound may be 32767: a 16-bit counter would wrap on the
    // step past it and the loop would not end.
    for (int32_t x = left; x <= right; x += step)
        PlotLine(int16_t(x), int16_t(bottom), int16_t(x), int16_t(top));
    for (int32_t y = bottom; y <= top; y += step)
        PlotLine(int16_t(left), int16_t(y), int16_t(right), int16_t(y));
    SetThickness(PreferredThickness());
}

// In Things mode the cross and circle take the radius and colour of the Thing's type. In the other
// modes a uniform cross only shows where the Things stand.
void DrawThings() {
    SetThickness(kNormalWidth);
    if (EditMode == kThingsMode) {
        for (int i = 0; i < ThingCount; i++) {
            const Thing &t = ThingArray[i];
            int16_t r = ThingTypeRadius(t.type);
            UseColor(ThingTypeColour(t.type));
            PlotCross(t.x, t.y, r);
            PlotCircle(t.x, t.y, r);
        }
    } else {
        UseColor(TwoSidedColor);
        for (int i = 0; i < ThingCount; i++)
            PlotCross(ThingArray[i].x, ThingArray[i].y, kOtherModeThingCross);
    }
    SetThickness(PreferredThickness());
}

// Beyond this many pixels outside the map area nothing of a line, its
// thickness or its arrow head shows.
constexpr int kCullMargin = 32;

// Screen points of the Vertices, made once per repaint.
std::vector<int> screenX, screenY;

// Has to run in each repaint before LineDefOffScreen, the line loops and DrawVertexMarks. They
// index these vectors by Vertex number without a test, and the points go stale as soon as a Vertex
// or the view changes.
void ComputeScreenPoints() {
    screenX.resize(size_t(VertexCount));
    screenY.resize(size_t(VertexCount));
    for (int i = 0; i < VertexCount; i++) {
        screenX[size_t(i)] = ScreenPointX(VertexArray[i].x);
        screenY[size_t(i)] = ScreenPointY(VertexArray[i].y);
    }
}

// Both ends beyond the same side of the map area: the clipping would draw
// nothing of it.
inline bool LineDefOffScreen(const LineDef &ld) {
    int x1 = screenX[size_t(ld.startVertex)], x2 = screenX[size_t(ld.endVertex)];
    int y1 = screenY[size_t(ld.startVertex)], y2 = screenY[size_t(ld.endVertex)];
    int right = ScreenMaxX + kCullMargin, bottom = ScreenMaxY + kCullMargin;
    // Only a side shared by both ends rules a line out. One that starts left of the area and ends
    // above it may still cut across the corner, so it is kept.
    return (x1 < -kCullMargin && x2 < -kCullMargin) || (x1 > right && x2 > right) ||
           (y1 < -kCullMargin && y2 < -kCullMargin) || (y1 > bottom && y2 > bottom);
}

// The mark's bitmap for the current scale: (width value + 1) x (height
// value + 1) pixels of VertexMarkColor.
struct VertexMarkImage {
    int width, height;
    // Has to hold the largest mark: VertexMarkSize gives at most 6 and 7, which makes 7 x 8 = 56
    // pixels of the 64 here. A larger size there needs a larger buffer.
    uint8_t pixels[8 * 8];
};

VertexMarkImage MakeVertexMark() {
    VertexMarkImage m;
    int w, h;
    VertexMarkSize(Settings.ViewScale, &w, &h);
    m.width = w + 1;
    m.height = h + 1;
    for (int i = 0; i < m.width * m.height; i++)
        m.pixels[i] = uint8_t(VertexMarkColor);
    return m;
}

// Centres the bitmap on the point: a mark of 7 x 8 pixels starts 3 pixels to the left of it and 4
// above it.
void PutVertexMark(const VertexMarkImage &m, int sx, int sy) {
    PutImage(sx - m.width / 2, sy - m.height / 2, int16_t(m.width), int16_t(m.height), m.pixels,
             -1);
}

void DrawVertexMarks() {
    VertexMarkImage m = MakeVertexMark();
    int16_t mode = GetWriteMode();
    SetWriteMode(kXorPut);
    for (int i = 0; i < VertexCount; i++) {
        int y = screenY[size_t(i)];
        if (y <= 2 * CharHeight || y >= ScreenMaxY - 2 * LineHeight)
            continue;
        // Beside the screen nothing of the mark would show.
        int x = screenX[size_t(i)];
        if (x < -m.width || x > ScreenMaxX + m.width)
            continue;
        PutVertexMark(m, x, y);
    }
    SetWriteMode(mode);
}

// Draws with the mode's colours; the pointer is hidden by the caller.
void PaintFull() {
    ClearMapArea();
    // DrawGrid must not run with a GridStep of 0: its loops would never advance.
    if (Settings.GridVisible && Settings.GridStep != 0)
        DrawGrid();
    SetThickness(PreferredThickness());
    ComputeScreenPoints();
    // The colour in force, so that UseColor runs only when the next LineDef needs another one. It
    // starts at -1 to make the first LineDef set its own.
    int16_t current = -1;
    for (int i = 0; i < LineDefCount; i++) {
        const LineDef &ld = LineDefArray[i];
        if (LineDefOffScreen(ld))
            continue;
        int16_t colour = EditMode == kVerticesMode ? TwoSidedColor : LineDefColor(EditMode, i);
        if (colour != current) {
            UseColor(colour);
            current = colour;
        }
        // The screen points made above, not worked out again for each line.
        int x1 = screenX[size_t(ld.startVertex)], y1 = screenY[size_t(ld.startVertex)];
        int x2 = screenX[size_t(ld.endVertex)], y2 = screenY[size_t(ld.endVertex)];
        if (EditMode == kVerticesMode)
            ScreenArrow(x1, y1, x2, y2);
        else
            Line(x1, y1, x2, y2);
    }
    // The marks go on after the LineDefs, since a line painted later would cut through them.
    if (EditMode == kVerticesMode)
        DrawVertexMarks();
    DrawThings();
}

void MarkThing(int n) {
    const Thing &t = ThingArray[n];
    int16_t r = int16_t(ThingTypeRadius(t.type) + 2);
    PlotBox(Wrap16(t.x - r), Wrap16(t.y - r), Wrap16(t.x + r), Wrap16(t.y + r));
    // 182 is about 65536 / 360, so an angle in degrees becomes a part of a 16-bit full turn: 90
    // gives 16380, close to the exact quarter of 16384.
    PlotVector(t.x, t.y, uint16_t(t.angle * 182));
}

// The short line from the middle of a LineDef towards its right side.
void DrawTick(const LineDef &ld) {
    const Vertex &s = VertexArray[ld.startVertex], &e = VertexArray[ld.endVertex];
    int16_t mx = Wrap16((s.x + e.x) / 2), my = Wrap16((s.y + e.y) / 2);
    int32_t dx = e.x - s.x, dy = e.y - s.y;
    double length = std::hypot(double(dx), double(dy));
    int32_t tx, ty;
    // With whole coordinates this means both ends lie on one point. The branch avoids a division
    // by zero, and the tick shrinks to a point.
    if (length < 1) {
        tx = dy / 3;
        ty = -dx / 3;
    } else {
        double scale = Settings.ViewScale;
        // Keeps the tick readable at different scales: it is 48 map units long below scale 1 and
        // 12 from 1.9 up, which makes 24 pixels at each of the scales 0.5, 1 and 2.
        double k = scale < 1 ? 2.0 : scale >= 1.9 ? 0.5 : 1.0;
        // Turning the direction (dx, dy) clockwise gives (dy, -dx). A LineDef from (0, 0) up to
        // (0, 128) at scale 1 gets the tick (24, 0), which points right.
        tx = int32_t(std::trunc(k * dy * kTickLength / length));
        ty = int32_t(std::trunc(k * -dx * kTickLength / length));
    }
    PlotLine(mx, my, Wrap16(mx + tx), Wrap16(my + ty));
}

void MarkLineDef(int n, int16_t colour) {
    const LineDef &ld = LineDefArray[n];
    SetThickness(kThickWidth);
    const Vertex &s = VertexArray[ld.startVertex], &e = VertexArray[ld.endVertex];
    PlotArrow(s.x, s.y, e.x, e.y);
    DrawTick(ld);
    // LIGHTRED marks a tag partner and ends the recursion; otherwise the Sector would mark this
    // LineDef again, and so on without end. Tags below 1 link nothing, or every untagged Sector
    // would light up.
    if (colour != LIGHTRED && ld.tag >= 1)
        for (int i = 0; i < SectorCount; i++)
            if (SectorArray[i].tag == ld.tag)
                MarkObject(kSector, i, LIGHTRED);
}

void MarkSector(int n, int16_t colour) {
    SetThickness(kThickWidth);
    for (int i = 0; i < LineDefCount; i++) {
        const LineDef &ld = LineDefArray[i];
        // One test covers both sides, so a LineDef with this Sector on each side is drawn once.
        // Drawn twice in XOR it would vanish.
        if (SectorOfSide(ld.sideDef1) == n || SectorOfSide(ld.sideDef2) == n)
            DrawLineDef(ld);
    }
    int16_t tag = SectorArray[n].tag;
    // The counterpart of the test in MarkLineDef: partners marked in LIGHTRED do not mark their
    // own partners.
    if (colour != LIGHTRED && tag >= 1)
        for (int i = 0; i < LineDefCount; i++)
            if (LineDefArray[i].tag == tag)
                MarkObject(kLineDef, i, LIGHTRED);
}

} // namespace

int16_t LineDefColor(int16_t mode, int n) {
    const LineDef &ld = LineDefArray[n];
    switch (mode) {
    // Type and tag give four cases: neither gives the sided colour, a tag alone LIGHTRED, a type
    // alone LIGHTGREEN and both together LIGHTMAGENTA.
    case kLineDefsMode:
        if (ld.type < 1)
            return ld.tag < 1 ? SidedColor(ld) : int16_t(LIGHTRED);
        return ld.tag < 1 ? int16_t(LIGHTGREEN) : int16_t(LIGHTMAGENTA);
    case kSectorsMode: {
        int16_t colour;
        int s1 = SectorOfSide(ld.sideDef1);
        if (ld.sideDef1 < 0 || !ValidSector(s1))
            colour = LIGHTRED;
        else if (SectorArray[s1].tag >= 1)
            colour = LIGHTGREEN;
        else if (SectorArray[s1].special >= 1)
            colour = LIGHTCYAN;
        else
            colour = SidedColor(ld);
        // A missing second side is normal and keeps the first side's colour. A present one
        // overrides it only if its Sector is invalid, tagged or special: a tagged first Sector
        // with a special, untagged second one gives LIGHTCYAN.
        if (ld.sideDef2 >= 0) {
            int s2 = SectorOfSide(ld.sideDef2);
            if (!ValidSector(s2))
                colour = LIGHTRED;
            else if (SectorArray[s2].tag > 0)
                colour = LIGHTGREEN;
            else if (SectorArray[s2].special > 0)
                colour = LIGHTCYAN;
        }
        return colour;
    }
    case kVerticesMode: return TwoSidedColor;
    default: return SidedColor(ld);
    }
}

void PaintMap(bool fast) {
    HidePointer();
    // The fast branch clears nothing. To erase an earlier fast picture, it must run again before
    // the view or a Vertex changes, because it computes the screen points afresh.
    if (fast) {
        SetWriteMode(kXorPut);
        UseColor(TwoSidedColor);
        ComputeScreenPoints();
        for (int i = 0; i < LineDefCount; i++) {
            const LineDef &ld = LineDefArray[i];
            if (!LineDefOffScreen(ld))
                Line(screenX[size_t(ld.startVertex)], screenY[size_t(ld.startVertex)],
                     screenX[size_t(ld.endVertex)], screenY[size_t(ld.endVertex)]);
        }
        // Copy mode is set outright, not restored, so after a fast repaint it applies whatever the
        // mode was before.
        SetWriteMode(kCopyPut);
    } else {
        PaintFull();
    }
    ShowPointer();
}

void MarkObject(ObjectKind kind, int n, int16_t colour) {
    // The number is checked here against the count of its own kind, because the Mark functions
    // index the level arrays with it untested.
    bool valid = (kind == kThing && n >= 0 && n < ThingCount) ||
                 (kind == kLineDef && n >= 0 && n < LineDefCount) ||
                 (kind == kVertex && n >= 0 && n < VertexCount) ||
                 (kind == kSector && n >= 0 && n < SectorCount);
    if (!valid)
        return;
    HidePointer();
    // Saved because MarkLineDef and MarkSector call back into this function for tag partners;
    // after each nested call the outer one has its own settings again.
    int16_t mode = GetWriteMode(), thickness = GetLineThickness(), previous = GetColor();
    SetWriteMode(kXorPut);
    UseColor(colour);
    switch (kind) {
    case kThing: MarkThing(n); break;
    case kLineDef: MarkLineDef(n, colour); break;
    case kVertex: {
        const Vertex &v = VertexArray[n];
        PlotBox(Wrap16(v.x - kVertexBox), Wrap16(v.y - kVertexBox), Wrap16(v.x + kVertexBox),
                Wrap16(v.y + kVertexBox));
        break;
    }
    case kSector: MarkSector(n, colour); break;
    default: break;
    }
    SetThickness(thickness);
    SetWriteMode(mode);
    SetColor(previous);
    ShowPointer();
}

// The list must hold each number only once: a second XOR of the same object would remove its
// highlight.
void MarkSelection(ObjectKind kind, ObjectSelection list) {
    for (SelectionEntry *e = list; e; e = e->next)
        MarkObject(kind, e->objnum, GREEN);
}

// The values are one less than the bitmap's size in pixels: scale 0.5 gives 3 and 4, and
// MakeVertexMark builds 4 x 5 pixels from them.
void VertexMarkSize(float scale, int *width, int *height) {
    if (scale < 0.12f)
        *width = 1, *height = 1;
    else if (scale < 0.32f)
        *width = 2, *height = 3;
    else if (scale < 0.99f)
        *width = 3, *height = 4;
    else if (scale < 1.9f)
        *width = 4, *height = 5;
    else
        *width = 6, *height = 7;
}

// Computes its own screen point instead of reading the repaint's vectors, so it also works for a
// Vertex created since the last repaint and for a dragged position that is not in the level.
void DrawVertexMark(int16_t x, int16_t y) {
    VertexMarkImage m = MakeVertexMark();
    int16_t mode = GetWriteMode();
    SetWriteMode(kXorPut);
    PutVertexMark(m, ScreenPointX(x), ScreenPointY(y));
    SetWriteMode(mode);
}

// Emptying the work lists makes the next DrawOutline collect the LineDefs of the new selection.
// With the lists of an earlier drag still filled, it would draw those instead.
void StartDragOutline(int16_t anchorX, int16_t anchorY) {
    DragAnchorX = anchorX;
    DragAnchorY = anchorY;
    outline = DragOutline{};
    ClearWorkLists();
}

namespace {

// The Vertices of the selected LineDefs (or of the Sector LineDefs).
std::vector<bool> EndPointsOf(ObjectSelection lineDefs) {
    std::vector<bool> moved(size_t(VertexCount), false);
    for (SelectionEntry *e = lineDefs; e; e = e->next) {
        if (e->objnum >= LineDefCount)
            continue;
        moved[size_t(LineDefArray[e->objnum].startVertex)] = true;
        moved[size_t(LineDefArray[e->objnum].endVertex)] = true;
    }
    return moved;
}

// Every LineDef that has an end point among the marked Vertices, added once.
void CollectTouchingLineDefs(const std::vector<bool> &vertices, ObjectSelection *list) {
    for (int i = 0; i < LineDefCount; i++)
        if (vertices[size_t(LineDefArray[i].startVertex)] ||
            vertices[size_t(LineDefArray[i].endVertex)])
            SelectObject(list, i);
}

void DrawMovedLineDefs(ObjectSelection list, const std::vector<bool> &moved, int16_t dx,
                       int16_t dy) {
    // An end is shifted only if its Vertex is marked. A LineDef with both ends marked moves as a
    // whole, while one with a single marked end stretches from its fixed end.
    for (SelectionEntry *e = list; e; e = e->next) {
        if (e->objnum >= LineDefCount)
            continue;
        const LineDef &ld = LineDefArray[e->objnum];
        // These are copies: the level keeps its positions while the outline is shown.
        Vertex s = VertexArray[ld.startVertex], t = VertexArray[ld.endVertex];
        if (moved[size_t(ld.startVertex)])
            s.x = Wrap16(s.x + dx), s.y = Wrap16(s.y + dy);
        if (moved[size_t(ld.endVertex)])
            t.x = Wrap16(t.x + dx), t.y = Wrap16(t.y + dy);
        PlotLine(s.x, s.y, t.x, t.y);
    }
}

// Has to produce the same pixels for the same offset, since DrawDragOutline erases by drawing
// again. The selection and the Vertices must therefore stay unchanged between drawing and erasing.
void DrawOutline(int16_t dx, int16_t dy) {
    switch (EditMode) {
    case kThingsMode:
        for (SelectionEntry *e = Selection; e; e = e->next) {
            if (e->objnum >= ThingCount)
                continue;
            const Thing &t = ThingArray[e->objnum];
            int16_t r = ThingTypeRadius(t.type);
            int16_t x = Wrap16(t.x + dx), y = Wrap16(t.y + dy);
            PlotBox(Wrap16(x - r), Wrap16(y - r), Wrap16(x + r), Wrap16(y + r));
        }
        break;
    case kLineDefsMode: {
        std::vector<bool> moved = EndPointsOf(Selection);
        if (!DragLineDefs)
            CollectTouchingLineDefs(moved, &DragLineDefs);
        DrawMovedLineDefs(DragLineDefs, moved, dx, dy);
        break;
    }
    case kVerticesMode: {
        std::vector<bool> moved(size_t(VertexCount), false);
        for (SelectionEntry *e = Selection; e; e = e->next)
            if (e->objnum < VertexCount)
                moved[size_t(e->objnum)] = true;
        // An empty list also means not collected yet, so dragging Vertices that no LineDef touches
        // repeats the search at each draw.
        if (!DragLineDefs)
            CollectTouchingLineDefs(moved, &DragLineDefs);
        for (SelectionEntry *e = Selection; e; e = e->next)
            if (e->objnum < VertexCount)
                DrawVertexMark(Wrap16(VertexArray[e->objnum].x + dx),
                               Wrap16(VertexArray[e->objnum].y + dy));
        DrawMovedLineDefs(DragLineDefs, moved, dx, dy);
        break;
    }
    // Works in two stages: first the LineDefs with a side in a selected Sector, then every LineDef
    // that touches their end points. The second stage adds the neighbours' LineDefs, which stretch
    // along.
    case kSectorsMode: {
        if (!SectorLineDefs) {
            for (int i = 0; i < LineDefCount; i++) {
                int s1 = SectorOfSide(LineDefArray[i].sideDef1),
                    s2 = SectorOfSide(LineDefArray[i].sideDef2);
                if ((s1 >= 0 && IsInSelection(Selection, s1)) ||
                    (s2 >= 0 && IsInSelection(Selection, s2)))
                    SelectObject(&SectorLineDefs, i);
            }
        }
        std::vector<bool> moved = EndPointsOf(SectorLineDefs);
        if (!DragLineDefs)
            CollectTouchingLineDefs(moved, &DragLineDefs);
        DrawMovedLineDefs(DragLineDefs, moved, dx, dy);
        break;
    }
    default: break;
    }
}

} // namespace

// Without this, an erase after a repaint would put a stray outline on the screen, as there is none
// left for the XOR to cancel.
void ForgetDragOutlineImage() { outline.drawn = false; }

void DrawDragOutline(bool erase) {
    if (erase && !outline.drawn)
        return;
    if (!erase) {
        // The offset is overwritten here, so the old outline must be erased before a new one is
        // drawn. With the anchor at 100 and the pointer at 130, dx stays 30 for the later erase,
        // wherever the pointer is then.
        outline.dx = Wrap16(PointerMapX() - DragAnchorX);
        outline.dy = Wrap16(PointerMapY() - DragAnchorY);
        outline.drawn = true;
    }
    DrawInXor(DraggingColor, kSolidLine, GetLineThickness(),
              [] { DrawOutline(outline.dx, outline.dy); });
}

void DrawInXor(int16_t colour, int16_t lineStyle, int16_t lineThickness,
               const std::function<void()> &draw) {
    HidePointer();
    // Read before anything is changed, so the caller gets its own values back. What draw calls may
    // switch the write mode itself if it restores it, as DrawVertexMark does.
    int16_t mode = GetWriteMode(), thickness = GetLineThickness(), previous = GetColor();
    SetWriteMode(kXorPut);
    UseColor(colour);
    SetLineStyle(lineStyle, 0, lineThickness);
    draw();
    SetThickness(thickness);
    SetWriteMode(mode);
    SetColor(previous);
    ShowPointer();
}
