// The map view: zoom keys, grid keys, scrolling at the edge and by keys,
// jumping to objects; and the map drawing's XOR marks.
#include "mapedit/mapedit_fixture.h"

#include <cmath>

#include "operations/hittests.h"
#include "platform/events.h"

namespace {

using MapViewTest = MapEditTest;

// Reads the setting on every call, so a test sees the value the last zoom step wrote.
float Scale() { return Settings.ViewScale; }

// Below 1 a zoom step changes the denominator by one (1/8, 1/7 and so on up to 1/2, then 1); from
// 1 upwards it doubles the scale. The second 4 in the table is the upper limit: a further ZoomIn
// leaves the scale alone.
TEST_F(MapViewTest, ZoomStepsAndLimits) {
    Start(0.125f);
    // With the pointer at the centre and no current object, ZoomIn has nothing to jump to and the
    // steps show up in the scale alone.
    MouseMapX = CenterX;
    MouseMapY = CenterY;
    CurrentObject = -1;
    const float in[] = {1.0f / 7, 1.0f / 6, 1.0f / 5, 1.0f / 4, 1.0f / 3, 1.0f / 2, 1, 2, 4, 4};
    for (float expected : in) {
        ZoomIn();
        EXPECT_FLOAT_EQ(Scale(), expected);
    }
    Settings.ViewScale = 1.0f;
    ZoomOut();
    EXPECT_FLOAT_EQ(Scale(), 0.5f) << "from 1 out goes to 1/2";
    Settings.ViewScale = 0.125f;
    // From 1/8 to 1/21 the denominator grows by one a step, hence 21 - 8 = 13 steps. The loop ends
    // at the first ZoomOut that changes nothing; the cap of 100 turns a missing lower limit into a
    // failure instead of a hang.
    int steps = 0;
    while (steps < 100) {
        float before = Scale();
        ZoomOut();
        if (Scale() == before)
            break;
        steps++;
    }
    EXPECT_FLOAT_EQ(Scale(), 1.0f / 21) << "1/20 is stored above 0.05: one step more";
    EXPECT_EQ(steps, 13);
    // "9" then "+" gives 1/8; "0" gives 1/10.
    Run("key 9\n");
    EXPECT_FLOAT_EQ(Scale(), 1.0f / 9);
    Run("key +\n");
    EXPECT_FLOAT_EQ(Scale(), 0.125f);
    Run("key 0\n");
    EXPECT_FLOAT_EQ(Scale(), 0.1f);
    // Not while dragging.
    Dragging = true;
    ZoomIn();
    ZoomOut();
    EXPECT_FLOAT_EQ(Scale(), 0.1f);
    Dragging = false;
}

// The map point under the pointer is read before each zoom step and again after it. Six steps in
// take the scale from 1/8 to 1/2 and six out bring it back, so each pointer position starts from
// the same scale.
TEST_F(MapViewTest, ZoomOffCentreKeepsTheMapPointUnderThePointer) {
    CentreOnZoom = 0;
    Start(0.125f);
    struct Case {
        int16_t x, y;
    } pointers[] = {{40, 30}, {600, 400}, {100, 380}, {CenterX, CenterY}};
    for (const Case &p : pointers) {
        for (int keys = 0; keys < 12; keys++) {
            MouseMapX = p.x;
            MouseMapY = p.y;
            int16_t mx = PointerMapX(), my = PointerMapY();
            if (keys < 6)
                ZoomIn();
            else
                ZoomOut();
            // Map coordinates are whole numbers, so converting to the screen and back may be off
            // by one map unit.
            double slack = 1.0;
            EXPECT_LE(std::abs(PointerMapX() - mx), slack) << p.x << "," << p.y << " key " << keys;
            EXPECT_LE(std::abs(PointerMapY() - my), slack) << p.x << "," << p.y << " key " << keys;
        }
    }
}

TEST_F(MapViewTest, ZoomInWithCentreOnZoomJumpsToTheCurrentObject) {
    // Thing B lies at (512, 128), away from the level's middle (320, 128) where Start puts the
    // view, so an origin of 512 can only come from the jump.
    Start(0.125f);
    CurrentObject = int16_t(level.thingB);
    MouseMapX = 10;
    MouseMapY = 10;
    ZoomIn();
    EXPECT_EQ(ViewOriginX, 512);
    EXPECT_EQ(ViewOriginY, 128);
    // Not from the menu bar.
    CentreViewOn(0, 0);
    // A negative MouseMapY is above the map area. The view was moved to (0, 0) first, since it
    // still stood at 512 from the jump before.
    MouseMapY = -4;
    ZoomIn();
    EXPECT_NE(ViewOriginX, 512);
}

// The steps form a ring of 0, 8, 16, 32, 64, 128 and 256. G walks down it and wraps from 0 to 256;
// Shift+G walks up and wraps from 256 to 0. Each row starts from the step the previous row left,
// so the rows cannot be reordered.
TEST_F(MapViewTest, GridKeySequence) {
    Start();
    struct Step {
        const char *key;
        int16_t step;
    } steps[] = {
        {"G", 0},         {"G", 256},       {"G", 128},      {"G", 64},       {"G", 32},
        {"G", 16},        {"G", 8},         {"Shift+G", 16}, {"Shift+G", 32}, {"Shift+G", 64},
        {"Shift+G", 128}, {"Shift+G", 256}, {"Shift+G", 0},  {"Shift+G", 8},
    };
    // The first row expects 0, which follows only from a step of 8; a different default should
    // stop the test here.
    ASSERT_EQ(Settings.GridStep, 8);
    for (const Step &s : steps) {
        Run(std::string("key ") + s.key + "\n");
        EXPECT_EQ(Settings.GridStep, s.step) << s.key;
    }
    Run("key H\n");
    EXPECT_EQ(Settings.GridVisible, 1);
    Run("key Shift+H\n");
    EXPECT_EQ(Settings.GridStep, 0) << "Shift-H: no grid step";
    EXPECT_EQ(Settings.GridVisible, 1);
    Run("key /\n");
    EXPECT_EQ(Settings.GridSnap, 0);
}

// A half goes towards the larger number, also below zero. With step 16, -8 gives (-8 + 8) / 16 =
// 0, while -9 gives -1 / 16 rounded down, that is -1, so -16. A division that cuts towards zero
// would turn -9 into 0.
TEST_F(MapViewTest, SnapRoundsHalvesUp) {
    Settings.GridStep = 16;
    Settings.GridSnap = 1;
    struct Case {
        int16_t in, out;
    } cases[] = {{0, 0}, {7, 0}, {8, 16}, {-8, 0}, {-9, -16}, {23, 16}, {24, 32}};
    for (const Case &c : cases) {
        int16_t x = c.in, y = c.in;
        SnapPoint(&x, &y);
        EXPECT_EQ(x, c.out) << c.in;
        EXPECT_EQ(y, c.out) << c.in;
    }
    Settings.GridSnap = 0;
    int16_t x = 7, y = 9;
    SnapPoint(&x, &y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
}

// ScrollLock is a toggle: the first key press sets the flag and the second clears it. The pointer
// stays at the left edge throughout, so the flag alone decides whether ScrollAtEdge moves the
// view.
TEST_F(MapViewTest, ScrollLockStopsEdgeScrolling) {
    Start();
    MoveMouseTo(0, 200);
    int16_t x = ViewOriginX;
    std::string error;
    ASSERT_TRUE(LoadInputScriptText("key ScrollLock\nwait 600000\n", error));
    // The key arrives only while events are pumped, so this pumps until the flag shows, at most
    // 100 times. The long wait in the script keeps it from running out meanwhile.
    for (int i = 0; i < 100 && !(ReadShiftFlags() & kScrollLockFlag); i++)
        DelayPumping(1);
    ASSERT_TRUE(ReadShiftFlags() & kScrollLockFlag);
    EXPECT_FALSE(ScrollAtEdge(false));
    EXPECT_EQ(ViewOriginX, x);
    ClearInputScript();
    ASSERT_TRUE(LoadInputScriptText("key ScrollLock\nwait 600000\n", error));
    for (int i = 0; i < 100 && (ReadShiftFlags() & kScrollLockFlag); i++)
        DelayPumping(1);
    ClearInputScript();
    EXPECT_TRUE(ScrollAtEdge(false));
    EXPECT_TRUE(AutoScrolling);
    // ScrollStep 10 at scale 1/2: 40 map units.
    EXPECT_EQ(ViewOriginX, x - 40);
}

// The pointer left at the edge for the terminal beside the window: no
// scrolling until it comes back.
TEST_F(MapViewTest, EdgeScrollingOnlyWhileThePointerIsInTheWindow) {
    Start();
    MoveMouseTo(0, 200);
    // Taken once for both steps: the view must still be here after "leave", so that the change
    // seen after "enter" belongs to the pointer's return.
    int16_t x = ViewOriginX;
    struct Step {
        const char *script;
        bool scrolls;
    } steps[] = {{"leave\nwait 600000\n", false}, {"enter\nwait 600000\n", true}};
    for (const Step &step : steps) {
        std::string error;
        ASSERT_TRUE(LoadInputScriptText(step.script, error)) << error;
        // The script has to be pumped before it is cleared, or the leave or enter event would be
        // lost with it.
        for (int i = 0; i < 5; i++)
            DelayPumping(1);
        ClearInputScript();
        EXPECT_EQ(ScrollAtEdge(false), step.scrolls) << step.script;
        EXPECT_EQ(ViewOriginX != x, step.scrolls) << step.script;
    }
}

TEST_F(MapViewTest, EdgeScrollingStopsAtTheMapBounds) {
    Start();
    // Pointer at the left edge: the loop scrolls frame by frame until the
    // map x shown near the right edge is no longer above LevelMinX.
    Run("move 0 200\nwait 50\n" + MoveTo(320, 200));
    // MoveTo was worked out before the scrolling began, when map x 320 was the middle of the
    // screen, so the second move takes the pointer off the edge and ends the scrolling. One step
    // is 40 map units here, so the map x near the right edge may end anywhere from 0 down to -40.
    EXPECT_LE(MapXAt(ScreenMaxX - 6 * CharWidth), LevelMinX);
    EXPECT_GT(MapXAt(ScreenMaxX - 6 * CharWidth), LevelMinX - 40 - 1) << "one step past at most";
}

// A level that reaches the ends of the 16-bit map: the view stops there
// instead of wrapping round and scrolling on for ever.
TEST_F(MapViewTest, EdgeScrollingStopsAtTheEndsOfTheMap) {
    struct Case {
        const char *edge;
        int mouseX, mouseY;
        int16_t minX, minY, maxX, maxY;
    } const cases[] = {
        {"right", 639, 240, 0, 0, 32767, 256},
        {"left", 0, 240, -32768, 0, 640, 256},
        {"top", 320, 0, 0, 0, 640, 32767},
        {"bottom", 320, 479, 0, -32768, 640, 256},
    };
    int16_t step = ScrollStep;
    for (const Case &c : cases) {
        Start(0.125f);
        // Only the bounds are stretched; the level's objects stay as they are. Each case puts one
        // bound at an end of the int16_t range, on the side the pointer is pushed against.
        LevelMinX = c.minX, LevelMinY = c.minY, LevelMaxX = c.maxX, LevelMaxY = c.maxY;
        MoveMouseTo(int16_t(c.mouseX), int16_t(c.mouseY));
        ScrollStep = 50; // 800 map units a step at 1/8
        // The whole 16-bit range is 65536 units, about 82 steps of 800, so reaching 500 means the
        // origin wrapped round. More than 5 steps shows that the view did travel before it
        // stopped.
        int steps = 0;
        while (ScrollAtEdge(false) && steps < 500)
            steps++;
        EXPECT_LT(steps, 500) << c.edge << ": still scrolling";
        EXPECT_GT(steps, 5) << c.edge;
        // The bound at the limit tells which axis and which end this case must have reached.
        if (c.maxX == 32767) {
            EXPECT_EQ(ViewOriginX, 32767) << c.edge;
        }
        if (c.minX == -32768) {
            EXPECT_EQ(ViewOriginX, -32768) << c.edge;
        }
        if (c.maxY == 32767) {
            EXPECT_EQ(ViewOriginY, 32767) << c.edge;
        }
        if (c.minY == -32768) {
            EXPECT_EQ(ViewOriginY, -32768) << c.edge;
        }
        FinishEditLoop();
    }
    // ScrollStep is a global. The checks in the loop are EXPECTs, which do not leave the test, so
    // this line is reached even after a failure.
    ScrollStep = step;
}

TEST_F(MapViewTest, HalfScreenScrollKeys) {
    Start();
    int16_t x = ViewOriginX, y = ViewOriginY;
    // Half the screen in map units: the distance from the centre to the edge in pixels, divided by
    // the scale.
    int16_t across = int16_t(CenterX / 0.5), down = int16_t(CenterY / 0.5);
    Run("key End\n");
    EXPECT_EQ(ViewOriginX, x + across);
    Run("key End\n");
    EXPECT_EQ(ViewOriginX, x + across) << "beyond LevelMaxX: no further";
    // The refused second End left the view one half screen to the right, so the first Home returns
    // to the start and the second goes left of it. PgUp and PgDn below work the same way, with map
    // y growing upwards.
    Run("key Home\nkey Home\n");
    EXPECT_EQ(ViewOriginX, x - across);
    Run("key PgUp\n");
    EXPECT_EQ(ViewOriginY, y + down);
    Run("key PgDn\nkey PgDn\n");
    EXPECT_EQ(ViewOriginY, y - down);
}

TEST_F(MapViewTest, JumpToASectorNoLineDefTouchesCentresOnTheMapMiddle) {
    Start();
    // Start already centred the view on the level's middle, so it is moved away first; otherwise a
    // jump that did nothing would pass.
    CentreViewOn(1000, 1000);
    JumpToObject(kSector, level.lonelySector, false);
    EXPECT_EQ(ViewOriginX, (LevelMinX + LevelMaxX) / 2);
    EXPECT_EQ(ViewOriginY, (LevelMinY + LevelMaxY) / 2);
    EXPECT_EQ(MouseMapX, CenterX);
    EXPECT_EQ(MouseMapY, CenterY);
}

TEST_F(MapViewTest, JumpToASectorFindsItUnderThePointer) {
    Start();
    // The hit test is asked instead of comparing coordinates, because any point inside the room
    // will do for a Sector.
    JumpToObject(kSector, 1, false);
    EXPECT_EQ(PickObjectAtPointer(kSector, 2), 1);
    // With zoom: in until the object is under the pointer.
    Settings.ViewScale = 0.05f;
    JumpToObject(kThing, level.thingA, true);
    EXPECT_EQ(PickObjectAtPointer(kThing, 2), level.thingA);
    EXPECT_EQ(ViewOriginX, 128);
}

// MarkObject draws in XOR: the second call restores every pixel.
TEST_F(MapViewTest, MarkingTwiceRestoresTheScreen) {
    for (int16_t mode : {kThingsMode, kLineDefsMode, kVerticesMode, kSectorsMode}) {
        // Set before Start, because Start paints the map and the background under the marks
        // depends on the mode.
        EditMode = mode;
        Start(1.0f);
        std::vector<uint8_t> before = Snapshot();
        for (int n = 0; n < ModeObjectCount(mode); n++) {
            MarkObject(ModeKind(mode), n, YELLOW);
            // The lonely Sector has no LineDefs to outline, so its mark may change no pixel; that
            // two calls restore the screen is still checked for it.
            if (!(mode == kSectorsMode && n == level.lonelySector)) {
                EXPECT_NE(Snapshot(), before) << "mode " << mode << " object " << n;
            }
            MarkObject(ModeKind(mode), n, YELLOW);
            EXPECT_EQ(Snapshot(), before) << "mode " << mode << " object " << n;
        }
        MarkSelection(ModeKind(mode), nullptr);
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(MapViewTest, TaggedLineDefAlsoMarksTheSectorsOfItsTag) {
    EditMode = kLineDefsMode;
    Start(0.5f);
    std::vector<uint8_t> before = Snapshot();
    // Sector 1 (tag 7) outlines room B in LIGHTRED: its right edge is far
    // from the tagged LineDef.
    int rx = ScreenX(640), ry = ScreenY(128) + 2 * CharHeight;
    // Pixel counts from the top of the screen while ScreenY counts from the top of the map area,
    // two text rows lower; hence the 2 * CharHeight in the line above.
    int beside = Pixel(rx, ry);
    MarkObject(kLineDef, level.taggedLine, YELLOW);
    EXPECT_NE(Pixel(rx, ry), beside) << "the Sector of the tag is marked";
    MarkObject(kLineDef, level.taggedLine, YELLOW);
    EXPECT_EQ(Snapshot(), before) << "and the mark goes again with it";
    // In LIGHTRED itself the partners are not marked.
    MarkObject(kLineDef, level.taggedLine, LIGHTRED);
    EXPECT_EQ(Pixel(rx, ry), beside);
    MarkObject(kLineDef, level.taggedLine, LIGHTRED);
    // A tagged Sector marks the LineDefs of its tag.
    EditMode = kSectorsMode;
    Start(0.5f);
    before = Snapshot();
    int lx = ScreenX(128), ly = ScreenY(128) + 2 * CharHeight;
    // (128, 128) is the middle of the tagged LineDef, which runs from x 64 to 192 in room A. Room
    // B's outline does not pass there, so a change comes from the partner's mark.
    int onLine = Pixel(lx, ly);
    MarkObject(kSector, 1, YELLOW);
    EXPECT_NE(Pixel(lx, ly), onLine);
    MarkObject(kSector, 1, YELLOW);
    EXPECT_EQ(Snapshot(), before);
}

// In LineDefs mode a tag alone, a type alone and both together have a colour each; -1 in the table
// stands for TwoSidedColor, the colour of a plain LineDef without the impassable flag.
TEST_F(MapViewTest, LineDefColoursByMode) {
    struct Case {
        int16_t type, tag;
        int16_t colour;
    } cases[] = {{0, 0, -1}, {0, 3, LIGHTRED}, {1, 0, LIGHTGREEN}, {1, 3, LIGHTMAGENTA}};
    for (const Case &c : cases) {
        LineDefArray[level.taggedLine].type = c.type;
        LineDefArray[level.taggedLine].tag = c.tag;
        int16_t expected = c.colour >= 0 ? c.colour : TwoSidedColor;
        LineDefArray[level.taggedLine].flags = 0;
        EXPECT_EQ(LineDefColor(kLineDefsMode, level.taggedLine), expected)
            << c.type << "/" << c.tag;
    }
    LineDefArray[0].flags = 1;
    EXPECT_EQ(LineDefColor(kThingsMode, 0), OneSidedColor) << "impassable";
    // Sectors mode: the first side's Sector, overridden by the second's.
    EXPECT_EQ(LineDefColor(kSectorsMode, level.roomB), LIGHTGREEN) << "tagged Sector";
    // These checks build on each other: LineDef 0 first loses its flag and gets a special Sector,
    // then gains a second side in the tagged Sector 1, then loses both sides. Their order matters.
    SectorArray[0].special = 9;
    LineDefArray[0].flags = 0;
    EXPECT_EQ(LineDefColor(kSectorsMode, 0), LIGHTCYAN) << "special";
    LineDefArray[0].sideDef2 = int16_t(AddTestSideDef(1));
    EXPECT_EQ(LineDefColor(kSectorsMode, 0), LIGHTGREEN) << "the second side's tagged Sector";
    LineDefArray[0].sideDef1 = -1;
    LineDefArray[0].sideDef2 = -1;
    EXPECT_EQ(LineDefColor(kSectorsMode, 0), LIGHTRED) << "no first side";
}

// The mark grows far more slowly than the map: from 0.05 to 4 the scale rises 80 times, the width
// only from 1 to 6 pixels. It stays at least one pixel, so a Vertex does not vanish when zoomed
// out.
TEST_F(MapViewTest, VertexMarkGrowsWithTheScale) {
    struct Case {
        float scale;
        int w, h;
    } cases[] = {{0.05f, 1, 1}, {0.125f, 2, 3}, {0.5f, 3, 4}, {1.0f, 4, 5}, {4.0f, 6, 7}};
    for (const Case &c : cases) {
        int w, h;
        VertexMarkSize(c.scale, &w, &h);
        EXPECT_EQ(w, c.w) << c.scale;
        EXPECT_EQ(h, c.h) << c.scale;
    }
}

TEST_F(MapViewTest, DragOutlineErasesItself) {
    EditMode = kSectorsMode;
    Start(1.0f);
    SelectObject(&Selection, 1);
    std::vector<uint8_t> before = Snapshot();
    // This fixes the point the offset is measured from. DrawDragOutline(false) then draws at the
    // pointer's offset, and DrawDragOutline(true) takes away what was drawn.
    StartDragOutline(PointerMapX(), PointerMapY());
    DrawDragOutline(true);
    EXPECT_EQ(Snapshot(), before) << "nothing to erase yet";
    MouseMapX = int16_t(MouseMapX + 30);
    DrawDragOutline(false);
    EXPECT_NE(Snapshot(), before);
    // The pointer moves on before the erase. Erasing at the new offset of 60 would XOR a second
    // outline beside the one drawn at 30 and leave both on the screen.
    MouseMapX = int16_t(MouseMapX + 30);
    DrawDragOutline(true);
    EXPECT_EQ(Snapshot(), before) << "erased at the offset it was drawn with";
}

} // namespace
