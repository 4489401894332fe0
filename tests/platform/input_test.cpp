/*
 * Plays small input scripts and checks what a program sees through the blocking and polling reads
 * of keyboard and mouse. A test loads its script as text, then takes the events out with key
 * reads, shift flags, mouse states or pumping delays. Script, lock keys, buttons and mouse range
 * are shared by the whole process, so the fixture resets them around each test. A program that
 * goes on waiting after its script is used up is ended with exit code 3, so a test must not ask
 * for more input than its script gives.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/events.h"
#include "platform/graph.h"
#include "platform/inputscript.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace {

class InputTest : public ::testing::Test {
  protected:
    // The mode is opened before the mouse is reset, because after a reset the mouse ranges over
    // the whole screen. The driver is marked present each time, since a test may leave it absent.
    void SetUp() override {
        CloseGraph();
        OpenGraph(kVgaDriver, kVgaHiMode);
        ASSERT_EQ(GraphResult(), kGraphOk);
        ResetInputDevices();
        SetMouseDriverPresent(true);
        MouseDriverReset();
    }
    // Drops what is left of the script, so that it cannot feed the next test or end it as used up.
    void TearDown() override {
        ClearInputScript();
        CloseGraph();
    }
    static void Script(const std::string &text) {
        std::string error;
        ASSERT_TRUE(LoadInputScriptText(text, error)) << error;
    }
    // Each read blocks until a key comes. Asking for more words than the script types ends the
    // process instead of failing one check.
    static std::vector<uint16_t> ReadWords(size_t n) {
        std::vector<uint16_t> words;
        while (words.size() < n)
            words.push_back(ReadKeyWord());
        return words;
    }
};

struct Moved {
    int calls = 0;
    int16_t x = 0, y = 0;
};
// The handler is a plain function with no argument for user data, so it can report only through a
// global. A test clears it before use.
Moved moved;
void OnMove(uint16_t, int16_t, int16_t x, int16_t y) {
    moved.calls++;
    moved.x = x;
    moved.y = y;
}

} // namespace

TEST_F(InputTest, KeysBecomeBiosWordsWithRealScanCodes) {
    struct Case {
        const char *key;
        uint16_t word;
    };
    // The high byte is the scan code and the low byte the character, or 0 where the key has none:
    // "a" is 0x1E61, Ctrl+a 0x1E01 and Alt+a 0x1E00. Without NumLock the keypad 8 equals Up, and
    // Shift turns it into the digit, 0x4838.
    const Case cases[] = {
        {"F1", 0x3B00},        {"Shift+F1", 0x5400}, {"Ctrl+F1", 0x5E00}, {"Alt+F1", 0x6800},
        {"F10", 0x4400},       {"Alt+F10", 0x7100},  {"F12", 0x8600},     {"Shift+Tab", 0x0F00},
        {"Tab", 0x0F09},       {"Enter", 0x1C0D},    {"Esc", 0x011B},     {"Backspace", 0x0E08},
        {"a", 0x1E61},         {"Shift+a", 0x1E41},  {"Ctrl+a", 0x1E01},  {"Alt+o", 0x1800},
        {"Alt+p", 0x1900},     {"Alt+a", 0x1E00},    {"Alt+c", 0x2E00},   {"Alt+y", 0x1500},
        {"Alt+n", 0x3100},     {"Up", 0x4800},       {"Down", 0x5000},    {"Left", 0x4B00},
        {"Right", 0x4D00},     {"Home", 0x4700},     {"End", 0x4F00},     {"PgUp", 0x4900},
        {"PgDn", 0x5100},      {"Del", 0x5300},      {"Ins", 0x5200},     {"Ctrl+Left", 0x7300},
        {"KP8", 0x4800},       {"KP+", 0x4E2B},      {"KP-", 0x4A2D},     {"KPEnter", 0x1C0D},
        {"Shift+KP8", 0x4838}, {"1", 0x0231},        {"Shift+1", 0x0221}, {"Alt+1", 0x7800},
        {"Space", 0x3920},     {"-", 0x0C2D},        {"[", 0x1A5B},       {"RShift+]", 0x1B7D},
    };
    // One script line per case, so word i belongs to case i. That holds only while modifiers give
    // no word of their own.
    std::string text;
    for (const Case &c : cases)
        text += std::string("key ") + c.key + "\n";
    Script(text);
    std::vector<uint16_t> words = ReadWords(std::size(cases));
    for (size_t i = 0; i < std::size(cases); i++)
        EXPECT_EQ(words[i], cases[i].word) << cases[i].key;
}

TEST_F(InputTest, TypedTextAndLocks) {
    // Nine words: six characters of text (the end of the line is not typed), two letters under
    // CapsLock, where Shift turns the capital back into a small "a", and one keypad digit under
    // NumLock. Each lock is pressed a second time to switch it off.
    Script("text Hi, 5!\nkey CapsLock a Shift+a CapsLock\nkey NumLock KP8 NumLock\n");
    std::vector<uint16_t> words = ReadWords(9);
    EXPECT_EQ(words, (std::vector<uint16_t>{0x2348, 0x1769, 0x332C, 0x3920, 0x0635, 0x0221, 0x1E41,
                                            0x1E61, 0x4838}));
}

TEST_F(InputTest, ShiftFlagsFollowHeldKeys) {
    // The waits hold the keys down for a moment, so that the polling loops below can see them
    // before they are released.
    Script(
        "down RShift\nwait 1\nup RShift\ndown Ctrl\ndown Alt\nwait 1\nup Ctrl\nup Alt\nkey ScrollLock\nkey x\n");
    uint8_t flags = 0;
    while (!(flags & kRightShiftFlag))
        flags = ReadShiftFlags();
    EXPECT_EQ(flags & (kLeftShiftFlag | kCtrlFlag | kAltFlag), 0);
    while (!(flags & kCtrlFlag))
        flags = ReadShiftFlags();
    // Ctrl and Alt go down in separate steps, so Alt may not be set yet when Ctrl is first seen.
    while (!(ReadShiftFlags() & kAltFlag)) {
    }
    // A plain "x" (scan code 0x2D, character 0x78) shows that Ctrl and Alt were up again when it
    // was typed, and that ScrollLock gave no word.
    EXPECT_EQ(ReadKeyWord(), 0x2D78);
    flags = ReadShiftFlags();
    // ScrollLock is a toggle: its flag stays set after the key is released, unlike those of the
    // held keys.
    EXPECT_TRUE(flags & kScrollLockFlag);
    EXPECT_EQ(flags & (kRightShiftFlag | kCtrlFlag | kAltFlag), 0);
}

TEST_F(InputTest, MouseFollowsTheScriptInScreenPixels) {
    MouseDriverSetHandler(kMouseMovedEvent, OnMove);
    moved = {};
    Script("move 100 50\npress left\nmove 700 -5\nrelease left\npress right\n");
    int16_t x = 0, y = 0, b = 0;
    std::vector<std::string> seen;
    // Collects each state that differs from the one before, so it does not matter how many reads a
    // state lasts. The limit of 40 turns a missing event into a failed comparison rather than an
    // endless loop.
    for (int i = 0; i < 40 && seen.size() < 5; i++) {
        MouseDriverGetState(&x, &y, &b);
        std::string s = std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(b);
        if (seen.empty() || seen.back() != s)
            seen.push_back(s);
    }
    // Positions are kept in the range (the whole screen after the reset).
    EXPECT_EQ(seen,
              (std::vector<std::string>{"100,50,0", "100,50,1", "639,0,1", "639,0,0", "639,0,2"}));
    // Two moves, two calls: the handler was set for movement only, so presses and releases do not
    // reach it. It gets the position after limiting, 639,0 and not 700,-5.
    EXPECT_EQ(moved.calls, 2);
    EXPECT_EQ(moved.x, 639);
    EXPECT_EQ(moved.y, 0);

    MouseDriverSetRangeX(10, 20);
    MouseDriverSetRangeY(30, 40);
    // Setting a position obeys the range as well: 0 is raised to 10 and 100 lowered to 40.
    MouseDriverSetPosition(0, 100);
    MouseDriverGetState(&x, &y, &b);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 40);
    // Moving by program calls no handler; a reset removes the handler.
    EXPECT_EQ(moved.calls, 2);
    EXPECT_EQ(MouseDriverReset(), -1);
    // The point 5,6 lies outside the ranges set above, so reaching it shows that the reset also
    // restored the whole screen.
    Script("move 5 6\nrelease right\n");
    for (int i = 0; i < 10 && (x != 5 || b != 0); i++)
        MouseDriverGetState(&x, &y, &b);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(moved.calls, 2);
    SetMouseDriverPresent(false);
    EXPECT_EQ(MouseDriverReset(), 0);
}

TEST_F(InputTest, AClickIsHeldUntilTheProgramWaitsAgain) {
    // A routine that reads the buttons, looks for a key and reads them again
    // (a button row, then the list beside it) sees the one press in both
    // reads; the release comes once the program waits with the button down.
    Script("click left\n");
    int16_t x, y, first = 0;
    for (int i = 0; i < 20 && first == 0; i++)
        MouseDriverGetState(&x, &y, &first);
    ASSERT_EQ(first, 1);
    // Asking for a key between the two button reads must not let the release through.
    KeyReady();
    KeyReady();
    int16_t second = 0;
    MouseDriverGetState(&x, &y, &second);
    EXPECT_EQ(second, 1) << "the second read of the same step";
    int16_t b = second;
    for (int i = 0; i < 20 && b != 0; i++)
        MouseDriverGetState(&x, &y, &b);
    EXPECT_EQ(b, 0) << "released while the program waits";
}

// A press and its release that arrive together between two reads.
struct TapCase {
    const char *script;
    std::vector<int> reads; // buttons of the reads until nothing changes
};

TEST_F(InputTest, AFastClickShowsAsDownForOneRead) {
    // Buttons are bits: 1 left, 2 right, 4 middle, so 3 is left and right together.
    const TapCase cases[] = {
        {"tap left\n", {1, 0}},
        {"tap right\n", {2, 0}},
        {"tap middle\n", {4, 0}},
        // Held right, a fast left click beside it: both once, then right.
        {"press right\ntap left\n", {2, 3, 2}},
        // A press released and pressed again unread stays one press.
        {"press left\nrelease left\ntap left\n", {1, 0, 1, 0}},
    };
    for (const TapCase &c : cases) {
        // One case ends with the right button still held; without this reset the next would start
        // with it down.
        ResetInputDevices();
        // The long wait at the end keeps a used-up script from ending the
        // test while it reads on.
        Script(std::string(c.script) + "wait 600000\n");
        std::vector<int> reads;
        // No button state is -1, so the first read is always recorded.
        int16_t x, y, b = 0, last = -1;
        // More than 300000 ms left means that the long wait has begun and the case's own commands
        // are done. The 400 rounds are a limit in case that never happens.
        for (int i = 0; i < 400 && InputScriptWaitLeft() < 300000; i++) {
            MouseDriverGetState(&x, &y, &b);
            if (b != last)
                reads.push_back(b);
            last = b;
        }
        // A release held back for one read may still be due when the long wait begins, so one more
        // read collects it.
        MouseDriverGetState(&x, &y, &b);
        if (b != last)
            reads.push_back(b);
        // Whether a read comes before the first press is a matter of timing, so a leading "no
        // button" is dropped.
        if (!reads.empty() && reads[0] == 0)
            reads.erase(reads.begin());
        EXPECT_EQ(reads, c.reads) << c.script;
    }
}

TEST_F(InputTest, MouseSpeedIsKept) {
    int16_t h, v, t;
    MouseDriverGetSpeed(&h, &v, &t);
    EXPECT_GT(h, 0);
    // Three different numbers, so that values stored in each other's place would show.
    MouseDriverSetSpeed(30, 31, 99);
    MouseDriverGetSpeed(&h, &v, &t);
    EXPECT_EQ(h, 30);
    EXPECT_EQ(v, 31);
    EXPECT_EQ(t, 99);
}

TEST_F(InputTest, BadScriptsAreRefusedWithTheirLine) {
    struct Case {
        const char *text;
        const char *error;
    };
    const Case cases[] = {
        {"key Nope\n", "line 1: unknown key \"Nope\""},
        {"\nmove 1\n", "line 2: move needs x and y"},
        {"press up\n", "line 1: press needs left, right or middle"},
        {"wait -3\n", "line 1: wait needs milliseconds"},
        {"dance\n", "line 1: unknown command \"dance\""},
        {"screenshot\n", "line 1: screenshot needs a file name"},
        {"key\n", "line 1: key needs a key name"},
    };
    for (const Case &c : cases) {
        std::string error;
        EXPECT_FALSE(LoadInputScriptText(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // A plus sign both joins keys and is one: "Shift++" is Shift with the plus key, and "KP+" is a
    // key name. Comments and empty lines are skipped.
    EXPECT_TRUE(LoadInputScriptText("# comment\n\nkey Shift++ KP+\n", error)) << error;
}

TEST_F(InputTest, ScriptScreenshotWaitsUntilTheProgramIsIdle) {
    std::string path = ::testing::TempDir() + "input_script_shot.png";
    // A file left by an earlier run would satisfy the check below.
    remove(path.c_str());
    Script("key x\nscreenshot " + path + "\nkey y\n");
    EXPECT_EQ(ReadKeyWord(), 0x2D78);
    SetColor(4);
    Line(0, 0, 10, 0);
    // The screenshot stands before "y" in the script, so its file must exist by the time this read
    // returns.
    EXPECT_EQ(ReadKeyWord(), 0x1579);
    FILE *f = fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    remove(path.c_str());
    // A single poll of a used-up script just finds no key; it is going on polling that ends the
    // program.
    EXPECT_FALSE(KeyReady());
    EXPECT_TRUE(InputScriptExhausted());
}

TEST_F(InputTest, ScriptScreenshotWaitsForWhatTheKeyDrew) {
    // A loop that looks at the mouse twice before it draws what the key
    // asked for: the screenshot shows the drawing, not the screen before it.
    std::string path = ::testing::TempDir() + "input_script_settled.png";
    remove(path.c_str());
    int16_t x, y, b;
    MouseDriverGetState(&x, &y, &b);
    Script("key x\nscreenshot " + path + "\nkey y\n");
    EXPECT_EQ(ReadKeyWord(), 0x2D78);
    MouseDriverGetState(&x, &y, &b);
    MouseDriverGetState(&x, &y, &b);
    FILE *early = fopen(path.c_str(), "rb");
    EXPECT_EQ(early, nullptr);
    if (early)
        fclose(early);
    SetColor(4);
    Line(0, 0, 10, 0);
    // A blocking read means that the program has finished drawing, so the pending screenshot is
    // taken before "y" arrives.
    EXPECT_EQ(ReadKeyWord(), 0x1579);
    FILE *f = fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    remove(path.c_str());
}

TEST_F(InputTest, AUsedUpScriptEndsAWaitingProgram) {
    Script("key x\n");
    // EXPECT_EXIT runs its statement in a child process, so the script here is not consumed and
    // each block starts again with "x" unread. The text is matched against the child's error
    // output.
    EXPECT_EXIT(
        {
            ReadKeyWord();
            ReadKeyWord();
        },
        ::testing::ExitedWithCode(3), "input script is used up");
    EXPECT_EXIT(
        {
            ReadKeyWord();
            for (;;)
                KeyReady();
        },
        ::testing::ExitedWithCode(3), "input script is used up");
    // Waiting loops that sleep between their polls wait as well.
    EXPECT_EXIT(
        {
            ReadKeyWord();
            for (;;) {
                if (KeyReady())
                    ReadKeyWord();
                DelayPumping(20);
            }
        },
        ::testing::ExitedWithCode(3), "input script is used up");
    EXPECT_EXIT(
        {
            ReadKeyWord();
            for (int16_t buttons;;) {
                MouseDriverGetState(nullptr, nullptr, &buttons);
                DelayPumping(5);
            }
        },
        ::testing::ExitedWithCode(3), "input script is used up");
}

TEST_F(InputTest, DelaysPassAndKeepPumping) {
    Script("wait 30\nkey z\n");
    // No other call looks for input meanwhile, so the 30 ms wait must run out and "z" arrive
    // inside this delay.
    DelayPumping(50);
    EXPECT_TRUE(KeyReady());
    EXPECT_EQ(ReadKeyWord(), 0x2C7A);
}
