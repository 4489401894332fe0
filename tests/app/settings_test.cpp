#include <cstring>

#include <gtest/gtest.h>

#include "app/settings.h"
#include "support/temp_dir.h"

namespace {

struct SettingsTest : ::testing::Test {
    TempDir dir = MakeTempDir();
    void SetUp() override { ResetSettings(); }
    void TearDown() override {
        ResetSettings();
        RemoveTempDir(dir);
    }
    std::string File() { return (dir.path / "Rilk.cfg").string(); }
};

uint16_t Word(const std::vector<uint8_t> &b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// The built-in record, written out, checked at the offsets of the file layout.
TEST_F(SettingsTest, BuiltInRecordIsTheFileImage) {
    ASSERT_EQ(SaveSettingsTo(File().c_str()), 1);
    std::vector<uint8_t> b = ReadBytes(File());
    ASSERT_EQ(b.size(), 2081u);
    struct {
        size_t offset;
        uint16_t value;
    } words[] = {
        {0, 0x6100}, {2, 2081}, {4, 1}, {6, 1}, {8, 8}, {10, 1}, {12, 4}, {14, 1}, {16, 1},
        {18, 0}, {20, 1}, {26, 0}, {28, 10}, {30, 0}, {32, 3}, {54, 5}, {56, 0}, {58, 197},
        {86, 35}, {92, 1}, {94, 1}, {96, 1}, {98, 1}, {104, 1}, {106, 0}, {108, 1}, {110, 0},
        {112, 1}, {114, 0}, {116, 0}, {118, 128},
    };
    for (auto &w : words)
        EXPECT_EQ(Word(b, w.offset), w.value) << "offset " << w.offset;
    EXPECT_EQ(b[0], 0x00);
    EXPECT_EQ(b[1], 0x61);
    float scale;
    std::memcpy(&scale, &b[22], 4);
    EXPECT_EQ(scale, 0.125f);
    auto text = [&](size_t at) { return std::string(reinterpret_cast<const char *>(&b[at])); };
    EXPECT_EQ(text(120), "GRSTNPB");
    EXPECT_EQ(text(129), "GRSKULL1");
    EXPECT_EQ(text(120 + 12 * 9), "FLAT500");
    EXPECT_EQ(text(237), "-skill 4 -nomonsters");
    EXPECT_EQ(text(317), "c:\\heretic\\HERETIC.Wad");
    EXPECT_EQ(text(361), "");
    EXPECT_EQ(text(537), "Mavo.HLP");
    EXPECT_EQ(text(581), "Rilk.Ini");
    EXPECT_EQ(b[625], 0x65);
    EXPECT_EQ(b[626], 0x65);
    for (int slot = 0; slot < 33; slot++)
        EXPECT_EQ(b[627 + 44 * slot], 0) << slot;
    EXPECT_EQ(b[2079], 0x66);
    EXPECT_EQ(b[2080], 0x66);
}

TEST_F(SettingsTest, RoundTripIsByteForByte) {
    // A record from another run: every byte set, the uninterpreted words too.
    std::vector<uint8_t> image(2081);
    for (size_t i = 0; i < image.size(); i++)
        image[i] = static_cast<uint8_t>('A' + i % 26);
    image[0] = 0x00;
    image[1] = 0x61;
    image[2] = 2081 & 0xFF;
    image[3] = 2081 >> 8;
    // Text fields end in a NUL in any record this program writes.
    for (size_t end : {128u, 316u, 360u, 404u, 448u, 492u, 536u, 580u, 624u})
        image[end] = 0;
    for (int t = 0; t < 13; t++)
        image[120 + 9 * t + 8] = 0;
    for (int slot = 0; slot < 33; slot++)
        image[627 + 44 * slot + 43] = 0;
    image[625] = 0x12;
    image[626] = 0x34;
    image[2079] = 0xAB;
    image[2080] = 0xCD;
    WriteBytes(File(), image);
    ASSERT_EQ(LoadSettingsFrom(File().c_str()), 1);
    EXPECT_EQ(Settings.Episode, static_cast<int16_t>(image[4] | image[5] << 8));
    std::filesystem::remove(File());
    ASSERT_EQ(SaveSettingsTo(File().c_str()), 1);
    EXPECT_EQ(ReadBytes(File()), image);
}

TEST_F(SettingsTest, ForeignRecordsAreIgnored) {
    ASSERT_EQ(SaveSettingsTo(File().c_str()), 1);
    std::vector<uint8_t> good = ReadBytes(File());
    good[4] = 3; // Episode 3
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"other magic", good},
        {"other length word", good},
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + 2000)},
        {"longer file", good},
        {"empty", {}},
    };
    cases[0].bytes[1] = 0x62;
    cases[1].bytes[2] = 0x20;
    cases[3].bytes.push_back(0);
    for (const Case &c : cases) {
        ResetSettings();
        WriteBytes(File(), c.bytes);
        EXPECT_EQ(LoadSettingsFrom(File().c_str()), 0) << c.what;
        EXPECT_EQ(Settings.Episode, 1) << c.what;
    }
    WriteBytes(File(), good);
    EXPECT_EQ(LoadSettingsFrom(File().c_str()), 1);
    EXPECT_EQ(Settings.Episode, 3);
    EXPECT_EQ(LoadSettingsFrom((dir.path / "none.cfg").string().c_str()), 0);
}

TEST_F(SettingsTest, UnterminatedTextFromDiskIsCutAtItsField) {
    ASSERT_EQ(SaveSettingsTo(File().c_str()), 1);
    std::vector<uint8_t> b = ReadBytes(File());
    for (size_t i = 317; i < 361; i++)
        b[i] = 'x';
    WriteBytes(File(), b);
    ASSERT_EQ(LoadSettingsFrom(File().c_str()), 1);
    EXPECT_EQ(std::strlen(Settings.main), 43u);
}

TEST(FileList, GrowsAndFrees) {
    ResetOptions();
    EXPECT_EQ(FileListCount(), 0);
    AppendFileList("a.wad");
    AppendFileList("b.wad");
    AppendFileList("c.wad");
    ASSERT_EQ(FileListCount(), 3);
    EXPECT_STREQ(FileList[0], "a.wad");
    EXPECT_STREQ(FileList[2], "c.wad");
    EXPECT_EQ(FileList[3], nullptr);
    FreeFileList();
    EXPECT_EQ(FileList, nullptr);
}

} // namespace
