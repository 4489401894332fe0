/*
 * Runs complete input dialogs on the framebuffer: number and text boxes, the name picker, forms
 * and the progress box. A script of keys and clicks is loaded before the dialog that uses it up,
 * and the test then looks at the return value, the caller's variables and the pixels. Number
 * fields return the code of the key that ended them: 13 for Enter, 27 for Esc and 9 for Tab. The
 * file name rules are tested without graphics, against a real temporary directory.
 */
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "dialogs/form.h"
#include "dialogs/inputs.h"
#include "dialogs/picker.h"
#include "dialogs/progress.h"
#include "support/temp_dir.h"

TEST_F(DialogTest, InputNumberFirstKeyReplacesAndEnterStores) {
    int16_t v = 120;
    Script("key 3 7 Backspace Enter\n");
    EXPECT_EQ(InputNumber(100, 100, &v, 0, 255, 1), 13);
    EXPECT_EQ(v, 3);
    Script("key 5 - - Enter\n");
    EXPECT_EQ(InputNumber(100, 100, &v, -10, 10, 1), 13);
    EXPECT_EQ(v, 5) << "'-' twice gives the positive value again";
    // A minus typed first starts a new number although the field holds 5, so the result is -8 and
    // not -58.
    Script("key - 8 Tab\n");
    EXPECT_EQ(InputNumber(100, 100, &v, -10, 10, 1), 9);
    EXPECT_EQ(v, -8) << "Tab stores an in-range value";
}

TEST_F(DialogTest, InputNumberOutOfRangeIsGreyAndEnterWaits) {
    int16_t v = 50;
    Script("key 2 0 0 Enter Esc\n");
    EXPECT_EQ(InputNumber(100, 100, &v, 0, 100, 1), 27) << "Enter was ignored";
    EXPECT_EQ(v, 50) << "Esc leaves the stored value";
    // The inside of the field: 3 pixels in from its corner at 100, 100, with room for 8
    // characters. The digits of 200 must be DARKGRAY there, with no BLACK left.
    int x1 = 103, y1 = 103, x2 = 100 + 8 * CharWidth + 3, y2 = 100 + CharHeight + 3;
    EXPECT_GT(CountColour(x1, y1, x2, y2, DARKGRAY), 0);
    EXPECT_EQ(CountColour(x1, y1, x2, y2, BLACK), 0);
    // A click outside the field acts as Esc, a click in it as Enter.
    Script("key 4\nmove 10 10\nwait 50\nclick left\n");
    EXPECT_EQ(InputNumber(100, 100, &v, 0, 100, 1), 27);
    EXPECT_EQ(v, 50);
    Script("key 4\nmove 105 105\nwait 50\nclick left\n");
    EXPECT_EQ(InputNumber(100, 100, &v, 0, 100, 1), 13);
    EXPECT_EQ(v, 4);
}

TEST_F(DialogTest, InputNumbersWalksTheFieldsAndAcceptsOnTheLast) {
    // Count has the range 0 to -1, which no value can meet, so it is shown but not edited: Tab
    // goes from Xoffset straight to Yoffset, and the 9 ends up in b.
    int16_t a = 1, b = 2, shown = 77;
    Script("key 7 Tab\n" + ShotCmd("dialogs-numbers.png") + "key 9 Enter\n");
    EXPECT_TRUE(InputNumbers(
        -1, -1, "Texture X,Y offsets",
        {{"Xoffset", -255, 255, &a}, {"Count", 0, -1, &shown}, {"Yoffset", -255, 255, &b}}));
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 9);
    EXPECT_EQ(shown, 77);
    // Esc gives up the typed 3, so a keeps the 7 from the first dialog.
    Script("key 3 Esc\n");
    EXPECT_FALSE(InputNumbers(-1, -1, "Sector", {{"LightLevel", 0, 255, &a}}));
    EXPECT_EQ(a, 7);
    // Labels from column 3, fields from column w1 + 2 (w1: the longest label
    // + 2), both counted from 1; the field's top-left corner is DARKGRAY.
    Script("key Esc\n");
    EXPECT_FALSE(InputNumbers(100, 100, "Thing", {{"Angle", 0, 359, &a}}));
    // "Angle" has 5 letters, so w1 is 7 and the field is in column 9. Counted from 1, that is 8
    // character widths from the left edge.
    int fieldX = 100 + (5 + 2 + 1) * CharWidth, fieldY = 100 + 3 * LineHeight;
    EXPECT_EQ(Pixel(fieldX, fieldY), DARKGRAY);
    EXPECT_EQ(Pixel(fieldX - 1, fieldY), LIGHTGRAY);
    EXPECT_GT(CountColour(100 + 2 * CharWidth, fieldY + 3, 100 + 3 * CharWidth - 1,
                          fieldY + 3 + CharHeight - 1, BLACK),
              0)
        << "the label's first letter";
}

