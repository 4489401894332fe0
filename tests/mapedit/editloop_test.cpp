// The editing loop and its commands, driven by input scripts.
#include "mapedit/mapedit_fixture.h"
#include "memory/farmemory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "mapedit/editmenus.h"
#include "objects/infopanel.h"
#include "platform/files.h"
#include "support/temp_dir.h"
#include "wad/wadfiles.h"

namespace {

using EditLoopTest = MapEditTest;

TEST_F(EditLoopTest, ModeKeyOfTheCurrentModeClearsTheSelection) {
    Start();
    SelectObject(&Selection, level.thingA);
    SelectObject(&Selection, level.thingB);
    EXPECT_EQ(Run("key T\n"), kContinueEditing);
    EXPECT_EQ(EditMode, kThingsMode);
    EXPECT_EQ(Selection, nullptr);
}

TEST_F(EditLoopTest, TabConvertsTheSelectionBetweenModes) {
    EditMode = kVerticesMode;
    Start();
    // Vertices 0 and 1 are both ends of LineDef 0 only; 4 alone ends nothing.
    SelectObject(&Selection, 0);
    SelectObject(&Selection, 1);
    SelectObject(&Selection, 4);
    Run("key Tab\n");
    EXPECT_EQ(EditMode, kLineDefsMode) << "Tab goes from Vertices to LineDefs";
    EXPECT_EQ(SelectionOf(Selection), std::vector<int>{0});
    // LineDefs -> Sectors: every Sector no unselected LineDef has a side in.
    ClearSelection(&Selection);
    for (int i = level.roomB; i < level.roomB + 4; i++)
        SelectObject(&Selection, i);
    Run("key Tab\n");
    EXPECT_EQ(EditMode, kSectorsMode);
    std::vector<int> sectors = SelectionOf(Selection);
    std::sort(sectors.begin(), sectors.end());
    EXPECT_EQ(sectors, (std::vector<int>{1, level.lonelySector}));
    // Sectors -> Things (Tab): nothing converts.
    Run("key Tab\n");
    EXPECT_EQ(EditMode, kThingsMode);
    EXPECT_EQ(Selection, nullptr);
    // Shift-Tab goes back the other way.
    Run("key Shift+Tab\n");
    EXPECT_EQ(EditMode, kSectorsMode);
}

TEST_F(EditLoopTest, ConversionsOfTheOtherPairs) {
    ObjectSelection sectors = nullptr;
    SelectObject(&sectors, 1);
    ObjectSelection lines = ConvertSelection(kSector, kLineDef, sectors);
    std::vector<int> got = SelectionOf(lines);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{4, 5, 6, 7}));
    ObjectSelection vertices = ConvertSelection(kLineDef, kVertex, lines);
    got = SelectionOf(vertices);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{4, 5, 6, 7})) << "each Vertex once";
    ClearSelection(&sectors);
    ClearSelection(&lines);
    ClearSelection(&vertices);
}

TEST_F(EditLoopTest, PointerPicksAndShiftFreezesTheCurrentObject) {
    Start();
    Run(MoveTo(128, 64));
    EXPECT_EQ(CurrentObject, level.thingA);
    // Onto empty map: the object stays current.
    Run(MoveTo(320, 200));
    EXPECT_EQ(CurrentObject, level.thingA);
    Run("down Shift\n" + MoveTo(512, 128) + "wait 20\n", false);
    EXPECT_EQ(CurrentObject, level.thingA) << "Shift held: frozen";
    Run("up Shift\n" + MoveTo(513, 128));
    EXPECT_EQ(CurrentObject, level.thingB);
}

TEST_F(EditLoopTest, WithAutoPickOffOnlyClicksChangeTheCurrentObject) {
    AutoPick = 0;
    Start();
    int16_t before = CurrentObject;
    Run(MoveTo(512, 128));
    EXPECT_EQ(CurrentObject, before);
    // The click becomes "M", whose command is not there yet (a beep), but
    // the object under the pointer becomes current.
    Run(kClick);
    EXPECT_EQ(CurrentObject, level.thingB);
    Run(MoveTo(128, 64));
    EXPECT_EQ(CurrentObject, level.thingB);
}

