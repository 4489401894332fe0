/*
 * Tests opening, closing and switching the graphics screen, along with the colours, metrics,
 * pointer and mouse speed that go with each mode. Start opens a screen with a named driver and
 * video mode. That choice outlives TermGraphic, so a test that wants another driver calls
 * TermGraphic, then ForgetDisplayChoice, then Start. Results are read from globals such as
 * GraphMode and the Redraw flags, from the captured console text and from the list of recorded
 * delays. Tests that load a main WAD close it again before they end.
 */
#include <array>
#include <filesystem>
#include <vector>

#include "platform/font.h"
#include "platform/events.h"
#include "platform/mouse.h"
#include "platform/keyboard.h"
#include "platform/inputscript.h"
#include "screen/screen_fixture.h"
#include "screen/repaint.h"
#include "support/fatal_trap.h"
#include "support/temp_dir.h"
#include "support/wad_builder.h"
#include "wad/wadfiles.h"

namespace {

using Graphics = ScreenTest;

TEST_F(Graphics, VgaOnlyOpensTheSixteenColourScreenQuietly) {
    Start("VGAONLY", 2);
    EXPECT_EQ(GraphMode, Vga16);
    EXPECT_FALSE(Has256Colors());
    EXPECT_NE(console.find("InitGraphic VGAONLY ,Videomode=2"), std::string::npos) << console;
    EXPECT_EQ(console.find("failed"), std::string::npos) << console;
    // A driver that fails costs a pause of 2000 ms, so an empty list also means that nothing
    // failed.
    EXPECT_TRUE(RecordedDelays.empty());
    // No palette load: the standard VGA colours.
    Framebuffer f = CurrentFramebuffer();
    // The palette holds three 6-bit values per entry, red, green, blue. Index 1 * 3 + 2 is the
    // blue part of entry 1, and 14 * 3 + 1 the green part of entry 14.
    EXPECT_EQ(f.palette[1 * 3 + 2], 42);
    EXPECT_EQ(f.palette[14 * 3 + 1], 63);
    EXPECT_EQ(MapColor(BLUE), 1);
    EXPECT_EQ(MapColor(WHITE), 15);
    // A mouse on a 16-colour screen: the small cross-hair pointer.
    EXPECT_TRUE(MousePresent);
    EXPECT_EQ(FakeCursor, 1);
    EXPECT_EQ(FakeMouse, 0);
}

// Keys and buttons that reached the window after the last graphics command
// took its last input, or while none ran, do not act in the next one.
TEST_F(Graphics, LeavingAndEnteringGraphicsDropTheWindowsInput) {
    Start("VGAONLY", 2);
    struct Case {
        const char *script;
        bool leaving; // dropped by TermGraphic, else by InitGraphic
    } cases[] = {
        {"key a\nkey Esc\nwait 600000\n", true},
        {"press left\nwait 600000\n", true},
        {"key v\nkey +\nwait 600000\n", false},
        {"press right\nwait 600000\n", false},
    };
    int16_t x, y, buttons = 0;
    // The script's input reaches the keyboard and the mouse; then no script.
    auto feed = [&](const char *script) {
        std::string error;
        ASSERT_TRUE(LoadInputScriptText(script, error)) << error;
        // Pumps until the first key or button has arrived, at most 50 times. The long wait at the
        // end of each script keeps it pending, and ClearInputScript then drops it, so no further
        // input can come from it during the checks.
        for (int i = 0; i < 50 && !KeyReady() && !buttons; i++) {
            DelayPumping(1);
            MouseDriverGetState(&x, &y, &buttons);
        }
        ASSERT_TRUE(KeyReady() || buttons) << script;
        ClearInputScript();
    };
    for (const Case &c : cases) {
        // A button left over from the case before would end feed's loop before the new input had
        // arrived.
        buttons = 0;
        if (c.leaving) {
            feed(c.script);
            TermGraphic();
        } else {
            // Arrived while no graphics command ran.
            TermGraphic();
            feed(c.script);
        }
        // Reopens the screen in both kinds of case. The next case relies on it being open, as it
        // begins with feed or TermGraphic.
        EXPECT_TRUE(InitGraphic());
        EXPECT_FALSE(KeyReady()) << c.script;
        MouseDriverGetState(&x, &y, &buttons);
        EXPECT_EQ(buttons, 0) << c.script;
    }
}

TEST_F(Graphics, AFailingDriverIsReportedAndReplacedByVga) {
    struct Case {
        const char *bgi;
        int16_t video;
        const char *failure;
        const char *text;
    };
    // The two ways to fail: a driver whose file is not found gives code -3, and a driver that is
    // there but lacks the requested mode gives -10. Both must end in the 16-colour VGA screen.
    const Case cases[] = {
        {"SVGA", 2, ",mode=2,code=-3", "Device driver file not found (SVGA.BGI)"},
        {"VESA", 7, ",mode=7,code=-10", "Invalid graphics mode for selected driver"},
    };
    for (const Case &c : cases) {
        TermGraphic();
        ForgetDisplayChoice();
        console.clear();
        RecordedDelays.clear();
        Start(c.bgi, c.video);
        EXPECT_EQ(GraphMode, Vga16) << c.bgi;
        EXPECT_NE(console.find(std::string("Driver ") + c.bgi + " failed driver="),
                  std::string::npos)
            << console;
        EXPECT_NE(console.find(c.failure), std::string::npos) << console;
        EXPECT_NE(console.find(c.text), std::string::npos) << console;
        // One pause of two seconds, so that the message can be read before the screen changes.
        EXPECT_EQ(RecordedDelays, std::vector<int>{2000});
        // Later openings keep the choice and say nothing.
        TermGraphic();
        EXPECT_EQ(GraphMode, Closed);
        console.clear();
        RecordedDelays.clear();
        // The choice is not forgotten here, so InitGraphic goes straight to VGA without trying the
        // failed driver, reporting or pausing again.
        InitGraphic();
        EXPECT_EQ(GraphMode, Vga16);
        EXPECT_EQ(console.find("InitGraphic"), std::string::npos) << console;
        EXPECT_TRUE(RecordedDelays.empty());
    }
}

TEST_F(Graphics, Driver256MapsTheLogicalColoursAndLoadsThePalette) {
    // The main WAD is optional: without it the colour map and mode checks still run, and only the
    // palette part is skipped.
    if (std::filesystem::exists(kFreedoom)) {
        std::snprintf(Settings.main, sizeof Settings.main, "%s", kFreedoom);
        LoadMainWad(Settings.main);
    }
    Start("VESA", 2);
    EXPECT_EQ(GraphMode, Driver256);
    EXPECT_TRUE(Has256Colors());
    EXPECT_FALSE(IsPictureMode());
    EXPECT_EQ(GetMaxX(), 799);
    EXPECT_EQ(GetMaxY(), 599);
    // Entries 197 and 35 are the built-in ones. With a main WAD loaded the mapping may follow its
    // palette instead, so fixed numbers hold only without one.
    if (!MainWadFile.stream) {
        EXPECT_EQ(MapColor(BLUE), 197);
        EXPECT_EQ(MapColor(WHITE), 35);
    }
    PaletteColorMap[BLUE] = 3;
    EXPECT_EQ(MapColor(BLUE), 3);
    // UseColor takes a logical colour and stores the mapped one, so GetColor returns the palette
    // entry 3 and not BLUE.
    UseColor(BLUE);
    EXPECT_EQ(GetColor(), 3);
    EXPECT_EQ(FakeCursor, 0) << "a 256-colour screen shows the arrow";
    if (!MainWadFile.stream) {
        // GTEST_SKIP returns from the test, so the WADs have to be closed before it.
        CloseWads(kCloseAllFiles, 1);
        GTEST_SKIP() << "freedoom is not installed: palette not checked";
    }
    // Palette 0 and 1 of PLAYPAL, each byte divided by 4.
    DirEntry *playpal = FindEntry(&MainWadFile, "PLAYPAL");
    // A palette is 256 entries of 3 bytes, 768 in all. Dividing by 4 turns 8-bit values into the
    // 6-bit ones of the VGA: 255 becomes 63.
    std::vector<uint8_t> raw(768 * 2);
    SeekWad(MainWadFile.stream, MainWadFile.name, playpal->offset);
    ASSERT_EQ(ReadBlock(MainWadFile.stream, raw.data(), 768 * 2), 768 * 2);
    for (int n : {0, 1}) {
        LoadGamePalette(int16_t(n));
        Framebuffer f = CurrentFramebuffer();
        for (int i = 0; i < 768; i++)
            ASSERT_EQ(f.palette[i], raw[size_t(n) * 768 + i] / 4)
                << "palette " << n << " byte " << i;
    }
    // Numbers outside 0..13 change nothing.
    for (int16_t n : {-1, 14, 200}) {
        LoadGamePalette(n);
        EXPECT_EQ(CurrentFramebuffer().palette[3], raw[768 + 3] / 4);
    }
    CloseWads(kCloseAllFiles, 1);
}

// A main WAD whose PLAYPAL shows colour rgb (6-bit) at the entries listed.
std::vector<uint8_t>
PaletteWad(const std::vector<std::pair<int, std::array<uint8_t, 3>>> &entries) {
    std::vector<uint8_t> playpal(768, 0);
    // The ramp repeats every 32 entries and stays dim, at most (124, 124, 62). Entry 5, for
    // example, becomes (20, 20, 10).
    for (int i = 0; i < 256; i++) // a dull ramp of browns elsewhere
        for (int k = 0; k < 3; k++)
            playpal[size_t(i) * 3 + k] = uint8_t((i % 32) * (k == 2 ? 2 : 4));
    // Written after the ramp, so the listed entries win. Times 4 undoes the later division by 4: a
    // 6-bit 42 is stored as 168 and read back as 42.
    for (auto &[i, rgb] : entries)
        for (int k = 0; k < 3; k++)
            playpal[size_t(i) * 3 + k] = uint8_t(rgb[size_t(k)] * 4);
    return BuildWad("IWAD", Concat({{"PLAYPAL", playpal}}, TestLevel("E1M1")));
}

TEST_F(Graphics, BuiltInColoursFollowAForeignGamePalette) {
    TempDir dir = MakeTempDir();
    const int16_t *initial = PaletteColorMap;
    // A copy, because the loop below changes PaletteColorMap while the expected values need the
    // entries as they were at the start.
    std::vector<int16_t> builtIn(initial, initial + 16);
    // Heretic-like: the built-in entries show the standard colours.
    std::vector<std::pair<int, std::array<uint8_t, 3>>> matching;
    for (int c = 0; c < 16; c++)
        matching.push_back(
            {builtIn[size_t(c)], {kVgaPalette[c][0], kVgaPalette[c][1], kVgaPalette[c][2]}});
    // Foreign: the standard colours sit at other entries (blue at 7, white at 250).
    std::vector<std::pair<int, std::array<uint8_t, 3>>> foreign;
    // Blue goes to 7 and white to 250, the two that are checked. The other colours take 100 + c,
    // so red, colour 4, sits at 104.
    for (int c = 0; c < 16; c++)
        foreign.push_back({c == 1    ? 7
                           : c == 15 ? 250
                                     : 100 + c,
                           {kVgaPalette[c][0], kVgaPalette[c][1], kVgaPalette[c][2]}});
    struct Case {
        const char *name;
        std::vector<uint8_t> wad;
        int16_t blue, white;
    };
    const Case cases[] = {
        {"matching.wad", PaletteWad(matching), builtIn[BLUE], builtIn[WHITE]},
        {"foreign.wad", PaletteWad(foreign), 7, 250},
    };
    for (const Case &c : cases) {
        TermGraphic();
        ForgetDisplayChoice();
        // Puts back the built-in entries, as the pass before left PaletteColorMap[WHITE] at 3.
        ResetSettings();
        WriteBytes(dir.path / c.name, c.wad);
        std::snprintf(Settings.main, sizeof Settings.main, "%s",
                      (dir.path / c.name).string().c_str());
        // The WAD is loaded before the screen opens, so its palette is at hand when the 256-colour
        // mode starts.
        LoadMainWad(Settings.main);
        ASSERT_TRUE(MainWadFile.stream) << c.name;
        Start("VESA", 2);
        ASSERT_EQ(GraphMode, Driver256);
        EXPECT_EQ(MapColor(BLUE), c.blue) << c.name;
        EXPECT_EQ(MapColor(WHITE), c.white) << c.name;
        // The adaptation happens in MapColor only: for the foreign palette it returns 250 while
        // the stored entry stays unchanged.
        EXPECT_EQ(PaletteColorMap[WHITE], builtIn[WHITE]) << "the settings keep the built-in entry";
        // An entry the user chose is shown as chosen.
        PaletteColorMap[WHITE] = 3;
        EXPECT_EQ(MapColor(WHITE), 3) << c.name;
        // Closed on every pass, so the next case can load its own main WAD and no file is open
        // when the directory is removed.
        CloseWads(kCloseAllFiles, 1);
    }
    RemoveTempDir(dir);
}

TEST_F(Graphics, PictureModeOnlyFromTheSixteenColourScreen) {
    Start("VESA", 1);
    ASSERT_EQ(GraphMode, Driver256);
    // Cleared first, so that the check after both refusals shows they asked for no repaint.
    RedrawMap = false;
    EXPECT_FALSE(EnterPictureMode());
    EXPECT_EQ(GraphMode, Driver256);
    EXPECT_FALSE(LeavePictureMode());
    EXPECT_EQ(GraphMode, Driver256);
    EXPECT_FALSE(RedrawMap);

    TermGraphic();
    ForgetDisplayChoice();
    Start("VGAONLY", 2);
    Settings.lineThickness = 3;
    EXPECT_TRUE(EnterPictureMode());
    EXPECT_EQ(GraphMode, Picture256);
    EXPECT_TRUE(IsPictureMode());
    EXPECT_TRUE(Has256Colors());
    EXPECT_TRUE(RedrawMap);
    EXPECT_TRUE(MapViewportActive);
    EXPECT_FALSE(PointerHidden);
    EXPECT_FALSE(EnterPictureMode()) << "already there";
    // Entering has just set RedrawMap, so all three flags are cleared to show that leaving sets
    // them itself. The menu bar and status line need a repaint too, not only the map.
    RedrawMap = RedrawMenuBar = RedrawStatusLine = false;
    EXPECT_TRUE(LeavePictureMode());
    EXPECT_EQ(GraphMode, Vga16);
    EXPECT_TRUE(RedrawMap && RedrawMenuBar && RedrawStatusLine);
    EXPECT_EQ(GetLineThickness(), kThickWidth)
        << "the preferred thickness survives the mode change";
    EXPECT_FALSE(LeavePictureMode());
}

TEST_F(Graphics, MetricsAndTheMapViewport) {
    Start("VGAONLY", 2);
    EXPECT_EQ(CharWidth, 8);
    EXPECT_EQ(CharHeight, 8);
    EXPECT_EQ(LineHeight, 10);
    EXPECT_EQ(StatusHeight, 12);
    EXPECT_EQ(ScreenMaxX, 639);
    // 479 less the status line's 12 rows. The centre below is still that of the whole screen: 639
    // / 2 = 319 and 479 / 2 = 239.
    EXPECT_EQ(ScreenMaxY, 467);
    EXPECT_EQ(CenterX, 319);
    EXPECT_EQ(CenterY, 239);
    int16_t x1, y1, x2, y2;
    bool clip;
    GetViewport(&x1, &y1, &x2, &y2, &clip);
    EXPECT_EQ(x1, 0);
    // The map area lies between the menu bar, rows 0 to 16, and the status line, and ends one row
    // above ScreenMaxY.
    EXPECT_EQ(y1, 17);
    EXPECT_EQ(x2, 639);
    EXPECT_EQ(y2, 466);
    EXPECT_TRUE(clip);
    SetMapViewport(false);
    EXPECT_TRUE(PointerHidden);
    // Without the map viewport the whole screen can be drawn on, so ScreenMaxY covers the status
    // line again.
    EXPECT_EQ(ScreenMaxY, 479);
    GetViewport(&x1, &y1, &x2, &y2, &clip);
    EXPECT_EQ(y1, 0);
    EXPECT_EQ(y2, 479);
}

TEST_F(Graphics, ClearingTheMapAreaUsesTheBackgroundColour) {
    Start("VGAONLY", 2);
    BackgroundColor = WHITE;
    ClearMapArea();
    EXPECT_TRUE(PointerHidden);
    EXPECT_EQ(GetPixel(0, 0), 15);
    // GetPixel counts from the viewport's corner: row 449 is screen row 17 + 449 = 466, the last
    // of the map area. ScreenPixel counts from the screen's corner, so its row 16 is the last one
    // of the menu bar.
    EXPECT_EQ(GetPixel(ScreenMaxX, 449), 15);
    EXPECT_EQ(ScreenPixel(0, 16), 0) << "the menu bar is left alone";
    ClearScreen();
    EXPECT_EQ(GetPixel(5, 5), 0);
}

TEST_F(Graphics, TermGraphicRestoresTheMouseSpeed) {
    // Set before the screen opens, as this is the speed that TermGraphic has to bring back.
    MouseDriverSetSpeed(50, 50, 64);
    MouseSensitivity = 0;
    Start("VGAONLY", 2);
    // A preference of 0 takes the driver's own speed and keeps it.
    EXPECT_EQ(MouseSensitivity, 50);
    // Changing the preference alone does not reach the driver; SetMouseSpeed passes it on, the
    // same value for both directions.
    MouseSensitivity = 120;
    SetMouseSpeed();
    int16_t h, v, t;
    MouseDriverGetSpeed(&h, &v, &t);
    EXPECT_EQ(h, 120);
    EXPECT_EQ(v, 120);
    TermGraphic();
    MouseDriverGetSpeed(&h, &v, &t);
    EXPECT_EQ(h, 50);
    EXPECT_EQ(t, 64);
    // Only the driver's speed goes back to 50. The preference stays at 120 for the next opening.
    EXPECT_EQ(MouseSensitivity, 120);
    EXPECT_FALSE(GraphIsOpen());
}

TEST_F(Graphics, VgaThatCannotOpenIsFatal) {
    Start("VGAONLY", 2);
    // The screen is closed first, so that InitGraphic really has to open it again and load the
    // font from the path set below.
    TermGraphic();
    SetGraphFontPath("/nonexistent/font.psf.gz");
    EXPECT_FATAL(InitGraphic(), "VGA graphics: Font file not found");
    // The font path is global and outlasts this test, so the default is put back for tests that
    // run later in the same process.
    SetGraphFontPath(kDefaultFontPath);
}

} // namespace
