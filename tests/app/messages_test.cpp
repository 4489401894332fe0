/*
 * Checks where messages and key waits go, how exit handlers run, and how a fatal error ends. The
 * fixture replaces the callbacks in GraphicsMessages with lambdas that log to calls, so a test
 * sees both which dialog was used and in what order. Console text is read from the fixture's out
 * instead. The lambdas capture nothing, so the log and the graphics flag sit at namespace scope,
 * and SetUp has to reset them before each test.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/messages.h"
#include "app/settings.h"
#include "app/startup.h"
#include "level/levelmodel.h"
#include "platform/sound.h"
#include "support/fatal_trap.h"
#include "support/wad_fixture.h"

namespace {

std::vector<std::string> calls;
bool graphicsUp = false;

struct MessagesTest : WadFixture {
    GraphicsMessageRoute saved;
    void SetUp() override {
        WadFixture::SetUp();
        saved = GraphicsMessages;
        calls.clear();
        graphicsUp = false;
        GraphicsMessages.graphicsActive = [] { return graphicsUp; };
        GraphicsMessages.messageBox = [](const char *text) {
            calls.push_back(std::string("box:") + text);
        };
        GraphicsMessages.waitKey = [] {
            calls.push_back("key");
            return 42;
        };
        // A handler left over from an earlier test would run in this test's RunExitHandlers and
        // add its own entry to calls.
        ForgetExitHandlers();
    }
    void TearDown() override {
        GraphicsMessages = saved;
        ForgetExitHandlers();
        WadFixture::TearDown();
    }
};

TEST_F(MessagesTest, GraphicsModeSendsMessagesAndKeysToTheDialogs) {
    graphicsUp = true;
    ShowMessage(1, 25, 1, "Mission %s not available", "E9M9");
    EXPECT_EQ(AwaitKey(), 42);
    EXPECT_EQ(calls, (std::vector<std::string>{"box:Mission E9M9 not available", "key"}));
    EXPECT_EQ(out, "");
    // The flag is read when a message is shown, so clearing it sends the next text to the console
    // without touching the route.
    graphicsUp = false;
    calls.clear();
    ShowMessage(1, 25, 1, "text %d", 5);
    EXPECT_EQ(out, "text 5");
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessagesTest, ShowMessageRestoresTheTextColours) {
    SetTextColors(kWhite, kBlack);
    ShowMessage(1, 25, 1, "x");
    EXPECT_EQ(TextForeground(), kWhite);
    EXPECT_EQ(TextBackground(), kBlack);
}

TEST_F(MessagesTest, ExitHandlersRunLatestFirstAndEachOnce) {
    AtExit([] { calls.push_back("files"); });
    AtExit([] { calls.push_back("level"); });
    // Kept in a variable so that both AtExit calls get the same handler; two separate lambdas
    // would count as different ones.
    ExitHandler graphics = [] { calls.push_back("graphics"); };
    AtExit(graphics);
    AtExit(graphics);
    RunExitHandlers();
    EXPECT_EQ(calls, (std::vector<std::string>{"graphics", "level", "files"}));
}

TEST_F(MessagesTest, StartUpHandlersLeaveGraphicsAndCloseEveryFile) {
    LoadMain(TestLevel("E1M1"));
    StartEmptyLevel();
    // Without a level in memory the null check at the end would pass without proving anything.
    ASSERT_NE(ThingArray, nullptr);
    RegisterExitHandlers();
    RunExitHandlers();
    EXPECT_EQ(MainWadFile.state, 0) << "every file closed";
    EXPECT_EQ(ThingArray, nullptr) << "the level freed";
}

TEST_F(MessagesTest, TrappedFatalErrorCarriesItsFormattedMessage) {
    EXPECT_FATAL(FatalError("BUG: SelectObject %d", 7), "BUG: SelectObject 7");
    EXPECT_TRUE(calls.empty()) << "a trapped fatal error cleans nothing up";
}

TEST(MessagesExit, FatalErrorEndsWithCodeFiveAfterTheExitHandlers) {
    // The block runs in a child process, so its exit does not end the test run; the second string
    // is matched against what the handler wrote to stderr.
    EXPECT_EXIT(
        {
            ForgetExitHandlers();
            AtExit([] { std::fprintf(stderr, "handler ran\n"); });
            FatalError("opening %s", "x.wad");
        },
        ::testing::ExitedWithCode(5), "handler ran");
}

TEST(Speaker, HeadlessRunsHaveNoSoundDevice) {
    // The tests run with MAVO_HEADLESS=1: tones are silent, never an error.
    ASSERT_STREQ(std::getenv("MAVO_HEADLESS"), "1");
    EXPECT_FALSE(SpeakerAvailable());
    PlayTone(440, 20);
    ErrorBeep();
    EXPECT_FALSE(SpeakerAvailable());
}

} // namespace
