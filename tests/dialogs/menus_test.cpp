/*
 * Drives the menus and message boxes with scripted keys and mouse clicks, then checks the value
 * returned and the pixels left on the screen. Script() has to come before the call it feeds,
 * because the menu or box reads its input while the call runs. The drawing is still there after
 * the call, so a test can count colours at positions it works out from CharWidth, CharHeight and
 * LineHeight. Those sums repeat the layout of the dialogs and must change along with it. One check
 * is made while the menu is still open, through a callback that leaves its counts in file-level
 * variables.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/messages.h"
#include "dialog_fixture.h"
#include "dialogs/boxes.h"
#include "dialogs/menus.h"
#include "support/fatal_trap.h"
#include "support/temp_dir.h"

namespace {

// Pixels of colour `ink` in one character cell at (x, y), as a 64-bit mask.
uint64_t GlyphMask(int x, int y, int ink) {
    // Bit r * 8 + c stands for row r, column c, so a pixel in row 1, column 2 sets bit 10. Two
    // cells have equal masks exactly when the same pixels have their ink, wherever the cells lie
    // on the screen.
    uint64_t mask = 0;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (DialogTest::Pixel(x + c, y + r) == ink)
                mask |= uint64_t(1) << (r * 8 + c);
    return mask;
}

// What the callback saw at phase 0 for the "CLear Selection" item.
int HotLetterHighlight = -1, HotLetterBlack = -1, FirstLetterHighlight = -1;

// RunMenu calls this with the menu's position while the menu is open. Only phase 0 is recorded, so
// a later call cannot overwrite the counts the test compares.
void InspectEditMenu(int x, int y, int phase, int) {
    if (phase != 0)
        return;
    // A title takes two character heights and the top margin one more; item n then starts (n - 1)
    // line heights below that, one for item 2.
    int top = y + 2 * CharHeight + CharHeight + 1 * LineHeight; // item 2 of a titled menu
    int left = x + CharWidth + 2;
    // Hot position 2 counts from 1, so the L lies one character width right of the text's start.
    // The - 1 keeps the inclusive right and bottom edges out of the next cell.
    HotLetterHighlight = DialogTest::CountColour(left + CharWidth, top, left + 2 * CharWidth - 1,
                                                 top + CharHeight - 1, HighlightColor);
    HotLetterBlack = DialogTest::CountColour(left + CharWidth, top, left + 2 * CharWidth - 1,
                                             top + CharHeight - 1, BLACK);
    FirstLetterHighlight = DialogTest::CountColour(left, top, left + CharWidth - 1,
                                                   top + CharHeight - 1, HighlightColor);
}

// Each row holds the text, the key PullDownMenu returns, the hot key that picks the item and the
// hot letter's position counted from 1. The two keys differ on purpose: 'C' is the hot key of the
// first item but the result of the second, so mixing them up shows in the returned value.
const std::vector<MenuItem> kEditItems = {
    {"Copy object(s)       O", 'O', 'C', 1},
    {"CLear Selection      C", 'C', 'L', 2},
    {nullptr, 0, 0, 0},
};

// Twelve items go past the nine digits, so the labels must run on into letters, with A for item
// 10.
std::vector<std::string> TwelveItems() {
    std::vector<std::string> texts;
    for (int i = 1; i <= 12; ++i)
        texts.push_back("Item " + std::to_string(i));
    return texts;
}

} // namespace

// Runs the same menu at two levels: RunMenu returns the item's number, while PullDownMenu turns
// that number into the item's result key.
TEST_F(DialogTest, PullDownHotLetterDrawnHighlightedAndChoosesResultKey) {
    int hotKeys[] = {'C', 'L'};
    int hotPos[] = {1, 2};
    std::vector<std::string> texts = {kEditItems[0].text, kEditItems[1].text};
    Script("key L\n");
    // The callback runs inside this call, so the three counts are ready once it returns.
    int choice = RunMenu(100, 50, false, 1, nullptr, "EDIT", 2, hotKeys, texts, nullptr, hotPos,
                         InspectEditMenu);
    EXPECT_EQ(choice, 2);
    EXPECT_GT(HotLetterHighlight, 0) << "the L is drawn in HighlightColor";
    EXPECT_EQ(HotLetterBlack, 0) << "no black left in the L's cell";
    EXPECT_EQ(FirstLetterHighlight, 0) << "the C stays black";
    Script(ShotCmd("dialogs-pulldown.png") + "key L\n");
    // Pressing L picks item 2, whose result key is 'C'; getting 'L' here would mean the hot key
    // was returned instead.
    EXPECT_EQ(PullDownMenu(100, 50, false, 1, "EDIT", "EDIT", kEditItems), 'C');
    // The chosen item is redrawn in DARKGRAY, its hot letter still highlighted.
    int top = 50 + 2 * CharHeight + CharHeight + LineHeight;
    int left = 100 + CharWidth + 2;
    EXPECT_GT(CountColour(left + CharWidth, top, left + 2 * CharWidth - 1, top + CharHeight - 1,
                          HighlightColor),
              0);
    EXPECT_GT(CountColour(left, top, left + CharWidth - 1, top + CharHeight - 1, DARKGRAY), 0);
}

TEST_F(DialogTest, PullDownRefusesItemsWithoutKeys) {
    // The hot key is 0, which is enough for the whole menu to be refused through the fatal
    // handler.
    std::vector<MenuItem> bad = {{"Broken", 'B', 0, 1}};
    EXPECT_FATAL(PullDownMenu(0, 0, false, 1, nullptr, "X", bad), "PullDownMenu invalid args");
}

TEST_F(DialogTest, NumberedMenuLabelsTheTenthItemAAndChoosesItByA) {
    Script("key A\n");
    int x = 50, y = 50;
    // The key A chooses at once, with no Enter, and the result is the item's number, not its
    // label.
    int choice = SimpleMenu(x, y, true, 1, nullptr, nullptr, TwelveItems());
    EXPECT_EQ(choice, 10);
    // Item 10 (the chosen one, now DARKGRAY) carries the label "A".
    int top = y + CharHeight + 9 * LineHeight;
    uint64_t label = GlyphMask(x + CharWidth + 2, top, DARKGRAY);
    // Draws a reference "A" on a cleared patch in the colour of the chosen item, so the label can
    // be compared pixel by pixel without a stored picture.
    FillBox(500, 400, 520, 420, LIGHTGRAY);
    UseColor(DARKGRAY);
    OutTextXY(500, 400, "A");
    // Without this check two blank cells would also compare equal and the test would pass with
    // nothing drawn.
    EXPECT_NE(label, 0u);
    EXPECT_EQ(label, GlyphMask(500, 400, DARKGRAY));
}

TEST_F(DialogTest, MenuKeysMoveTheHighlight) {
    // Positive results are item numbers counted from 1. Of the negative ones, -1 is cancel, -2
    // means Tab or Right and -3 means Shift+Tab or Left. PgDn moves five items, so 3 goes to 8,
    // but it stops at the end: 9 goes to 12, not 14. Up and Down wrap round instead.
    struct Case {
        int initial;
        std::string script;
        int choice;
    } cases[] = {
        {1, "key Up Enter\n", 12},   // from the first item to the last
        {9, "key PgDn Enter\n", 12}, // stops at the last
        {4, "key Down\n" + ShotCmd("dialogs-menu.png") + "key Up Enter\n", 4},
        {3, "key PgDn Enter\n", 8},
        {12, "key Down Enter\n", 1},
        {6, "key Home Enter\n", 1},
        {6, "key End Enter\n", 12},
        {1, "key 5\n", 5},
        {1, "key D Enter\n", 1}, // no item D in 12: ignored
        {1, "key Esc\n", -1},
        {1, "key Tab\n", -2},
        {1, "key Right\n", -2},
        {1, "key Shift+Tab\n", -3},
        {1, "key Left\n", -3},
    };
    for (const Case &c : cases) {
        Script(c.script);
        EXPECT_EQ(SimpleMenu(50, 50, true, c.initial, nullptr, "Twelve", TwelveItems()), c.choice)
            << c.script;
    }
}

TEST_F(DialogTest, MenuMouseClicksChooseCancelOrReportTheMenuBar) {
    // With the map viewport set, the menu's coordinates count from the viewport's corner while the
    // scripted mouse uses screen coordinates, hence the `top` added to the mouse positions below.
    SetMapViewport(true);
    HidePointer();
    int top = 2 * CharHeight + 1; // the viewport starts under the menu bar
    // Three pixels inside item 3: the untitled box starts at 50, its margin is one character
    // height and two items lie above.
    int itemY = top + 50 + CharHeight + 2 * LineHeight + 3;
    Script("move 70 " + std::to_string(itemY) + "\nwait 50\nclick left\n");
    EXPECT_EQ(SimpleMenu(50, 50, true, 1, nullptr, nullptr, TwelveItems()), 3);
    // A right click cancels even when it falls on an item.
    Script("move 70 " + std::to_string(itemY) + "\nwait 50\nclick right\n");
    EXPECT_EQ(SimpleMenu(50, 50, true, 1, nullptr, nullptr, TwelveItems()), -1);
    Script("move 600 300\nwait 50\nclick left\n");
    EXPECT_EQ(SimpleMenu(50, 50, true, 1, nullptr, nullptr, TwelveItems()), -1);
    // Row 4 is above the viewport, so the click is on the menu bar and gives -4, where a click
    // elsewhere outside the box gives -1.
    Script("move 600 4\nwait 50\nclick left\n");
    EXPECT_EQ(SimpleMenu(50, 50, true, 1, nullptr, nullptr, TwelveItems()), -4);
    // The title of the box is no item: a click there changes nothing.
    Script("move 70 " + std::to_string(top + 55) + "\nwait 50\nclick left\nkey Enter\n");
    // The click lands five pixels below the top of the box. Enter then returns the initial item 2,
    // which shows that the click neither chose, cancelled nor moved the highlight.
    EXPECT_EQ(SimpleMenu(50, 50, true, 2, nullptr, "Title", TwelveItems()), 2);
}

TEST_F(DialogTest, MenuF1ShowsTheTopicThenCancels) {
    TempDir dir = MakeTempDir();
    std::string path = (dir.path / "test.hlp").string();
    std::FILE *f = std::fopen(path.c_str(), "w");
    std::fputs("| EDIT\n Copy and paste\n| FILE\n Save\n", f);
    // Closing the file writes out the buffered text before it is opened again for reading.
    std::fclose(f);
    // HelpFile is shared by the whole program, so the old handle is kept and put back at the end
    // for the tests that follow.
    std::FILE *saved = HelpFile;
    HelpFile = std::fopen(path.c_str(), "r");
    Script("key F1\nkey Esc\n");
    // The topic name "EDIT" selects the help text. The single Esc is enough for the call to end
    // with -1, so the menu does not wait for another key after the viewer.
    EXPECT_EQ(PullDownMenu(200, 100, false, 1, "EDIT", "EDIT", kEditItems), -1);
    // The viewer at the top-left corner, 48 characters wide, left its text.
    int row = CharHeight + 5;
    EXPECT_GT(CountColour(2 * CharWidth, row, 16 * CharWidth, row + CharHeight - 1, BLACK), 0);
    // The next line down must hold no black, which proves that the viewer stopped at the "|" line
    // that begins the next topic.
    EXPECT_EQ(CountColour(2 * CharWidth, row + LineHeight, 16 * CharWidth,
                          row + LineHeight + CharHeight - 1, BLACK),
              0)
        << "FILE's line is not shown";
    EXPECT_EQ(Pixel(3 * CharWidth + 48 * CharWidth, 100), DARKGRAY) << "right edge of the box";
    std::fclose(HelpFile);
    HelpFile = saved;
}

TEST_F(DialogTest, ConfirmYesAnswers) {
    Script("key N\n");
    EXPECT_FALSE(ConfirmYes(100, 100, "Unsaved changes", "Continue ?"));
    Script("key Y\n");
    EXPECT_TRUE(ConfirmYes(100, 100, "Unsaved changes", "Continue ?"));
    // A key that is neither Y nor N counts as a refusal.
    Script("key X\n");
    EXPECT_FALSE(ConfirmYes(100, 100, "Unsaved changes", "Continue ?"));
    // Click on "Yes": the buttons are centred, 4 pixels apart, rows 6 to 8.
    int u = 20; // "Press Y to confirm" + 2
    int w1 = 5 * CharWidth, w2 = 4 * CharWidth;
    // Centres the two buttons and their gap in the 20-character width. With a CharWidth of 8 they
    // take 40 + 4 + 32 = 76 of 160 pixels, so the first one starts 42 pixels in, at 142.
    int bx = 100 + (u * CharWidth - (w1 + 4 + w2)) / 2;
    int by = 100 + 6 * LineHeight + 5;
    Script("move " + std::to_string(bx + 10) + " " + std::to_string(by) +
           "\nwait 50\nclick left\n");
    EXPECT_TRUE(ConfirmYes(100, 100, "Unsaved changes", "Continue ?"));
    Shot("dialogs-confirm.png");
    // Skips the first button and the gap of 4, which leaves the pointer 10 pixels inside the
    // second button.
    Script("move " + std::to_string(bx + w1 + 14) + " " + std::to_string(by) +
           "\nwait 50\nclick left\n");
    EXPECT_FALSE(ConfirmYes(100, 100, "Unsaved changes", "Continue ?"));
}

TEST_F(DialogTest, ConfirmDeleteTakesDelOrD) {
    // Both keys confirm, and Esc refuses.
    Script("key Del\n");
    EXPECT_TRUE(ConfirmDelete(-1, -1, "Delete 3 objects?", "Bound objects go too."));
    Script("key D\n");
    EXPECT_TRUE(ConfirmDelete(-1, -1, "Delete 3 objects?", "Bound objects go too."));
    Script("key Esc\n");
    EXPECT_FALSE(ConfirmDelete(-1, -1, "Delete 3 objects?", "Bound objects go too."));
}

TEST_F(DialogTest, PressAnyKeyClosesOnAnyKeyEvenEsc) {
    for (const char *script : {"key Esc\n", "key Q\n", "key F5\n"}) {
        Script(script, false);
        PressAnyKey(-1, -1, "You must select at least one Thing", "");
        // The script holds one key, so an exhausted script shows that the box really waited for it
        // and took it.
        EXPECT_TRUE(InputScriptExhausted()) << script;
    }
}

TEST_F(DialogTest, NoticeBoxWithoutKeyReturnsAtOnceAndStaysDrawn) {
    Script("");
    // The false argument means no waiting: with an empty script the call still returns, and 0 says
    // that no key was chosen.
    EXPECT_EQ(NoticeBox(40, 60, false, nullptr, 0, nullptr, 0, "Insertion Point",
                        {{"Move Cursor to Location"}, {"Then click a Mouse button"}}),
              0);
    EXPECT_EQ(Pixel(45, 60), WHITE) << "top edge of the raised panel";
    EXPECT_EQ(Pixel(50, 70), WHITE) << "the white inner panel";
    EXPECT_GT(CountColour(40 + CharWidth, 60 + 2 * CharHeight + 4, 40 + 25 * CharWidth,
                          60 + 2 * CharHeight + 4 + CharHeight, BLACK),
              0)
        << "the first line is written";
    Shot("dialogs-notice.png");
    // A key without a label is no button either.
    EXPECT_EQ(NoticeBox(40, 200, false, nullptr, 'Y', nullptr, 0, "No label", {{"line"}}), 0);
}

TEST_F(DialogTest, BoxesLowInTheMapViewportMoveUpIntoIt) {
    SetMapViewport(true);
    HidePointer();
    // Clears the screen first, because the check below counts every dark pixel in a whole column.
    ClearDevice();
    int16_t vx1, vy1, vx2, vy2;
    bool clip;
    GetViewport(&vx1, &vy1, &vx2, &vy2, &clip);
    // The box is asked for 20 pixels above the viewport's bottom, too low for its title and two
    // lines, so it has to be moved up.
    NoticeBox(40, vy2 - vy1 - 20, false, nullptr, 0, nullptr, 0, "Low", {{"one"}, {"two"}});
    // Column 41 is just inside the box's left side, so the one dark pixel it crosses is the bottom
    // edge; a box running past the viewport would give 0.
    EXPECT_EQ(CountColour(41, vy1, 41, vy2, DARKGRAY), 1) << "the bottom edge shows";
}

TEST_F(DialogTest, NoticeBoxButtonsAndSecondWordColour) {
    Script(ShotCmd("dialogs-check.png") + "key Alt+A\n");
    // The underscore comes before a button's hot letter, so Alt+A picks "C_ancel" and returns that
    // button's key, 27.
    int r = NoticeBox(-1, -1, true, "_Continue", 'Y', "C_ancel", 27,
                      "Verification failed:", {{"Sector 3 is not closed", BLACK, RED}, {""}});
    EXPECT_EQ(r, 27);
    Script("key Enter\n");
    // Enter takes the first button and returns its key.
    EXPECT_EQ(NoticeBox(-1, -1, true, "_Continue", 'Y', "C_ancel", 27, "Check", {{"line"}}), 'Y');
}

TEST_F(DialogTest, MessageBoxAndTitleMessageDrawAndReturn) {
    Script("");
    MessageBox(-1, -1, "Saving %s", "E1M1");
    // The box is five characters wider than the formatted text: "Saving E1M1" has 11, which makes
    // 16 character widths. The -1 coordinates centre it on the screen.
    int width = (static_cast<int>(std::strlen("Saving E1M1")) + 5) * CharWidth;
    int x = (ScreenMaxX - width) / 2;
    int y = (ScreenMaxY - 3 * CharHeight) / 2;
    EXPECT_GT(CountColour(x + 2 * CharWidth + 4, y + CharHeight + 1, x + width,
                          y + 2 * CharHeight + 1, BLACK),
              0);
    TitleMessage("Continuing Object Check");
    EXPECT_EQ(Pixel(ScreenMaxX, CharHeight), DARKGRAY) << "panel over the menu bar";
}

TEST_F(DialogTest, ShowMessageInGraphicsBecomesACentredMessageBox) {
    // Must come before ShowMessage, which would otherwise not be sent to a box.
    RouteMessagesToBoxes();
    Script("");
    ShowMessage(1, 25, 1, "Loading PWAD file: %s", "E1.WAD");
    // The text has 25 characters once the name is filled in, so the box is 30 wide. The position
    // 1, 25 passed above plays no part in where it appears.
    int width = (static_cast<int>(std::strlen("Loading PWAD file: E1.WAD")) + 5) * CharWidth;
    int x = (ScreenMaxX - width) / 2;
    int y = (ScreenMaxY - 3 * CharHeight) / 2;
    EXPECT_EQ(Pixel(x + 2, y), WHITE) << "a raised panel in the middle of the screen";
    EXPECT_GT(CountColour(x, y, x + width, y + 3 * CharHeight, BLACK), 0);
    EXPECT_EQ(console.find("Loading"), std::string::npos) << "not on the text screen";
}
