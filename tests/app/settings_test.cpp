/*
 * Checks that the editor's settings survive the trip between the global Settings record and a
 * fixed 2081-byte file, and that bad files do no harm. The tests go around one loop: reset the
 * global, change it or the bytes on disk, save or load, then compare. Loading has two levels of
 * refusal: a record of the wrong shape returns 0 and changes nothing, while a sound record with a
 * bad value returns 1 and names the repaired value in SettingsReset. As Settings and SettingsReset
 * are shared by all tests, a reset must come before each new attempt. A short test of the FileList
 * array sits between them.
 */
#include <limits>
#include <cstring>

#include <gtest/gtest.h>

#include "app/settings.h"
#include "support/temp_dir.h"

namespace {

// Settings is global, so it is reset on both sides of each test; otherwise one test's values would
// leak into the next. The directory is a member, so each test gets its own.
struct SettingsTest : ::testing::Test {
    TempDir dir = MakeTempDir();
    void SetUp() override { ResetSettings(); }
    void TearDown() override {
        ResetSettings();
        RemoveTempDir(dir);
    }
    // Returns a temporary string: File().c_str() lasts only until the end of the full expression,
    // enough for a call argument but not for a stored pointer.
    std::string File() { return (dir.path / "Rilk.cfg").string(); }
};

// Low byte first, whatever the host's byte order: bytes 0x21 0x08 give 0x0821 = 2081. The caller
// must make sure that at + 1 is inside the vector.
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
        {0, 0x6100}, {2, 2081}, {4, 1},   {6, 1},   {8, 8},   {10, 1},  {12, 4},    {14, 1},
        {16, 1},     {18, 0},   {20, 1},  {26, 0},  {28, 10}, {30, 0},  {32, 3},    {54, 5},
        {56, 0},     {58, 197}, {86, 35}, {92, 1},  {94, 1},  {96, 1},  {98, 1},    {104, 1},
        {106, 0},    {108, 1},  {110, 0}, {112, 1}, {114, 0}, {116, 0}, {118, 128},
    };
    for (auto &w : words)
        EXPECT_EQ(Word(b, w.offset), w.value) << "offset " << w.offset;
    // Checked as single bytes too, so that the byte order of 0x6100 does not rest on Word alone.
    EXPECT_EQ(b[0], 0x00);
    EXPECT_EQ(b[1], 0x61);
    float scale;
    // The float starts at offset 22, which is no multiple of 4, so it is copied out and not read
    // through a float pointer.
    std::memcpy(&scale, &b[22], 4);
    EXPECT_EQ(scale, 0.125f);
    // Reads up to the first NUL, so it shows a field's text but not what follows the NUL inside
    // the field.
    auto text = [&](size_t at) { return std::string(reinterpret_cast<const char *>(&b[at])); };
    EXPECT_EQ(text(120), "GRSTNPB");
    EXPECT_EQ(text(129), "GRSKULL1");
    // The names are 9 bytes apart, 8 characters and a NUL. The thirteenth starts at 120 + 108 =
    // 228 and ends at 236, just before the next text at 237.
    EXPECT_EQ(text(120 + 12 * 9), "FLAT500");
    EXPECT_EQ(text(237), "-skill 4 -nomonsters");
    EXPECT_EQ(text(317), "c:\\heretic\\HERETIC.Wad");
    EXPECT_EQ(text(361), "");
    EXPECT_EQ(text(537), "Mavo.HLP");
    EXPECT_EQ(text(581), "Rilk.Ini");
    EXPECT_EQ(b[625], 0x65);
    EXPECT_EQ(b[626], 0x65);
    // The 33 path slots of 44 bytes run from 627 to 2078, so the two closing bytes fall at 2079
    // and 2080.
    for (int slot = 0; slot < 33; slot++)
        EXPECT_EQ(b[627 + 44 * slot], 0) << slot;
    EXPECT_EQ(b[2079], 0x66);
    EXPECT_EQ(b[2080], 0x66);
}

