/*
 * Draws through the graphics calls and checks the result pixel by pixel, through GetPixel,
 * whole-screen copies and colour counts. The fixture opens the VGA driver in its high mode before
 * each test and closes it afterwards; tests of other drivers reopen through the same helper.
 * Colour, fill, viewport, write mode and palette are state of the library rather than arguments of
 * a draw call, so each step depends on the settings made before it. Pixel reads follow a return to
 * the full-screen viewport, so that their coordinates are screen coordinates.
 */
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include "platform/graph.h"
#include "support/png_read.h"

namespace {

class GraphTest : public ::testing::Test {
  protected:
    void SetUp() override { Open(kVgaDriver, kVgaHiMode); }
    void TearDown() override { CloseGraph(); }

    // Closes first, so it works whether or not a mode is already open. It returns void because
    // ASSERT_EQ leaves the enclosing function with a plain return. That return ends only this
    // helper; called from SetUp, the failure also makes the framework skip the test body.
    static void Open(int16_t driver, int16_t mode) {
        CloseGraph();
        OpenGraph(driver, mode);
        ASSERT_EQ(GraphResult(), kGraphOk);
    }
    // Copies the pixels, so the result stays as it was while the test draws on. The buffer holds
    // one colour index per byte, row after row without padding, so pixel (x, y) is at y * width +
    // x.
    static std::vector<uint8_t> Snapshot() {
        Framebuffer f = CurrentFramebuffer();
        return std::vector<uint8_t>(f.pixels, f.pixels + size_t(f.width) * f.height);
    }
    // Counts over the whole screen whatever the viewport is, so it also catches pixels drawn
    // outside the place a test looks at.
    static int Count(int16_t colour) {
        int n = 0;
        for (uint8_t p : Snapshot())
            n += p == colour;
        return n;
    }
};

} // namespace

TEST_F(GraphTest, DriversAndModes) {
    EXPECT_EQ(GetMaxX(), 639);
    EXPECT_EQ(GetMaxY(), 479);
    EXPECT_EQ(GetMaxColor(), 15);
    Framebuffer f = CurrentFramebuffer();
    EXPECT_EQ(f.colours, 16);
    // The palette is a flat run of red, green, blue triples: entry * 3 + channel, with channel 2
    // for blue. Levels go from 0 to 63, not to 255.
    EXPECT_EQ(f.palette[1 * 3 + 2], 42);  // BLUE
    EXPECT_EQ(f.palette[14 * 3 + 0], 63); // YELLOW
    EXPECT_EQ(f.palette[14 * 3 + 2], 21);

    struct Mode {
        const char *driver;
        int16_t mode;
        int16_t maxX, maxY;
    };
    // The driver name is accepted in lower case and with its extension. The same mode number means
    // different sizes in different drivers: mode 2 is 800 x 600 for VESA and 640 x 480 for VGA256.
    const Mode modes[] = {
        {"VESA", 0, 639, 399},  {"VESA", 1, 639, 479},       {"vesa", 2, 799, 599},
        {"VESA", 3, 1023, 767}, {"VESA.BGI", 4, 1279, 1023}, {"VGA256", 2, 639, 479},
    };
    for (const Mode &m : modes) {
        int16_t d = InstallUserDriver(m.driver);
        // Drivers installed by name get numbers from 10 upwards, apart from the built-in ones.
        ASSERT_GE(d, 10) << m.driver;
        Open(d, m.mode);
        EXPECT_EQ(GetMaxX(), m.maxX) << m.driver << " " << m.mode;
        EXPECT_EQ(GetMaxY(), m.maxY) << m.driver << " " << m.mode;
        EXPECT_EQ(GetMaxColor(), 255);
    }
    // The same name gives the same driver number.
    EXPECT_EQ(InstallUserDriver("VESA"), InstallUserDriver("VESA"));
}

TEST_F(GraphTest, FailuresGiveACodeAndAText) {
    struct Case {
        const char *driver; // null: the VGA driver
        int16_t mode;
        int16_t code;
        const char *text;
    };
    const Case cases[] = {
        {"SVGA256", 2, kGraphFileNotFound, "Device driver file not found (SVGA256.BGI)"},
        {"VESA", 5, kGraphInvalidMode, "Invalid graphics mode for selected driver"},
        {"VGA256", 1, kGraphInvalidMode, "Invalid graphics mode for selected driver"},
        {nullptr, 0, kGraphInvalidMode, "Invalid graphics mode for selected driver"},
    };
    for (const Case &c : cases) {
        CloseGraph();
        OpenGraph(c.driver ? InstallUserDriver(c.driver) : kVgaDriver, c.mode);
        // Reading the result resets it, so the code is kept in a variable for the checks below; a
        // second call here would already give kGraphOk.
        int16_t code = GraphResult();
        EXPECT_EQ(code, c.code) << (c.driver ? c.driver : "VGA");
        EXPECT_STREQ(GraphErrorText(code), c.text);
        EXPECT_FALSE(GraphIsOpen());
        EXPECT_EQ(GraphResult(), kGraphOk) << "reading the result resets it";
    }
    // An unknown driver number has its own code, distinct from a bad mode and from a driver file
    // that is not there.
    OpenGraph(99, 2);
    EXPECT_EQ(GraphResult(), kGraphInvalidDevice);
}

