/*
 * Draws BGI-style graphics into one in-memory image with a byte per pixel, each byte an index into
 * a 256-entry palette. All calls share one global state, and a successful OpenGraph must come
 * first: until then the drawing calls return without effect. A drawing call adds the viewport
 * origin to its coordinates, keeps to the allowed area, writes the bytes and raises a generation
 * counter. CurrentFramebuffer hands out the image, palette and counter, so a reader can tell when
 * something may have changed. Failures are stored for GraphResult, which fetches and clears the
 * code.
 */
#include "platform/graph.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/events.h"
#include "platform/font.h"
#include "platform/text.h"
#include "platform/timer.h"

namespace {

struct ModeInfo {
    int16_t mode;
    int16_t width;
    int16_t height;
};

// The "driver files" this library knows.
struct DriverFile {
    const char *name;
    // A power of two up to 256, because colours - 1 becomes the mask for colour numbers.
    int16_t colours;
    std::vector<ModeInfo> modes;
};

const DriverFile kVgaFile = {"VGA", 16, {{2, 640, 480}}};
const DriverFile kDriverFiles[] = {
    {"VESA", 256, {{0, 640, 400}, {1, 640, 480}, {2, 800, 600}, {3, 1024, 768}, {4, 1280, 1024}}},
    {"VGA256", 256, {{2, 640, 480}}},
};

// Installed drivers get the numbers 10 to 19 in order of installation.
constexpr int16_t kFirstUserDriver = 10;
constexpr int kMaxUserDrivers = 10;

// Each row holds one fill style as eight scan lines, picked by the low three bits of the screen y;
// the top bit is the leftmost pixel.
constexpr uint8_t kFillPatterns[12][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0},
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},
};

// Indexed by line style; a user style brings its own bits instead. The top bit is the first pixel.
constexpr uint16_t kLinePatterns[4] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

struct Rect {
    int x1, y1, x2, y2; // inclusive; empty when x1 > x2 or y1 > y2
};

struct GraphState {
    bool open = false;
    int16_t driver = 0;
    int16_t mode = 0;
    int16_t width = 0;
    int16_t height = 0;
    // Doubles as a bit mask, 15 or 255.
    uint8_t maxColour = 15;
    // Row after row, width * height bytes; empty while no mode is open.
    std::vector<uint8_t> pixels;
    uint8_t palette[768] = {};
    uint32_t generation = 0;

    // Kept until GraphResult reads it, while errorText outlives that read for GraphErrorText.
    int16_t result = kGraphOk;
    std::string errorText;

    uint8_t colour = 15;
    uint8_t bkColour = 0;
    int16_t fillPattern = kSolidFill;
    uint8_t fillColour = 15;
    int16_t lineStyle = kSolidLine;
    uint16_t linePattern = 0xFFFF;
    int16_t thickness = kNormalWidth;
    int16_t writeMode = kCopyPut;
    int16_t vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;
    bool clip = true;
    // Empty until a mode is opened. Afterwards it lies inside the screen, which the unchecked
    // pixel writes rely on.
    Rect clipRect{0, 0, -1, -1};
    int16_t textDirection = kHorizDir;
    int16_t textSize = 1;
    int16_t multX = 1, divX = 1, multY = 1, divY = 1;

    std::string userDrivers[kMaxUserDrivers];
    int userDriverCount = 0;
    std::string fontPath = kDefaultFontPath;
    BitmapFont font;
    bool fontLoaded = false;
};

GraphState g;

// Ignores case and an optional extension, so vesa.bgi matches VESA.
bool NameIs(const std::string &given, const char *file) {
    std::string n = given;
    if (n.size() > 4 && strcasecmp(n.c_str() + n.size() - 4, ".BGI") == 0)
        n.resize(n.size() - 4);
    return strcasecmp(n.c_str(), file) == 0;
}

std::string UpperName(const std::string &given) {
    std::string n = UpperCase(given);
    if (n.size() < 4 || n.compare(n.size() - 4, 4, ".BGI") != 0)
        n += ".BGI";
    return n;
}

void Fail(int16_t code, std::string text) {
    g.result = code;
    g.errorText = std::move(text);
}

// The rectangle drawing may touch, in screen coordinates, kept with the
// viewport.
void UpdateClipRect() {
    // Starts from the whole screen, so with clipping off a drawing may leave the viewport but not
    // the pixel buffer. Has to run again after any change to the size, the viewport or the clip
    // flag.
    Rect r{0, 0, g.width - 1, g.height - 1};
    if (g.clip) {
        r.x1 = std::max(r.x1, int(g.vx1));
        r.y1 = std::max(r.y1, int(g.vy1));
        r.x2 = std::min(r.x2, int(g.vx2));
        r.y2 = std::min(r.y2, int(g.vy2));
    }
    g.clipRect = r;
}

inline const Rect &ClipRect() { return g.clipRect; }

