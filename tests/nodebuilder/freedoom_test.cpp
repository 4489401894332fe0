// Real levels: every output must pass the independent BSP check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nodebuilder/bspcheck.h"
#include "nodebuilder/buildfail.h"
#include "nodebuilder/buildsteps.h"
#include "nodebuilder/levelextract.h"
#include "nodebuilder/testlevel.h"

namespace {

// The slash at the end is needed: file names are appended directly.
const char *kFreedoomDir = "/usr/share/games/doom/";

// ASSERT_TRUE and FAIL return from this function only, so after a bad level the loop in
// CheckEveryLevel goes on with the next one.
void CheckLevel(const std::vector<uint8_t> &iwad, const std::string &wadName,
                const std::string &level) {
    std::vector<uint8_t> input;
    ASSERT_TRUE(ExtractLevelWad(iwad, level, input)) << level;
    std::vector<uint8_t> output;
    try {
        output = BuildWadBytes(input, level + ".wad");
    } catch (const BuildAbort &e) {
        FAIL() << wadName << " " << level << ": " << e.message;
    }
    std::vector<std::string> problems = CheckBspWad(output);
    // All problems go into one text, so that a single failure shows the whole list for the level.
    std::string text;
    for (const std::string &p : problems)
        text += "  " + p + "\n";
    EXPECT_TRUE(problems.empty()) << wadName << " " << level << ":\n" << text;
}

// Every level of each game (about two seconds for both; ten under the
// sanitizers).
void CheckEveryLevel(const char *wad) {
    std::string path = std::string(kFreedoomDir) + wad;
    std::vector<uint8_t> iwad = ReadWholeFile(path);
    if (iwad.empty())
        GTEST_SKIP() << path << " is not installed";
    std::vector<std::string> levels = LevelNamesInWad(iwad);
    // Without this check a directory reader that found few levels or none would let the test pass
    // with little checked. It is an EXPECT, so the levels that were found are still built.
    EXPECT_GE(levels.size(), 32u) << wad;
    for (const std::string &level : levels)
        CheckLevel(iwad, wad, level);
}

TEST(FreedoomLevels, EveryLevelOfFreedoom1BuildsAValidBsp) { CheckEveryLevel("freedoom1.wad"); }

TEST(FreedoomLevels, EveryLevelOfFreedoom2BuildsAValidBsp) { CheckEveryLevel("freedoom2.wad"); }

} // namespace