TEST_F(EditLoopTest, EscStopsADragFirstThenLeavesAfterTheQuestion) {
    Start();
    SelectObject(&Selection, level.thingA);
    Dragging = true;
    LevelChanged = true;
    EXPECT_EQ(Run("key Esc\n"), kContinueEditing);
    EXPECT_FALSE(Dragging);
    EXPECT_EQ(SelectionOf(Selection), std::vector<int>{level.thingA}) << "only the drag stopped";
    // The next Esc clears the selection and asks; "no" keeps editing.
    EXPECT_EQ(Run("key Esc\nkey N\n"), kContinueEditing);
    EXPECT_EQ(Selection, nullptr);
    EXPECT_EQ(Run("key Esc\nkey Y\n"), kBackToPrompt);
    // Without changes Esc leaves at once, and so does Alt-F4.
    LevelChanged = false;
    EXPECT_EQ(Run("key Esc\n"), kBackToPrompt);
    EXPECT_EQ(Run("key Alt+F4\n"), kBackToPrompt);
}

TEST_F(EditLoopTest, DelInThingsModeDeletesWithoutAskingAndNeedsACurrentObject) {
    Start();
    Run(MoveTo(128, 64));
    ASSERT_EQ(CurrentObject, level.thingA);
    EXPECT_EQ(Run("key Del\n"), kContinueEditing);
    EXPECT_EQ(ThingCount, 1) << "deleted at once";
    EXPECT_EQ(CurrentObject, -1);
    // No current object: nothing happens, even with a selection.
    SelectObject(&Selection, 0);
    Run("key Del\n");
    EXPECT_EQ(ThingCount, 1);
    EXPECT_EQ(SelectionOf(Selection), std::vector<int>{0});
}

TEST_F(EditLoopTest, DelInTheOtherModesAsksFirst) {
    EditMode = kLineDefsMode;
    Start();
    CurrentObject = int16_t(level.taggedLine);
    int lines = LineDefCount;
    Run("key Del\nkey Esc\n");
    EXPECT_EQ(LineDefCount, lines) << "refused";
    EXPECT_EQ(CurrentObject, level.taggedLine);
    Run("key Del\nkey Del\n");
    EXPECT_EQ(LineDefCount, lines - 1) << "confirmed with Del";
    EXPECT_EQ(CurrentObject, -1);
}

TEST_F(EditLoopTest, DeleteQuestionCountsWithThousandsCommas) {
    char text[80];
    struct Case {
        int count;
        const char *line;
    } cases[] = {
        {1, "Do you really want to delete    1 objects?"},
        {999, "Do you really want to delete  999 objects?"},
        {1234, "Do you really want to delete1,234 objects?"},
        {32767, "Do you really want to delete32,767 objects?"},
    };
    for (const Case &c : cases) {
        FormatDeleteQuestion(c.count, text, sizeof text);
        EXPECT_STREQ(text, c.line);
    }
}

TEST_F(EditLoopTest, ScaleBoxTexts) {
    char text[64];
    struct Case {
        float scale;
        int16_t grid;
        const char *shown;
    } cases[] = {
        {0.125f, 8, "Scale: 1/8  Grid: 8"},
        {1.0f, 8, "Scale: 1/1  Grid: 8"},
        {2.0f, 64, "Scale: 2/1  Grid: 64"},
        {0.3f, 0, "Scale: 1/3  Grid: 0"},
    };
    for (const Case &c : cases) {
        Settings.ViewScale = c.scale;
        Settings.GridStep = c.grid;
        FormatScaleText(text, sizeof text);
        EXPECT_STREQ(text, c.shown) << c.scale;
    }
    // The initial settings.
    ResetSettings();
    FormatScaleText(text, sizeof text);
    EXPECT_STREQ(text, "Scale: 1/8  Grid: 8");
}