inline void Plot(int x, int y, uint8_t c, const Rect &r) {
    // The only bounds test before the write, so r must lie inside the screen.
    if (x < r.x1 || x > r.x2 || y < r.y1 || y > r.y2)
        return;
    uint8_t &p = g.pixels[size_t(y) * size_t(g.width) + size_t(x)];
    // Copy mode stores c as it is; callers mask it beforehand.
    p = g.writeMode == kXorPut ? uint8_t((p ^ c) & g.maxColour) : c;
}

// Quotients of small numbers take the quicker 32-bit division.
int64_t FloorDiv(int64_t a, int64_t b) {
    // C++ division rounds towards zero, so a remainder with unlike signs needs one less: -7 / 2
    // gives -3 with remainder -1, and the result is -4. The callers pass a positive divisor.
    int64_t q, m;
    if (a == int32_t(a) && b == int32_t(b)) {
        q = int32_t(a) / int32_t(b);
        m = int32_t(a) % int32_t(b);
    } else {
        q = a / b;
        m = a % b;
    }
    return (m != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Rounding the negated value down rounds the value itself up: 7 / 2 becomes -(-4) = 4.
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

template <bool Xor> inline void PutByte(uint8_t *p, uint8_t c, uint8_t mask) {
    if constexpr (Xor)
        *p = uint8_t((*p ^ c) & mask);
    else
        *p = c;
}

// Shorter runs step faster than the fixed point's divisions take.
constexpr int32_t kFixedPointRun = 8;

// count pixels from p, majorStep apart, with a minorStep each time the error
// term reaches twoN.
template <bool Xor>
void SolidRun(uint8_t *p, int32_t count, std::ptrdiff_t majorStep, std::ptrdiff_t minorStep,
              int32_t err, int32_t twoN, int32_t twoDm, uint8_t c, uint8_t mask) {
    // With twoN below 2^16 a run has at most 2^15 pixels. Each rounding adds less than 2^-32, so
    // the total stays below 2^-17 and cannot reach 1 / twoN. Longer lines use the exact loop
    // below.
    if (count >= kFixedPointRun && twoN < (1 << 16)) {
        // The minor position in 32.32 fixed point, rounded up: below an error
        // of 1 / twoN it floors to the same steps, and no step waits on the
        // one before.
        uint64_t step = (uint64_t(uint32_t(twoDm)) << 32) / uint32_t(twoN);
        step += (uint64_t(uint32_t(twoDm)) << 32) % uint32_t(twoN) != 0;
        // A line from its first pixel starts half a step in.
        uint64_t at = 2 * err == twoN
                          ? uint64_t(1) << 31
                          : ((uint64_t(uint32_t(err)) << 32) + uint32_t(twoN) - 1) / uint32_t(twoN);
        // The upper half of at counts whole minor steps, and each address is worked out from p, so
        // that pixels do not depend on one another.
        for (int32_t k = 0; k < count; k++, at += step)
            PutByte<Xor>(p + k * majorStep + std::ptrdiff_t(at >> 32) * minorStep, c, mask);
        return;
    }
    // Exact form: twoDm never exceeds twoN, so one pixel needs at most one minor step and err is
    // below twoN again afterwards.
    for (int32_t k = 0; k < count; k++) {
        PutByte<Xor>(p, c, mask);
        p += majorStep;
        err += twoDm;
        if (err >= twoN) {
            err -= twoN;
            p += minorStep;
        }
    }
}

// The same with the pattern's bits, starting at bit (counted from the top)
// and moving bitStep (+1 or -1) a pixel.
template <bool Xor>
void PatternRun(uint8_t *p, int32_t count, std::ptrdiff_t majorStep, std::ptrdiff_t minorStep,
                int32_t err, int32_t twoN, int32_t twoDm, uint8_t c, uint8_t mask, uint16_t pattern,
                int bit, int bitStep) {
    for (int32_t k = 0; k < count; k++) {
        if (pattern >> (15 - bit) & 1)
            PutByte<Xor>(p, c, mask);
        bit = (bit + bitStep) & 15;
        p += majorStep;
        err += twoDm;
        if (err >= twoN) {
            err -= twoN;
            p += minorStep;
        }
    }
}

// A run along one row (step 1) or one column (step the width).
template <bool Xor>
void StraightRun(uint8_t *p, int32_t count, std::ptrdiff_t step, uint8_t c, uint8_t mask) {
    // Step 1 means neighbouring bytes, which copy mode can fill with memset once the run is 16 or
    // longer.
    if (step == 1) {
        if constexpr (Xor) {
            for (int32_t k = 0; k < count; k++)
                p[k] = uint8_t((p[k] ^ c) & mask);
        } else if (count >= 16) {
            memset(p, c, size_t(count));
        } else {
            for (int32_t k = 0; k < count; k++)
                p[k] = c;
        }
        return;
    }
    for (int32_t k = 0; k < count; k++, p += step)
        PutByte<Xor>(p, c, mask);
}

// One line, exactly the pixels of the unclipped line that lie in r. Pixel i
// of n + 1 sits at major a0 + i, minor b0 + sb * floor((2 i dm + n) / 2n).
// XMajor: |x2 - x1| >= |y2 - y1|.
template <bool Xor, bool XMajor>
void LineSpan(int x1, int y1, int x2, int y2, uint16_t pattern, uint8_t c, const Rect &r) {
    // Stepped always upwards along the major axis, so that a line drawn
    // either way covers the same pixels (an XOR line can be erased from its
    // other end); the pattern still starts at (x1, y1).
    constexpr bool xMajor = XMajor;
    bool reversed = xMajor ? x2 < x1 : y2 < y1;
    if (reversed) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    int n = xMajor ? x2 - x1 : y2 - y1;
    int minorDelta = xMajor ? y2 - y1 : x2 - x1;
    int dm = std::abs(minorDelta), sb = minorDelta >= 0 ? 1 : -1;
    int a0 = xMajor ? x1 : y1, b0 = xMajor ? y1 : x1;
    int aLo = xMajor ? r.x1 : r.y1, aHi = xMajor ? r.x2 : r.y2;
    int bLo = xMajor ? r.y1 : r.x1, bHi = xMajor ? r.y2 : r.x2;
    if (aLo > aHi || bLo > bHi)
        return;
    // Range of i where the major coordinate is inside.
    int64_t i0 = std::max<int64_t>(0, int64_t(aLo) - a0),
            i1 = std::min<int64_t>(n, int64_t(aHi) - a0);
    if (i0 > i1)
        return;
    std::ptrdiff_t w = g.width;
    std::ptrdiff_t majorStep = xMajor ? 1 : w, minorStep = xMajor ? sb * w : sb;
    uint8_t mask = g.maxColour;
    int32_t count = int32_t(i1 - i0 + 1);
    // A reversed line runs its pattern backwards, as pixel i lies n - i from the caller's start.
    // With n = 20 and no clipping the first pixel drawn takes bit 4 and the last takes bit 0.
    int bit = int((reversed ? n - i0 : i0) & 15), bitStep = reversed ? -1 : 1;
    // Straight lines and single points. A point has n = 0, which must not reach the divisions by
    // twoN further down.
    if (dm == 0) {
        if (b0 < bLo || b0 > bHi)
            return;
        int a = a0 + int(i0);
        uint8_t *p =
            g.pixels.data() + (xMajor ? std::ptrdiff_t(b0) * w + a : std::ptrdiff_t(a) * w + b0);
        if (pattern == 0xFFFF)
            StraightRun<Xor>(p, count, majorStep, c, mask);
        else
            PatternRun<Xor>(p, count, majorStep, 0, 0, 1, 0, c, mask, pattern, bit, bitStep);
        return;
    }
    int64_t twoN = 2 * int64_t(n), twoDm = 2 * int64_t(dm);
    int bEnd = b0 + sb * dm;
    // Skipped when both ends are inside, which saves two divisions. For n = 10, dm = 3, b0 = 0, sb
    // = 1 and minor limits 1 to 1, the bounds come out as ceil(10 / 6) = 2 and ceil(30 / 6) - 1 =
    // 4, so pixels 2 to 4 are drawn.
    if (std::min(b0, bEnd) < bLo || std::max(b0, bEnd) > bHi) {
        // Range of the minor steps q that keep the minor coordinate inside.
        int64_t qLo = sb > 0 ? int64_t(bLo) - b0 : int64_t(b0) - bHi;
        int64_t qHi = sb > 0 ? int64_t(bHi) - b0 : int64_t(b0) - bLo;
        // q(i) >= qLo  <=>  i >= (2 n qLo - n) / (2 dm)
        i0 = std::max(i0, CeilDiv(twoN * qLo - n, twoDm));
        // q(i) <= qHi  <=>  2 i dm + n < 2 n (qHi + 1)
        i1 = std::min(i1, CeilDiv(twoN * (qHi + 1) - n, twoDm) - 1);
        if (i0 > i1)
            return;
        count = int32_t(i1 - i0 + 1);
        bit = int((reversed ? n - i0 : i0) & 15);
    }
    // Starting at n, half of twoN, rounds the minor coordinate to the nearest pixel.
    int64_t q = 0, e = n;
    if (i0 > 0) {
        // Jumps to pixel i0 with the error the full line would have there. For n = 10, dm = 3, i0
        // = 4 this is 34, so q = 1 and e = 14.
        int64_t num = 2 * i0 * dm + n;
        q = FloorDiv(num, twoN);
        e = num - q * twoN;
    }
    int a = a0 + int(i0), b = b0 + int(sb * q);
    uint8_t *p = g.pixels.data() + (xMajor ? std::ptrdiff_t(b) * w + a : std::ptrdiff_t(a) * w + b);
    // Coordinates stay below 2^28, so the error terms fit 32 bits.
    if (pattern == 0xFFFF)
        SolidRun<Xor>(p, count, majorStep, minorStep, int32_t(e), int32_t(twoN), int32_t(twoDm), c,
                      mask);
    else
        PatternRun<Xor>(p, count, majorStep, minorStep, int32_t(e), int32_t(twoN), int32_t(twoDm),
                        c, mask, pattern, bit, bitStep);
}

void DrawLineAbs(int x1, int y1, int x2, int y2, const Rect &r) {
    // Far beyond any screen: nothing to draw, and the step arithmetic stays small.
    constexpr int kFar = 1 << 28;
    if (std::abs(x1) > kFar || std::abs(y1) > kFar || std::abs(x2) > kFar || std::abs(y2) > kFar)
        return;
    // A thick line reaches one pixel further across its major axis; allowing the margin on both
    // axes only lets a few more lines through to LineSpan.
    int margin = g.thickness == kThickWidth ? 1 : 0;
    if (std::max(x1, x2) + margin < r.x1 || std::min(x1, x2) - margin > r.x2 ||
        std::max(y1, y2) + margin < r.y1 || std::min(y1, y2) - margin > r.y2)
        return;
    uint8_t c = g.colour & g.maxColour;
    // Ties count as x-major. LineSpan depends on this choice, since n must be at least dm.
    bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    // Chosen once per line, so the pixel loops test neither the write mode nor the axis.
    auto span = g.writeMode == kXorPut ? (xMajor ? LineSpan<true, true> : LineSpan<true, false>)
                                       : (xMajor ? LineSpan<false, true> : LineSpan<false, false>);
    span(x1, y1, x2, y2, g.linePattern, c, r);
    if (g.thickness == kThickWidth) {
        // The two neighbours across the major axis.
        int ox = xMajor ? 0 : 1, oy = xMajor ? 1 : 0;
        span(x1 - ox, y1 - oy, x2 - ox, y2 - oy, g.linePattern, c, r);
        span(x1 + ox, y1 + oy, x2 + ox, y2 + oy, g.linePattern, c, r);
    }
}

// A circle outline with every pixel once, so XOR drawing shows it whole.
void CircleRing(int cx, int cy, int radius, uint8_t c, const Rect &r) {
    if (radius < 0)
        return;
    // Midpoint method for one eighth of the circle, mirrored eight ways; the sign of d tells
    // whether y drops. Radius 5 yields (0,5), (1,5), (2,5) and (3,4).
    int x = 0, y = radius, d = 1 - radius;
    while (x <= y) {
        int pts[8][2] = {{x, y}, {y, x}, {-x, y}, {-y, x}, {x, -y}, {y, -x}, {-x, -y}, {-y, -x}};
        for (int i = 0; i < 8; i++) {
            bool dup = false;
            for (int j = 0; j < i && !dup; j++)
                dup = pts[j][0] == pts[i][0] && pts[j][1] == pts[i][1];
            if (!dup)
                Plot(cx + pts[i][0], cy + pts[i][1], c, r);
        }
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * (x - y) + 5;
            y--;
        }
        x++;
    }
}

// Whole-number scale, never below 1: size 3 with 1 / 2 gives 1, size 4 with 3 / 2 gives 6.
int TextScaleX() { return std::max(1, g.textSize * g.multX / std::max<int16_t>(1, g.divX)); }
int TextScaleY() { return std::max(1, g.textSize * g.multY / std::max<int16_t>(1, g.divY)); }

bool EnsureFont() {
    if (g.fontLoaded)
        return true;
    std::string error;
    // A failure is not remembered, so the next call tries the file again.
    if (!LoadPsfFont(g.fontPath.c_str(), g.font, error)) {
        Fail(kGraphFontNotFound, "Font file not found (" + error + ")");
        return false;
    }
    g.fontLoaded = true;
    return true;
}

void DefaultPalette256() {
    uint8_t *p = g.palette;
    for (int i = 0; i < 16; i++)
        for (int k = 0; k < 3; k++)
            p[i * 3 + k] = kVgaPalette[i][k];
    for (int i = 0; i < 16; i++)
        for (int k = 0; k < 3; k++)
            p[(16 + i) * 3 + k] = uint8_t(i * 63 / 15);
    int at = 32;
    // A 6 x 6 x 6 colour cube fills entries 32 to 247, at 32 + 36 r + 6 gr + b. The last eight
    // keep the zeros OpenGraph wrote before.
    for (int r = 0; r < 6; r++)
        for (int gr = 0; gr < 6; gr++)
            for (int b = 0; b < 6; b++, at++) {
                p[at * 3] = uint8_t(r * 63 / 5);
                p[at * 3 + 1] = uint8_t(gr * 63 / 5);
                p[at * 3 + 2] = uint8_t(b * 63 / 5);
            }
}

// Reads the new width, height and maxColour, so OpenGraph must set them first. Palette, font and
// installed drivers are left alone.
void ResetDrawingState() {
    g.colour = g.maxColour;
    g.bkColour = 0;
    g.fillPattern = kSolidFill;
    g.fillColour = g.maxColour;
    g.lineStyle = kSolidLine;
    g.linePattern = 0xFFFF;
    g.thickness = kNormalWidth;
    g.writeMode = kCopyPut;
    g.vx1 = 0;
    g.vy1 = 0;
    g.vx2 = int16_t(g.width - 1);
    g.vy2 = int16_t(g.height - 1);
    g.clip = true;
    UpdateClipRect();
    g.textDirection = kHorizDir;
    g.textSize = 1;
    g.multX = g.divX = g.multY = g.divY = 1;
}

} // namespace

