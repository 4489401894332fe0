/*
 * Tests the logic under the dialogs without opening any graphics: number and text editing, menu
 * movement, name picking, progress percentages and the form of file names. Keys are passed
 * straight to the editing functions, which change the edit value in place and return 0 while
 * editing goes on or the key that ended it. The progress test depends on the global
 * ProgressLastPercent, so it sets that itself before a new sequence. The picker test works on
 * writable arrays, because a search may change names in the list.
 */
#include <gtest/gtest.h>

#include "dialogs/editfields.h"
#include "dialogs/inputs.h"
#include "dialogs/menus.h"
#include "dialogs/picker.h"
#include "dialogs/progress.h"

#include <cstring>

namespace {

// Feeds keys to a number field; returns the key that ended it (0 if none did).
int Feed(NumberEdit &e, std::initializer_list<int> keys, int lo, int hi) {
    int end = 0;
    // Stops at the first key that ends the field, so keys listed after it never reach the editor.
    // An Enter refused for its range returns 0, and the loop goes on.
    for (int k : keys)
        if ((end = NumberEditKey(e, k, lo, hi)) != 0)
            break;
    return end;
}

} // namespace

TEST(NumberField, FirstKeyReplacesThenDigitsAppend) {
    NumberEdit e = StartNumberEdit(120);
    EXPECT_EQ(Feed(e, {'3'}, 0, 255), 0);
    EXPECT_EQ(NumberEditValue(e), 3);
    // The first digit has replaced 120, so the second appends: 3 * 10 + 7 = 37. Backspace then
    // drops the 7.
    Feed(e, {'7'}, 0, 255);
    EXPECT_EQ(NumberEditValue(e), 37);
    Feed(e, {kKeyBackspace}, 0, 255);
    EXPECT_EQ(NumberEditValue(e), 3);
    EXPECT_EQ(Feed(e, {kKeyEnter}, 0, 255), kKeyEnter);
    EXPECT_TRUE(NumberEditInRange(e, 0, 255));
}

TEST(NumberField, EnterIgnoredOutOfRangeEscDiscards) {
    NumberEdit e = StartNumberEdit(50);
    // 200 is above the limit of 100, so Enter returns 0 and the number stays as typed. Left then
    // deletes the last digit as Backspace does, and 20 is accepted.
    EXPECT_EQ(Feed(e, {'2', '0', '0', kKeyEnter}, 0, 100), 0);
    EXPECT_FALSE(NumberEditInRange(e, 0, 100));
    EXPECT_EQ(Feed(e, {kKeyLeft, kKeyEnter}, 0, 100), kKeyEnter);
    EXPECT_EQ(NumberEditValue(e), 20);
    NumberEdit f = StartNumberEdit(50);
    EXPECT_EQ(Feed(f, {'7', kKeyEscape}, 0, 100), kKeyEscape);
    EXPECT_FALSE(NumberEditInRange(f, 0, 100)) << "Esc makes the value out of range";
}

TEST(NumberField, MinusTogglesAndDigitLimitKeeps16Bits) {
    NumberEdit e = StartNumberEdit(-12);
    EXPECT_EQ(NumberEditText(e), "-12");
    Feed(e, {'5', '-', '-'}, -100, 100);
    EXPECT_EQ(NumberEditValue(e), 5) << "'-' twice gives the positive value again";
    Feed(e, {'-'}, -100, 100);
    EXPECT_EQ(NumberEditText(e), "-5");
    Feed(e, {kKeyBackspace}, -100, 100);
    EXPECT_EQ(NumberEditText(e), "0") << "minus cleared once the value is 0";
    NumberEdit big = StartNumberEdit(0);
    // Five digits give 32749; a sixth would make 327499, beyond 16 bits, so the last 9 is dropped.
    Feed(big, {'3', '2', '7', '4', '9', '9'}, 0, 32767);
    EXPECT_EQ(NumberEditValue(big), 32749);
    struct Case {
        int key;
        int end;
    } ending[] = {{kKeyTab, kKeyTab}, {kKeyShiftTab, kKeyShiftTab},
                  {kKeyUp, kKeyUp},   {kKeyDown, kKeyDown},
                  {kKeyPgDn, 0},      {'X', 0}};
    // Tab, Shift+Tab, Up and Down end the field so that a caller can move to another one; PgDn and
    // a letter return 0 and leave it open.
    for (const Case &c : ending) {
        NumberEdit n = StartNumberEdit(1);
        EXPECT_EQ(NumberEditKey(n, c.key, 0, 9), c.end) << c.key;
    }
}

TEST(TextField, FirstKeyReplacesLimitAndEsc) {
    TextEdit t{"OLD", 5};
    EXPECT_EQ(TextEditKey(t, ' '), 0);
    EXPECT_EQ(t.text, "OLD ") << "a blank appends without replacing";
    // The blank did not use up the replacing first key: A still wipes "OLD ", and F is dropped at
    // the limit of 5.
    for (int k : {'A', 'B', 'C', 'D', 'E', 'F'})
        TextEditKey(t, k);
    EXPECT_EQ(t.text, "ABCDE");
    TextEditKey(t, kKeyBackspace);
    EXPECT_EQ(t.text, "ABCD");
    EXPECT_EQ(TextEditKey(t, kKeyEnter), kKeyEnter);
    EXPECT_EQ(TextEditKey(t, kKeyEscape), kKeyEscape);
    EXPECT_EQ(t.text, "");
    // Text that fits is followed by a cursor mark; of longer text the tail is shown, here the last
    // three characters for a width of 4.
    EXPECT_EQ(TextFieldShown("AB", 4), "AB_");
    EXPECT_EQ(TextFieldShown("ABCDEF", 4), "DEF");
}

