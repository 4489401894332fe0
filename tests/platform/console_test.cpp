/*
 * A fixture redirects console output into a string and feeds scripted keys, so that the console
 * can be tested without a terminal. Each test writes or reads through the platform calls and
 * compares the captured text or the keys returned.
 */
#include <gtest/gtest.h>

#include "app/messages.h"
#include "platform/console.h"

namespace {

struct Captured : ::testing::Test {
    std::string out;
    void SetUp() override { SetConsoleCapture(&out); }
    void TearDown() override {
        // The console holds a pointer to out, a member that dies with the fixture, so it must be
        // detached first.
        SetConsoleCapture(nullptr);
        SetConsoleInputText("");
    }
};

TEST_F(Captured, PlainOutputPutsEachPositionedWriteOnItsOwnLine) {
    GotoXY(1, 24);
    ConsoleWrite("Rilk [?=help] > ");
    GotoXY(1, 25);
    ConsoleWrite("first");
    GotoXY(40, 1);
    ConsolePrintf("%s %d", "second", 2);
    SetConsoleColors(kYellow, kBlue);
    ClearLineFrom(1, 25, 79);
    ClearTextScreen();
    // The first positioning adds no newline because nothing has been written yet; the later ones
    // end the line before them.
    EXPECT_EQ(out, "Rilk [?=help] > \nfirst\nsecond 2\n");
    EXPECT_EQ(out.find('\x1b'), std::string::npos);
}

TEST_F(Captured, ShowMessageCutsAt120Characters) {
    ShowMessage(1, 25, 1, "%s", std::string(200, 'x').c_str());
    EXPECT_EQ(out, std::string(119, 'x'));
}

TEST_F(Captured, KeysAndLinesFromScriptedInput) {
    SetConsoleInputText("ab\nline one\r\nlast");
    EXPECT_TRUE(ConsoleKeyPressed());
    EXPECT_EQ(ConsoleWaitKey(), 'a');
    EXPECT_EQ(ConsoleWaitKey(), 'b');
    EXPECT_EQ(ConsoleWaitKey(), kKeyEnter);
    char line[6];
    // The buffer of 6 holds five characters and the terminator. The dropped "one" goes together
    // with its CR LF, so the next read starts at "last", which counts as a line without a newline.
    ASSERT_TRUE(ConsoleReadLine(line, sizeof line));
    EXPECT_STREQ(line, "line "); // the rest of a long line is dropped
    ASSERT_TRUE(ConsoleReadLine(line, sizeof line));
    EXPECT_STREQ(line, "last");
    EXPECT_FALSE(ConsoleReadLine(line, sizeof line));
    EXPECT_TRUE(ConsoleInputEnded());
    EXPECT_EQ(ConsoleWaitKey(), -1);
    EXPECT_FALSE(ConsoleKeyPressed());
}

} // namespace

namespace {

// Names from WAD files and the file system, as a stranger could make them.
TEST_F(Captured, ControlBytesFromOutsideTextShowAsQuestionMarks) {
    // Some literals are split because a hex escape takes in every hex digit after it: "\x7f"
    // followed directly by b would be read as one escape. The two bytes C2 9B form one character
    // and so give one question mark.
    struct Case {
        const char *text, *shown;
    } const cases[] = {
        {"\x1b]0;owned\x07", "?]0;owned?"},
        {"E1M1\x1b[2J", "E1M1?[2J"},
        {"a\x7f"
         "b\x01\x1f",
         "a?b??"},
        {"\xc2\x9b"
         "2J",
         "?2J"},                                            // CSI in UTF-8
        {"\xc2\xa9 \xe2\x94\x82", "\xc2\xa9 \xe2\x94\x82"}, // printable UTF-8 stays
        {"line\r\n\ttab\b", "line\r\n\ttab\b"},
    };
    for (const Case &c : cases) {
        out.clear();
        ConsoleWrite(c.text);
        EXPECT_EQ(out, c.shown) << c.text;
        out.clear();
        ConsolePrintf("%s", c.text);
        EXPECT_EQ(out, c.shown) << c.text;
        EXPECT_EQ(ConsoleSafeText(c.text), c.shown);
    }
    out.clear();
    ShowMessage(1, 25, 1, "Unable to open %s", "\x1b]2;x\x07.wad");
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
    EXPECT_EQ(out.find('\x07'), std::string::npos) << out;
}

} // namespace
