#include <string>
#include <vector>

#include "screen/keys.h"
#include "screen/screen_fixture.h"

namespace {

using Pointer = ScreenTest;

// The arrow's shape, outline and fill, as drawn at the hot spot.
const char *const kArrow[14] = {
    "O.........", "OO........", "OFO.......", "OFFO......", "OFFFO.....",
    "OFFFFO....", "OFFFFFO...", "OFFFFFFO..", "OFFFFFFFO.", "OFFFOOOOOO",
    "OFFO......", "OFO.......", "OO........", "O.........",
};

TEST_F(Pointer, HiddenTwiceShownOnceIsOnePointerAtTheMouse) {
    Start("VESA", 1);
    HidePointer();
    ClearScreen();
    std::vector<uint8_t> clean = Snapshot();
    MoveMouseTo(200, 150);
    ShowPointer();
    std::vector<uint8_t> shown = Snapshot();
    HidePointer();
    HidePointer();
    EXPECT_EQ(Snapshot(), clean);
    ShowPointer();
    EXPECT_EQ(Snapshot(), shown);
    ShowPointer();
    EXPECT_EQ(Snapshot(), shown) << "showing a shown pointer draws nothing";
    // The arrow in its colours (both yellow by default) with its hot spot
    // at the mouse; the map viewport does not shift it.
    int drawn = 0;
    for (int r = 0; r < 14; r++)
        for (int c = 0; c < 10; c++) {
            int want = kArrow[r][c] == '.' ? 0 : PaletteColorMap[YELLOW];
            EXPECT_EQ(ScreenPixel(200 + c, 150 + r), want) << r << "," << c;
            drawn += want != 0;
        }
    EXPECT_EQ(Differences(clean, shown), drawn);
}

TEST_F(Pointer, SixteenColourPointerIsTheSmallCross) {
    Start("VGAONLY", 2);
    HidePointer();
    ClearScreen();
    std::vector<uint8_t> clean = Snapshot();
    MoveMouseTo(100, 100);
    ShowPointer();
    std::vector<uint8_t> shown = Snapshot();
    // Two 21-pixel lines in XOR: the centre, drawn twice, stays clear.
    EXPECT_EQ(Differences(clean, shown), 40);
    EXPECT_EQ(ScreenPixel(100, 100), 0);
    EXPECT_EQ(ScreenPixel(90, 100), YELLOW);
    EXPECT_EQ(ScreenPixel(100, 110), YELLOW);
    EXPECT_EQ(ScreenPixel(111, 100), 0);
}

TEST_F(Pointer, ArrowColoursFollowThePreferences) {
    Start("VESA", 1);
    PointerColor = RED;
    PointerOutlineColor = BLACK; // maps to 0: drawn as 1 to stay visible
    InitMouse();
    EXPECT_EQ(ArrowBitmap[0][0], 1);
    EXPECT_EQ(ArrowBitmap[3][1], PaletteColorMap[RED]);
    EXPECT_EQ(ArrowBitmap[0][1], 0);
    // One colour for both, then apart again: the outline comes back.
    PointerOutlineColor = RED;
    InitMouse();
    PointerOutlineColor = WHITE;
    InitMouse();
    EXPECT_EQ(ArrowBitmap[9][9], PaletteColorMap[WHITE]);
    EXPECT_EQ(ArrowBitmap[9][2], PaletteColorMap[RED]);
}

TEST_F(Pointer, TheCallbackMovesThePointerAtPollsOnly) {
    Start("VESA", 1);
    HidePointer();
    ClearScreen();
    MoveMouseTo(50, 50);
    ShowPointer();
    std::vector<uint8_t> atFifty = Snapshot();
    Script("move 300 200\nmove 310 210\n");
    int16_t x = 0, y = 0, b = 0;
    GetMouse(&x, &y, &b);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(ScreenPixel(50, 50), 0) << "the old image is gone";
    EXPECT_EQ(ScreenPixel(300, 200), PaletteColorMap[YELLOW]);
    // Hidden: the callback only records; showing draws at the mouse.
    HidePointer();
    std::vector<uint8_t> clean = Snapshot();
    GetMouse(&x, &y, &b);
    EXPECT_EQ(x, 310);
    EXPECT_EQ(Snapshot(), clean);
    ShowPointer();
    EXPECT_EQ(ScreenPixel(310, 210), PaletteColorMap[YELLOW]);
    EXPECT_EQ(Differences(clean, Snapshot()),
              Differences(std::vector<uint8_t>(atFifty.size(), 0), atFifty));
}

TEST_F(Pointer, CrosshairModes) {
    Start("VGAONLY", 2); // fakecursor is set on a 16-colour screen
    HidePointer();
    ClearScreen();
    std::vector<uint8_t> clean = Snapshot();
    MouseMapX = 100;
    MouseMapY = 80;
    HidePointer();
    UseColor(GREEN);
    DrawCrosshair(true, 0);
    EXPECT_EQ(GetColor(), GREEN) << "the colour is put back";
    EXPECT_EQ(GetWriteMode(), kCopyPut);
    HidePointer();
    std::vector<uint8_t> once = Snapshot();
    DrawCrosshair(true, 0);
    HidePointer();
    EXPECT_EQ(Snapshot(), once) << "mode 0 twice draws it once";
    EXPECT_EQ(GetPixel(300, 80), MAGENTA);
    EXPECT_EQ(GetPixel(100, 300), MAGENTA);
    EXPECT_EQ(GetPixel(0, 80), 0);
    MouseMapX = 400; // erasing uses the remembered place
    DrawCrosshair(true, 1);
    HidePointer();
    EXPECT_EQ(Snapshot(), clean);
    DrawCrosshair(true, 1);
    HidePointer();
    EXPECT_EQ(Snapshot(), clean) << "mode 1 when not shown does nothing";
    // Clearing takes the cross-hair with it: erasing then draws nothing,
    // mode 0 draws it again.
    for (bool mapArea : {false, true}) {
        DrawCrosshair(true, 0);
        if (mapArea)
            ClearMapArea();
        else
            ClearScreen();
        DrawCrosshair(true, 1);
        HidePointer();
        EXPECT_EQ(Snapshot(), clean) << "mode 1 after a clear, map area " << mapArea;
        DrawCrosshair(true, 0);
        HidePointer();
        EXPECT_EQ(GetPixel(300, 80), MAGENTA) << "mode 0 after a clear, map area " << mapArea;
        DrawCrosshair(true, 1);
        HidePointer();
    }

    // Neither fake setting nor visible: nothing.
    FakeCursor = 0;
    FakeMouse = 0;
    DrawCrosshair(false, -1);
    HidePointer();
    EXPECT_EQ(Snapshot(), clean);
}

TEST_F(Pointer, WaitKeyOrClickWithoutWaiting) {
    Start("VGAONLY", 2);
    int16_t buttons = 0;
    EXPECT_EQ(WaitKeyOrClick(&buttons, false), 0);
    buttons = 2;
    EXPECT_EQ(WaitKeyOrClick(&buttons, false), 1);
    buttons = 0;
    Script("key x\n");
    KeyReady();
    EXPECT_EQ(WaitKeyOrClick(&buttons, false), 1);
    EXPECT_FALSE(KeyReady()) << "the key is consumed";
}

// A test that ends with a key or a button held (dropping its script lets
// go of nothing) must not hand them to the next: the fixture starts the
// devices afresh, so WaitKeyOrClick without waiting returns at once.
TEST_F(Pointer, InputHeldByAnEarlierTestIsLetGo) {
    Start("VGAONLY", 2);
    Script("down Shift\nkey ScrollLock\nkey Ins\npress left\n");
    int16_t x, y, b = 0;
    for (int i = 0; i < 20 && b != kLeftButton; i++) {
        while (KeyReady())
            ReadKeyWord();
        MouseDriverGetState(&x, &y, &b);
    }
    ASSERT_EQ(b, kLeftButton);
    Script("key a\n");
    ASSERT_TRUE(KeyReady());
    ASSERT_EQ(ReadShiftFlags() & (kLeftShiftFlag | kScrollLockFlag | kInsertFlag),
              kLeftShiftFlag | kScrollLockFlag | kInsertFlag);
    TearDown();
    SetUp();
    Start("VGAONLY", 2);
    EXPECT_FALSE(KeyReady());
    EXPECT_EQ(ReadShiftFlags(), 0);
    MouseDriverGetState(&x, &y, &b);
    ASSERT_EQ(b, 0) << "a held button would keep the wait below waiting";
    int16_t buttons = 0;
    EXPECT_EQ(WaitKeyOrClick(&buttons, false), 0);
}

TEST_F(Pointer, WaitKeyOrClickWaits) {
    Start("VGAONLY", 2);
    int16_t buttons = 0;
    Script("wait 5\nkey Shift+F1\n");
    EXPECT_EQ(WaitKeyOrClick(&buttons, true), 0x5400) << "the key word as read";
    Script("move 30 40\npress right\nwait 5\nrelease right\n");
    EXPECT_EQ(WaitKeyOrClick(&buttons, true), -1);
    EXPECT_EQ(buttons, kRightButton);
    EXPECT_EQ(MouseMapX, 30);
    EXPECT_EQ(MouseMapY, 40);
}

TEST_F(Pointer, WaitingForReleaseAndFlushingKeys) {
    Start("VGAONLY", 2);
    Script("move 7 8\npress left\nmove 9 9\nrelease left\n");
    int16_t x, y, b = 0;
    while (b == 0)
        GetMouse(&x, &y, &b);
    int16_t buttons = b;
    WaitButtonsReleased(&buttons);
    EXPECT_EQ(buttons, 0);
    EXPECT_EQ(MouseMapX, 9);
    EXPECT_EQ(MouseMapY, 9);
    Script("key d e\n");
    KeyReady();
    FlushKeys();
    EXPECT_TRUE(InputScriptExhausted()) << "both keys read";
}

TEST_F(Pointer, WithoutAMouseTheKeyboardMovesThePointer) {
    SetMouseDriverPresent(false);
    Start("VGAONLY", 2);
    EXPECT_FALSE(MousePresent);
    EXPECT_EQ(FakeMouse, 1);
    MouseMapX = 44;
    MouseMapY = 55;
    int16_t x = 0, y = 0, b = 9;
    GetMouse(&x, &y, &b);
    EXPECT_EQ(x, 44);
    EXPECT_EQ(y, 55);
    EXPECT_EQ(b, 9) << "buttons are left as they were";
    // The pointer is the small cross at MouseMapX, MouseMapY.
    HidePointer();
    ClearScreen();
    ShowPointer();
    EXPECT_EQ(ScreenPixel(34, 55), YELLOW);
    // WaitButtonsReleased empties the keyboard instead.
    Script("key q\n");
    KeyReady();
    int16_t buttons = 1;
    WaitButtonsReleased(&buttons);
    EXPECT_TRUE(InputScriptExhausted()) << "the key was read";
    // With fakecursor set, fakemouse stays clear.
    TermGraphic();
    FakeCursor = 1;
    FakeMouse = 0;
    InitGraphic();
    EXPECT_EQ(FakeMouse, 0);
}

// While the editor counts MouseMapY from the map area, the pointer is still
// drawn at the screen point a mouse there would report.
TEST_F(Pointer, WithoutAMouseTheMapAreaPointerSitsOnTheMapPoint) {
    SetMouseDriverPresent(false);
    Start("VGAONLY", 2);
    MouseMapYFromMapArea = true;
    MouseMapX = 44;
    MouseMapY = 55;
    int16_t x = 0, y = 0;
    GetMouse(&x, &y, nullptr);
    EXPECT_EQ(x, 44);
    EXPECT_EQ(y, 55 + 2 * CharHeight);
    HidePointer();
    ClearScreen();
    ShowPointer();
    EXPECT_EQ(ScreenPixel(34, 55 + 2 * CharHeight), YELLOW);
    EXPECT_EQ(ScreenPixel(34, 55), BLACK) << "not one menu bar too high";
    MouseMapYFromMapArea = false;
}

TEST(KeyCodes, KeyWordsBecomeKeyCodes) {
    struct Case {
        uint16_t word;
        KeyCode code;
    };
    const Case cases[] = {
        {0x1E61, 'A'},
        {0x1E41, 'A'},
        {0x011B, kKeyEscape},
        {0x1C0D, kKeyEnter},
        {0x0E08, kKeyBackspace},
        {0x0F09, kKeyTab},
        {0x0F00, kKeyShiftTab},
        {0x3B00, kKeyF1},
        {0x3D00, kKeyF3},
        {0x4700, kKeyHome},
        {0x5300, kKeyDelete},
        {0x1800, kKeyAltO},
        {0x3100, kKeyAltN},
        {0x2960, '`'},
        {0x297E, '~'},
        {0x0231, '1'},
        {0x1E01, 1},
        {0x5400, 0x5400},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ToKeyCode(c.word), c.code) << std::hex << c.word;
}

} // namespace