TEST_F(SettingsTest, RoundTripIsByteForByte) {
    // A record from another run: values in their ranges but not the initial
    // ones, every byte of the texts set, the uninterpreted words too.
    Settings.Episode = 3;
    Settings.Mission = 7;
    Settings.GridStep = 32;
    Settings.ViewScale = 0.5f;
    Settings.ScrollDelay = 120;
    Settings.preferences[kPrefMapScrollSpeed] = 33;
    Settings.preferences[kPrefEditMode] = 8;
    Settings.defaultCeilingHeight = -200;
    ASSERT_EQ(SaveSettingsTo(File().c_str()), 1);
    // The saved file serves as the base, so the header and the numbers below offset 120 stay
    // valid; only the bytes after them are overwritten with letters.
    std::vector<uint8_t> image = ReadBytes(File());
    for (size_t i = 120; i < image.size(); i++)
        image[i] = static_cast<uint8_t>('A' + i % 26);
    // Without this reset the values set above would still be in memory, and a load that did
    // nothing would pass.
    ResetSettings();
    // Text fields end in a NUL in any record this program writes.
    for (size_t end : {128u, 316u, 360u, 404u, 448u, 492u, 536u, 580u, 624u})
        image[end] = 0;
    for (int t = 0; t < 13; t++)
        image[120 + 9 * t + 8] = 0;
    for (int slot = 0; slot < 33; slot++)
        image[627 + 44 * slot + 43] = 0;
    // These four bytes differ from the built-in 0x65 and 0x66, so saving must write back what was
    // loaded and not the constants.
    image[625] = 0x12;
    image[626] = 0x34;
    image[2079] = 0xAB;
    image[2080] = 0xCD;
    WriteBytes(File(), image);
    ASSERT_EQ(LoadSettingsFrom(File().c_str()), 1);
    EXPECT_EQ(Settings.Episode, 3);
    EXPECT_TRUE(SettingsReset.empty());
    // With the old file gone, the comparison below can only read what this save wrote.
    std::filesystem::remove(File());
    ASSERT_EQ(SaveSettingsTo(File().c_str()), 1);
    EXPECT_EQ(ReadBytes(File()), image);
}

TEST_F(SettingsTest, ForeignRecordsAreIgnored) {
    ASSERT_EQ(SaveSettingsTo(File().c_str()), 1);
    std::vector<uint8_t> good = ReadBytes(File());
    // Marks the record: an Episode of 3 after a refused load would mean that part of it was taken
    // over, as the reset value is 1.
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
    // The magic word becomes 0x6200, and in the next row the length word becomes 0x0820 = 2080
    // while the file itself keeps its 2081 bytes.
    cases[0].bytes[1] = 0x62;
    cases[1].bytes[2] = 0x20;
    cases[3].bytes.push_back(0);
    for (const Case &c : cases) {
        ResetSettings();
        WriteBytes(File(), c.bytes);
        EXPECT_EQ(LoadSettingsFrom(File().c_str()), 0) << c.what;
        EXPECT_EQ(Settings.Episode, 1) << c.what;
    }
    // The same bytes without damage do load, so the refusals above come from the one change in
    // each row.
    WriteBytes(File(), good);
    EXPECT_EQ(LoadSettingsFrom(File().c_str()), 1);
    EXPECT_EQ(Settings.Episode, 3);
    EXPECT_EQ(LoadSettingsFrom((dir.path / "none.cfg").string().c_str()), 0);
}

TEST_F(SettingsTest, UnterminatedTextFromDiskIsCutAtItsField) {
    ASSERT_EQ(SaveSettingsTo(File().c_str()), 1);
    std::vector<uint8_t> b = ReadBytes(File());
    // Fills all 44 bytes of the field, its NUL included. Loading must put a NUL in the last byte,
    // which leaves 43 characters.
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
    // The array has a null pointer after its last entry, so it can be walked without the count.
    EXPECT_EQ(FileList[3], nullptr);
    FreeFileList();
    EXPECT_EQ(FileList, nullptr);
}

} // namespace

