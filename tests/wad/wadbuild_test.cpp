/*
 * Builds small WADs in a temporary directory, runs the build, extract and insert functions on them
 * and compares the files written byte by byte or entry by entry. A test starts with StartSample,
 * which loads main.wad and makes the directory current, adds PWADs through WritePwad, and finishes
 * with EndSample. The open WADs, the console capture and the current directory are shared by the
 * whole process, so EndSample has to undo them before the next test. ReadSampleWad parses results
 * without the editor's reader, and ExpectLayout checks them.
 */
#include "wad/wadbuild.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/wadcommands.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/fatal_trap.h"
#include "wad/build_samples.h"
#include "wad/wadfiles.h"

namespace {

// Checks that a built WAD holds exactly the expected lumps, in order, laid
// out from offset 12 without gaps with the directory after the data.
void ExpectLayout(const SampleWad &wad, const char *magic, const std::vector<TestLump> &expected) {
    // The magic is filled in only for files of at least 12 bytes, so this check also covers the
    // read of the directory offset below.
    ASSERT_EQ(wad.magic, magic);
    // Has to stop the function on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(wad.dir.size(), expected.size());
    int32_t position = 12;
    for (size_t i = 0; i < expected.size(); i++) {
        EXPECT_EQ(SampleName(wad.dir[i]), expected[i].name) << "entry " << i;
        // Empty lumps are held to this too: a marker carries the offset of the lump that follows,
        // not 0.
        EXPECT_EQ(wad.dir[i].offset, position) << "entry " << i;
        EXPECT_EQ(wad.dir[i].size, static_cast<int32_t>(expected[i].data.size())) << "entry " << i;
        EXPECT_EQ(SampleLumpData(wad, i), expected[i].data)
            << "entry " << i << " " << expected[i].name;
        position += wad.dir[i].size;
    }
    int32_t dirOffset;
    std::memcpy(&dirOffset, &wad.bytes[8], 4);
    EXPECT_EQ(dirOffset, position);
    // With 16 bytes for each directory entry, this leaves no room for anything after the
    // directory.
    EXPECT_EQ(wad.bytes.size(), static_cast<size_t>(position) + 16 * expected.size());
}

// The main WAD's lumps with the levels of the replacements put in place.
std::vector<TestLump> Replaced(std::vector<TestLump> lumps,
                               const std::vector<std::vector<TestLump>> &levels) {
    // Entries are overwritten one for one from the marker on, so a replacement needs as many
    // entries as the level it replaces. A level whose marker is not among the lumps changes
    // nothing.
    for (const auto &level : levels)
        for (size_t i = 0; i < lumps.size(); i++)
            if (lumps[i].name == level[0].name)
                for (size_t k = 0; k < level.size(); k++)
                    lumps[i + k] = level[k];
    return lumps;
}

TEST(BuildMainWad, WithoutPwadsCopiesTheMainWad) {
    Sample s;
    StartSample(&s);
    ASSERT_TRUE(BuildMainWad(PathIn(s, "NEW.WAD").c_str()));
    SampleWad built = ReadSampleWad(s.dir.path / "NEW.WAD");
    ExpectLayout(built, "IWAD", s.mainLumps);
    // The sample main WAD is laid out the same way, so the copy is exact.
    EXPECT_EQ(built.bytes, ReadBytes(s.dir.path / "main.wad"));
    EXPECT_NE(s.output.find("Building new Main Wad file"), std::string::npos);
    EXPECT_NE(s.output.find("---  All Done ---"), std::string::npos);
    // The size and the entry count on a line the prompt leaves standing.
    std::string made = PathIn(s, "NEW.WAD") + ": " +
                       WithThousandsCommas(int64_t(built.bytes.size())) + " bytes, " +
                       std::to_string(s.mainLumps.size()) + " entries";
    EXPECT_NE(s.output.find(made), std::string::npos) << s.output;
    EndSample(&s);
}

TEST(BuildMainWad, RecomputesOffsetsOfAScatteredMainWad) {
    Sample s;
    StartSample(&s);
    // Unloads main.wad but keeps the temporary directory and the console capture for the WAD made
    // by hand below.
    ResetSampleWads();
    // Data stored backwards with gaps, directory first.
    std::vector<TestLump> lumps = {{"A", SampleBytes("first")},
                                   {"MARK", {}},
                                   {"B", SampleBytes("second!")},
                                   {"C", SampleBytes("3")}};
    // Header and four entries take 12 + 64 = 76 bytes. The zero fill also pads the names with
    // NULs.
    std::vector<uint8_t> bytes(12 + 16 * lumps.size(), 0);
    std::memcpy(bytes.data(), "IWAD", 4);
    PutInt32(bytes, 4, static_cast<int32_t>(lumps.size()));
    PutInt32(bytes, 8, 12);
    // The test comes before the decrement, so k runs from 3 down to 0 without wrapping. "C" is
    // stored first, at 76 + 3 = 79, and "A" last, at 96.
    for (size_t k = lumps.size(); k-- > 0;) {
        size_t at = 12 + 16 * k;
        bytes.insert(bytes.end(), 3, 0xEE); // a gap
        // Taken after the gap is added, so the size is the offset of the data appended below. The
        // empty MARK gets 0, which a builder copying old offsets would carry over.
        PutInt32(bytes, at, lumps[k].data.empty() ? 0 : static_cast<int32_t>(bytes.size()));
        PutInt32(bytes, at + 4, static_cast<int32_t>(lumps[k].data.size()));
        std::memcpy(&bytes[at + 8], lumps[k].name.data(), lumps[k].name.size());
        bytes.insert(bytes.end(), lumps[k].data.begin(), lumps[k].data.end());
    }
    WriteBytes(s.dir.path / "odd.wad", bytes);
    LoadSampleMain(PathIn(s, "odd.wad"));
    ASSERT_TRUE(BuildMainWad(PathIn(s, "NEW.WAD").c_str()));
    // In the new file A is at 12, MARK and B are both at 17 and C is at 24.
    ExpectLayout(ReadSampleWad(s.dir.path / "NEW.WAD"), "IWAD", lumps);
    EndSample(&s);
}

TEST(BuildMainWad, TakesTheLevelsThePwadsSupply) {
    Sample s;
    StartSample(&s);
    auto a = SampleLevel("E1M1", "pwadA");
    auto b = SampleLevel("E2M3", "pwadB");
    ASSERT_GT(WritePwad(s, "a.wad", a), 0);
    ASSERT_GT(WritePwad(s, "b.wad", b), 0);
    ASSERT_TRUE(BuildMainWad(PathIn(s, "NEW.WAD").c_str()));
    // E1M2 lies between the two replaced levels and must still come from the main WAD.
    ExpectLayout(ReadSampleWad(s.dir.path / "NEW.WAD"), "IWAD", Replaced(s.mainLumps, {a, b}));
    // PWAD streams are closed again afterwards.
    for (int slot = 1; slot < kWadSlots; slot++)
        EXPECT_NE(WadTable[slot].state, kWadOpen) << slot;
    EndSample(&s);
}

TEST(BuildMainWad, CompoundPwadSupplyingTwoLevels) {
    Sample s;
    StartSample(&s);
    auto e1m1 = SampleLevel("E1M1", "both");
    auto e1m2 = SampleLevel("E1M2", "both");
    std::vector<TestLump> pwad = Concat(e1m2, e1m1); // order in the PWAD does not matter
    // Moves the levels away from entry 0 and adds a lump that the result must not contain.
    pwad.insert(pwad.begin(), {"README", SampleBytes("not a level lump")});
    ASSERT_GT(WritePwad(s, "both.wad", pwad), 0);
    ASSERT_TRUE(BuildMainWad(PathIn(s, "NEW.WAD").c_str()));
    ExpectLayout(ReadSampleWad(s.dir.path / "NEW.WAD"), "IWAD",
                 Replaced(s.mainLumps, {e1m1, e1m2}));
    EndSample(&s);
}

TEST(BuildMainWad, LeavesOutLevelsOnlyPwadsHave) {
    Sample s;
    StartSample(&s);
    ASSERT_GT(WritePwad(s, "e3.wad", SampleLevel("E3M1", "new")), 0);
    ASSERT_TRUE(BuildMainWad(PathIn(s, "NEW.WAD").c_str()));
    // A build replaces levels in the main WAD's own directory and adds no entries, so E3M1 has no
    // place to go. BuildGroupWad does take such a level.
    ExpectLayout(ReadSampleWad(s.dir.path / "NEW.WAD"), "IWAD", s.mainLumps);
    EndSample(&s);
}

TEST(BuildGroupWad, GathersEveryPwadLevelInTableOrder) {
    Sample s;
    StartSample(&s);
    auto b = SampleLevel("E2M3", "pwadB");
    auto a = SampleLevel("E1M1", "pwadA");
    auto c = SampleLevel("E3M1", "pwadC");
    // Loaded in another order than the table's.
    ASSERT_GT(WritePwad(s, "b.wad", b), 0);
    ASSERT_GT(WritePwad(s, "a.wad", a), 0);
    ASSERT_TRUE(BuildGroupWad(PathIn(s, "GROUP.WAD").c_str()));
    SampleWad group = ReadSampleWad(s.dir.path / "GROUP.WAD");
    // E1M1 comes first although b.wad was loaded first, and no lump of the main WAD gets in.
    ExpectLayout(group, "PWAD", Concat(a, b));
    // Two levels of one marker and ten lumps each.
    EXPECT_EQ(group.dir.size(), 22u);

    // A level no main WAD has follows the main WAD's levels.
    ASSERT_GT(WritePwad(s, "c.wad", c), 0);
    // Writes over the GROUP.WAD of the first build, which is allowed because that file was not
    // loaded.
    ASSERT_TRUE(BuildGroupWad(PathIn(s, "GROUP.WAD").c_str()));
    ExpectLayout(ReadSampleWad(s.dir.path / "GROUP.WAD"), "PWAD", Concat(Concat(a, b), c));
    EndSample(&s);
}

TEST(BuildGroupWad, AReplacedPwadNoLongerContributes) {
    Sample s;
    StartSample(&s);
    ASSERT_GT(WritePwad(s, "old.wad", SampleLevel("E1M1", "old")), 0);
    auto fresh = SampleLevel("E1M1", "fresh");
    // Both PWADs supply E1M1, and the one loaded later takes the level over.
    ASSERT_GT(WritePwad(s, "new.wad", fresh), 0);
    ASSERT_TRUE(BuildGroupWad(PathIn(s, "GROUP.WAD").c_str()));
    // The group holds one E1M1, not one from each file.
    ExpectLayout(ReadSampleWad(s.dir.path / "GROUP.WAD"), "PWAD", fresh);
    EndSample(&s);
}

TEST(BuildMainWad, DamagedPwadLevelWritesNothing) {
    struct Case {
        const char *what;
        std::vector<TestLump> level;
    };
    auto shortLevel = SampleLevel("E1M1", "bad");
    shortLevel.resize(6); // marker and five lumps, then the end of the directory
    auto swapped = SampleLevel("E1M1", "bad");
    // Every lump is still there and the count is right, so only a check of the names in order can
    // notice this.
    std::swap(swapped[2], swapped[3]);
    auto followed = SampleLevel("E1M1", "bad");
    // Keeps the marker and eight lumps, so the E1M2 marker stands where the ninth lump belongs.
    // The directory goes on long enough that a check for its end would not catch it.
    followed.resize(9);
    followed = Concat(followed, SampleLevel("E1M2", "bad"));
    const Case cases[] = {{"truncated", shortLevel},
                          {"lumps out of order", swapped},
                          {"next level too early", followed}};
    for (const Case &c : cases) {
        Sample s;
        StartSample(&s);
        // A target that already exists shows whether a failed build touches it.
        WriteBytes(s.dir.path / "NEW.WAD", SampleBytes("old contents"));
        // Loading accepts the damaged level; it is the build that has to find the damage.
        ASSERT_GT(WritePwad(s, "bad.wad", c.level), 0) << c.what;
        EXPECT_FALSE(BuildMainWad(PathIn(s, "NEW.WAD").c_str())) << c.what;
        EXPECT_FALSE(BuildGroupWad(PathIn(s, "NEW.WAD").c_str())) << c.what;
        EXPECT_NE(s.output.find("Damaged"), std::string::npos) << c.what << "\n" << s.output;
        EXPECT_EQ(ReadBytes(s.dir.path / "NEW.WAD"), SampleBytes("old contents")) << c.what;
        int files = 0;
        for (const auto &f : std::filesystem::directory_iterator(s.dir.path))
            files += f.is_regular_file();
        // The three are main.wad, bad.wad and the old NEW.WAD.
        EXPECT_EQ(files, 3) << c.what << ": no temporary file is left";
        EndSample(&s);
    }
}

TEST(ExtractEntry, RawDataAndOneEntryPwad) {
    Sample s;
    StartSample(&s);
    std::FILE *raw = OpenFile(PathIn(s, "raw.lmp").c_str(), "wb");
    // The entry is called PLAYPAL, so the lookup ignores case.
    ASSERT_TRUE(ExtractEntry(raw, "playpal", kExtractRaw));
    CloseFile(raw);
    EXPECT_EQ(ReadBytes(s.dir.path / "raw.lmp"), SampleBytes("main palette 20 byte"));

    std::FILE *pwad = OpenFile(PathIn(s, "one.wad").c_str(), "wb");
    ASSERT_TRUE(ExtractEntry(pwad, "ENDOOM", kExtractPwad));
    CloseFile(pwad);
    // One entry, the directory at octal 14 = 12, the data at octal 34 = 28, and a size of 5. Here
    // the directory comes before the data, unlike in the built WADs. The length 28 is passed
    // because the literal contains NULs.
    std::vector<uint8_t> expected =
        SampleBytes(std::string("PWAD\1\0\0\0\14\0\0\0\34\0\0\0\5\0\0\0ENDOOM\0\0", 28) + "bye!!");
    EXPECT_EQ(ReadBytes(s.dir.path / "one.wad"), expected);

    std::FILE *none = OpenFile(PathIn(s, "none.wad").c_str(), "wb");
    // The lookup has to fail before any header is written, or the file would not stay empty.
    EXPECT_FALSE(ExtractEntry(none, "NOSUCH", kExtractPwad));
    CloseFile(none);
    EXPECT_TRUE(ReadBytes(s.dir.path / "none.wad").empty());
    EndSample(&s);
}

TEST(WriteRawWad, OneEntryPwadOfAFile) {
    Sample s;
    StartSample(&s);
    struct Case {
        std::string data;
    } const cases[] = {{""}, {"x"}, {std::string(70000, 'q')}};
    // The sizes cover no data, a single byte, and 70000 bytes, which is more than a 16-bit size
    // can hold.
    for (const Case &c : cases) {
        WriteBytes(s.dir.path / "in.raw", SampleBytes(c.data));
        std::FILE *in = OpenFile(PathIn(s, "in.raw").c_str(), "rb");
        std::FILE *out = OpenFile(PathIn(s, "out.wad").c_str(), "wb");
        ASSERT_TRUE(WriteRawWad(out, in, "DEMO1"));
        CloseFile(in);
        // Closing flushes the buffered output, so it has to happen before the file is read back.
        CloseFile(out);
        SampleWad wad = ReadSampleWad(s.dir.path / "out.wad");
        ASSERT_EQ(wad.magic, "PWAD");
        ASSERT_EQ(wad.dir.size(), 1u);
        // The data follows the 12-byte header and the single 16-byte entry.
        EXPECT_EQ(wad.dir[0].offset, 28);
        EXPECT_EQ(wad.dir[0].size, static_cast<int32_t>(c.data.size()));
        // Compares all eight raw bytes, since the NUL padding would not show in a name turned into
        // a string.
        EXPECT_EQ(std::string(wad.dir[0].name, 8), std::string("DEMO1\0\0\0", 8));
        EXPECT_EQ(wad.bytes.size(), 28 + c.data.size());
        EXPECT_EQ(SampleLumpData(wad, 0), SampleBytes(c.data));
    }
    EndSample(&s);
}

TEST(PathIsOpenWad, ComparesResolvedPaths) {
    Sample s;
    StartSample(&s);
    ASSERT_GT(WritePwad(s, "Level.wad", SampleLevel("E1M1", "p")), 0);
    std::filesystem::create_directory(s.dir.path / "sub");
    std::filesystem::create_symlink(s.dir.path / "Level.wad", s.dir.path / "sub" / "link.wad");
    // A hard link has a path of its own that does not resolve to main.wad, so it can be matched
    // only by the identity of the file.
    std::filesystem::create_hard_link(s.dir.path / "main.wad", s.dir.path / "sub" / "hard.wad");
    const std::string dir = s.dir.path.string();
    // The relative paths work because StartSample made the directory current. "main.wa" rules out
    // a match on a prefix, and "sub/main.wad" a match on the file name alone. "sub/LINK.WAD" needs
    // the case ignored before the link can be followed.
    struct Case {
        std::string path;
        bool inUse;
    } const cases[] = {
        {dir + "/main.wad", true}, {"main.wad", true},         {"./main.wad", true},
        {"MAIN.WAD", true},        {"sub/../Main.Wad", true},  {".//main.wad", true},
        {"LEVEL.WAD", true},       {dir + "/level.wad", true}, {"main.wa", false},
        {"sub/main.wad", false},   {"other.wad", false},       {"", false},
        {"sub/LINK.WAD", true},    {"sub/hard.wad", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PathIsOpenWad(c.path.c_str()), c.inUse) << c.path;
    EndSample(&s);
}

TEST(WadCommands, RefuseToOverwriteAnOpenWad) {
    Sample s;
    StartSample(&s);
    ASSERT_GT(WritePwad(s, "E1M1.WAD", SampleLevel("E1M1", "p")), 0);
    WriteBytes(s.dir.path / "raw.lmp", SampleBytes("raw"));
    const std::vector<uint8_t> mainBytes = ReadBytes(s.dir.path / "main.wad");
    const std::vector<uint8_t> pwadBytes = ReadBytes(s.dir.path / "E1M1.WAD");

    BuildWadFile("./main.wad");
    GroupWadFile("MAIN.WAD");
    // The output name comes from the object, E1M1 giving E1M1.WAD, which is why the loaded PWAD
    // has that name.
    InsertRawFile("raw.lmp", "E1M1");
    ExtractToRawFile("PLAYPAL", "e1m1.wad");
    SaveEntryAsWad("PLAYPAL", "./E1M1.WAD");
    const std::string refusal = "is in use here and cannot be overwritten.";
    size_t refusals = 0;
    for (size_t at = s.output.find(refusal); at != std::string::npos;
         at = s.output.find(refusal, at + 1))
        refusals++;
    // One refusal for each of the five commands above.
    EXPECT_EQ(refusals, 5u) << s.output;
    EXPECT_NE(s.output.find("File E1M1.WAD is in use here and cannot be overwritten."),
              std::string::npos);
    // The message alone would not prove that the files were left as they were.
    EXPECT_EQ(ReadBytes(s.dir.path / "main.wad"), mainBytes);
    EXPECT_EQ(ReadBytes(s.dir.path / "E1M1.WAD"), pwadBytes);
    EndSample(&s);
}

TEST(WadCommands, InsertWritesAOneEntryPwadNamedAfterTheObject) {
    Sample s;
    StartSample(&s);
    WriteBytes(s.dir.path / "empty.raw", {});
    InsertRawFile("empty.raw", "EMPTY");
    EXPECT_NE(s.output.find("Including new object EMPTY in file EMPTY.WAD"), std::string::npos);
    // Empty input still gives a complete WAD of 28 bytes, whose entry has size 0 and an offset
    // equal to the end of the file.
    EXPECT_EQ(ReadBytes(s.dir.path / "EMPTY.WAD"),
              SampleBytes(std::string("PWAD\1\0\0\0\14\0\0\0\34\0\0\0\0\0\0\0EMPTY\0\0\0", 28)));

    InsertRawFile("missing.raw", "GONE");
    EXPECT_NE(s.output.find("Input file missing.raw not found"), std::string::npos);
    // A missing input must not leave an output file behind.
    EXPECT_FALSE(FileExists("GONE.WAD"));
    EndSample(&s);
}

TEST(WadCommands, ExtractAndSaveOfAMissingNameWriteNothing) {
    Sample s;
    StartSample(&s);
    WriteBytes(s.dir.path / "keep.wad", SampleBytes("keep"));
    ExtractToRawFile("NOSUCH", "out.raw");
    // The target exists, so opening it for writing before the name is found would already empty
    // it.
    SaveEntryAsWad("NOSUCH", "keep.wad");
    EXPECT_NE(s.output.find("Entry not in master directory"), std::string::npos);
    EXPECT_FALSE(FileExists("out.raw"));
    EXPECT_EQ(ReadBytes(s.dir.path / "keep.wad"), SampleBytes("keep"));

    // The same target is replaced once the name is found, here given in lower case.
    SaveEntryAsWad("flat1", "keep.wad");
    EXPECT_NE(s.output.find("Saving directory entry data to keep.wad"), std::string::npos);
    SampleWad saved = ReadSampleWad(s.dir.path / "keep.wad");
    ASSERT_EQ(saved.dir.size(), 1u);
    EXPECT_EQ(SampleName(saved.dir[0]), "FLAT1");
    EXPECT_EQ(SampleLumpData(saved, 0), SampleBytes("flatflat"));

    // A marker is an entry that exists with no data, so it gives an empty file, where a missing
    // name gives none.
    ExtractToRawFile("E1M1", "marker.raw");
    EXPECT_TRUE(FileExists("marker.raw"));
    EXPECT_TRUE(ReadBytes(s.dir.path / "marker.raw").empty());
    EndSample(&s);
}

} // namespace