TEST_F(GraphTest, LinesHaveBothEndsAndTheirStyles) {
    SetColor(4);
    Line(10, 10, 20, 10);
    for (int x = 10; x <= 20; x++)
        EXPECT_EQ(GetPixel(x, 10), 4);
    EXPECT_EQ(GetPixel(9, 10), 0);
    EXPECT_EQ(GetPixel(21, 10), 0);
    // A line drawn backwards covers the same pixels.
    ClearDevice();
    Line(30, 40, 0, 25);
    std::vector<uint8_t> backwards = Snapshot();
    ClearDevice();
    Line(0, 25, 30, 40);
    EXPECT_EQ(Snapshot(), backwards);
    // The line spans x 0 to 30 and only half as many rows, so it has one pixel in each column: 31
    // with both ends. The colour set at the top is still in force after ClearDevice.
    EXPECT_EQ(Count(4), 31);

    ClearDevice();
    // The dash pattern repeats every 8 pixels, 5 on and 3 off, so 16 pixels show it twice. The
    // dotted pattern below repeats every 4, 2 on and 2 off.
    SetLineStyle(kDashedLine, 0, kNormalWidth);
    Line(0, 0, 15, 0);
    std::string dashes;
    for (int x = 0; x < 16; x++)
        dashes += GetPixel(x, 0) ? '#' : '.';
    EXPECT_EQ(dashes, "#####...#####...");
    ClearDevice();
    SetLineStyle(kDottedLine, 0, kNormalWidth);
    Line(0, 0, 7, 0);
    dashes.clear();
    for (int x = 0; x < 8; x++)
        dashes += GetPixel(x, 0) ? '#' : '.';
    EXPECT_EQ(dashes, "##..##..");

    ClearDevice();
    // A thick line is 3 pixels wide, the line itself and one pixel on either side: rows 49 to 51
    // around y 50. A vertical line widens in x instead. Both are sampled in the middle, away from
    // the ends.
    SetLineStyle(kSolidLine, 0, kThickWidth);
    Line(10, 50, 30, 50);
    for (int y = 48; y <= 52; y++)
        EXPECT_EQ(GetPixel(20, y), (y >= 49 && y <= 51) ? 4 : 0) << y;
    Line(100, 10, 100, 30);
    for (int x = 98; x <= 102; x++)
        EXPECT_EQ(GetPixel(x, 20), (x >= 99 && x <= 101) ? 4 : 0) << x;
}

// Clipping draws exactly the pixels of the whole line that lie inside.
TEST_F(GraphTest, ClippedLinesAreTheWholeLineCut) {
    // A fixed seed, so that a failing line comes up again on the next run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coord(-3000, 3000), near(-50, 700);
    SetColor(9);
    for (int i = 0; i < 400; i++) {
        // Odd rounds start up to 3000 pixels away, where a clipper that moves the end point and
        // restarts the line there could easily round to a different pixel.
        bool wide = i % 2;
        int x1 = wide ? coord(random) : near(random), y1 = wide ? coord(random) : near(random);
        int x2 = near(random), y2 = near(random);
        ClearDevice();
        SetViewport(0, 0, 639, 479, false);
        Line(x1, y1, x2, y2);
        std::vector<uint8_t> whole = Snapshot();
        ClearDevice();
        SetViewport(100, 80, 400, 300, true);
        // Coordinates count from the viewport's corner, so taking off 100 and 80 puts the line on
        // the same screen pixels as the whole one.
        Line(x1 - 100, y1 - 80, x2 - 100, y2 - 80);
        std::vector<uint8_t> clipped = Snapshot();
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) {
                // Both corners of a viewport belong to it, so columns 100 and 400 and rows 80 and
                // 300 are inside.
                bool inside = x >= 100 && x <= 400 && y >= 80 && y <= 300;
                uint8_t want = inside ? whole[size_t(y) * 640 + x] : 0;
                // ASSERT stops at the first wrong pixel; EXPECT could print a message for each of
                // the 307200.
                ASSERT_EQ(clipped[size_t(y) * 640 + x], want)
                    << "line " << x1 << "," << y1 << " " << x2 << "," << y2 << " at " << x << ","
                    << y;
            }
    }
}

