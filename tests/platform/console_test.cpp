#include <gtest/gtest.h>

#include "app/messages.h"
#include "platform/console.h"

namespace {

struct Captured : ::testing::Test {
    std::string out;
    void SetUp() override { SetConsoleCapture(&out); }
    void TearDown() override {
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