// Only records the name; whether a driver of that name exists is decided in OpenGraph. Repeating a
// name, in upper or lower case, gives the same number back.
int16_t InstallUserDriver(const char *name) {
    std::string n = name ? name : "";
    for (int i = 0; i < g.userDriverCount; i++)
        if (strcasecmp(g.userDrivers[i].c_str(), n.c_str()) == 0)
            return int16_t(kFirstUserDriver + i);
    if (g.userDriverCount == kMaxUserDrivers) {
        Fail(kGraphError, "Graphics error (too many drivers)");
        return kGraphError;
    }
    g.userDrivers[g.userDriverCount] = n;
    return int16_t(kFirstUserDriver + g.userDriverCount++);
}

void OpenGraph(int16_t driver, int16_t mode) {
    const DriverFile *file = nullptr;
    if (driver == kVgaDriver) {
        file = &kVgaFile;
    } else if (driver >= kFirstUserDriver && driver < kFirstUserDriver + g.userDriverCount) {
        const std::string &name = g.userDrivers[driver - kFirstUserDriver];
        for (const DriverFile &f : kDriverFiles)
            if (NameIs(name, f.name))
                file = &f;
        if (!file) {
            Fail(kGraphFileNotFound, "Device driver file not found (" + UpperName(name) + ")");
            return;
        }
    } else {
        Fail(kGraphInvalidDevice, "Invalid device number");
        return;
    }
    const ModeInfo *info = nullptr;
    for (const ModeInfo &m : file->modes)
        if (m.mode == mode)
            info = &m;
    if (!info) {
        Fail(kGraphInvalidMode, "Invalid graphics mode for selected driver");
        return;
    }
    // Last check before the state changes: a failure up to here leaves a screen that is already
    // open untouched.
    if (!EnsureFont())
        return;
    g.open = true;
    g.driver = driver;
    g.mode = mode;
    g.width = info->width;
    g.height = info->height;
    g.maxColour = uint8_t(file->colours - 1);
    g.pixels.assign(size_t(g.width) * size_t(g.height), 0);
    memset(g.palette, 0, sizeof g.palette);
    if (file->colours == 16)
        for (int i = 0; i < 16; i++)
            for (int k = 0; k < 3; k++)
                g.palette[i * 3 + k] = kVgaPalette[i][k];
    else
        DefaultPalette256();
    ResetDrawingState();
    g.generation++;
    // Has to come before the display is opened, whose failure stores its own code.
    g.result = kGraphOk;
    // Without a display the mode is closed again, and the generation rises once more because the
    // pixels are gone.
    if (!OpenDisplay(g.width, g.height)) {
        g.open = false;
        g.pixels.clear();
        g.generation++;
        Fail(kGraphNotDetected,
             std::string("No display for the graphics window (") + DisplayFailure() + ")");
        return;
    }
    // Installed once and kept; a hook set elsewhere is not replaced.
    if (!DelayHook)
        DelayHook = [](int ms) { DelayPumping(ms); };
}