TEST_F(EditLoopTest, FreeMemoryStaysClearOfTheScaleBoxOn640Pixels) {
    // The far memory figure has eight digits; at 640 pixels across its
    // text must not run into the scale box.
    ASSERT_EQ(CurrentFramebuffer().width, 640);
    ASSERT_GE(FarFreeBytes(), 10000000);
    StartEditLoop();
    DrawStatusLine();
    // The box's left part, before its own text, holds only its frame.
    Framebuffer screen = CurrentFramebuffer();
    int maxX = screen.width - 1, maxY = screen.height - 1;
    int boxLeft = maxX - 24 * CharWidth, boxText = maxX - 22 * CharWidth;
    int inBox = 0, beside = 0;
    for (int y = maxY - CharHeight - 1; y < maxY - 1; y++)
        for (int x = 37 * CharWidth + 1; x < boxText; x++)
            if (screen.pixels[size_t(y) * screen.width + x] == BLACK)
                (x >= boxLeft ? inBox : beside)++;
    EXPECT_GT(beside, 0) << "the free memory text";
    EXPECT_EQ(inBox, 0);
}

TEST_F(EditLoopTest, FlagsBoxMarksChangesAutoPickAndCentreOnZoom) {
    char text[32];
    FormatFlagsText(text, sizeof text);
    EXPECT_STREQ(text, " \x0a\x0f Delay 0");
    LevelChanged = true;
    AutoPick = 0;
    Settings.ScrollDelay = 20;
    FormatFlagsText(text, sizeof text);
    EXPECT_STREQ(text, "\x01 \x0f Delay 20");
    MapChanged = true;
    CentreOnZoom = 0;
    FormatFlagsText(text, sizeof text);
    EXPECT_STREQ(text, "\x04   Delay 20");
}

// Each menu is told apart by what its hot letters do: only FILE has "X"
// (eXit, which leaves), so the loop ends only when FILE is open.
TEST_F(EditLoopTest, MenuTravelGoesRoundTheBar) {
    Start();
    EXPECT_EQ(Run("key Alt+H\nkey Right\nkey X\n"), kBackToPrompt) << "Help, right: File";
    Start();
    EXPECT_EQ(Run("key Alt+F\nkey Left\nkey Right\nkey X\n"), kBackToPrompt) << "File, left: Help";
    // Left from Help through Check, Object, Misc, Modes, Search and Edit to
    // File, whose "X" leaves.
    Start();
    std::string lefts;
    for (int i = 0; i < 7; i++)
        lefts += "key Left\n";
    EXPECT_EQ(Run("key Alt+H\n" + lefts + "key X\n"), kBackToPrompt) << "round to File";
}

TEST_F(EditLoopTest, MenuChoicesRunTheirKeys) {
    Start();
    Run("key Alt+M\nkey V\n");
    EXPECT_EQ(EditMode, kVerticesMode) << "MODE, Vertexes";
    Run("key Alt+M\nkey N\n");
    EXPECT_EQ(EditMode, kLineDefsMode) << "MODE, Next mode (Tab)";
    // A click on the title opens the menu too.
    Run("move " + std::to_string(MenuTitleX(kMenuModes) + 4) + " 4\n" + kClick + "key T\n");
    EXPECT_EQ(EditMode, kThingsMode);
    char text[32];
    EXPECT_EQ(std::string(ModeMenuText(0, text, sizeof text)), "\xFB Things              T");
    EXPECT_EQ(std::string(ModeMenuText(1, text, sizeof text)), "  Linedefs+Sidedefs   L");
}