TEST(MenuLogic, NavigationWrapsAndPagesStopAtEnds) {
    EXPECT_EQ(MenuNavigate(0, 12, kKeyUp), 11);
    EXPECT_EQ(MenuNavigate(11, 12, kKeyDown), 0);
    // A page is 5 items: 3 + 5 = 8, but 8 + 5 = 13 is cut to the last index 11. Unlike Up and
    // Down, paging does not wrap.
    EXPECT_EQ(MenuNavigate(8, 12, kKeyPgDn), 11);
    EXPECT_EQ(MenuNavigate(3, 12, kKeyPgDn), 8);
    EXPECT_EQ(MenuNavigate(3, 12, kKeyPgUp), 0);
    EXPECT_EQ(MenuNavigate(7, 12, kKeyPgUp), 2);
    EXPECT_EQ(MenuNavigate(5, 12, kKeyHome), 0);
    EXPECT_EQ(MenuNavigate(5, 12, kKeyEnd), 11);
    EXPECT_EQ(MenuNavigate(5, 12, 'X'), -1);
}

TEST(MenuLogic, NumbersThenLettersOrHotKeys) {
    EXPECT_EQ(MenuItemNumber(0), "1");
    EXPECT_EQ(MenuItemNumber(9), "A");
    // Items 0 to 8 use the digits 1 to 9 and letters follow, so C is index 11 and D would need a
    // thirteenth item. A hot key list replaces this numbering, so '1' finds nothing there.
    EXPECT_EQ(MenuHotItem('A', 12, nullptr), 9);
    EXPECT_EQ(MenuHotItem('C', 12, nullptr), 11);
    EXPECT_EQ(MenuHotItem('D', 12, nullptr), -1);
    EXPECT_EQ(MenuHotItem('0', 12, nullptr), -1);
    int hot[] = {'C', 'L'};
    EXPECT_EQ(MenuHotItem('L', 2, hot), 1);
    EXPECT_EQ(MenuHotItem('1', 2, hot), -1);
    EXPECT_EQ(UnescapePercent("100%% done %d"), "100% done %d");
}

TEST(PickerLogic, FirstNameNotLessAndEqualNamesMadeDifferent) {
    char n[4][9] = {"BRICK1", "STAR1", "STAR1", "WOOD"};
    char *names[4] = {n[0], n[1], n[2], n[3]};
    // The search also edits the list: of two equal neighbours the second is changed, so the names
    // must be writable.
    EXPECT_EQ(PickerPosition(names, 4, "STAR", 8), 1);
    EXPECT_FALSE(PickerExactMatch(names[1], "STAR", 8));
    EXPECT_FALSE(PickerExactMatch(names[2], names[1], 8)) << "the second STAR1 differs now";
    EXPECT_EQ(PickerPosition(names, 4, names[2], 8), 2) << "so the next name can be reached";
    // A text beyond all names gives the last index rather than a failure; an empty one gives the
    // first.
    EXPECT_EQ(PickerPosition(names, 4, "ZZZ", 8), 3);
    EXPECT_EQ(PickerPosition(names, 4, "", 8), 0);
    EXPECT_TRUE(PickerExactMatch(names[3], "WOOD", 8));
    EXPECT_FALSE(PickerExactMatch(names[3], "", 8));
    // These names fill all 8 bytes and have no terminator, so the length passed is their only
    // bound. The duplicate is told apart by raising its last letter from H to I.
    char full[2][8] = {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'},
                       {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}};
    char *fn[2] = {full[0], full[1]};
    PickerPosition(fn, 2, "ABC", 8);
    EXPECT_EQ(full[1][7], 'I');
}

TEST(ProgressLogic, ZeroTotalSamePercentAndOverflow) {
    ProgressLastPercent = 0;
    EXPECT_EQ(ProgressPercentToDraw(5, 0), -1);
    EXPECT_EQ(ProgressPercentToDraw(0, 1000), -1);
    // 1 of 1000 is still 0 percent, equal to the last drawn value, so nothing is due. At 500 the
    // result is 50, which is remembered, and the same call then gives -1.
    EXPECT_EQ(ProgressPercentToDraw(1, 1000), -1);
    EXPECT_EQ(ProgressPercentToDraw(500, 1000), 50);
    EXPECT_EQ(ProgressPercentToDraw(500, 1000), -1);
    EXPECT_EQ(ProgressPercentToDraw(5, 3), 100);
    ProgressLastPercent = 100;
    EXPECT_EQ(ProgressPercentToDraw(100, 100), 100) << "done equal to total always draws";
    ProgressLastPercent = 0;
    // 30000000 * 100 is 3000000000, too large for a signed 32-bit product, yet the answer must be
    // 50.
    EXPECT_EQ(ProgressPercentToDraw(30000000, 60000000), 50);
}

TEST(FileNameRules, FormOfNamesAndPaths) {
    struct Case {
        const char *name;
        bool valid;
    } cases[] = {
        {"MYLEVEL.WAD", true},
        {"ABCDEFGH.WAD", true},
        {"ABCDEFGHI.WAD", false},
        {"LEVEL.WADS", false},
        {"MY LEVEL.WAD", false},
        {"C:LEVEL", true},
        {"/HOME/ME/HERETIC-MAPS/E1M1.WAD", true},
        {"/HOME/MY MAPS/E1.WAD", false},
        {"..\\MAPS\\E1M1", true},
        {"/HOME/ME/", false},
        {".WAD", false},
        {"A.B.C", false},
        {"PRN", true},
        {"E1M1.", true},
    };
    // The limit of 8 + 3 characters holds for the last part of a path, so HERETIC-MAPS passes as a
    // directory; a blank is refused in any part.
    for (const Case &c : cases)
        EXPECT_EQ(FileNameFormValid(c.name), c.valid) << c.name;
}
