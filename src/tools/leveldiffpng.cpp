/*
 * Draws the new version of a level with its changes coloured on top and writes it as a PNG with a
 * 16-colour palette. WriteDiffPicture measures both versions, derives scale and height from that
 * box, and only then creates the canvas. The layers follow from bottom to top: grey traces, the
 * map, Sector marks, other marks, legend. Drawing works in picture pixels, with Fit turning map
 * coordinates into them, and every pixel passes through Plot.
 */
#include "tools/leveldiffpng.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/files.h"
#include "platform/font.h"
#include "platform/graph.h"
#include "platform/pngfile.h"
#include "screen/colors.h"

namespace {

constexpr int kMargin = 24;
constexpr int kLegendHeight = 44;
constexpr int kMaxHeight = 1600;
constexpr int kRingRadius = 12;
// The editor's Thing cross outside Things mode, half size in map units.
constexpr int kThingCross = 7;

struct Canvas {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// The clipping for all drawing is here, so callers may pass points outside the canvas. The stored
// byte is a palette index, not a colour value.
void Plot(Canvas &c, int x, int y, int16_t colour) {
    if (x >= 0 && y >= 0 && x < c.width && y < c.height)
        c.pixels[size_t(y) * size_t(c.width) + size_t(x)] = uint8_t(colour);
}

// Half the thickness is rounded down: 1 gives a single pixel, while 2 and 3 both give a 3 by 3
// square.
void Dot(Canvas &c, int x, int y, int16_t colour, int thickness) {
    int r = thickness / 2;
    for (int dy = -r; dy <= r; dy++)
        for (int dx = -r; dx <= r; dx++)
            Plot(c, x + dx, y + dy, colour);
}

// Bresenham's algorithm for all directions, with dy kept negative so that one error term serves
// both axes. From (0, 0) to (3, 1) it plots (0, 0), (1, 0), (2, 1) and (3, 1). Both ends are
// drawn, so equal ends give one dot.
void DrawLine(Canvas &c, int x1, int y1, int x2, int y2, int16_t colour, int thickness) {
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1, err = dx + dy;
    for (;;) {
        Dot(c, x1, y1, colour, thickness);
        if (x1 == x2 && y1 == y2)
            break;
        int e2 = 2 * err;
        if (e2 >= dy)
            err += dy, x1 += sx;
        if (e2 <= dx)
            err += dx, y1 += sy;
    }
}

void DrawCircle(Canvas &c, int x, int y, int r, int16_t colour) {
    // Eight steps per pixel of radius exceed the circumference of about 6.3 per pixel, so the ring
    // has no gaps: radius 12 takes 96 steps for some 75 pixels. Tiny circles still get 16.
    int steps = std::max(16, 8 * r);
    for (int i = 0; i < steps; i++) {
        double a = 2 * M_PI * i / steps;
        Plot(c, x + int(std::lround(r * std::cos(a))), y + int(std::lround(r * std::sin(a))),
             colour);
    }
}

void DrawBox(Canvas &c, int x, int y, int r, int16_t colour) {
    DrawLine(c, x - r, y - r, x + r, y - r, colour, 1);
    DrawLine(c, x + r, y - r, x + r, y + r, colour, 1);
    DrawLine(c, x + r, y + r, x - r, y + r, colour, 1);
    DrawLine(c, x - r, y + r, x - r, y - r, colour, 1);
}

void FillRect(Canvas &c, int x1, int y1, int x2, int y2, int16_t colour) {
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            Plot(c, x, y, colour);
}

// Text in the console font, scale pixels per font pixel; the x after it.
int DrawString(Canvas &c, const BitmapFont &font, int x, int y, const std::string &text,
               int16_t colour, int scale) {
    for (unsigned char ch : text) {
        for (int row = 0; row < font.height; row++) {
            // The highest bit of the row byte is the leftmost pixel of the glyph.
            uint8_t bits = GlyphRow(font, ch, row);
            for (int col = 0; col < font.width; col++)
                if (bits & (0x80 >> col))
                    FillRect(c, x + col * scale, y + row * scale, x + col * scale + scale - 1,
                             y + row * scale + scale - 1, colour);
        }
        x += font.width * scale;
    }
    return x;
}

// Map to picture: the level's box fitted into the area above the legend.
struct Fit {
    double scale = 1;
    double left = 0, top = 0; // map x at the left edge, map y at the top edge
    int X(int x) const { return kMargin + int(std::lround((x - left) * scale)); }
    // Map y grows upwards and picture y downwards, hence top - y. With top 100 and scale 0.5, map
    // y 100 lands on row 24 and map y 0 on row 74.
    int Y(int y) const { return kMargin + int(std::lround((top - y) * scale)); }
};

struct Box {
    // Starts inside out so that the first point added sets all four edges; minX > maxX means that
    // nothing was added.
    int minX = 32767, minY = 32767, maxX = -32768, maxY = -32768;
    void Add(int x, int y) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
};

void AddLevel(Box &box, const LevelData &level, const std::vector<bool> &used) {
    // Vertices no LineDef uses are not drawn, so they must not stretch the box either.
    for (size_t i = 0; i < level.vertices.size(); i++)
        if (used[i])
            box.Add(level.vertices[i].x, level.vertices[i].y);
    for (const Thing &t : level.things)
        box.Add(t.x, t.y);
}

Fit FitPicture(Box box, int *height) {
    if (box.minX > box.maxX)
        box = Box{0, 0, 0, 0};
    // At least 1 each way, since a level of one point or one straight line would otherwise divide
    // by zero below.
    double w = std::max(1, box.maxX - box.minX), h = std::max(1, box.maxY - box.minY);
    int areaW = kDiffPictureWidth - 2 * kMargin, areaH = kMaxHeight - 2 * kMargin - kLegendHeight;
    Fit f;
    // The smaller of the two ratios, so the whole box fits both ways at one scale.
    f.scale = std::min(areaW / w, areaH / h);
    int usedH = int(std::ceil(h * f.scale));
    *height = std::max(240, usedH + 2 * kMargin + kLegendHeight);
    // Centred across; the top edge at the level's top.
    f.left = box.minX - (areaW / f.scale - w) / 2;
    // When the minimum height of 240 leaves room to spare, the level is centred in it. Of 240 rows
    // 148 are usable; a level 100 pixels high leaves 48, half of them above it.
    f.top = box.maxY + std::max(0.0, (*height - 2 * kMargin - kLegendHeight) / f.scale - h) / 2;
    return f;
}

int16_t ChangeColour(DiffChange change) {
    switch (change) {
    case kDiffAdded: return LIGHTGREEN;
    case kDiffRemoved: return LIGHTRED;
    default: return YELLOW;
    }
}

// Holds references only, so both levels and the match must outlive it.
struct Painter {
    Canvas canvas;
    Fit fit;
    const LevelData &o;
    const LevelData &n;
    const LevelMatch &m;
};

void Segment(Painter &p, const LevelData &level, const LineDef &ld, int16_t colour, int thickness) {
    const Vertex &s = level.vertices[size_t(ld.startVertex)],
                 &e = level.vertices[size_t(ld.endVertex)];
    DrawLine(p.canvas, p.fit.X(s.x), p.fit.Y(s.y), p.fit.X(e.x), p.fit.Y(e.y), colour, thickness);
}

// Takes a number of the new version. A Vertex without an old partner counts as not moved, as there
// is no old place to compare with.
bool VertexMoved(const Painter &p, int16_t v) {
    int32_t old = p.m.vertices.oldOf[size_t(v)];
    return old >= 0 && (p.o.vertices[size_t(old)].x != p.n.vertices[size_t(v)].x ||
                        p.o.vertices[size_t(old)].y != p.n.vertices[size_t(v)].y);
}

// The new version as the editor draws it, with the LineDefs whose end moved
// over a grey trace of their old place.
void DrawMap(Painter &p) {
    // A separate pass before the current LineDefs, so that no trace covers one of them.
    for (size_t k = 0; k < p.n.lineDefs.size(); k++) {
        const LineDef &ld = p.n.lineDefs[k];
        int32_t old = p.m.lineDefs.oldOf[k];
        if (old >= 0 && (VertexMoved(p, ld.startVertex) || VertexMoved(p, ld.endVertex)))
            Segment(p, p.o, p.o.lineDefs[size_t(old)], DARKGRAY, 1);
    }
    for (size_t k = 0; k < p.n.lineDefs.size(); k++) {
        const LineDef &ld = p.n.lineDefs[k];
        bool moved = p.m.lineDefs.oldOf[k] >= 0 &&
                     (VertexMoved(p, ld.startVertex) || VertexMoved(p, ld.endVertex));
        // The impassable flag chooses between the two LineDef colours.
        Segment(p, p.n, ld,
                moved            ? int16_t(YELLOW)
                : (ld.flags & 1) ? int16_t(WHITE)
                                 : int16_t(LIGHTGRAY),
                moved ? 2 : 1);
    }
    int cross = std::max(2, int(kThingCross * p.fit.scale));
    for (const Thing &t : p.n.things) {
        int x = p.fit.X(t.x), y = p.fit.Y(t.y);
        DrawLine(p.canvas, x - cross, y, x + cross, y, LIGHTGRAY, 1);
        DrawLine(p.canvas, x, y - cross, x, y + cross, LIGHTGRAY, 1);
    }
}

void MarkSector(Painter &p, int32_t sector) {
    // A missing side is negative and is ruled out before it is used as an index.
    auto in = [&](int16_t side) {
        return side >= 0 && p.n.sideDefs[size_t(side)].sector == sector;
    };
    for (const LineDef &ld : p.n.lineDefs)
        if (in(ld.sideDef1) || in(ld.sideDef2))
            Segment(p, p.n, ld, YELLOW, 2);
}

void MarkChange(Painter &p, const ObjectChange &c) {
    int16_t colour = ChangeColour(c.change);
    // A removed object exists only in the old version, so its number is valid only there.
    const LevelData &level = c.change == kDiffRemoved ? p.o : p.n;
    int cx = 0, cy = 0;
    switch (c.kind) {
    case kDiffSector:
        if (c.change != kDiffRemoved)
            MarkSector(p, c.newNumber);
        // Returns before the rings: a Sector is shown by its outline alone, and a removed one gets
        // no mark.
        return;
    case kDiffLineDef:
    case kDiffSideDef: {
        // A side record, even a removed one, belongs to a LineDef of the new version, so it uses
        // lineDef and is drawn from the new level.
        int32_t n = c.kind == kDiffSideDef     ? c.lineDef
                    : c.change == kDiffRemoved ? c.oldNumber
                                               : c.newNumber;
        Segment(p, c.kind == kDiffSideDef ? p.n : level, level.lineDefs[size_t(n)], colour, 3);
        cx = (p.fit.X(c.at[0]) + p.fit.X(c.at[2])) / 2,
        cy = (p.fit.Y(c.at[1]) + p.fit.Y(c.at[3])) / 2;
        break;
    }
    case kDiffVertex:
        cx = p.fit.X(c.at[0]), cy = p.fit.Y(c.at[1]);
        DrawBox(p.canvas, cx, cy, 3, colour);
        break;
    case kDiffThing: {
        cx = p.fit.X(c.at[0]), cy = p.fit.Y(c.at[1]);
        if (c.change == kDiffMoved) {
            // The grey line leads back to where the Thing stood before.
            const Thing &was = p.o.things[size_t(c.oldNumber)];
            DrawLine(p.canvas, p.fit.X(was.x), p.fit.Y(was.y), cx, cy, DARKGRAY, 1);
        }
        int r = std::max(3, int(16 * p.fit.scale));
        DrawLine(p.canvas, cx - r, cy, cx + r, cy, colour, 1);
        DrawLine(p.canvas, cx, cy - r, cx, cy + r, colour, 1);
        DrawCircle(p.canvas, cx, cy, r, colour);
        break;
    }
    default: return;
    }
    // The ring has a fixed size in pixels, so a small change stays easy to find in a large level.
    // Two radii make it thicker.
    DrawCircle(p.canvas, cx, cy, kRingRadius, colour);
    DrawCircle(p.canvas, cx, cy, kRingRadius + 1, colour);
}

void DrawLegend(Painter &p, const std::string &title, const LevelDiff &diff) {
    Canvas &c = p.canvas;
    int top = c.height - kLegendHeight;
    FillRect(c, 0, top, c.width - 1, c.height - 1, DARKGRAY);
    DrawLine(c, 0, top, c.width - 1, top, LIGHTGRAY, 1);
    BitmapFont font;
    std::string ignored;
    // Without a usable font the legend still shows its colour squares, only without title and
    // counts.
    bool text = LoadPsfFont(kDefaultFontPath, font, ignored) && font.height > 0;
    // Index 0 is removed, 1 added and 2 everything else, the order that labels and colours below
    // follow.
    int32_t counts[3] = {0, 0, 0};
    for (const ObjectChange &ch : diff.changes)
        counts[ch.change == kDiffAdded ? 1 : ch.change == kDiffRemoved ? 0 : 2]++;
    int y = top + (kLegendHeight - 16) / 2, x = 12;
    if (text)
        x = DrawString(c, font, x, y, title, WHITE, 2) + 32;
    const char *labels[3] = {"removed", "added", "changed"};
    int16_t colours[3] = {LIGHTRED, LIGHTGREEN, YELLOW};
    for (int i = 0; i < 3; i++) {
        FillRect(c, x, y, x + 15, y + 15, colours[i]);
        x += 24;
        if (text)
            x = DrawString(c, font, x, y, std::to_string(counts[i]) + " " + labels[i], WHITE, 2);
        x += 32;
    }
}

} // namespace

bool WriteDiffPicture(const char *path, const std::string &title, const LevelData &oldLevel,
                      const LevelData &newLevel, const LevelMatch &match, const LevelDiff &diff,
                      std::string &error) {
    Box box;
    AddLevel(box, oldLevel, match.oldVertexUsed);
    AddLevel(box, newLevel, match.newVertexUsed);
    Painter p{{}, {}, oldLevel, newLevel, match};
    int height = 0;
    p.fit = FitPicture(box, &height);
    p.canvas.width = kDiffPictureWidth;
    p.canvas.height = height;
    // Must follow FitPicture, which sets the height; Plot relies on pixels holding width times
    // height bytes.
    p.canvas.pixels.assign(size_t(p.canvas.width) * size_t(height), BLACK);
    DrawMap(p);
    // Changes over the map: sectors first, so a LineDef's own mark shows on top.
    for (const ObjectChange &c : diff.changes)
        if (c.kind == kDiffSector)
            MarkChange(p, c);
    for (const ObjectChange &c : diff.changes)
        if (c.kind != kDiffSector)
            MarkChange(p, c);
    DrawLegend(p, title, diff);
    uint8_t palette[16 * 3];
    // Widens 6-bit colour parts to 8 bits by repeating the top bits below: 63 becomes 255, 42
    // becomes 170 and 0 stays 0.
    for (int i = 0; i < 16; i++)
        for (int k = 0; k < 3; k++)
            palette[i * 3 + k] = uint8_t((kVgaPalette[i][k] << 2) | (kVgaPalette[i][k] >> 4));
    SafeWrite write;
    if (!BeginSafeWrite(path, &write)) {
        error = WriteFailureText(write.error, path);
        return false;
    }
    if (!WriteIndexedPng(write.stream, p.canvas.width, p.canvas.height, p.canvas.pixels.data(),
                         size_t(p.canvas.width), palette, 16)) {
        // Read before the abort, which gets the same structure to work on. If no cause was
        // recorded, EIO stands in, so that the error text has a reason to name.
        int cause = write.error;
        AbortSafeWrite(&write);
        error = WriteFailureText(cause ? cause : EIO, path);
        return false;
    }
    // Success is reported only after the commit, so a failure at this last step also reaches the
    // caller.
    if (!CommitSafeWrite(&write)) {
        error = WriteFailureText(write.error, path);
        return false;
    }
    return true;
}
