/*
 * Checks the steps that prepare a test run of one level: the warp text, the game's directory and
 * arguments, and the lines of the response file. The expected lists pin the exact order and
 * spelling of each argument. Path cases use either made-up names or a scratch directory with real
 * files. The warp text also lives in a global, which its test puts back at the end.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "level/leveltest.h"
#include "relaunch/scratch.h"

namespace {

using Strings = std::vector<std::string>;

TEST(WarpArgument, FollowsTheLevelNaming) {
    EXPECT_EQ(WarpArgument, "1  "); // before any level is picked
    struct Case {
        int naming, episode, mission;
        const char *warp;
    } cases[] = {
        {1, 2, 4, "2 4"}, {1, 1, 1, "1 1"}, {1, 5, 9, "5 9"},
        {2, 0, 7, "7"},   {2, 3, 7, "7"},   {2, 0, 32, "32"},
    };
    // Naming 1 gives episode and mission, naming 2 the mission alone, so {2, 3, 7} yields "7" and
    // the 3 is dropped. Each case checks the returned text and then the same text stored in the
    // global.
    for (const Case &c : cases) {
        EXPECT_EQ(FormatWarpArgument(c.naming, c.episode, c.mission), c.warp);
        SetWarpArgument(c.naming, c.episode, c.mission);
        EXPECT_EQ(WarpArgument, c.warp);
    }
    // The global outlives this test, so later tests would otherwise start with "32".
    WarpArgument = "1  ";
}

// Testing E2M4 from C:\EDIT\E2M4.WAD with the main WAD at D:\GAME\MAIN.WAD:
// on this platform the drives drop away and the separators turn.
TEST(TestRun, TheDosExampleMapsOntoThisPlatform) {
    EXPECT_EQ(GameDirectory("D:\\GAME\\MAIN.WAD", "C:\\EDIT\\"), "/GAME");
    EXPECT_EQ(TestRunArguments("/GAME", "C:\\EDIT\\"),
              (Strings{"/GAME", "/EDIT", "HERETIC", "@/EDIT/Rilk.RSP"}));
    EXPECT_EQ(ResponseFileLines("2 4", "C:\\EDIT\\E2M4.WAD", "-skill 4 -nomonsters", "C:\\EDIT\\"),
              (Strings{"-devparm -warp 2 4", "-file /EDIT/E2M4.WAD -skill 4 -nomonsters"}));
    EXPECT_EQ(ResponseFileLines("7", "/EDIT/MAP07.WAD", "-skill 3", "/EDIT")[0],
              "-devparm -warp 7");
}

TEST(TestRun, TheStartUpDirectoryIsGivenWithoutItsTrailingSeparator) {
    for (const char *startup : {"/home/me/levels/", "/home/me/levels", "/home/me/levels//"}) {
        EXPECT_EQ(
            TestRunArguments("/games/heretic", startup),
            (Strings{"/games/heretic", "/home/me/levels", "HERETIC", "@/home/me/levels/Rilk.RSP"}))
            << startup;
        EXPECT_EQ(NodeBuildArguments(startup, "/home/me/levels/E1M3.WAD"),
                  (Strings{"/home/me/levels", "/home/me/levels", "Mavobsp", "~Rilk.WAD",
                           "/home/me/levels/E1M3.WAD"}))
            << startup;
    }
    // The root keeps its only separator, since stripping it would leave an empty argument, and the
    // response file's path must not begin with two.
    EXPECT_EQ(TestRunArguments("/g", "/")[1], "/");
    EXPECT_EQ(TestRunArguments("/g", "/")[3], "@/Rilk.RSP");
}

// The game runs in its own directory, so every path it gets is absolute,
// and on a system that minds case it is spelt as on disk.
TEST(TestRun, PathsForTheGameAreAbsoluteAndSpeltAsOnDisk) {
    // The names on disk mix cases on purpose; the lookups below spell them differently and must
    // get the disk's spelling back.
    scratch::Dir dir("paths");
    std::filesystem::create_directories(dir / "Games/Heretic");
    scratch::WriteFile(dir / "Games/Heretic/heretic.wad", "IWAD");
    scratch::WriteFile(dir / "e2m4.wad", "PWAD");
    std::filesystem::create_directories(dir / "my levels");
    scratch::WriteFile(dir / "my levels/E1M1.WAD", "PWAD");
    std::string startup = dir.str() + "/";

    EXPECT_EQ(GameDirectory("Games/Heretic/heretic.wad", startup), dir / "Games/Heretic");
    EXPECT_EQ(GameDirectory("GAMES\\HERETIC\\HERETIC.WAD", startup), dir / "Games/Heretic");
    // An absolute path ignores the start-up directory, here one that has nothing to do with the
    // file.
    EXPECT_EQ(GameDirectory(dir / "GAMES/heretic/HERETIC.WAD", "/elsewhere/"),
              dir / "Games/Heretic");
    EXPECT_EQ(GameDirectory("heretic.wad", startup), dir.str());
    EXPECT_EQ(GameDirectory("/heretic.wad", startup), "/");

    const std::string options = "-skill 4 -nomonsters";
    EXPECT_EQ(ResponseFileLines("2 4", "E2M4.WAD", options, startup)[1],
              "-file " + (dir / "e2m4.wad") + " " + options);
    EXPECT_EQ(ResponseFileLines("2 4", dir / "E2M4.WAD", options, "/elsewhere")[1],
              "-file " + (dir / "e2m4.wad") + " " + options);
    // The space in "my levels" would split the path into two arguments, hence the quotes around
    // it.
    EXPECT_EQ(ResponseFileLines("1 1", "my levels/e1m1.wad", options, startup)[1],
              "-file \"" + (dir / "my levels/E1M1.WAD") + "\" " + options);
}

TEST(ResponseFile, HoldsTheLinesAndReplacesAnOlderOne) {
    scratch::Dir dir("rsp");
    std::string path = dir / "Rilk.RSP";
    // The old text is longer than the new one, so a write that failed to truncate would leave its
    // tail behind.
    scratch::WriteFile(path, "an older and much longer response file\nwith\nmany lines\n");
    Strings lines = ResponseFileLines("2 4", "/EDIT/E2M4.WAD", "-skill 4 -nomonsters", "/EDIT");
    ASSERT_TRUE(WriteResponseFile(path, lines));
    EXPECT_EQ(scratch::ReadFile(path),
              "-devparm -warp 2 4\n-file /EDIT/E2M4.WAD -skill 4 -nomonsters\n");
    // A second run writes the warp text once again, not appended.
    ASSERT_TRUE(WriteResponseFile(path, ResponseFileLines("2 4", "/EDIT/E2M4.WAD", "-fast", "/")));
    EXPECT_EQ(scratch::ReadFile(path), "-devparm -warp 2 4\n-file /EDIT/E2M4.WAD -fast\n");
    // The directory "gone" was not created, so the file can't be opened and the failure must be
    // reported.
    EXPECT_FALSE(WriteResponseFile(dir / "gone/Rilk.RSP", lines));
}

} // namespace