TEST_F(GraphTest, ExclusiveOrTwiceRestoresTheScreen) {
    SetFillStyle(kSolidFill, 6);
    Bar(50, 50, 300, 200);
    SetColor(3);
    OutTextXY(60, 60, "XOR");
    std::vector<uint8_t> before = Snapshot();
    const uint8_t image[6] = {1, 0, 2, 3, 0, 4};
    for (int16_t thickness : {kNormalWidth, kThickWidth}) {
        SetLineStyle(kSolidLine, 0, thickness);
        SetWriteMode(kXorPut);
        // The second pass flips the same bits again, so each pixel returns to its old value
        // whatever lay beneath and however the shapes overlap. PutPixel and PutImage must follow
        // the write mode too: a plain copy would leave colour 7 at (5, 5).
        for (int pass = 0; pass < 2; pass++) {
            SetColor(13);
            Line(0, 0, 639, 479);
            Line(40, 100, 400, 120);
            Rectangle(20, 30, 280, 190);
            Circle(200, 150, 70);
            PutPixel(5, 5, 7);
            PutImage(100, 100, 3, 2, image, 0);
        }
        SetWriteMode(kCopyPut);
        EXPECT_EQ(Snapshot(), before) << "thickness " << thickness;
    }
    // One XOR rectangle is closed: its corners are drawn, once.
    SetLineStyle(kSolidLine, 0, kNormalWidth);
    ClearDevice();
    SetWriteMode(kXorPut);
    SetColor(2);
    // Drawing twice cannot reveal a pixel touched twice within one shape, so this rectangle is
    // drawn once: a corner hit by two sides would give 2 ^ 2 = 0.
    Rectangle(10, 10, 20, 15);
    SetWriteMode(kCopyPut);
    for (auto [x, y] : {std::pair{10, 10}, {20, 10}, {10, 15}, {20, 15}})
        EXPECT_EQ(GetPixel(x, y), 2);
    // Top and bottom have 11 pixels each (x 10 to 20), the sides 4 each between them (y 11 to 14),
    // 30 in all.
    EXPECT_EQ(Count(2), 2 * 11 + 2 * 4);
}

TEST_F(GraphTest, ViewportIsTheOriginAndTheClip) {
    SetViewport(100, 50, 199, 149, true);
    SetColor(5);
    PutPixel(0, 0, 5);
    SetViewport(0, 0, 639, 479, true);
    EXPECT_EQ(GetPixel(100, 50), 5);
    SetViewport(100, 50, 199, 149, true);
    SetFillStyle(kSolidFill, 2);
    Bar(-20, -20, 500, 10);
    SetViewport(0, 0, 639, 479, true);
    EXPECT_EQ(GetPixel(99, 55), 0);
    EXPECT_EQ(GetPixel(100, 50), 2);
    EXPECT_EQ(GetPixel(199, 60), 2);
    EXPECT_EQ(GetPixel(200, 55), 0);
    // Of the bar only x 0 to 99 and y 0 to 10 lie in the viewport: 100 columns by 11 rows. The
    // pixel of colour 5 is painted over.
    EXPECT_EQ(Count(2), 100 * 11);
    // A bar given corner to corner the other way round fills the same.
    ClearDevice();
    Bar(30, 20, 10, 5);
    EXPECT_EQ(Count(2), 21 * 16);
    // The empty fill is the background colour.
    SetBkColor(7);
    SetFillStyle(kEmptyFill, 2);
    Bar(0, 0, 3, 3);
    EXPECT_EQ(GetPixel(2, 2), 7);
}

TEST_F(GraphTest, ImagesAreClippedToTheViewportAndTheScreen) {
    // A 4 x 3 image of colour 9 with a transparent 0 at (1, 1).
    const uint8_t image[12] = {9, 9, 9, 9, 9, 0, 9, 9, 9, 9, 9, 9};
    SetViewport(100, 50, 199, 149, true);
    // Only columns 2 and 3 of rows 1 and 2 remain, 4 pixels at (100, 50) to (101, 51); the
    // transparent one is cut off.
    PutImage(-2, -1, 4, 3, image, 0); // over the top left corner
    // Columns 0 and 1 of rows 0 and 1 remain. The transparent pixel falls on (199, 149), the
    // viewport's last, which leaves 3.
    PutImage(98, 98, 4, 3, image, 0); // over the bottom right corner
    SetViewport(0, 0, 639, 479, true);
    EXPECT_EQ(Count(9), 4 + 3);
    EXPECT_EQ(GetPixel(100, 50), 9);
    EXPECT_EQ(GetPixel(199, 148), 9);
    EXPECT_EQ(GetPixel(199, 149), 0) << "transparent";
    EXPECT_EQ(GetPixel(99, 50), 0);
    EXPECT_EQ(GetPixel(199, 150), 0);
    ClearDevice();
    // Columns 0 to 2 of rows 0 and 1 fit: 6 pixels, 5 of them colour 9. The image after it keeps
    // just its last pixel, at (0, 0).
    PutImage(637, 478, 4, 3, image, -1); // past the screen's edge
    PutImage(-3, -2, 4, 3, image, -1);
    EXPECT_EQ(Count(9), 5 + 1) << "the 0 is drawn too";
    EXPECT_EQ(GetPixel(0, 0), 9);
}

