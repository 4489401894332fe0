#include "tools/preferences.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "app/settings.h"
#include "platform/graph.h"
#include "screen/graphics.h"
#include "screen/keys.h"
#include "support/temp_dir.h"
#include "textures/namelists.h"
#include "textures/texture_lumps.h"
#include "wad/wadfiles.h"

namespace {

// 800 x 600 in 256 colours over a main WAD with two textures and two flats.
struct PreferencesTest : TextureFixture {
    void SetUp() override {
        TextureFixture::SetUp();
        ResetSettings();
        Open(PickerWadLumps());
        BuildTextureList();
        BuildFlatList();
    }
    void TearDown() override {
        TextureFixture::TearDown();
        ResetSettings();
    }
    void Script(const std::string &text) {
        std::string error;
        ASSERT_TRUE(LoadInputScriptText(text + "wait 100\n", error)) << error;
    }
    // A screenshot line for the scripts when MAVO_DIALOG_SHOTS is set, to
    // look at the dialogs by eye.
    static std::string Shot(const char *name) {
        if (!std::getenv("MAVO_DIALOG_SHOTS"))
            return "";
        return "wait 50\nscreenshot " + std::string(MAVO_BIN_DIR) + "/" + name + "\n";
    }
    // The settings as "Rilk.cfg" holds them after a save.
    std::vector<uint8_t> SavedRecord() {
        TempDir dir = MakeTempDir();
        std::string path = (dir.path / "Rilk.cfg").string();
        EXPECT_EQ(SaveSettingsTo(path.c_str()), 1);
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> record(std::istreambuf_iterator<char>(in), {});
        RemoveTempDir(dir);
        return record;
    }
    static int16_t Word(const std::vector<uint8_t> &record, int offset) {
        return int16_t(record[offset] | record[offset + 1] << 8);
    }
    static int PreferenceOffset(int index) { return 28 + 2 * index; }
};

TEST(PaletteStep, KeysMoveTheEntryWithinTheRange) {
    struct Case {
        int value, key, expected;
    } cases[] = {
        {250, kKeyPgDn, 255}, {0, kKeyUp, 0},       {5, kKeyBackspace, 4}, {5, kKeyShiftTab, 4},
        {5, kKeyTab, 6},      {255, kKeyDown, 255}, {20, kKeyPgUp, 4},     {10, kKeyPgUp, 0},
        {10, kKeyHome, 0},    {10, kKeyEnd, 255},   {10, 'A', -1},         {10, kKeyEnter, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PaletteStep(c.value, c.key), c.expected) << c.value << " key " << c.key;
}

TEST(PaletteStep, TheLabelColourWrapsPastTheLastEntry) {
    EXPECT_EQ(PaletteLabelColour(0), 17);
    EXPECT_EQ(PaletteLabelColour(238), 255);
    EXPECT_EQ(PaletteLabelColour(239), 0);
    EXPECT_EQ(PaletteLabelColour(255), 16);
}

TEST_F(PreferencesTest, OkWritesTheSwitchesAndTheyReachRilkCfg) {
    // A run with -noload switched "Auto Load" off; the dialog turns it on.
    AutoLoad = 0;
    // Auto Load is item 6, Thick Lines item 13; "O" chooses the Ok button.
    Script("key Down Down Down Down Down Enter\n"
           "key Down Down Down Down Down Down Down Enter\n" +
           Shot("prefs-options.png") + "key O\n");
    OptionsDialog(-1, -1);
    EXPECT_EQ(AutoLoad, 1);
    EXPECT_EQ(Settings.lineThickness, kThickWidth);
    EXPECT_EQ(GetLineThickness(), kThickWidth) << "the map draws thick lines at once";
    std::vector<uint8_t> record = SavedRecord();
    ASSERT_EQ(record.size(), 2081u);
    EXPECT_EQ(Word(record, PreferenceOffset(kPrefAutoLoad)), 1);
    EXPECT_EQ(Word(record, 10), kThickWidth) << "the line thickness at offset 10";
    EXPECT_EQ(Word(record, PreferenceOffset(kPrefSoundSelection)), 1) << "untouched";
    // Read back as at a new start.
    ResetSettings();
    TempDir dir = MakeTempDir();
    std::string path = (dir.path / "Rilk.cfg").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(record.data()), std::streamsize(record.size()));
    ASSERT_EQ(LoadSettingsFrom(path.c_str()), 1);
    RemoveTempDir(dir);
    EXPECT_EQ(AutoLoad, 1);
    EXPECT_EQ(Settings.lineThickness, kThickWidth);
}

TEST_F(PreferencesTest, CancelKeepsTheSpeedsButNoSwitch) {
    SettingsRecord before = Settings;
    // Toggle "Sound Selection", open "Speed Options" (item 15, Up from the
    // first), set 9, 20 and the driver's own mouse speed 0, then cancel.
    Script("key Enter Up Enter\nkey 9 Tab 2 0 Tab 0 Enter\nkey Esc\n");
    OptionsDialog(-1, -1);
    EXPECT_EQ(SoundSelection, before.preferences[kPrefSoundSelection]);
    EXPECT_EQ(Settings.selectRange, 9);
    EXPECT_EQ(MapScrollSpeed, 20);
    EXPECT_EQ(MouseSensitivity, 0) << "0 is accepted";
    EXPECT_EQ(Settings.lineThickness, before.lineThickness);
    // Accepting the speed box unchanged works from the initial values.
    ResetSettings();
    before = Settings;
    Script("key Up Enter\nkey Enter Enter Enter\nkey Esc\n");
    OptionsDialog(-1, -1);
    EXPECT_EQ(std::memcmp(&Settings, &before, sizeof Settings), 0);
}

TEST_F(PreferencesTest, ColourOptionsSetTheChosenColour) {
    // "BackGround" is the last entry; WHITE the last of the 16 colours.
    Script("key End\n" + Shot("prefs-colours.png") + "key Enter\n" + Shot("prefs-colours2.png") +
           "key End Enter\nkey Esc\n");
    ColourOptions(-1, -1);
    EXPECT_EQ(BackgroundColor, WHITE);
    EXPECT_EQ(SavedRecord()[PreferenceOffset(12)], WHITE);
    ClearMapArea();
    EXPECT_EQ(Pixel(100, 100), MapColor(WHITE)) << "the background after the redraw";
    // Esc in the colour menu leaves the entry as it was.
    Script("key Enter\nkey Esc\nkey Esc\n");
    ColourOptions(-1, -1);
    EXPECT_EQ(PointerColor, YELLOW);
}

TEST_F(PreferencesTest, PaletteColoursStoreOnEnterOnly) {
    // RED is the fifth colour, initially entry 155.
    Script("key Down Down Down Down Enter\nkey PgDn PgDn Up Enter\nkey Esc\n");
    PaletteColours(-1, -1);
    EXPECT_EQ(PaletteColorMap[RED], 155 + 31);
    EXPECT_EQ(Word(SavedRecord(), PreferenceOffset(kPrefPaletteMap + int(RED))), 155 + 31);
    EXPECT_EQ(MapColor(RED), 155 + 31);
    Script("key Down Down Down Down Enter\nkey Home Esc\nkey Esc\n");
    PaletteColours(-1, -1);
    EXPECT_EQ(PaletteColorMap[RED], 155 + 31) << "Esc leaves the entry";
}

TEST_F(PreferencesTest, ThePaletteSwatchShowsTheEntryAndItsLabel) {
    // WHITE's entry 250: the swatch in entry 250, "Color 250" in entry 11.
    PaletteColorMap[WHITE] = 250;
    Script("key End Enter\nwait 50\n" + Shot("prefs-palette.png") + "key Esc Esc\n");
    PaletteColours(-1, -1);
    int inSwatch = 0, inLabel = 0;
    Framebuffer f = CurrentFramebuffer();
    for (int i = 0; i < f.width * f.height; ++i) {
        inSwatch += f.pixels[i] == 250;
        inLabel += f.pixels[i] == PaletteLabelColour(250);
    }
    EXPECT_GT(inSwatch, 17 * 8 * 17 * 8 / 2);
    EXPECT_GT(inLabel, 10) << "the label is written in entry + 17, wrapped";
}

TEST_F(PreferencesTest, AFittedEntryIsShownButNotMadeTheUsersOwn) {
    // A foreign game palette: the standard colours at other entries, white
    // at 250, so WHITE (built-in entry 35) is shown by 250 for the session.
    std::vector<uint8_t> playpal(768, 0);
    for (int i = 0; i < 256; i++)
        for (int k = 0; k < 3; k++)
            playpal[size_t(i) * 3 + k] = uint8_t((i % 32) * (k == 2 ? 2 : 4));
    for (int c = 0; c < 16; c++)
        for (int k = 0; k < 3; k++)
            playpal[size_t(c == WHITE ? 250 : 100 + c) * 3 + k] = uint8_t(kVgaPalette[c][k] * 4);
    TermGraphic();
    ForgetDisplayChoice();
    FreeNameLists();
    CloseWads(kCloseAllFiles, 1);
    Open({{"PLAYPAL", playpal},
          {"E1M1", {}},
          {"TEXTURE1", BuildTextureLump({{"BRICK", 8, 8, {{0, 0, 0}}}})},
          {"PNAMES", BuildPatchNames({"WALL1"})},
          {"WALL1", SolidPicture(8, 8, 1)},
          {"F1_START", {}},
          {"FLOOR", BuildFlat(30)},
          {"F1_END", {}}});
    LoadGamePalette(0);
    int16_t builtIn = PaletteColorMap[WHITE];
    ASSERT_EQ(MapColor(WHITE), 250);
    Script("key End Enter\nkey Enter\nkey Esc\n");
    PaletteColours(-1, -1);
    EXPECT_EQ(PaletteColorMap[WHITE], builtIn) << "Enter on the shown entry stores nothing";
    Script("key End Enter\nkey Up Enter\nkey Esc\n");
    PaletteColours(-1, -1);
    EXPECT_EQ(PaletteColorMap[WHITE], 249) << "one below the entry shown";
    EXPECT_EQ(MapColor(WHITE), 249);
}

TEST_F(PreferencesTest, DefaultsComeFromThePickersAndTheHeightBox) {
    // Item 1 picks METAL; item 4 starts at the current name and is
    // cancelled; item 6 sets the heights.
    Script(Shot("prefs-defaults.png") +
           "key Enter\ntext METAL\nwait 50\nkey Enter\n"
           "key Down Down Down Enter\nwait 50\nkey Down Esc\n"
           "key Down Down Enter\nkey - 6 4 Tab 2 5 6 Enter\nkey Esc\n");
    DefaultPreferences(-1, -1);
    EXPECT_STREQ(Settings.defaultTextures[kTexWall], "METAL");
    EXPECT_STREQ(Settings.defaultTextures[kTexFloor], "FLOOR25") << "Esc leaves the default";
    EXPECT_EQ(Settings.defaultFloorHeight, -64);
    EXPECT_EQ(Settings.defaultCeilingHeight, 256);
    std::vector<uint8_t> record = SavedRecord();
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&record[120])), "METAL");
    EXPECT_EQ(Word(record, 116), -64);
    EXPECT_EQ(Word(record, 118), 256);
}

TEST_F(PreferencesTest, An8CharacterDefaultWithoutItsNulStaysEightCharacters) {
    std::memcpy(Settings.defaultTextures[kTexWall], "ABCDEFGHIJ", 9);
    Script("key Esc\n");
    DefaultPreferences(-1, -1); // the menu text is built from a bounded copy
    Script("key Enter\nwait 50\nkey Esc\nkey Esc\n");
    DefaultPreferences(-1, -1);
    EXPECT_EQ(std::memcmp(Settings.defaultTextures[kTexWall], "ABCDEFGHI", 9), 0);
}

} // namespace
