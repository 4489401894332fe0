// Every line the library draws against a plain pixel-by-pixel reference:
// all styles, both widths, both write modes, lines inside, across every
// edge of the clip rectangle and wholly outside it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graph.h"

namespace {

struct Segment {
    int x1, y1, x2, y2;
};

// One byte per pixel, row by row from the top with no padding, so that it can be compared directly
// with the framebuffer.
struct RefScreen {
    int width, height;
    std::vector<uint8_t> pixels;
};

// All four edges are inclusive.
struct RefClip {
    int x1, y1, x2, y2;
};

// Pixel i of n + 1 (stepping the major axis upwards) is at major a0 + sa i,
// minor b0 + sb floor((2 i dm + n) / 2n); the pattern counts from (x1, y1).
void RefSpan(RefScreen &s, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t pattern,
             uint8_t c, bool xorMode, const RefClip &r) {
    // With coordinates up to 2^28 either side of zero, n can reach 2^29 and 2 * i * dm can reach
    // 2^59, so 64 bits are needed.
    int64_t dx = std::llabs(x2 - x1), dy = std::llabs(y2 - y1);
    bool xMajor = dx >= dy;
    bool reversed = xMajor ? x2 < x1 : y2 < y1;
    // Halves round away from the start, so the direction would matter without this swap. From
    // (0,0) to (2,1) the middle pixel is (1,1); walked from (2,1) it would be (1,0). After the
    // swap the major axis runs upwards and both directions light the same pixels.
    if (reversed) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    int64_t n = xMajor ? dx : dy, dm = xMajor ? dy : dx;
    int64_t a0 = xMajor ? x1 : y1, b0 = xMajor ? y1 : x1;
    int64_t sa = (xMajor ? x2 >= x1 : y2 >= y1) ? 1 : -1,
            sb = (xMajor ? y2 >= y1 : x2 >= x1) ? 1 : -1;
    int64_t aLo = xMajor ? r.x1 : r.y1, aHi = xMajor ? r.x2 : r.y2;
    // Only the steps whose major coordinate is on the screen can show.
    int64_t from = std::max<int64_t>(0, sa > 0 ? aLo - a0 : a0 - aHi);
    int64_t to = std::min<int64_t>(n, sa > 0 ? aHi - a0 : a0 - aLo);
    for (int64_t i = from; i <= to; i++) {
        int64_t a = a0 + sa * i;
        // A line of one point has n = 0, which would otherwise divide by zero.
        int64_t b = b0 + sb * (n == 0 ? 0 : (2 * i * dm + n) / (2 * n));
        int64_t x = xMajor ? a : b, y = xMajor ? b : a;
        if (x < r.x1 || x > r.x2 || y < r.y1 || y > r.y2)
            continue;
        // The pattern belongs to the caller's first point, so a swapped line counts backwards:
        // drawn from x = 10 to 0, the pixel at x = 0 is step 10.
        int64_t step = reversed ? n - i : i;
        // The highest bit comes first and the pattern repeats every 16 steps. 0xFC78 lights steps
        // 0 to 5 and 9 to 12.
        if (!(pattern >> (15 - (step & 15)) & 1))
            continue;
        uint8_t &p = s.pixels[size_t(y) * size_t(s.width) + size_t(x)];
        p = xorMode ? uint8_t(p ^ c) : c;
    }
}

void RefLine(RefScreen &s, Segment l, uint16_t pattern, bool thick, uint8_t c, bool xorMode,
             const RefClip &r) {
    constexpr int kFar = 1 << 28;
    // One coordinate beyond the limit drops the whole line. The test is on absolute screen
    // coordinates, and for a thick line on the centre line only.
    for (int v : {l.x1, l.y1, l.x2, l.y2})
        if (std::abs(v) > kFar)
            return;
    RefSpan(s, l.x1, l.y1, l.x2, l.y2, pattern, c, xorMode, r);
    if (!thick)
        return;
    bool xMajor = std::abs(l.x2 - l.x1) >= std::abs(l.y2 - l.y1);
    // A thick line is three equal lines side by side across the minor axis. Their ends shift
    // together, so they have the same steps and never share a pixel, and in XOR mode each pixel
    // flips once.
    for (int d : {-1, 1}) {
        int ox = xMajor ? 0 : d, oy = xMajor ? d : 0;
        RefSpan(s, l.x1 + ox, l.y1 + oy, l.x2 + ox, l.y2 + oy, pattern, c, xorMode, r);
    }
}

// Absolute screen coordinates: short lines in every direction, lines along,
// just inside and just outside each edge of the box, lines from the corners,
// long and far lines, and random ones between points around the edges.
std::vector<Segment> LineTable(const RefClip &box) {
    std::vector<Segment> lines;
    int cx = (box.x1 + box.x2) / 2, cy = (box.y1 + box.y2) / 2;
    for (int dx = -3; dx <= 3; dx++)
        for (int dy = -3; dy <= 3; dy++)
            lines.push_back({cx, cy, cx + dx * 7 + dy, cy + dy * 5 - dx});
    lines.push_back({cx, cy, cx, cy});
    std::vector<int> xs, ys;
    // Negative offsets lie outside the box, 0 on its edge and positive ones inside, on both sides
    // alike: -40 gives x = 60 and x = 440 for a box from 100 to 400.
    for (int d : {-40, -2, -1, 0, 1, 2}) {
        xs.push_back(box.x1 + d);
        xs.push_back(box.x2 - d);
        ys.push_back(box.y1 + d);
        ys.push_back(box.y2 - d);
    }
    xs.push_back(cx);
    ys.push_back(cy);
    // Horizontal and vertical lines at every probe, across and along edges.
    for (int y : ys) {
        lines.push_back({box.x1 - 50, y, box.x2 + 50, y});
        lines.push_back({cx, y, box.x2 + 3, y});
        // Three pixels drawn right to left across the left edge, from 101 to 99.
        lines.push_back({box.x1 + 1, y, box.x1 - 1, y});
    }
    for (int x : xs) {
        lines.push_back({x, box.y1 - 50, x, box.y2 + 50});
        lines.push_back({x, cy, x, box.y1 - 3});
        lines.push_back({x, box.y2 - 1, x, box.y2 + 1});
    }
    // From every probe point towards the middle and through it.
    for (int x : xs)
        for (int y : ys) {
            lines.push_back({x, y, cx, cy});
            // The extra 3 and -2 keep the far end from being an exact mirror of the start, so the
            // line passes beside the middle.
            lines.push_back({x, y, 2 * cx - x + 3, 2 * cy - y - 2});
        }
    // Diagonals through and beside the corners.
    for (int d : {-1, 0, 1}) {
        // At the top left corner (100,80), d = -1 enters through the left edge at (100,81), d = 0
        // at the corner itself and d = 1 through the top at (101,80).
        lines.push_back({box.x1 - 30 + d, box.y1 - 30, box.x1 + 30 + d, box.y1 + 30});
        lines.push_back({box.x2 + 30 + d, box.y1 - 30, box.x2 - 30 + d, box.y1 + 30});
        lines.push_back({box.x1 - 30, box.y2 + 30 + d, box.x1 + 30, box.y2 - 30 + d});
        lines.push_back({box.x2 + 30, box.y2 + 30, box.x2 - 30 + d, box.y2 - 30});
    }
    // Long, far and beyond-far lines.
    constexpr int kFar = 1 << 28;
    lines.push_back({-40000, -30000, 40000, 31000});
    // The single step down falls at i = 3000, which is x = 0, the first visible column.
    lines.push_back({-3000, cy, 3000, cy + 1});
    lines.push_back({cx, -kFar, cx + 1, kFar});
    lines.push_back({-kFar, -kFar + 7, kFar, kFar});
    // This line and the next reach one past the limit, so nothing of them may be drawn.
    lines.push_back({-kFar - 1, cy, cx, cy});
    lines.push_back({cx, cy, cx, kFar + 1});
    // The fixed seed repeats the same lines on each run with the same library, so a failure can be
    // reproduced.
    std::mt19937 random(11);
    std::uniform_int_distribution<size_t> pickX(0, xs.size() - 1), pickY(0, ys.size() - 1);
    std::uniform_int_distribution<int> wide(-3000, 3000);
    for (int i = 0; i < 60; i++)
        lines.push_back(
            {xs[pickX(random)], ys[pickY(random)], xs[pickX(random)], ys[pickY(random)]});
    for (int i = 0; i < 30; i++)
        lines.push_back({wide(random), wide(random), wide(random), wide(random)});
    return lines;
}

struct Viewport {
    int16_t x1, y1, x2, y2;
    bool clip;
};

struct Style {
    int16_t style;
    uint16_t pattern;
};

} // namespace

