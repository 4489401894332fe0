/*
 * Checks the drawing routines by calling them on a screen opened for each test and reading back
 * the result, as single pixels or as a whole snapshot. The fixture sets an unscaled view with the
 * map origin at the screen's centre, so expected positions can be worked out by hand. The routines
 * share global state: view origin and scale, current colour, line style and write mode. Many
 * checks therefore also look at what a call leaves behind. Two tests close the screen and open a
 * 256-colour one, where colours go through PaletteColorMap.
 */
#include <cmath>
#include <numbers>
#include <vector>

#include "level/levelmodel.h"
#include "screen/drawing.h"
#include "screen/screen_fixture.h"
#include "support/levelbuild.h"

namespace {

class Drawing : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Start("VGAONLY", 2);
        HidePointer();
        ClearScreen();
        // With origin 0 and scale 1 a map unit is one pixel: map point (100, 0) lies at CenterX +
        // 100, CenterY. Tests that need another view change these values after SetUp.
        ViewOriginX = 0;
        ViewOriginY = 0;
        Settings.ViewScale = 1.0f;
    }
};

TEST_F(Drawing, RaisedAndSunkenPanelEdges) {
    Settings.lineThickness = 3;
    // A thick line style is active before the panel is drawn. The edges must still be one pixel
    // wide, which the "first row in" entry at y 11 shows, and the thick style must be back
    // afterwards.
    SetLineStyle(kSolidLine, 0, kThickWidth);
    DrawRaisedPanel(10, 10, 50, 30);
    struct Pixel {
        int x, y, colour;
        const char *where;
    };
    const Pixel raised[] = {
        {30, 20, LIGHTGRAY, "inside"},
        {30, 10, WHITE, "top"},
        {10, 20, WHITE, "left"},
        {30, 30, DARKGRAY, "bottom"},
        {50, 20, DARKGRAY, "right"},
        {10, 10, WHITE, "top left"},
        {50, 10, DARKGRAY, "top right"},
        {9, 20, BLACK, "outside"},
        {30, 11, LIGHTGRAY, "first row in"},
    };
    for (const Pixel &p : raised)
        EXPECT_EQ(GetPixel(p.x, p.y), p.colour) << "raised " << p.where;
    EXPECT_EQ(GetColor(), BLACK);
    EXPECT_EQ(GetLineThickness(), kThickWidth) << "the preferred thickness is back";

    // Red underneath tells the panel's own pixels from old ones: cyan must come from the fill, and
    // in the next panel, with fill -1, red must survive.
    FillBox(10, 40, 50, 60, RED);
    DrawSunkenPanel(10, 40, 50, 60, CYAN);
    // The sunken frame is uneven: one dark row at the top, but two rows at the bottom, light grey
    // at y 59 and white at y 60. The right side has the same pair at x 49 and 50.
    const Pixel sunken[] = {
        {30, 50, CYAN, "inside"},           {30, 40, DARKGRAY, "top"},
        {10, 50, DARKGRAY, "left"},         {30, 60, WHITE, "bottom"},
        {50, 50, WHITE, "right"},           {30, 59, LIGHTGRAY, "inner bottom"},
        {49, 50, LIGHTGRAY, "inner right"}, {20, 41, CYAN, "below the top"},
    };
    for (const Pixel &p : sunken)
        EXPECT_EQ(GetPixel(p.x, p.y), p.colour) << "sunken " << p.where;
    FillBox(10, 70, 50, 90, RED);
    DrawSunkenPanel(10, 70, 50, 90, -1);
    EXPECT_EQ(GetPixel(30, 80), RED) << "fill -1 keeps the inside";
    EXPECT_EQ(GetColor(), BLACK);
}

TEST_F(Drawing, PanelsUseThePaletteMapOnA256ColourScreen) {
    TermGraphic();
    // Without this the next opening would keep the 16-colour driver chosen in SetUp, whatever
    // Start asks for.
    ForgetDisplayChoice();
    Start("VESA", 2);
    HidePointer();
    DrawRaisedPanel(10, 10, 50, 30);
    EXPECT_EQ(GetPixel(30, 20), PaletteColorMap[LIGHTGRAY]);
    EXPECT_EQ(GetPixel(30, 10), PaletteColorMap[WHITE]);
    EXPECT_EQ(GetPixel(30, 30), PaletteColorMap[DARKGRAY]);
    EXPECT_EQ(GetColor(), PaletteColorMap[BLACK]);
}