TEST_F(DialogTest, InputTextUpperCasesAndEscEmpties) {
    // Room for 43 characters and the terminator.
    char buffer[44] = "OLD";
    Script("text e1m1.wad\n" + ShotCmd("dialogs-input.png") + "key Enter\n");
    EXPECT_STREQ(InputText(-1, -1, "Read PWAD Name", 43, buffer), "E1M1.WAD");
    Script("key Esc\n");
    EXPECT_STREQ(InputText(-1, -1, "Read PWAD Name", 43, buffer), "");
    std::strcpy(buffer, "KEEP");
    // Alt+O accepts the text as Enter does.
    Script("text /maps/\nkey Alt+O\n");
    EXPECT_STREQ(InputText(-1, -1, "Path", 43, buffer), "/MAPS/");
    std::strcpy(buffer, "ABC");
    // Backspace as the first key edits the old text instead of replacing it, so ABC becomes AB.
    Script("key Backspace Enter\n");
    EXPECT_STREQ(InputText(-1, -1, "Path", 43, buffer), "AB");
}

TEST_F(DialogTest, AskFileNameAsksAgainUntilValidOrEmpty) {
    char buffer[13] = "";
    // Nine letters before the dot are one too many, so the name is refused and the box comes back;
    // Esc then ends it with an empty name.
    Script("text abcdefghi.wad\nkey Enter\nkey Esc\n", false);
    EXPECT_STREQ(AskFileName(-1, -1, "Print Device", 12, buffer), "");
    EXPECT_TRUE(InputScriptExhausted()) << "the refused name was asked again";
    // The blank makes the first name invalid. The next text replaces it completely rather than
    // being added to it.
    Script("text my level\nkey Enter\ntext out.txt\nkey Enter\n");
    EXPECT_STREQ(AskFileName(-1, -1, "Print Device", 12, buffer), "OUT.TXT");
}