// F1 in a menu opens the viewer on the menu's topic; Esc then closes the
// viewer. Without a topic to show, F1 only closes the menu and Esc leaves.
TEST_F(EditLoopTest, MenuF1ShowsTheTopicOfTheMenu) {
    struct Case {
        const char *key, *topic;
    };
    const Case cases[] = {{"Alt+F", "FILE"},
                          {"Alt+E", "EDIT"},
                          {"Alt+S", "SEARCH"},
                          {"Alt+M", "MODE"},
                          {"Alt+H", "F1EDIT"}};
    std::FILE *saved = HelpFile;
    for (const Case &c : cases) {
        HelpFile = std::tmpfile();
        ASSERT_NE(HelpFile, nullptr);
        std::fprintf(HelpFile, "| MAIN\n All\n| %s\n The menu's help\n", c.topic);
        std::rewind(HelpFile);
        Start();
        EXPECT_EQ(Run(std::string("key ") + c.key + "\nkey F1\nkey Esc\n"), kContinueEditing)
            << c.key;
        std::fclose(HelpFile);
    }
    HelpFile = saved;
}

// Without a mouse the arrow keys move the small cross; it is drawn on the
// map point the editor takes as the pointer's.
TEST_F(EditLoopTest, WithoutAMouseThePointerIsDrawnOnItsMapPoint) {
    TermGraphic();
    SetMouseDriverPresent(false);
    InitGraphic();
    Start();
    Run("key Down\n");
    std::vector<uint8_t> before = Snapshot();
    HidePointer();
    std::vector<uint8_t> after = Snapshot();
    // The cross's horizontal arm is the row with the most changed pixels.
    Framebuffer f = CurrentFramebuffer();
    int armRow = -1, most = 0;
    for (int y = 0; y < f.height; y++) {
        int n = 0;
        for (int x = 0; x < f.width; x++)
            n += before[size_t(y) * f.width + x] != after[size_t(y) * f.width + x];
        if (n > most)
            most = n, armRow = y;
    }
    EXPECT_GE(most, 15);
    EXPECT_EQ(armRow, MouseY(PointerMapY())) << "MouseMapY " << MouseMapY;
}

TEST_F(EditLoopTest, MenuBarButtonsGiveTheirKeys) {
    Start();
    int y = CharHeight / 2 + 2;
    auto click = [&](int button) {
        return "move " + std::to_string(MenuButtonX(button) + 3) + " " + std::to_string(y) + "\n" +
               kClick;
    };
    float scale = Settings.ViewScale;
    Run(click(0));
    EXPECT_GT(float(Settings.ViewScale), scale) << "+";
    Run(click(1));
    EXPECT_FLOAT_EQ(float(Settings.ViewScale), scale) << "-";
    Run(click(4));
    EXPECT_EQ(Settings.GridVisible, 1) << "h";
    Run(click(5));
    EXPECT_EQ(Settings.GridSnap, 0) << "s";
    int16_t step = Settings.GridStep;
    Run(click(3));
    EXPECT_NE(Settings.GridStep, step) << "#";
    SelectObject(&Selection, 0);
    Run(click(2));
    EXPECT_EQ(Selection, nullptr) << "c";
}

TEST_F(EditLoopTest, NextPreviousAndJumpToObject) {
    Start();
    CurrentObject = 1;
    Run("key N\n");
    EXPECT_EQ(CurrentObject, 0) << "after the last comes 0";
    Run("key P\n");
    EXPECT_EQ(CurrentObject, 1) << "before 0 comes the last";
    EXPECT_EQ(ViewOriginX, 512);
    EXPECT_EQ(ViewOriginY, 128);
    EditMode = kVerticesMode;
    CurrentObject = 3;
    Run("key J\nkey Backspace\ntext 9\nkey Enter\n");
    EXPECT_EQ(CurrentObject, 9);
    EXPECT_EQ(ViewOriginX, 192);
    EXPECT_EQ(ViewOriginY, 128);
}