TEST_F(GraphTest, TextIsTheConsoleFontScaled) {
    EXPECT_EQ(TextWidth("W"), 8);
    EXPECT_EQ(TextHeight("W"), 8);
    EXPECT_EQ(TextWidth("abc"), 24);
    SetColor(15);
    // This character fills its whole 8 x 8 cell, so counting pixels measures the cell. Column 8 is
    // checked to stay empty.
    OutTextXY(0, 0, "\xDB");
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 9; x++)
            EXPECT_EQ(GetPixel(x, y), x < 8 ? 15 : 0);
    // Two fractions, width 2/1 and height 3/1: a cell becomes 16 x 24 and three characters are 48
    // wide.
    SetUserCharSize(2, 1, 3, 1);
    EXPECT_EQ(TextWidth("abc"), 48);
    EXPECT_EQ(TextHeight("abc"), 24);
    ClearDevice();
    OutTextXY(10, 10, "\xDB");
    EXPECT_EQ(Count(15), 16 * 24);
    // Back to 1/1, so that the doubling seen next comes from SetTextStyle alone.
    SetUserCharSize(1, 1, 1, 1);
    SetTextStyle(kDefaultFont, kHorizDir, 2);
    EXPECT_EQ(TextWidth("W"), 16);
    SetTextStyle(kDefaultFont, kHorizDir, 1);
    // Text is clipped to the viewport pixel by pixel.
    ClearDevice();
    SetViewport(0, 0, 3, 479, true);
    OutTextXY(0, 0, "\xDB");
    SetViewport(0, 0, 639, 479, true);
    EXPECT_EQ(Count(15), 4 * 8);
}

TEST_F(GraphTest, PaletteKeepsSixBits) {
    uint8_t rgb[768];
    for (int i = 0; i < 768; i++)
        rgb[i] = uint8_t(i);
    SetAllPalette(rgb);
    Framebuffer f = CurrentFramebuffer();
    EXPECT_EQ(f.palette[10], 10);
    // The top two bits are dropped, so 100 becomes 36.
    EXPECT_EQ(f.palette[100], 100 & 63);
    uint32_t before = f.generation;
    SetAllPalette(rgb);
    // The generation changes even when the same colours are set again. Only a difference is asked
    // for, not a larger number.
    EXPECT_NE(CurrentFramebuffer().generation, before);
}

#include "platform/display.h"

TEST_F(GraphTest, ScreenshotIsTheFramebufferWithItsPalette) {
    int16_t d = InstallUserDriver("VGA256");
    Open(d, 2);
    uint8_t rgb[768] = {};
    rgb[200 * 3] = 63; // entry 200: full red
    rgb[201 * 3 + 1] = 32;
    SetAllPalette(rgb);
    SetColor(200);
    // Fills row 0 exactly: index 639 below is its last pixel and index 640 the first of row 1,
    // which would show a row shifted by one.
    Line(0, 0, 639, 0);
    PutPixel(5, 7, 201);
    std::string path = ::testing::TempDir() + "graph_screenshot_test.png";
    ASSERT_TRUE(SaveScreenshot(path.c_str()));
    int w = 0, h = 0, n = 0;
    std::vector<uint8_t> pixels;
    std::vector<png_color> palette;
    ASSERT_TRUE(ReadPng(path.c_str(), w, h, n, pixels, palette));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    ASSERT_EQ(n, 256);
    EXPECT_EQ(palette[200].red, 255);
    // Widening has to reach 255 for 63. A plain shift by two gives 252 and 128, where the file
    // must hold 255 and 130.
    EXPECT_EQ(palette[201].green, 130); // 6-bit 32 widened
    EXPECT_EQ(pixels[639], 200);
    EXPECT_EQ(pixels[7 * 640 + 5], 201);
    EXPECT_EQ(pixels[640], 0);
    remove(path.c_str());
    CloseGraph();
    EXPECT_FALSE(SaveScreenshot(path.c_str()));
}