static std::string Upper(std::string s) {
    // toupper is undefined for negative values other than EOF, which a plain char may hold, hence
    // the step through unsigned char.
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

TEST(FileNameValidity, PathsMainWadAndNewFiles) {
    // A plain TEST has no fixture to reset the settings, and the check depends on Settings.main.
    ResetSettings();
    TempDir dir = MakeTempDir();
    std::string d = dir.path.string();
    // This path need not exist: the name at its end is what the cases are compared with, in either
    // case of letters.
    std::strcpy(Settings.main, "/games/heretic/HERETIC.WAD");
    struct Case {
        std::string name;
        int max;
        bool valid;
    } cases[] = {
        {"LEVEL.WAD", 12, true},
        {"ABCDEFGHI.WAD", 12, false},
        {"LEVEL.WADS", 12, false},
        {"MY LEVEL", 12, false},
        {"HERETIC.WAD", 12, false},
        {"heretic.wad", 12, false},
        {d + "/NEW.WAD", 43, true}, // a new file in an existing directory
        {d + "/NEWLEVEL", 43, true},
        {d + "/HERETIC.WAD", 43, false},   // the main WAD's name in any directory
        {d + "/HERETIC", 43, false},       // completed with ".WAD"
        {d + "/NODIR/NEW.WAD", 43, false}, // the directory must exist
        {d + "/", 43, false},              // a directory is no file
        {Upper(d) + "/NEW.WAD", 43, true}, // typed names are upper case
    };
    // A maximum of 12 is for bare names of 8 + 1 + 3 characters, 43 for paths. The directory of a
    // path is looked up on disk, and its upper-case form is found too.
    for (const Case &c : cases)
        EXPECT_EQ(IsValidFileName(c.name, c.max), c.valid) << c.name;
}

namespace {

// The names are in ascending order, which the search for the first name not less than the typed
// text needs. They are writable arrays, since the picker may change equal names.
char Names[6][9] = {"BRICK1", "DOOR2", "STAR1", "STAR2", "STAR3", "WOOD"};
char *NameList[6] = {Names[0], Names[1], Names[2], Names[3], Names[4], Names[5]};
int PreviewCalls = 0;
std::string PreviewName;

// The colour tells the zoom in force when the picture was drawn: GREEN above 1, otherwise CYAN.
// The calls and the last name are kept for the test to check.
void Preview(int x1, int y1, int x2, int y2, const char *name) {
    ++PreviewCalls;
    PreviewName = name;
    FillBox(x1 + 4, y1 + 4, x2 - 4, y2 - 4, PreviewZoom > 1 ? GREEN : CYAN);
}

} // namespace

TEST_F(DialogTest, PickFromListFindsTheFirstNameNotLessAndWaitsForAnExactName) {
    char buffer[9] = "WOOD";
    // STAR is not in the list, so the first Enter does not end the picker; the 2 is added to the
    // typed text and makes it STAR2.
    Script("text star\nkey Enter\ntext 2\nkey Enter\n");
    EXPECT_STREQ(PickName(-1, -1, "Wall Texture", 6, NameList, buffer, 8), "STAR2");
    std::strcpy(buffer, "DOOR2");
    Script("key Down Down Enter\n");
    EXPECT_STREQ(PickName(-1, -1, "Wall Texture", 6, NameList, buffer, 8), "STAR2");
    // End goes to WOOD, the last name, and Up from there to STAR3.
    Script("key End Up Enter\n");
    EXPECT_STREQ(PickName(-1, -1, "Wall Texture", 6, NameList, buffer, 8), "STAR3");
    Script("key Esc\n");
    EXPECT_STREQ(PickName(-1, -1, "Wall Texture", 6, NameList, buffer, 8), "");
    struct Case {
        const char *start;
        const char *script;
        const char *result;
    } cases[] = {
        {"BRICK1", "key PgDn Enter\n", "BRICK1"}, // no name a page below 6 names
        {"WOOD", "key PgUp Enter\n", "BRICK1"},
        {"STAR1", "key Home Enter\n", "BRICK1"},
        {"STAR1", "key Shift+Tab Tab Tab Enter\n", "STAR2"},
        {"STAR1", "key Backspace Down Enter\n", "STAR2"},  // STAR is no name: next of STAR1
        {"STAR1", "text d\nkey Down Up Enter\n", "DOOR2"}, // the first letter replaces
        {"STAR1", "text doorway9\nkey Esc\n", ""},
    };
    // The starting name decides where the movement begins, so the buffer is filled anew for each
    // case. With STAR1, Shift+Tab goes back to DOOR2 and two Tabs lead to STAR2.
    for (const Case &c : cases) {
        std::strcpy(buffer, c.start);
        Script(c.script);
        EXPECT_STREQ(PickName(-1, -1, "Wall Texture", 6, NameList, buffer, 8), c.result)
            << c.start << " " << c.script;
    }
}

TEST_F(DialogTest, PickFromListPreviewAndZoom) {
    char buffer[9] = "STAR1";
    // PreviewZoom is a global that the picker changes, so the test starts it at 1; two steps up
    // and one down leave it at 2.
    PreviewZoom = 1;
    PreviewCalls = 0;
    Script("key + + -\n" + ShotCmd("dialogs-picker.png") + "key Enter\n");
    EXPECT_STREQ(
        PickFromList(-1, -1, true, "Floor Texture", 6, NameList, 5, buffer, 8, 128, 128, Preview),
        "STAR1");
    EXPECT_EQ(PreviewZoom, 2);
    // One drawing when the picker opens and one for each of the three zoom keys.
    EXPECT_GE(PreviewCalls, 4);
    EXPECT_EQ(PreviewName, "STAR1");
    EXPECT_GT(CountColour(0, 0, ScreenMaxX, ScreenMaxY, GREEN), 100) << "the preview was drawn";
}

TEST_F(DialogTest, RunFormReturnsTheClickedIndexWithoutToggling) {
    int16_t sound = 1, errors = 0, range = 4;
    std::vector<FormItem> items = {{"Sound Selection", 0, 0, &sound, kFormCheckBox},
                                   {"Sound Errors", 0, 15, &errors, kFormCheckBox},
                                   {"Speed Options", 0, 40, &range, kFormPushButton}};
    // A button has its label, the key that stands for it and its rectangle.
    FormButton ok{"Ok", 13, 100, 300, 160, 320};
    FormButton cancel{"Cancel", 27, 170, 300, 250, 320};
    int last = 0;
    DrawRaisedPanel(90, 100, 260, 330);
    // The items start at 100, 110 and the second lies 15 lower, so a click at 105, 125 hits index
    // 1.
    Script("move 105 125\nwait 50\nclick left\n");
    EXPECT_EQ(RunForm(1, 0, &last, ok, cancel, 100, 110, items), 1);
    EXPECT_EQ(errors, 0) << "the caller toggles";
    EXPECT_EQ(last, 0);
    Script("key Tab\n");
    // From the last item Tab wraps to index 0. The key left in last lets the caller tell this move
    // from a click, which leaves 0 there.
    EXPECT_EQ(RunForm(1, 2, &last, ok, cancel, 100, 110, items), 0);
    EXPECT_EQ(last, 9);
    Script("key Up\n");
    // Up from the first item wraps to the last, index 2.
    EXPECT_EQ(RunForm(1, 0, &last, ok, cancel, 100, 110, items), 2);
    Script("key Enter\n");
    EXPECT_EQ(RunForm(1, 1, &last, ok, cancel, 100, 110, items), 1);
    Script("key Esc\n");
    // Cancel returns -2 and Ok -1, so neither can be mistaken for an item index.
    EXPECT_EQ(RunForm(1, 1, &last, ok, cancel, 100, 110, items), -2);
    Script("move 120 310\nwait 50\nclick left\n");
    EXPECT_EQ(RunForm(1, 1, &last, ok, cancel, 100, 110, items), -1);
    EXPECT_EQ(sound, 1);
    Shot("dialogs-form.png");
    // A focused numeric field is edited in place; Tab moves on.
    items.push_back({"Range", 120, 40, &range, kFormNumber});
    Script("key 1 2 Tab\n");
    // The typed 12 replaces the 4 through the item's pointer. Tab then leaves the field and wraps
    // from index 3 to 0.
    EXPECT_EQ(RunForm(1, 3, &last, ok, cancel, 100, 110, items), 0);
    EXPECT_EQ(range, 12);
    EXPECT_EQ(last, 9);
}

TEST_F(DialogTest, RunFormLabelsSitBesideTheirItems) {
    int16_t box = 0, number = 7;
    std::vector<FormItem> items = {{"Impassible", 0, 0, &box, kFormCheckBox},
                                   {"Range", 0, 30, &number, kFormNumber}};
    FormButton ok{"Ok", 13, 100, 300, 160, 320};
    FormButton cancel{"Cancel", 27, 170, 300, 250, 320};
    int last = 0;
    DrawRaisedPanel(90, 100, 260, 330);
    Script("key Esc\n");
    EXPECT_EQ(RunForm(1, 0, &last, ok, cancel, 100, 110, items), -2);
    // A check box's label starts 18 pixels right of the box, on the box's
    // middle; a numeric field's label follows the field on its text row.
    EXPECT_EQ(CountColour(113, 110, 117, 122, BLACK), 0) << "the gap after the box";
    EXPECT_GT(CountColour(118, 112, 118 + 10 * CharWidth, 112 + CharHeight - 1, BLACK), 0);
    EXPECT_EQ(CountColour(118, 110, 200, 111, BLACK), 0) << "nothing above the text row";
    // The number field is 8 characters wide plus its frame. It starts at 110 + 30 = 140 with its
    // text 3 pixels lower, so the label's row is 143.
    int fieldRight = 100 + 8 * CharWidth + 5;
    EXPECT_GT(
        CountColour(fieldRight + 1, 143, fieldRight + 6 * CharWidth, 143 + CharHeight - 1, BLACK),
        0);
}

TEST_F(DialogTest, ProgressBoxDrawsOnlyWhenThePercentageChanges) {
    ShowProgressBox("Saving level");
    Framebuffer fb = CurrentFramebuffer();
    std::vector<uint8_t> before(fb.pixels, fb.pixels + fb.width * fb.height);
    // Fetches the framebuffer anew at each call and compares the whole screen with the copy made
    // after the empty box was drawn.
    auto unchanged = [&] {
        Framebuffer now = CurrentFramebuffer();
        return std::equal(before.begin(), before.end(), now.pixels);
    };
    UpdateProgressBox(7, 0);
    EXPECT_TRUE(unchanged()) << "a total of 0 draws nothing";
    UpdateProgressBox(0, 1000);
    UpdateProgressBox(1, 1000);
    EXPECT_TRUE(unchanged()) << "0 percent twice draws nothing";
    // 5 of 3 would be 166 percent; it is cut to 100, so the bar ends at its right edge.
    UpdateProgressBox(5, 3);
    EXPECT_FALSE(unchanged());
    // The box is 43 characters wide and centred; the bar starts one character inside it and is 41
    // long. Pixels 3 in from both ends show that it is filled throughout.
    int x1 = (ScreenMaxX - 43 * CharWidth) / 2 + CharWidth;
    int x2 = x1 + 41 * CharWidth;
    int y = ScreenMaxY - 12 * CharHeight + 4 * CharHeight + 2;
    EXPECT_EQ(Pixel(x2 - 3, y), BLUE) << "the bar is full";
    EXPECT_EQ(Pixel(x1 + 3, y), BLUE);
    Shot("dialogs-progress.png");
}
