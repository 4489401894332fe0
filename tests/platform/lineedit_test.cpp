/*
 * Checks a line editor that takes one key at a time and holds all its state in a LineEditor: text,
 * cursor, history, completion candidates and bell. A test starts a line, feeds it keys and
 * compares the fields afterwards; no terminal is involved. History outlives a line, while starting
 * a new one empties the text. The completion tests run in a temporary directory made the current
 * one, because file names are looked up relative to it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/keycodes.h"
#include "platform/lineedit.h"
#include "support/temp_dir.h"

namespace {

// A control key's code is the letter's place in the alphabet: A is 1, K is 11, U is 21.
constexpr int kCtrlA = 1, kCtrlD = 4, kCtrlE = 5, kCtrlK = 11, kCtrlU = 21;

// Types the text (each byte a key), then the keys.
void Type(LineEditor *e, const std::string &text, std::initializer_list<int> keys = {}) {
    // Unsigned, because a plain char may be signed: the UTF-8 byte 0xC3 has to arrive as key 195,
    // not as a negative number.
    for (unsigned char c : text)
        LineEditKey(e, c);
    for (int key : keys)
        LineEditKey(e, key);
}

TEST(LineEditor, KeysEditTheLineAtTheCursor) {
    struct Case {
        const char *name;
        std::string typed;
        std::vector<int> keys;
        std::string then; // typed after the keys
        std::string line;
        // A byte offset, not a count of characters: after "a" and a two-byte letter the cursor is
        // at 3, and one step left takes it to 1.
        size_t cursor;
    } cases[] = {
        {"plain", "dirm", {}, "", "dirm", 4},
        {"left and insert", "dirm", {kKeyLeft, kKeyLeft}, "x", "dixrm", 3},
        {"left stops at the start", "ab", {kKeyLeft, kKeyLeft, kKeyLeft}, "x", "xab", 1},
        {"right stops at the end", "ab", {kKeyLeft, kKeyRight, kKeyRight}, "c", "abc", 3},
        {"home and end", "rd", {kKeyHome}, "e", "erd", 1},
        {"end", "ab", {kKeyHome, kKeyEnd}, "c", "abc", 3},
        {"ctrl-a, ctrl-e", "ab", {kCtrlA, kCtrlE, kCtrlA}, ">", ">ab", 1},
        {"backspace", "abc", {kKeyBackspace}, "", "ab", 2},
        {"backspace at the start", "abc", {kKeyHome, kKeyBackspace}, "", "abc", 0},
        {"delete", "abc", {kKeyHome, kKeyDelete}, "", "bc", 0},
        {"delete at the end", "abc", {kKeyDelete}, "", "abc", 3},
        {"ctrl-d deletes on a line", "abc", {kKeyLeft, kCtrlD}, "", "ab", 2},
        {"ctrl-k", "abcd", {kKeyLeft, kKeyLeft, kCtrlK}, "", "ab", 2},
        {"ctrl-u", "abcd", {kKeyLeft, kCtrlU}, "", "d", 0},
        // Keys that are no characters never reach the line.
        {"function keys", "a", {kKeyF1, kKeyF10, kKeyPgUp, kKeyInsert, 0}, "b", "ab", 2},
        {"controls", "a", {kKeyEscape, 2, 7, 0x7F}, "b", "ab", 2},
        // A UTF-8 character moves and goes as one.
        {"utf-8 left", "a\xc3\xa9", {kKeyLeft}, "x", "ax\xc3\xa9", 2},
        {"utf-8 backspace", "a\xc3\xa9", {kKeyBackspace}, "", "a", 1},
        {"utf-8 delete", "\xc3\xa9z", {kKeyHome, kKeyDelete}, "", "z", 0},
    };
    // Take "left and insert": four letters put the cursor at 4, two steps left at 2, and the "x"
    // goes in there, giving "dixrm" with the cursor behind it at 3.
    for (const Case &c : cases) {
        LineEditor e;
        StartLineEdit(&e);
        Type(&e, c.typed);
        // Even keys that do nothing leave the line in editing. That includes Ctrl-D, which deletes
        // while there is text and ends the input only on an empty line.
        for (int key : c.keys)
            EXPECT_EQ(LineEditKey(&e, key), LineEditResult::Editing) << c.name;
        Type(&e, c.then);
        EXPECT_EQ(e.text, c.line) << c.name;
        EXPECT_EQ(e.cursor, c.cursor) << c.name;
    }
}

TEST(LineEditor, EnterAcceptsAndCtrlDOnAnEmptyLineEndsTheInput) {
    LineEditor e;
    StartLineEdit(&e);
    Type(&e, "q");
    EXPECT_EQ(LineEditKey(&e, kKeyEnter), LineEditResult::Accepted);
    // Enter leaves the text in place for the caller to read; it lasts until the next
    // StartLineEdit.
    EXPECT_EQ(e.text, "q");
    StartLineEdit(&e);
    EXPECT_EQ(LineEditKey(&e, kCtrlD), LineEditResult::EndOfInput);
}

TEST(LineEditor, UpAndDownWalkTheHistoryAndKeepTheNewLine) {
    LineEditor e;
    // The empty line is not stored, so the second "r one" directly follows the first and is
    // dropped as a repeat. A line of blanks counts as empty.
    for (const char *line : {"r one", "", "r one", "w", "   ", "q"})
        RememberLine(&e, line);
    ASSERT_EQ(e.history, (std::vector<std::string>{"r one", "w", "q"}))
        << "no empty lines, no repeat of the last";
    StartLineEdit(&e);
    // The unfinished "di" must survive the walk: going down past the newest entry brings it back.
    Type(&e, "di");
    struct Step {
        int key;
        const char *line;
        bool bell;
    } steps[] = {
        {kKeyUp, "q", false},    {kKeyUp, "w", false},   {kKeyUp, "r one", false},
        {kKeyUp, "r one", true}, {kKeyDown, "w", false}, {kKeyDown, "q", false},
        {kKeyDown, "di", false}, {kKeyDown, "di", true},
    };
    // At either end the line stays and the bell is set. The bell belongs to the last key alone, so
    // the next key that moves clears it.
    for (const Step &s : steps) {
        LineEditKey(&e, s.key);
        EXPECT_EQ(e.text, s.line);
        EXPECT_EQ(e.cursor, e.text.size());
        EXPECT_EQ(e.bell, s.bell) << s.line;
    }
    // Ten lines more than fit: the oldest go, the size stays at the limit, and the newest is the
    // last.
    for (int i = 0; i < int(kHistoryLines) + 10; i++)
        RememberLine(&e, "line " + std::to_string(i));
    EXPECT_EQ(e.history.size(), kHistoryLines);
    EXPECT_EQ(e.history.back(), "line " + std::to_string(kHistoryLines + 9));
}

struct Completion : ::testing::Test {
    TempDir dir = MakeTempDir();
    std::string old;
    void SetUp() override {
        // The current directory belongs to the whole process, so it is remembered here and
        // restored after each test.
        old = std::filesystem::current_path().string();
        for (const char *name : {"MyLevel.wad", "mymap.wad", "Other.txt", ".hidden"})
            std::ofstream(dir.path / name) << "x";
        std::filesystem::create_directory(dir.path / "Maps");
        std::ofstream(dir.path / "Maps" / "E1M1.WAD") << "x";
        std::filesystem::current_path(dir.path);
    }
    void TearDown() override {
        // Leaves the directory before removing it, so the process is never left in one that is
        // gone.
        std::filesystem::current_path(old);
        RemoveTempDir(dir);
    }
};

TEST_F(Completion, TabCompletesTheFileNameIgnoringCase) {
    struct Case {
        const char *typed;
        const char *line;       // after Tab
        const char *candidates; // shown when Tab could add nothing
        bool bell;
    } cases[] = {
        {"r myl", "r MyLevel.wad ", "", false},
        {"r MYM", "r mymap.wad ", "", false},
        {"r my", "r my", "MyLevel.wad  mymap.wad", true},
        {"r o", "r Other.txt ", "", false},
        {"r ma", "r Maps/", "", false},
        {"r maps/e", "r maps/E1M1.WAD ", "", false},
        {"r .h", "r .hidden ", "", false},
        {"r zz", "r zz", "", true},
        {"r", "r", "", true}, // the command word is no file name
        {"x e1m1 o", "x e1m1 Other.txt ", "", false},
    };
    for (const Case &c : cases) {
        LineEditor e;
        StartLineEdit(&e);
        Type(&e, c.typed, {kKeyTab});
        EXPECT_EQ(e.text, c.line) << c.typed;
        EXPECT_EQ(e.cursor, e.text.size()) << c.typed;
        EXPECT_EQ(e.candidates, c.candidates) << c.typed;
        EXPECT_EQ(e.bell, c.bell) << c.typed;
    }
    // In the middle of the line: the word before the cursor, no blank added.
    LineEditor e;
    StartLineEdit(&e);
    // Two steps left put the cursor right behind "oth", at 5. The completed name replaces just
    // that word, and the cursor ends behind it, before the blank already there.
    Type(&e, "r oth x", {kKeyLeft, kKeyLeft, kKeyTab});
    EXPECT_EQ(e.text, "r Other.txt x");
    EXPECT_EQ(e.cursor, std::string("r Other.txt").size());
    // Hidden files only when asked for.
    EXPECT_EQ(CompleteFileName(""),
              (std::vector<std::string>{"Maps/", "MyLevel.wad", "Other.txt", "mymap.wad"}));
}

TEST_F(Completion, TheHistoryFileKeepsTheLastLines) {
    std::string path = (dir.path / "Rilk.history").string();
    // A missing file is an empty history, not an error.
    EXPECT_TRUE(LoadHistoryFile(path.c_str(), 3).empty()) << "no file yet";
    ASSERT_TRUE(SaveHistoryFile(path.c_str(), {"a", "b", "c", "d"}));
    // The limit applies on loading and keeps the newest lines, oldest first. The file itself is
    // not shortened, as the next load shows.
    EXPECT_EQ(LoadHistoryFile(path.c_str(), 3), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(LoadHistoryFile(path.c_str(), 10), (std::vector<std::string>{"a", "b", "c", "d"}));
    // Saving does not create the directory; it reports failure.
    EXPECT_FALSE(SaveHistoryFile((dir.path / "nodir" / "h").string().c_str(), {"a"}));
}

} // namespace