void CloseGraph() {
    if (!g.open)
        return;
    g.open = false;
    g.pixels.clear();
    g.generation++;
    HideDisplay();
}

bool GraphIsOpen() { return g.open; }

// Reading resets the code, so a caller that needs it twice must store it.
int16_t GraphResult() {
    int16_t r = g.result;
    g.result = kGraphOk;
    return r;
}

const char *GraphErrorText(int16_t code) {
    // Static, so the returned pointer outlives the call; the next call overwrites the text.
    static std::string text;
    switch (code) {
    case kGraphOk: text = "No error"; break;
    case kGraphNotOpen: text = "(BGI) graphics not installed"; break;
    case kGraphInvalidMode: text = "Invalid graphics mode for selected driver"; break;
    case kGraphInvalidDevice: text = "Invalid device number"; break;
    case kGraphNotDetected:
    case kGraphFileNotFound:
    case kGraphFontNotFound:
    case kGraphError:
        // The text of the last failure names its file.
        text = g.errorText.empty() ? "Graphics error" : g.errorText;
        break;
    default: text = "Graphics error (" + std::to_string(code) + ")"; break;
    }
    return text.c_str();
}

int16_t GetGraphDriver() { return g.driver; }
int16_t GetGraphMode() { return g.mode; }
int16_t GetMaxX() { return int16_t(g.width - 1); }
int16_t GetMaxY() { return int16_t(g.height - 1); }
int16_t GetMaxColor() { return g.maxColour; }