TEST_F(EditLoopTest, KeysOfLaterCommandsBeepAndUnknownAltKeysToo) {
    Start();
    EditMode = kLineDefsMode;
    for (const char *key : {"Alt+Q", "Ins", "K", "M", "D", "O"}) {
        console.clear();
        EXPECT_EQ(Run(std::string("key ") + key + "\n"), kContinueEditing) << key;
    }
    EXPECT_EQ(EditMode, kLineDefsMode);
    // Shift-F1 is the test run: a level of the main WAD is refused in a box
    // that takes the next key, so "T" does not reach the editor.
    Run("key Shift+F1\nkey T\n");
    EXPECT_EQ(EditMode, kLineDefsMode);
    Run("key T\n");
    EXPECT_EQ(EditMode, kThingsMode);
}

TEST_F(EditLoopTest, EnterEditsTheSelectionOrElseTheCurrentObject) {
    EditMode = kSectorsMode;
    AutoPick = 0;
    Start();
    ASSERT_EQ(CurrentObject, 0);
    // The Sector dialog's light level, for the current object alone.
    Run("key Enter\nkey 4\ntext 200\nkey Enter\nkey Esc\n");
    EXPECT_EQ(SectorArray[0].lightLevel, 200);
    EXPECT_NE(SectorArray[1].lightLevel, 200);
    EXPECT_TRUE(LevelChanged);
    EXPECT_EQ(Selection, nullptr) << "the one-entry list is gone";
    SelectObject(&Selection, 2);
    SelectObject(&Selection, 1);
    Run("key Enter\nkey 4\ntext 99\nkey Enter\nkey Esc\n");
    EXPECT_EQ(SectorArray[0].lightLevel, 200) << "not selected";
    EXPECT_EQ(SectorArray[1].lightLevel, 99);
    EXPECT_EQ(SectorArray[2].lightLevel, 99);
    // Vertices have no dialog; with no current object Enter does nothing.
    Run("key V\nkey Enter\n");
    Run("key S\n");
    CurrentObject = -1;
    Run("key Enter\n");
    EXPECT_EQ(EditMode, kSectorsMode);
}

TEST_F(EditLoopTest, AClickOnAPanelPictureEditsTheObjectItShows) {
    EditMode = kThingsMode;
    AutoPick = 0;
    InfoPicture = 1; // a sprite box without a sprite: the WAD has none
    Start();
    ASSERT_EQ(CurrentObject, 0);
    PanelRect sprite = InfoPanelRect(kThingsMode, 1);
    std::string move =
        "move " + std::to_string(sprite.left + 20) + " " + std::to_string(sprite.top + 20) + "\n";
    // The Thing dialog: the fifth radio button is "W ", then "Ok".
    Run(move + "wait 30\n" + kClick + "key Tab Tab Tab Tab Enter Alt+O\n");
    EXPECT_EQ(ThingArray[0].angle, 180);
    EXPECT_EQ(ThingArray[1].angle, 0);
    EXPECT_EQ(Selection, nullptr) << "neither selected by the click nor left selected";
    EXPECT_EQ(CurrentObject, 0);
    // Pictures off: the same click is an ordinary click on the map.
    InfoPicture = 0;
    Run(move + "wait 30\n" + kClick);
    EXPECT_EQ(ThingArray[0].angle, 180);
}

TEST_F(EditLoopTest, OtherLevelCommandsAskAboutUnsavedChanges) {
    Start();
    LevelChanged = true;
    EXPECT_EQ(Run("key Shift+F2\nkey N\n"), kContinueEditing);
    // Read PWAD: the name goes to the prompt's command line.
    LevelChanged = false;
    EXPECT_EQ(Run("key Shift+F5\ntext MY.WAD\nkey Enter\n"), kReadPwadFirst);
    // An empty name gives up.
    EXPECT_EQ(Run("key Shift+F5\nkey Enter\n"), kContinueEditing);
}