TEST_F(Drawing, PercentBarClampsItsValue) {
    // Each call starts from a black screen and an empty delay list, so snapshots can be compared
    // whole and a recorded delay belongs to that call alone.
    auto bar = [&](int16_t percent) {
        ClearScreen();
        RecordedDelays.clear();
        DrawPercentBar(20, 20, 222, 40, percent);
        return Snapshot();
    };
    // A full bar pauses once for 500 ms; 150 is treated as 100, pause included.
    std::vector<uint8_t> full = bar(100);
    EXPECT_EQ(RecordedDelays, std::vector<int>{500});
    EXPECT_EQ(bar(150), full);
    EXPECT_EQ(RecordedDelays, std::vector<int>{500});
    // Full: blue to the end, the text "100%" in white.
    EXPECT_EQ(GetPixel(21, 21), BLUE);
    EXPECT_EQ(GetPixel(220, 39), BLUE);
    int white = 0;
    // The bar is blue here, so white pixels in this window can only come from the text.
    for (int y = 22; y < 30; y++)
        for (int x = 120; x < 160; x++)
            white += GetPixel(x, y) == WHITE;
    EXPECT_GT(white, 20) << "the text is written in white";
    EXPECT_EQ(GetColor(), BLACK);

    std::vector<uint8_t> empty = bar(0);
    EXPECT_TRUE(RecordedDelays.empty());
    EXPECT_EQ(bar(-5), empty);
    EXPECT_EQ(GetPixel(21, 21), WHITE);
    EXPECT_EQ(GetPixel(20, 20), DARKGRAY) << "the sunken frame at 0";

    bar(50);
    // w = 200: blue to x 120, white from 121 on, black text.
    EXPECT_EQ(GetPixel(120, 21), BLUE);
    EXPECT_EQ(GetPixel(121, 21), WHITE);
    int black = 0;
    for (int y = 22; y < 30; y++)
        for (int x = 121; x < 150; x++)
            black += GetPixel(x, y) == BLACK;
    EXPECT_GT(black, 10);
    // The unfilled part keeps the black of ClearScreen, so x 220 is black here, while at 50 the
    // rest was white.
    bar(59);
    EXPECT_EQ(GetPixel(220, 21), BLACK) << "above 58 the rest is not filled white";
}

TEST_F(Drawing, MapToScreenTransform) {
    Settings.ViewScale = 0.125f;
    ViewOriginX = 100;
    ViewOriginY = 200;
    struct Case {
        int16_t x, y;
        int16_t sx, sy;
    };
    // Screen x is 319 + (x - 100) / 8 and screen y is 239 + (200 - y) / 8, as map y grows upwards.
    // For (108, 192) both offsets are 1, giving (320, 240). For (93, 207) both are -0.875, which
    // truncates to 0; rounding down would give -1.
    const Case cases[] = {
        {100, 200, 319, 239}, {108, 192, 320, 240},  {93, 207, 319, 239}, // truncation towards zero
        {84, 216, 317, 237},  {900, -600, 419, 339},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ScreenX(c.x), c.sx) << c.x;
        EXPECT_EQ(ScreenY(c.y), c.sy) << c.y;
    }
    // The difference is a 16-bit value: 30000 - (-30000) wraps to -5536.
    ViewOriginX = -30000;
    // -5536 * 0.125 is -692, so the point lands left of the screen although it lies to the east on
    // the map.
    EXPECT_EQ(ScreenX(30000), 319 - 692);
}

TEST_F(Drawing, ArrowHeadsAndTheirAbsence) {
    UseColor(WHITE);
    // 100 units east at scale 1: head size 8, base 16 back from the tip.
    PlotArrow(0, 0, 100, 0);
    int tx = CenterX + 100, ty = CenterY;
    EXPECT_EQ(GetPixel(tx, ty), WHITE);
    EXPECT_EQ(GetPixel(tx - 16, ty - 8), WHITE);
    EXPECT_EQ(GetPixel(tx - 16, ty + 8), WHITE);
    EXPECT_EQ(GetPixel(tx - 8, ty - 4), WHITE);
    EXPECT_EQ(GetPixel(tx + 1, ty), BLACK);

    // Shorter than half a pixel on the screen: the line, no head.
    ClearScreen();
    Settings.ViewScale = 0.125f;
    // 3 units at scale 0.125 are 0.375 pixels, so start and end fall on the same pixel and exactly
    // one is lit.
    PlotArrow(0, 0, 3, 0);
    int lit = 0;
    for (uint8_t p : Snapshot())
        lit += p != 0;
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(GetPixel(CenterX, CenterY), WHITE);

    // A vector of angle 0 is 50 units east with its base one head back.
    ClearScreen();
    Settings.ViewScale = 1.0f;
    PlotVector(0, 0, 0);
    EXPECT_EQ(GetPixel(CenterX + 50, CenterY), WHITE);
    EXPECT_EQ(GetPixel(CenterX + 34, CenterY - 16), WHITE);
    EXPECT_EQ(GetPixel(CenterX + 34, CenterY + 16), WHITE);
    EXPECT_EQ(GetPixel(CenterX + 51, CenterY), BLACK);
    // A quarter turn points north (up the screen).
    ClearScreen();
    // Angles are 16-bit with 65536 to the full turn, so 16384 is 90 degrees.
    PlotVector(0, 0, 16384);
    EXPECT_EQ(GetPixel(CenterX, CenterY - 49), WHITE);
}

