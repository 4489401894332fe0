// Real levels: every output must pass the independent BSP check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "nodebuilder/bspcheck.h"
#include "nodebuilder/buildfail.h"
#include "nodebuilder/buildsteps.h"
#include "nodebuilder/levelextract.h"
#include "nodebuilder/testlevel.h"

namespace {

const char *kFreedoomDir = "/usr/share/games/doom/";

struct LevelCase {
    const char *wad;
    const char *level;
};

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
    std::string text;
    for (const std::string &p : problems)
        text += "  " + p + "\n";
    EXPECT_TRUE(problems.empty()) << wadName << " " << level << ":\n" << text;
}

class FreedoomLevel : public testing::TestWithParam<LevelCase> {};

TEST_P(FreedoomLevel, BuildsAValidBsp) {
    std::string path = std::string(kFreedoomDir) + GetParam().wad;
    std::vector<uint8_t> iwad = ReadWholeFile(path);
    if (iwad.empty())
        GTEST_SKIP() << path << " is not installed";
    CheckLevel(iwad, GetParam().wad, GetParam().level);
}

// A few levels of each game, small to large, keep the suite quick; the
// benchmark and the long test below build every level.
INSTANTIATE_TEST_SUITE_P(Subset, FreedoomLevel,
                         testing::Values(LevelCase{"freedoom1.wad", "E1M1"},
                                         LevelCase{"freedoom1.wad", "E2M4"},
                                         LevelCase{"freedoom2.wad", "MAP01"},
                                         LevelCase{"freedoom2.wad", "MAP12"}),
                         [](const testing::TestParamInfo<LevelCase> &info) {
                             return std::string(info.param.wad).substr(0, 9) + "_" +
                                    info.param.level;
                         });

// Every level of both games; runs when MAVO_ALL_LEVELS is set.
TEST(FreedoomAllLevels, BuildValidBsps) {
    if (!std::getenv("MAVO_ALL_LEVELS"))
        GTEST_SKIP() << "set MAVO_ALL_LEVELS=1 to build every Freedoom level";
    for (const char *wad : {"freedoom1.wad", "freedoom2.wad"}) {
        std::vector<uint8_t> iwad = ReadWholeFile(std::string(kFreedoomDir) + wad);
        ASSERT_FALSE(iwad.empty()) << wad;
        std::vector<std::string> levels = LevelNamesInWad(iwad);
        EXPECT_GE(levels.size(), 32u) << wad;
        for (const std::string &level : levels)
            CheckLevel(iwad, wad, level);
    }
}

} // namespace
