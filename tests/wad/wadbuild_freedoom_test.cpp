// BUILD on Freedoom's IWAD with a PWAD that replaces E1M1.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/console.h"
#include "wad/build_samples.h"
#include "wad/wadbuild.h"
#include "wad/wadfiles.h"

namespace {

const char *const kFreedoom1 = "/usr/share/games/doom/freedoom1.wad";

TEST(BuildMainWadFreedoom, ReplacedE1M1AndEverythingElseIdentical) {
    if (!std::filesystem::exists(kFreedoom1))
        GTEST_SKIP() << kFreedoom1 << " is not installed";
    ResetSampleWads();
    std::string output;
    SetConsoleCapture(&output);
    TempDir dir = MakeTempDir();
    SampleWad original = ReadSampleWad(kFreedoom1);
    ASSERT_FALSE(original.dir.empty());

    // The PWAD: Freedoom's E1M2 under the name E1M1.
    const size_t none = original.dir.size();
    // One past the last index stands for "not found".
    size_t e1m1 = none, e1m2 = none;
    for (size_t i = 0; i < original.dir.size(); i++) {
        if (SampleName(original.dir[i]) == "E1M1")
            e1m1 = i;
        if (SampleName(original.dir[i]) == "E1M2")
            e1m2 = i;
    }
    ASSERT_LT(e1m1, none);
    // The bound keeps the ten lumps after the marker inside the directory, and it also fails when
    // E1M2 was not found.
    ASSERT_LT(e1m2 + kLevelLumpCount, none);
    std::vector<TestLump> level = {{"E1M1", {}}};
    // Starts at 1 to pass over the E1M2 marker, which the renamed one above replaces.
    for (int k = 1; k <= kLevelLumpCount; k++)
        level.push_back({SampleName(original.dir[e1m2 + k]), SampleLumpData(original, e1m2 + k)});
    WriteBytes(dir.path / "e1m1.wad", BuildWad("PWAD", level));

    LoadSampleMain(kFreedoom1);
    ASSERT_GT(LoadSamplePwad((dir.path / "e1m1.wad").string()), 0);
    const std::string built = (dir.path / "NEW.WAD").string();
    ASSERT_TRUE(BuildMainWad(built.c_str())) << output;
    // Closes the sources, so that the new file is loaded on its own.
    ResetSampleWads();

    // The editor's own reader opens the result as a main WAD.
    LoadSampleMain(built);
    EXPECT_EQ(MainWadFile.numEntries, static_cast<int32_t>(original.dir.size()));
    // Four episodes of nine levels.
    EXPECT_EQ(LevelTable.size(), 36u);
    ResetSampleWads();
    // The capture points to a local string and has to end before that string does.
    SetConsoleCapture(nullptr);

    SampleWad copy = ReadSampleWad(built);
    ASSERT_EQ(copy.magic, "IWAD");
    ASSERT_EQ(copy.dir.size(), original.dir.size());
    for (size_t i = 0; i < original.dir.size(); i++) {
        ASSERT_EQ(SampleName(copy.dir[i]), SampleName(original.dir[i])) << i;
        // The level's index 0 is its marker, so entry e1m1 + 1 is compared with level[1]. The
        // marker entry itself takes the path below, since its name and zero size are the same in
        // both files.
        if (i > e1m1 && i <= e1m1 + kLevelLumpCount) {
            EXPECT_EQ(SampleLumpData(copy, i), level[i - e1m1].data) << SampleName(copy.dir[i]);
            continue;
        }
        // Sizes and data are compared but not offsets: a replacement level of another length moves
        // every lump behind it.
        ASSERT_EQ(copy.dir[i].size, original.dir[i].size) << SampleName(original.dir[i]);
        ASSERT_TRUE(SampleLumpData(copy, i) == SampleLumpData(original, i))
            << "entry " << i << " " << SampleName(original.dir[i]);
    }
    RemoveTempDir(dir);
}

} // namespace
