// The info panel: its texts computed apart from the drawing (tag lines,
// length, missing textures), and the panel drawn on a 256-colour screen
// from a WAD built in code: which boxes each mode draws, pictures drawn once
// per name, clickable rectangles, objects that do not exist, and nothing
// drawn over the status line or the menu bar.
#include "objects/objects_fixture.h"
#include "platform/display.h"

namespace {

using InfoPanelTest = ObjectsTest;

// Sector 0 gets tag 0 and Sectors 1 and 2 get tag 7, while LineDefs 0, 1 and 2 get tags 0, 666 and
// -4. The table's results follow from these numbers: a LineDef's line names a matching Sector, a
// Sector's line a matching LineDef.
TEST_F(InfoPanelTest, TagLines) {
    AddTestSector(0, 128, 0);
    AddTestSector(0, 128, 7);
    AddTestSector(0, 128, 7);
    int v = AddTestVertex(0, 0), w = AddTestVertex(8, 0);
    // The three LineDefs share both vertices, as only their tags matter here.
    for (int tag : {0, 666, -4}) {
        int l = AddTestLineDef(v, w);
        LineDefArray[l].tag = int16_t(tag);
    }
    // Tag 0 gives "(none)" in both directions although objects carry it, so it counts as no tag.
    // Tags 99 and 999 on a Sector have a text of their own when no LineDef has them.
    struct Case {
        bool lineDef;
        int tag;
        const char *line;
    } cases[] = {
        {true, 0, "Sector tag :   0 (none)"}, // Sector 0 carries tag 0
        {true, 7, "Sector tag :   7 (  1)"},  // the lowest of two
        {true, 5, "Sector tag :   5 (none)"},
        {true, -4, "Sector tag :  -4 (none)"},
        {false, 0, "LineDef tag    : 0 (none)"}, // LineDef 0 carries tag 0
        {false, 666, "LineDef tag    : 666 (1)"},
        {false, 99, "LineDef tag    : 99 (stairs?)"},
        {false, 999, "LineDef tag    : 999 (stairs?)"},
        {false, 12, "LineDef tag    : 12 (none)"},
        {false, -4, "LineDef tag    : -4 (2)"},
    };
    char text[64];
    for (const Case &c : cases) {
        if (c.lineDef)
            FormatLineDefTagLine(int16_t(c.tag), text, sizeof text);
        else
            FormatSectorTagLine(int16_t(c.tag), text, sizeof text);
        EXPECT_STREQ(text, c.line);
    }
    // Takes 666 away from the only LineDef that had it, so this must come after the loop, which
    // expects LineDef 1 to be found. Without a match the same tag gets its special text.
    LineDefArray[1].tag = 3;
    FormatSectorTagLine(666, text, sizeof text);
    EXPECT_STREQ(text, "LineDef tag    : 666 (lower@end)") << "no LineDef carries 666";
}

// The rows cover both directions of rounding: (1, 1) is 1.41 long and gives 1, (2, 3) is 3.61 long
// and gives 4. In the last row each difference is 65535, too large for 16 bits, and the squares
// add up to about 8.6 thousand million, too large for 32 bits; the root is 92680.49.
TEST_F(InfoPanelTest, LengthIsRoundedToTheNearestUnitWithoutOverflow) {
    struct Case {
        int x1, y1, x2, y2, length;
    } cases[] = {
        {0, 0, 3, 4, 5},
        {0, 0, 1, 1, 1},
        {0, 0, 2, 3, 4},
        {10, 10, 10, 10, 0},
        {-20000, 0, 20000, 0, 40000},
        {-32768, -32768, 32767, 32767, 92680},
    };
    for (const Case &c : cases) {
        int l = AddTestLineDef(AddTestVertex(c.x1, c.y1), AddTestVertex(c.x2, c.y2));
        EXPECT_EQ(LineDefLength(l), c.length)
            << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
    // The count is one past the last LineDef, the smallest number that does not exist.
    EXPECT_EQ(LineDefLength(LineDefCount), 0) << "no such LineDef";
}

// An upper texture is missing on the side whose own ceiling is higher than the other's, a lower
// one on the side whose own floor is lower, and in both cases only if the name is "-". Ceilings of
// 128 and 96 thus leave a gap on side 1, floors of 0 and 16 as well.
TEST_F(InfoPanelTest, MissingUpperAndLowerTextures) {
    struct Case {
        int floor1, ceiling1, floor2, ceiling2;
        const char *sky1, *sky2;
        const char *upper1, *upper2;
        MissingTextures expected;
    } cases[] = {
        {0, 128, 0, 128, "CEIL3_5", "CEIL3_5", "-", "-", {false, false, false, false}},
        {0, 128, 0, 96, "CEIL3_5", "CEIL3_5", "-", "-", {true, false, false, false}},
        {0, 96, 0, 128, "CEIL3_5", "CEIL3_5", "-", "-", {false, false, true, false}},
        {0, 128, 0, 96, "F_SKY1", "F_SKY1", "-", "-", {false, false, false, false}},
        {0, 128, 0, 96, "F_SKY1", "CEIL3_5", "-", "-", {true, false, false, false}},
        {0,
         128,
         0,
         96,
         "F_SKY1",
         "F_SKY1X",
         "-",
         "-",
         {false, false, false, false}},                                              // 6 characters
        {0, 128, 0, 96, "f_sky1", "F_SKY1", "-", "-", {false, false, false, false}}, // in any case
        {0, 128, 0, 96, "CEIL3_5", "CEIL3_5", "STARTAN3", "-", {false, false, false, false}},
        {0, 128, 16, 128, "CEIL3_5", "CEIL3_5", "-", "-", {false, true, false, false}},
        {16, 128, 0, 128, "CEIL3_5", "CEIL3_5", "-", "-", {false, false, false, true}},
        {16, 96, 0, 128, "F_SKY1", "F_SKY1", "-", "-", {false, false, false, true}},
    };
    int l = TwoRooms();
    for (const Case &c : cases) {
        // Each case sets every height, ceiling name and upper texture it depends on, so nothing
        // carries over from the case before.
        Sector &one = SectorArray[0], &two = SectorArray[1];
        one.floorHeight = int16_t(c.floor1);
        one.ceilingHeight = int16_t(c.ceiling1);
        two.floorHeight = int16_t(c.floor2);
        two.ceilingHeight = int16_t(c.ceiling2);
        SetName(one.ceilingTexture, c.sky1);
        SetName(two.ceilingTexture, c.sky2);
        SetName(SideDefArray[0].upperTexture, c.upper1);
        SetName(SideDefArray[1].upperTexture, c.upper2);
        MissingTextures m = FindMissingTextures(l);
        EXPECT_EQ(m.upper1, c.expected.upper1)
            << c.upper1 << " " << c.ceiling1 << "/" << c.ceiling2 << " " << c.sky1 << " " << c.sky2;
        EXPECT_EQ(m.lower1, c.expected.lower1) << c.floor1 << "/" << c.floor2;
        EXPECT_EQ(m.upper2, c.expected.upper2) << c.ceiling1 << "/" << c.ceiling2;
        EXPECT_EQ(m.lower2, c.expected.lower2) << c.floor1 << "/" << c.floor2;
    }
    // A side without a Sector (made while there were none) or no second side.
    SectorArray[1].ceilingHeight = 64;
    // A side whose Sector is -1 has no heights to compare, so the function must answer without
    // using -1 as an index.
    SideDefArray[1].sector = -1;
    EXPECT_FALSE(FindMissingTextures(l).upper1);
    SideDefArray[1].sector = 1;
    LineDefArray[l].sideDef2 = -1;
    EXPECT_FALSE(FindMissingTextures(l).upper1);
}

// Text and pictures have separate switches, and each must work with the other off. Vertices mode
// has no pictures, so its picture column stays false even with InfoPicture set.
TEST_F(InfoPanelTest, EachModeDrawsItsBoxesOnlyWithItsSwitch) {
    Open(PanelLumps());
    TwoRooms();
    AddTestThing(10, 10, 1);
    struct Case {
        int16_t mode;
        int objects, pictures;
        bool textDrawn, pictureDrawn;
    } cases[] = {
        {kThingsMode, 1, 1, true, true},    {kThingsMode, 0, 1, false, true},
        {kThingsMode, 1, 0, true, false},   {kLineDefsMode, 0, 1, false, true},
        {kLineDefsMode, 1, 0, true, false}, {kVerticesMode, 0, 1, false, false},
        {kVerticesMode, 1, 1, true, false}, {kSectorsMode, 0, 1, false, true},
        {kSectorsMode, 1, 0, true, false},
    };
    for (const Case &c : cases) {
        ClearDevice();
        // Needed after clearing the screen: a picture whose name is remembered is not drawn again,
        // and the next case would wrongly find none.
        ForgetInfoPictures();
        EditMode = c.mode;
        InfoObjects = int16_t(c.objects);
        InfoPicture = int16_t(c.pictures);
        ShowObjectInfo(0);
        bool text = TextDrawn(), picture = PictureDrawn(c.mode);
        EXPECT_EQ(text, c.textDrawn)
            << "mode " << c.mode << " objects " << c.objects << " pictures " << c.pictures;
        EXPECT_EQ(picture, c.pictureDrawn)
            << "mode " << c.mode << " objects " << c.objects << " pictures " << c.pictures;
        // The object is remembered for its mode whichever boxes are switched on.
        EXPECT_EQ(InfoPanelObject(c.mode), 0);
    }
    EXPECT_EQ(InfoPanelObject(8), 0);
}

// Things 0 and 1 share a type and so a sprite, and Thing 2 has another. Painting over the preview
// with a marker colour shows whether a later call draws there: the marker survives if it does not.
TEST_F(InfoPanelTest, APictureIsDrawnOncePerNameUntilForgotten) {
    Open(PanelLumps());
    EditMode = kThingsMode;
    AddTestThing(10, 10, 1);
    AddTestThing(50, 10, 1);
    AddTestThing(90, 10, 2); // another sprite (not in the WAD)
    ShowObjectInfo(0);
    PanelRect sprite = InfoPanelRect(kThingsMode, 1);
    // The middle of the preview is sampled, where the sprite is expected to cover the background.
    int middleX = (sprite.left + sprite.right) / 2, middleY = (sprite.top + sprite.bottom) / 2;
    int drawn = Pixel(middleX, middleY);
    EXPECT_NE(drawn, 0) << "the sprite";
    // Colour 33 is only a marker; it has to differ from the sprite's colour at the sampled pixel.
    auto paintOver = [&] { Paint(sprite.left, sprite.top, sprite.right, sprite.bottom, 33); };
    paintOver();
    ShowObjectInfo(1);
    EXPECT_EQ(Pixel(middleX, middleY), 33) << "the same sprite is not drawn again";
    ForgetInfoPictures();
    // Same Thing as in the call before, so forgetting the names is the only reason for the picture
    // to come back.
    ShowObjectInfo(1);
    EXPECT_EQ(Pixel(middleX, middleY), drawn) << "after a map repaint it is";
    // This also makes the other type's name the remembered one, so that going back to Thing 0
    // below calls for a new drawing.
    ShowObjectInfo(2);
    EXPECT_NE(Pixel(middleX, middleY), drawn) << "another type's sprite replaces it";
    // A key waiting stops the drawing; the name is not taken then.
    QueueKeys("x");
    paintOver();
    ShowObjectInfo(0);
    EXPECT_EQ(Pixel(middleX, middleY), 33);
    // Both calls get rid of the waiting key. The drawing that follows proves that the interrupted
    // call did not record the name, as otherwise the picture would be skipped as already shown.
    ClearInputScript();
    ResetInputDevices();
    ShowObjectInfo(0);
    EXPECT_EQ(Pixel(middleX, middleY), drawn) << "drawn once no key waits";
}

// Each side's box has its previews side by side, 70 pixels from one to the next, and the pixels
// tested lie 2 inside a preview's corner.
TEST_F(InfoPanelTest, SixWallTexturesAndTheMissingOnesInRed) {
    Open(PanelLumps());
    EditMode = kLineDefsMode;
    int l = TwoRooms();
    SectorArray[1].ceilingHeight = 64; // the first side's upper texture is missing
    // The second side has the lower ceiling and needs no upper texture; a name is set all the same
    // to show that its first preview is filled from the upper texture.
    SetName(SideDefArray[1].upperTexture, "DOOR3");
    ShowObjectInfo(l);
    PanelRect one = InfoPanelRect(kLineDefsMode, 1), two = InfoPanelRect(kLineDefsMode, 2);
    // The normal texture of each side in its middle preview, the second
    // side's upper texture in its first.
    EXPECT_EQ(Pixel(one.left + 70 + 2, one.top + 2), SolidPixel(0, 0, 1));
    EXPECT_EQ(Pixel(two.left + 70 + 2, two.top + 2), SolidPixel(0, 0, 1));
    EXPECT_EQ(Pixel(two.left + 2, two.top + 2), SolidPixel(0, 0, 60));
    // A missing texture leaves its preview blank; the warning is in the text below it.
    EXPECT_EQ(Pixel(one.left + 2, one.top + 2), 0) << "no upper texture on the first side";
    // The names' row of the SideDef boxes, under the previews.
    int rowTop = one.bottom + 1;
    // Red is counted only under the first preview, 64 pixels wide. The same area of the second
    // side must have none, so the warning belongs to the right side.
    EXPECT_GT(Count(one.left, rowTop, one.left + 64, rowTop + CharHeight + 4, Colour(RED)), 0)
        << "\"Missing\"";
    EXPECT_EQ(Count(two.left, rowTop, two.left + 64, rowTop + CharHeight + 4, Colour(RED)), 0);
}

// Covers two kinds of bad number: links inside a LineDef that lead nowhere, and an object number
// past the end of its array.
TEST_F(InfoPanelTest, ObjectsThatDoNotExistShowAsNone) {
    Open(PanelLumps());
    EditMode = kLineDefsMode;
    int l = TwoRooms();
    SideDefArray[1].sector = -1; // made while there were no Sectors
    // No expectation follows this call or the next one with bad links; they only have to return
    // without reading outside the arrays.
    ShowObjectInfo(l);
    SideDefArray[0].sector = 300;
    LineDefArray[l].sideDef2 = 2000;
    ShowObjectInfo(l);
    int ymax = GetMaxY();
    for (int16_t mode : {kThingsMode, kLineDefsMode, kVerticesMode, kSectorsMode}) {
        EditMode = mode;
        // Without this, red text left by the previous mode would be counted for the next one.
        ClearDevice();
        ShowObjectInfo(5000); // stale: past the count
        EXPECT_EQ(InfoPanelObject(mode), 5000) << "the number is kept for the mode switch to judge";
        // Looks for red text in the left 26 character cells near the bottom of the screen. Things
        // mode is the exception and shows no red there.
        bool noneInRed = Count(0, ymax - 140, 26 * CharWidth, ymax - 10, Colour(RED)) > 0;
        EXPECT_EQ(noneInRed, mode != kThingsMode) << "mode " << mode;
        EXPECT_FALSE(PictureDrawn(mode)) << "no pictures without an object";
    }
}

TEST_F(InfoPanelTest, EightCharacterNamesEndAtTheirField) {
    Open(PanelLumps());
    EditMode = kSectorsMode;
    int s = AddTestSector();
    // Eight characters fill the field and leave no terminating NUL, so printing the name as an
    // ordinary string would run on into the bytes behind it.
    std::memcpy(SectorArray[s].floorTexture, "ABCDEFGH", 8);
    std::memcpy(SectorArray[s].ceilingTexture, "IJKLMNOP", 8);
    // Without pictures, only the text box can put pixels in the area counted.
    InfoPicture = 0;
    ShowObjectInfo(s);
    // "Floor texture  : " and 8 characters end 25 cells from the text's
    // start; running on into the ceiling's name would fill the box.
    int x = CharWidth / 2, y = GetMaxY() - 13 * CharHeight + 3 + 3 * (CharHeight + 2);
    // The first count shows that the name is drawn in cells 17 to 24, so the zero count for the
    // cells after it cannot come from looking at the wrong row.
    EXPECT_GT(
        Count(x + 17 * CharWidth, y, x + 25 * CharWidth - 1, y + CharHeight - 1, Colour(BLACK)), 0);
    EXPECT_EQ(Count(x + 25 * CharWidth, y, x + 32 * CharWidth, y + CharHeight - 1, Colour(BLACK)),
              0);
}

// InfoPanelAt gives the number of the clickable rectangle under a point, or 0 for none. The table
// has points inside the rectangles and points on the panel but outside them.
TEST_F(InfoPanelTest, ClickableRectanglesOfEachMode) {
    Open(PanelLumps());
    TwoRooms();
    AddTestThing(10, 10, 1);
    int cw = CharWidth, ymax = GetMaxY();
    struct Case {
        int16_t mode;
        int x, y, panel;
    } cases[] = {
        {kThingsMode, 33 * cw, ymax - 50, 1},
        {kThingsMode, 20, ymax - 50, 0},
        {kLineDefsMode, 27 * cw + 10, ymax - 100, 1},
        {kLineDefsMode, 52 * cw + 30, ymax - 100, 2},
        {kLineDefsMode, 27 * cw + 10, ymax - 30, 0},
        {kVerticesMode, 10, ymax - 40, 1},
        {kSectorsMode, 33 * cw + 10, ymax - 60, 1},
        {kSectorsMode, 33 * cw + 80, ymax - 60, 2},
        {kSectorsMode, 10, ymax - 60, 0},
    };
    // This loop runs through all modes before any panel is shown. Merged with the next loop it
    // would fail at the second Things row, whose rectangle would exist by then.
    for (const Case &c : cases) {
        EditMode = c.mode;
        EXPECT_EQ(InfoPanelAt(c.x, c.y), 0) << "before the mode's first panel";
    }
    for (const Case &c : cases) {
        EditMode = c.mode;
        ShowObjectInfo(-1); // the rectangles come whether or not an object is shown
        EXPECT_EQ(InfoPanelAt(c.x, c.y), c.panel)
            << "mode " << c.mode << " at " << c.x << "," << c.y;
    }
}

// Repeats the check at two screen sizes because the panel, the status line and the menu bar are
// placed from the screen's size and the character size.
TEST_F(InfoPanelTest, NothingOverTheStatusLineOrTheMenuBar) {
    Open(PanelLumps());
    for (int mode : {1, 4}) { // 640 x 480 and 1280 x 1024
        // The old screen is closed and the earlier choice of display dropped before VideoMode
        // changes, so that InitGraphic starts with the new size.
        TermGraphic();
        ForgetDisplayChoice();
        VideoMode = int16_t(mode);
        InitGraphic();
        // A visible pointer could count as painted pixels in the areas that must stay empty.
        HidePointer();
        SetViewport(0, 0, GetMaxX(), GetMaxY(), true);
        ClearDevice();
        // Starts the level afresh, so that the second screen size does not add to the rooms of the
        // first.
        BuildEmptyTestLevel();
        int l = TwoRooms();
        AddTestThing(0, 0, 1);
        UpdateScreenMetrics();
        // The two limits: the top row of the status line and the last row of the menu bar. Neither
        // bar is drawn in this test, so any painted pixel there comes from the panel.
        int status = GetMaxY() - StatusHeight, menu = 2 * CharHeight + 1;
        for (int16_t editMode : {kThingsMode, kLineDefsMode, kVerticesMode, kSectorsMode}) {
            EditMode = editMode;
            // Makes each mode draw its pictures at this size instead of skipping names it
            // remembers. The screen is not cleared between modes, so a stray pixel also fails the
            // modes after it.
            ForgetInfoPictures();
            ShowObjectInfo(editMode == kLineDefsMode ? l : 0);
            EXPECT_EQ(Painted(0, status, GetMaxX(), GetMaxY()), 0)
                << "mode " << editMode << " at " << GetMaxX() + 1;
            EXPECT_EQ(Painted(0, 0, GetMaxX(), menu), 0);
        }
        // Taken after all four modes were drawn over one another, with the Sectors panel last.
        if (mode == 4)
            SaveScreenshot((std::string(MAVO_BIN_DIR) + "/infopanel-1280.png").c_str());
    }
}

} // namespace