// Wraps by masking: in a 16-colour mode 17 becomes 1.
void SetColor(int16_t colour) { g.colour = uint8_t(colour) & g.maxColour; }
int16_t GetColor() { return g.colour; }
void SetBkColor(int16_t colour) { g.bkColour = uint8_t(colour) & g.maxColour; }
int16_t GetBkColor() { return g.bkColour; }

void SetFillStyle(int16_t pattern, int16_t colour) {
    // A value outside the known styles becomes solid, so an unknown style still fills.
    g.fillPattern =
        pattern >= kEmptyFill && pattern <= kCloseDotFill ? pattern : int16_t(kSolidFill);
    g.fillColour = uint8_t(colour) & g.maxColour;
}

void SetLineStyle(int16_t style, uint16_t pattern, int16_t thickness) {
    if (style < kSolidLine || style > kUserBitLine)
        style = kSolidLine;
    g.lineStyle = style;
    g.linePattern = style == kUserBitLine ? pattern : kLinePatterns[style];
    g.thickness = thickness == kThickWidth ? kThickWidth : kNormalWidth;
}

int16_t GetLineThickness() { return g.thickness; }
int16_t GetLineStyle() { return g.lineStyle; }
void SetWriteMode(int16_t mode) { g.writeMode = mode == kXorPut ? kXorPut : kCopyPut; }
int16_t GetWriteMode() { return g.writeMode; }