TEST_F(EditLoopTest, WheelZoomsAboutThePointer) {
    CentreOnZoom = 0;
    Start(0.25f);
    Run(MoveTo(100, 100) + "wheel 1\n");
    EXPECT_FLOAT_EQ(float(Settings.ViewScale), 1.0f / 3);
    Run("wheel -2\n");
    EXPECT_FLOAT_EQ(float(Settings.ViewScale), 0.2f);
}

TEST_F(EditLoopTest, PrintToFileWritesTheMapViewButNoOpenWad) {
    Start();
    // Typed text is upper case; the file services match the existing
    // directories ignoring case.
    std::string name = ::testing::TempDir() + "mavo_print_test";
    std::string upper = name + ".PNG";
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    std::string written = ResolvePath(upper.c_str());
    std::remove(written.c_str());
    // The last Enter answers the box that says where the map went.
    Run("key F6\nkey Down\nkey Enter\ntext " + name + "\nkey Enter\nkey Enter\n");
    std::FILE *f = std::fopen(written.c_str(), "rb");
    ASSERT_NE(f, nullptr) << written;
    unsigned char head[24] = {};
    ASSERT_EQ(std::fread(head, 1, sizeof head, f), sizeof head);
    std::fclose(f);
    EXPECT_EQ(std::memcmp(head + 1, "PNG", 3), 0);
    // The map area, without menu bar and status line.
    int width = head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19];
    int height = head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23];
    EXPECT_EQ(width, 640);
    EXPECT_GT(height, 400);
    EXPECT_LT(height, 480);
    std::remove(written.c_str());
}

TEST_F(EditLoopTest, PrintToFileRefusesAFileOpenAsAWad) {
    std::string wad = ::testing::TempDir() + "MAVOPRN.WAD";
    {
        std::FILE *f = std::fopen(wad.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const char header[12] = {'P', 'W', 'A', 'D', 0, 0, 0, 0, 12, 0, 0, 0};
        std::fwrite(header, 1, sizeof header, f);
        std::fclose(f);
    }
    std::snprintf(Settings.main, sizeof Settings.main, "%s", wad.c_str());
    WadTable[0].state = kWadOpen;
    WadTable[0].name = Settings.main;
    Start();
    Run("key F6\nkey Down\nkey Enter\ntext " + wad + "\nkey Enter\nkey Enter\n");
    WadTable[0] = WadFile{};
    std::FILE *f = std::fopen(wad.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char magic[4] = {};
    EXPECT_EQ(std::fread(magic, 1, 4, f), 4u);
    std::fclose(f);
    EXPECT_EQ(std::memcmp(magic, "PWAD", 4), 0) << "the WAD is untouched";
    std::remove(wad.c_str());
}

TEST_F(EditLoopTest, PrintToPrinterHandsThePictureToTheSpooler) {
    // A spooler of our own: it keeps a copy of what it was given. Its
    // directory is this run's own: runs in parallel must not share it.
    TempDir temp = MakeTempDir();
    std::string dir = temp.path.string();
    std::string copy = dir + "/printed.png";
    {
        std::FILE *f = std::fopen((dir + "/lp").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "#!/bin/sh\ncp \"$1\" '%s'\n", copy.c_str());
        std::fclose(f);
    }
    std::filesystem::permissions(dir + "/lp", std::filesystem::perms::owner_all);
    const char *path = std::getenv("PATH");
    std::string saved = path ? path : "";
    setenv("PATH", (dir + ":" + saved).c_str(), 1);
    Start();
    Run("key F6\nkey Enter\n");
    setenv("PATH", saved.c_str(), 1);
    std::FILE *f = std::fopen(copy.c_str(), "rb");
    ASSERT_NE(f, nullptr) << "lp got no picture";
    char head[4] = {};
    EXPECT_EQ(std::fread(head, 1, 4, f), 4u);
    std::fclose(f);
    EXPECT_EQ(std::memcmp(head + 1, "PNG", 3), 0);
    RemoveTempDir(temp);
}

} // namespace
