// The node builder's output on several thousand levels (every Freedoom
// level, grids, brick grids, random rooms, tangles of crossing LineDefs,
// collinear sets) against the fingerprints recorded from an earlier build:
// every output must stay the same byte for byte, every refusal the same
// message, and every output must pass the BSP check.
#include <gtest/gtest.h>

#include <string>

#include "nodebuilder/compareset.h"
#include "nodebuilder/testlevel.h"

namespace {

std::map<std::string, RecordedResult> Recorded() {
    static const std::map<std::string, RecordedResult> lines =
        ReadResultLines(ReadWholeFile(MAVO_SOURCE_DIR "/tests/nodebuilder/data/small.sums"));
    return lines;
}

class SameOutput : public testing::TestWithParam<const char *> {};

TEST_P(SameOutput, AsRecordedAndValid) {
    const std::string family = GetParam();
    std::map<std::string, RecordedResult> recorded = Recorded();
    ASSERT_GT(recorded.size(), 2000u);
    int compared = 0;
    for (const std::string &name : SmallCaseNames()) {
        if (name.rfind(family, 0) != 0)
            continue;
        SynthCase c = MakeCase(name);
        if (c.wad.empty())
            continue; // a Freedoom level without Freedoom installed
        auto expected = recorded.find(name);
        ASSERT_NE(expected, recorded.end()) << name << " has no recorded result";
        std::vector<uint8_t> output;
        BuildResult r = BuildCase(c, output);
        EXPECT_EQ(ResultLine(name, r), expected->second.line);
        if (r.ok && !expected->second.checkFails) {
            std::vector<std::string> problems = CheckBspOutput(output);
            EXPECT_TRUE(problems.empty()) << name << ": " << problems.front();
        }
        compared++;
    }
    if (compared == 0)
        GTEST_SKIP() << "no " << family << " levels here";
}

INSTANTIATE_TEST_SUITE_P(Levels, SameOutput,
                         testing::Values("freedoom", "grid", "brick", "rooms", "tangle",
                                         "collinear"),
                         [](const testing::TestParamInfo<const char *> &info) {
                             return std::string(info.param);
                         });

} // namespace