void SetViewport(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool clip) {
    // A rejected viewport leaves the previous one in force. Corners are screen coordinates and
    // inclusive.
    if (x1 < 0 || y1 < 0 || x2 >= g.width || y2 >= g.height || x1 > x2 || y1 > y2) {
        Fail(kGraphError, "Graphics error (invalid viewport)");
        return;
    }
    g.vx1 = x1;
    g.vy1 = y1;
    g.vx2 = x2;
    g.vy2 = y2;
    g.clip = clip;
    UpdateClipRect();
}

void GetViewport(int16_t *x1, int16_t *y1, int16_t *x2, int16_t *y2, bool *clip) {
    if (x1)
        *x1 = g.vx1;
    if (y1)
        *y1 = g.vy1;
    if (x2)
        *x2 = g.vx2;
    if (y2)
        *y2 = g.vy2;
    if (clip)
        *clip = g.clip;
}

void ClearDevice() {
    if (!g.open)
        return;
    std::fill(g.pixels.begin(), g.pixels.end(), g.bkColour);
    g.generation++;
}

void ClearViewport() {
    if (!g.open)
        return;
    // Fills the viewport directly without the clip rectangle; SetViewport only accepts corners on
    // the screen, so the rows stay inside the buffer.
    for (int y = g.vy1; y <= g.vy2; y++)
        std::fill_n(g.pixels.begin() + std::ptrdiff_t(y) * g.width + g.vx1, g.vx2 - g.vx1 + 1,
                    g.bkColour);
    g.generation++;
}

void PutPixel(int x, int y, int16_t colour) {
    if (!g.open)
        return;
    // Goes through Plot, so XOR mode applies here as well.
    Plot(g.vx1 + x, g.vy1 + y, uint8_t(colour) & g.maxColour, ClipRect());
    g.generation++;
}

int16_t GetPixel(int x, int y) {
    // Tested against the screen and not the viewport: pixels outside the viewport can be read, and
    // beyond the screen the result is 0.
    int ax = g.vx1 + x, ay = g.vy1 + y;
    if (!g.open || ax < 0 || ay < 0 || ax >= g.width || ay >= g.height)
        return 0;
    return g.pixels[size_t(ay) * size_t(g.width) + size_t(ax)];
}

void Line(int x1, int y1, int x2, int y2) {
    if (!g.open)
        return;
    DrawLineAbs(g.vx1 + x1, g.vy1 + y1, g.vx1 + x2, g.vy1 + y2, ClipRect());
    g.generation++;
}