TEST(GraphLines, EveryLineIsTheReferenceLine) {
    OpenGraph(kVgaDriver, kVgaHiMode);
    ASSERT_EQ(GraphResult(), kGraphOk);
    const int width = GetMaxX() + 1, height = GetMaxY() + 1;
    // The second and third share one box with clipping on and off; the last two are a single
    // column and a single row.
    const Viewport viewports[] = {
        {0, 0, int16_t(width - 1), int16_t(height - 1), true},
        {100, 80, 400, 300, true},
        {100, 80, 400, 300, false},
        {0, 0, 0, int16_t(height - 1), true},
        {200, 0, int16_t(width - 1), 0, true},
    };
    const Style styles[] = {{kSolidLine, 0},  {kDottedLine, 0},       {kCenterLine, 0},
                            {kDashedLine, 0}, {kUserBitLine, 0xA5C3}, {kUserBitLine, 0x8001}};
    // Entry s is the pattern expected for styles[s], so both arrays must keep the same order and
    // length.
    const uint16_t patterns[] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8, 0xA5C3, 0x8001};
    const RefClip box = {100, 80, 400, 300};
    const std::vector<Segment> lines = LineTable(box);
    for (const Viewport &v : viewports)
        for (size_t s = 0; s < std::size(styles); s++)
            for (int16_t thickness : {kNormalWidth, kThickWidth})
                for (int16_t mode : {kCopyPut, kXorPut}) {
                    SetViewport(0, 0, int16_t(width - 1), int16_t(height - 1), true);
                    // A background other than 0 tells the write modes apart: colour 1 gives 1 when
                    // copied but 4 when XORed with 5.
                    SetBkColor(5);
                    ClearDevice();
                    SetViewport(v.x1, v.y1, v.x2, v.y2, v.clip);
                    SetLineStyle(styles[s].style, styles[s].pattern, thickness);
                    SetWriteMode(mode);
                    RefScreen want{width, height, std::vector<uint8_t>(size_t(width) * height, 5)};
                    RefClip clip = v.clip ? RefClip{v.x1, v.y1, v.x2, v.y2}
                                          : RefClip{0, 0, width - 1, height - 1};
                    for (size_t i = 0; i < lines.size(); i++) {
                        const Segment &l = lines[i];
                        // The colours run from 1 to 15 and never 0, which would leave no trace in
                        // XOR mode.
                        uint8_t colour = uint8_t(1 + i % 15);
                        SetColor(colour);
                        // Line takes coordinates relative to the viewport, clipped or not, while
                        // the reference works in absolute ones.
                        Line(l.x1 - v.x1, l.y1 - v.y1, l.x2 - v.x1, l.y2 - v.y1);
                        RefLine(want, l, patterns[s], thickness == kThickWidth, colour,
                                mode == kXorPut, clip);
                        // The rows the line spans after each line, the whole screen
                        // after the last.
                        size_t from = 0, to = want.pixels.size();
                        // Comparing the whole screen after each of several hundred lines in 120
                        // setups would be slow. A line from y = 80 to 85 is checked on rows 79 to
                        // 86, the extra row each side being for thick lines. Stray pixels
                        // elsewhere show up in the last, full comparison, which then names the
                        // last line and not the one at fault.
                        if (i + 1 < lines.size()) {
                            int top = std::clamp(std::min(l.y1, l.y2) - 1, 0, height - 1);
                            int bottom = std::clamp(std::max(l.y1, l.y2) + 1, 0, height - 1);
                            from = size_t(top) * size_t(width);
                            to = size_t(bottom + 1) * size_t(width);
                        }
                        Framebuffer f = CurrentFramebuffer();
                        if (std::memcmp(f.pixels + from, want.pixels.data() + from, to - from) == 0)
                            continue;
                        size_t at = from;
                        // No bound is needed, because memcmp has already found a difference in
                        // this range.
                        while (f.pixels[at] == want.pixels[at])
                            at++;
                        FAIL() << "line " << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2
                               << " viewport " << v.x1 << "," << v.y1 << " " << v.x2 << "," << v.y2
                               << (v.clip ? " clipped" : "") << " style " << s << " thickness "
                               << thickness << " mode " << mode << ": pixel " << at % size_t(width)
                               << "," << at / size_t(width) << " is " << int(f.pixels[at])
                               << ", not " << int(want.pixels[at]);
                    }
                }
    SetWriteMode(kCopyPut);
    SetLineStyle(kSolidLine, 0, kNormalWidth);
    CloseGraph();
}