TEST_F(Drawing, ExclusiveOrDrawingTwiceRestoresTheScreen) {
    // The panel gives the figures a background of several colours, so a restore that only works on
    // black would be noticed.
    DrawRaisedPanel(100, 100, 300, 200);
    std::vector<uint8_t> before = Snapshot();
    Settings.ViewScale = 0.5f;
    for (int16_t thickness : {kNormalWidth, kThickWidth}) {
        SetLineStyle(kSolidLine, 0, thickness);
        SetWriteMode(kXorPut);
        UseColor(YELLOW);
        // Exclusive-or restores a pixel only if it is flipped an even number of times, so the
        // second pass must touch exactly the same pixels as the first, also where figures overlap
        // each other.
        for (int pass = 0; pass < 2; pass++) {
            PlotLine(-300, -200, 250, 180);
            PlotBox(-100, -100, 120, 60);
            PlotCircle(10, 10, 90);
            PlotCross(40, 40, 30);
            PlotArrow(-200, 100, 150, -50);
            PlotVector(20, -20, 40000);
        }
        SetWriteMode(kCopyPut);
        EXPECT_EQ(Snapshot(), before) << "thickness " << thickness;
    }
}

TEST_F(Drawing, LabelsAndTextsContinueBelow) {
    DrawLabel(20, 30, "Sector %d", 12);
    // The box from (x, y - 2) to (x + (9 + 2) * 8, y + 10), framed dark grey.
    EXPECT_EQ(GetPixel(20, 28), DARKGRAY);
    EXPECT_EQ(GetPixel(108, 40), DARKGRAY);
    EXPECT_EQ(GetPixel(24, 35), WHITE);
    EXPECT_EQ(GetPixel(109, 35), BLACK);
    EXPECT_EQ(GetColor(), BLACK);
    DrawLabel(-1, -1, "next");
    EXPECT_EQ(GetPixel(20, 38), DARKGRAY) << "the next label's frame starts at y + LineHeight - 2";
    // "next" has 4 characters, so its box ends at 20 + (4 + 2) * 8 = 68. Row 42 is below the first
    // box, which ends at 40, so only the second label can have drawn this pixel.
    EXPECT_EQ(GetPixel(68, 42), DARKGRAY);

    UseColor(LIGHTGREEN);
    // The return value is the y of the next line, 100 + LineHeight = 110. The following call with
    // -1, -1 starts there at the same x and returns 120.
    EXPECT_EQ(DrawText(300, 100, "%s", "\xDB"), 110);
    EXPECT_EQ(GetPixel(300, 100), LIGHTGREEN);
    EXPECT_EQ(DrawText(-1, -1, "\xDB"), 120);
    EXPECT_EQ(GetPixel(303, 113), LIGHTGREEN);
}

TEST_F(Drawing, TextsAreCutAt119Characters) {
    TermGraphic();
    ForgetDisplayChoice();
    Start("VESA", 4); // 1280 pixels: room for 160 characters
    HidePointer();
    SetMapViewport(false);
    // Character 0xDB is a solid block, so the last column of the last character written is lit and
    // the cut shows to the pixel.
    std::string longText(200, '\xDB');
    UseColor(WHITE);
    DrawText(0, 0, "%s", longText.c_str());
    DrawLabel(0, 100, "%s", longText.c_str());
    EXPECT_EQ(GetPixel(119 * 8 - 1, 0), PaletteColorMap[WHITE]);
    EXPECT_EQ(GetPixel(119 * 8, 0), PaletteColorMap[BLACK]);
    // Label text is black on white. It starts at x 8 and ends at 8 + 119 * 8 - 1 = 959, then comes
    // one white character cell, then the frame at 121 * 8 = 968.
    EXPECT_EQ(GetPixel(120 * 8 - 1, 100), PaletteColorMap[BLACK])
        << "label text from x + CharWidth";
    EXPECT_EQ(GetPixel(121 * 8 - 1, 100), PaletteColorMap[WHITE]);
    EXPECT_EQ(GetPixel(121 * 8, 100), PaletteColorMap[DARKGRAY])
        << "label box (119 + 2) characters wide";
}

} // namespace