void Rectangle(int x1, int y1, int x2, int y2) {
    if (!g.open)
        return;
    int ax1 = g.vx1 + std::min(x1, x2), ax2 = g.vx1 + std::max(x1, x2);
    int ay1 = g.vy1 + std::min(y1, y2), ay2 = g.vy1 + std::max(y1, y2);
    Rect r = ClipRect();
    int16_t saved = g.thickness;
    // DrawLineAbs reads the thickness from g, so it is forced to normal while a thick frame is
    // built as three nested rings, and restored at the end.
    g.thickness = kNormalWidth;
    // Sides that share no corner pixel, so an XOR rectangle is closed.
    int rings = saved == kThickWidth ? 1 : 0;
    for (int k = -rings; k <= rings; k++) {
        int l = ax1 - k, t = ay1 - k, rt = ax2 + k, b = ay2 + k;
        DrawLineAbs(l, t, rt, t, r);
        if (b != t)
            DrawLineAbs(l, b, rt, b, r);
        // The sides leave out the rows already drawn: a frame from y = 0 to 3 has sides covering 1
        // and 2.
        if (b - t > 1) {
            DrawLineAbs(l, t + 1, l, b - 1, r);
            if (rt != l)
                DrawLineAbs(rt, t + 1, rt, b - 1, r);
        }
    }
    g.thickness = saved;
    g.generation++;
}

void Circle(int x, int y, int radius) {
    if (!g.open || radius < 0 || radius > (1 << 24))
        return;
    Rect r = ClipRect();
    int cx = g.vx1 + x, cy = g.vy1 + y, outer = radius + 1;
    // Circles that miss the clip rectangle, or surround it, draw nothing.
    if (int64_t(cx) + outer < r.x1 || int64_t(cx) - outer > r.x2 || int64_t(cy) + outer < r.y1 ||
        int64_t(cy) - outer > r.y2)
        return;
    // Two less than the radius leaves room for the inner ring of a thick circle. If even the
    // farthest corner of the clip rectangle is nearer than that, no ring passes through it.
    int64_t inner = int64_t(radius) - 2, far2 = 0;
    for (int px : {r.x1, r.x2})
        for (int py : {r.y1, r.y2})
            far2 = std::max(far2, (int64_t(px) - cx) * (px - cx) + (int64_t(py) - cy) * (py - cy));
    if (inner > 0 && far2 < inner * inner)
        return;
    uint8_t c = g.colour & g.maxColour;
    CircleRing(cx, cy, radius, c, r);
    if (g.thickness == kThickWidth) {
        CircleRing(cx, cy, radius - 1, c, r);
        CircleRing(cx, cy, radius + 1, c, r);
    }
    g.generation++;
}

void Bar(int x1, int y1, int x2, int y2) {
    if (!g.open)
        return;
    Rect r = ClipRect();
    int ax1 = std::max(r.x1, g.vx1 + std::min(x1, x2)),
        ax2 = std::min(r.x2, g.vx1 + std::max(x1, x2));
    int ay1 = std::max(r.y1, g.vy1 + std::min(y1, y2)),
        ay2 = std::min(r.y2, g.vy1 + std::max(y1, y2));
    const uint8_t *pat = kFillPatterns[g.fillPattern];
    for (int y = ay1; y <= ay2; y++) {
        uint8_t *row = g.pixels.data() + std::ptrdiff_t(y) * g.width;
        // Anchored to the screen and not the bar's corner, so patterns of adjoining bars line up.
        uint8_t bits = pat[y & 7];
        // Uniform rows need no bit tests. Either way the bar overwrites, even in XOR mode.
        if (bits == 0xFF || bits == 0) {
            std::fill(row + ax1, row + ax2 + 1, bits ? g.fillColour : g.bkColour);
            continue;
        }
        // Screen x & 7 picks the bit from the top: 0x88 sets columns 0 and 4 of every eight.
        for (int x = ax1; x <= ax2; x++)
            row[x] = (bits >> (7 - (x & 7)) & 1) ? g.fillColour : g.bkColour;
    }
    g.generation++;
}

namespace {

// Image rows into the screen; Keyed skips the transparent colour.
template <bool Xor, bool Keyed>
void ImageRows(const uint8_t *image, std::ptrdiff_t imageWidth, uint8_t *screen,
               std::ptrdiff_t screenWidth, int rows, int columns, uint8_t transparent,
               uint8_t mask) {
    for (int row = 0; row < rows; row++, image += imageWidth, screen += screenWidth)
        for (int col = 0; col < columns; col++) {
            uint8_t v = image[col];
            if (Keyed && v == transparent)
                continue;
            PutByte<Xor>(screen + col, uint8_t(v & mask), mask);
        }
}

} // namespace