namespace {

// A damaged "Rilk.cfg": each value out of its range takes its initial
// value, the others are kept, and the names of those reset are told.
TEST_F(SettingsTest, ValuesOutOfTheirRangeTakeTheirInitialValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char *name;
        // Plain function pointers, so the lambdas in the rows can capture nothing and work only on
        // the record passed in.
        void (*damage)(SettingsRecord &);
        bool (*repaired)(const SettingsRecord &);
    } const cases[] = {
        {"ViewScale",
         [](SettingsRecord &r) { r.ViewScale = std::numeric_limits<float>::quiet_NaN(); },
         [](const SettingsRecord &r) { return r.ViewScale == 0.125f; }},
        {"ViewScale", [](SettingsRecord &r) { r.ViewScale = 0; },
         [](const SettingsRecord &r) { return r.ViewScale == 0.125f; }},
        {"ViewScale", [](SettingsRecord &r) { r.ViewScale = 1e30f; },
         [](const SettingsRecord &r) { return r.ViewScale == 0.125f; }},
        {"Map Scroll Speed", [](SettingsRecord &r) { r.preferences[kPrefMapScrollSpeed] = -32768; },
         [](const SettingsRecord &r) { return r.preferences[kPrefMapScrollSpeed] == 10; }},
        {"GridStep", [](SettingsRecord &r) { r.GridStep = 12; },
         [](const SettingsRecord &r) { return r.GridStep == 8; }},
        {"ScrollDelay", [](SettingsRecord &r) { r.ScrollDelay = -5; },
         [](const SettingsRecord &r) { return r.ScrollDelay == 0; }},
        {"Object Select Range", [](SettingsRecord &r) { r.selectRange = 0; },
         [](const SettingsRecord &r) { return r.selectRange == 4; }},
        {"colours", [](SettingsRecord &r) { r.preferences[kPrefPointerOutlineColor] = 16; },
         [](const SettingsRecord &r) { return r.preferences[kPrefPointerOutlineColor] == 14; }},
        {"palette colours", [](SettingsRecord &r) { r.preferences[kPrefPaletteMap] = 256; },
         [](const SettingsRecord &r) { return r.preferences[kPrefPaletteMap] == 0; }},
        {"EditMode", [](SettingsRecord &r) { r.preferences[kPrefEditMode] = 3; },
         [](const SettingsRecord &r) { return r.preferences[kPrefEditMode] == 1; }},
        {"switches", [](SettingsRecord &r) { r.preferences[kPrefAutoStart] = 7; },
         [](const SettingsRecord &r) { return r.preferences[kPrefAutoStart] == 0; }},
        {"Thick Lines", [](SettingsRecord &r) { r.lineThickness = 2; },
         [](const SettingsRecord &r) { return r.lineThickness == 1; }},
    };
    (void)nan;
    for (const Case &c : cases) {
        ResetSettings();
        Settings.GridStep = 64; // sound values of the same record stay
        Settings.preferences[kPrefAutoLoad] = 0;
        if (std::string(c.name) == "GridStep")
            Settings.GridStep = 8;
        // The damage is done in memory and written by an ordinary save, so saving must pass bad
        // values through; the repair is the work of loading. The NaN row matters because NaN
        // compares false with any bound, so a plain "below or above" test would let it pass.
        c.damage(Settings);
        ASSERT_EQ(SaveSettingsTo(File().c_str()), 1);
        ResetSettings();
        ASSERT_EQ(LoadSettingsFrom(File().c_str()), 1) << c.name;
        EXPECT_TRUE(c.repaired(Settings)) << c.name;
        // The whole list is compared: exactly one name, so no sound value may be reported along
        // with the damaged one.
        EXPECT_EQ(SettingsReset, std::vector<std::string>{c.name});
        EXPECT_EQ(Settings.preferences[kPrefAutoLoad], 0) << c.name;
        // In the GridStep row the 64 is itself replaced by 12 and repaired to 8, so this check
        // does not apply there.
        if (std::string(c.name) != "GridStep") {
            EXPECT_EQ(Settings.GridStep, 64) << c.name;
        }
    }
    // The last row left "Thick Lines" in SettingsReset; it must be gone after loading a record in
    // range.
    ResetSettings();
    ASSERT_EQ(SaveSettingsTo(File().c_str()), 1);
    ASSERT_EQ(LoadSettingsFrom(File().c_str()), 1);
    EXPECT_TRUE(SettingsReset.empty()) << "the initial record is in range";
}

} // namespace