void PutImage(int x, int y, int16_t width, int16_t height, const uint8_t *pixels,
              int16_t transparent) {
    if (!g.open || !pixels)
        return;
    // Clipped once; rows are copied with the write mode read outside the loop.
    Rect r = ClipRect();
    int ax = g.vx1 + x, ay = g.vy1 + y;
    // Columns and rows of the image that fall inside the clip rectangle: with ax = -3 and a left
    // limit of 0 the first column is 3.
    int firstColumn = std::max(0, r.x1 - ax), lastColumn = std::min(int(width) - 1, r.x2 - ax);
    int firstRow = std::max(0, r.y1 - ay), lastRow = std::min(int(height) - 1, r.y2 - ay);
    g.generation++;
    // Nothing visible; this also catches a zero or negative width or height.
    if (firstColumn > lastColumn || firstRow > lastRow)
        return;
    const uint8_t *in = pixels + size_t(firstRow) * size_t(width) + size_t(firstColumn);
    uint8_t *out =
        g.pixels.data() + size_t(ay + firstRow) * size_t(g.width) + size_t(ax + firstColumn);
    int rows = lastRow - firstRow + 1, columns = lastColumn - firstColumn + 1;
    // A key outside the byte range never matches a pixel.
    bool keyed = transparent >= 0 && transparent <= 255;
    uint8_t key = uint8_t(transparent), mask = g.maxColour;
    auto rowsOf = keyed
                      ? (g.writeMode == kXorPut ? ImageRows<true, true> : ImageRows<false, true>)
                      : (g.writeMode == kXorPut ? ImageRows<true, false> : ImageRows<false, false>);
    rowsOf(in, width, out, g.width, rows, columns, key, mask);
}

void SetTextStyle(int16_t font, int16_t direction, int16_t size) {
    (void)font; // only the built-in bitmap font exists
    g.textDirection = direction == kVertDir ? kVertDir : kHorizDir;
    g.textSize = int16_t(std::clamp<int>(size, 1, 10));
}

void SetUserCharSize(int16_t multX, int16_t divX, int16_t multY, int16_t divY) {
    // At least 1, so TextScaleX and TextScaleY never divide by zero.
    g.multX = std::max<int16_t>(1, multX);
    g.divX = std::max<int16_t>(1, divX);
    g.multY = std::max<int16_t>(1, multY);
    g.divY = std::max<int16_t>(1, divY);
}

int16_t TextWidth(const char *text) {
    // Before the font is loaded a width of 8 is assumed. The direction has no effect, so this is
    // the length along the line of text.
    int width = g.fontLoaded ? g.font.width : 8;
    return int16_t(int(strlen(text)) * width * TextScaleX());
}

int16_t TextHeight(const char *) {
    int height = g.fontLoaded ? g.font.height : 8;
    return int16_t(height * TextScaleY());
}

void OutTextXY(int x, int y, const char *text) {
    // Loads the font again when SetGraphFontPath has changed it; if that fails nothing is drawn
    // and the error is stored.
    if (!g.open || !EnsureFont())
        return;
    Rect r = ClipRect();
    int sx = TextScaleX(), sy = TextScaleY();
    int fw = g.font.width, fh = g.font.height;
    int len = int(strlen(text));
    // Plot takes the write mode from g, so it is switched for the duration and restored at the
    // end.
    int16_t savedMode = g.writeMode;
    g.writeMode = kCopyPut; // text always overwrites
    uint8_t c = g.colour & g.maxColour;
    for (int i = 0; i < len; i++) {
        // char may be signed, and codes from 128 up must not become negative.
        uint8_t code = static_cast<uint8_t>(text[i]);
        for (int row = 0; row < fh; row++) {
            uint8_t bits = GlyphRow(g.font, code, row);
            for (int col = 0; bits && col < fw; col++) {
                if (!(bits >> (7 - col) & 1))
                    continue;
                for (int py = 0; py < sy; py++)
                    for (int px = 0; px < sx; px++) {
                        // Horizontal: left to right. Vertical: bottom to top,
                        // each glyph turned a quarter left.
                        int gx = (i * fw + col) * sx + px, gy = row * sy + py;
                        // Vertical text swaps the axes: for two glyphs 8 wide at scale 1, gx = 0
                        // lands on y + 15 and gx = 15 on y.
                        if (g.textDirection == kHorizDir)
                            Plot(g.vx1 + x + gx, g.vy1 + y + gy, c, r);
                        else
                            Plot(g.vx1 + x + gy, g.vy1 + y + len * fw * sx - 1 - gx, c, r);
                    }
            }
        }
    }
    g.writeMode = savedMode;
    g.generation++;
}

void SetAllPalette(const uint8_t rgb[768]) {
    for (int i = 0; i < 768; i++)
        g.palette[i] = rgb[i] & 63;
    g.generation++;
}

void GetAllPalette(uint8_t rgb[768]) { memcpy(rgb, g.palette, 768); }

Framebuffer CurrentFramebuffer() {
    Framebuffer f;
    // The pixel pointer is borrowed and holds until the next OpenGraph or CloseGraph. While
    // closed, only palette and generation are filled in.
    if (g.open) {
        f.width = g.width;
        f.height = g.height;
        f.pixels = g.pixels.data();
        f.colours = int16_t(g.maxColour + 1);
    }
    f.palette = g.palette;
    f.generation = g.generation;
    return f;
}

void SetGraphFontPath(const char *path) {
    g.fontPath = path;
    // Only marks the font as stale; the file is read by the next OpenGraph or OutTextXY that needs
    // it.
    g.fontLoaded = false;
}
