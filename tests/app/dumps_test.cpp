/*
 * Checks the hex dump from a single line up to whole WAD entries. AppendDumpLine and PcCharUtf8
 * are tested against literal text first. The entry tests then build their expected dumps with
 * DumpLines, which calls AppendDumpLine itself, so those comparisons prove headings, order and
 * endings rather than the line format. Sample tests run between StartSample and EndSample and
 * clear s.output to drop what loading printed.
 */
#include "app/dumps.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/listings.h"
#include "wad/build_samples.h"

namespace {

TEST(DumpLine, FullLine) {
    uint8_t bytes[16];
    for (int i = 0; i < 16; i++)
        bytes[i] = static_cast<uint8_t>('A' + i);
    // Codes 0 and 31 show as a dot in the text column, while 32, the first printable one, shows as
    // itself.
    bytes[3] = 0;
    bytes[4] = 31;
    bytes[5] = 32;
    std::string line;
    AppendDumpLine(line, 0x30, bytes, 16);
    EXPECT_EQ(
        line,
        "0030:  41 42 43 00 1F 20 47 48 49 4A 4B 4C 4D 4E 4F 50 \u2502 ABC.. GHIJKLMNOP \u2502\n");
}

// The 12 missing bytes are padded on both sides, 3 columns each in the hex part and 1 each in the
// text, so the closing bar stays in line.
TEST(DumpLine, ShortLastLineIsPadded) {
    const uint8_t bytes[4] = {'W', 'A', 'D', '!'};
    std::string line;
    AppendDumpLine(line, 16, bytes, 4);
    EXPECT_EQ(line, "0010:  57 41 44 21" + std::string(12 * 3, ' ') + " \u2502 WAD!" +
                        std::string(12, ' ') + " \u2502\n");
}

TEST(DumpLine, HighCharactersAreThePcCharacterSet) {
    const uint8_t bytes[5] = {0xB3, 0xC4, 0xDB, 0x7F, 0xFE};
    std::string line;
    // Four digits are only the minimum for the offset: 0x12345 prints all five, which makes the
    // prefix 5 + 3 + 14 = 22 characters.
    AppendDumpLine(line, 0x12345, bytes, 5);
    EXPECT_EQ(line.substr(0, 22), "12345:  B3 C4 DB 7F FE");
    // In the search text the first bar is the column border and the second is byte B3 itself; 7F
    // has a glyph too, not the dot of the low control codes.
    EXPECT_NE(line.find("\u2502 \u2502\u2500\u2588\u2302\u25A0"), std::string::npos) << line;
}

TEST(PcChars, AsciiIsItself) {
    EXPECT_STREQ(PcCharUtf8('A'), "A");
    EXPECT_STREQ(PcCharUtf8(' '), " ");
    EXPECT_STREQ(PcCharUtf8(0x80), "\u00C7");
    EXPECT_STREQ(PcCharUtf8(0xFF), "\u00A0");
}

} // namespace

// Dumps of sample WAD entries.
namespace {

// Moves on by one character after a match, so overlapping matches count too.
size_t CountOf(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

// Steps by 16 and gives the last line what is left: 20 bytes make a line of 16 at offset 0 and one
// of 4 at offset 16. No bytes give an empty string.
std::string DumpLines(const uint8_t *bytes, size_t count) {
    std::string out;
    for (size_t at = 0; at < count; at += 16)
        AppendDumpLine(out, static_cast<int32_t>(at), bytes + at,
                       static_cast<int>(std::min<size_t>(16, count - at)));
    return out;
}

TEST(DumpEntry, TwentyByteEntryOnTheScreen) {
    Sample s;
    StartSample(&s);
    s.output.clear();
    DumpMainEntry("PLAYPAL", nullptr);
    const std::string data = "main palette 20 byte";
    const std::string expected =
        "Dump  " + PathIn(s, "main.wad") + "\n" +
        "Contents of entry 1 PLAYPAL (size = 20 bytes):\n\n" +
        DumpLines(reinterpret_cast<const uint8_t *>(data.data()), data.size()) + "\n\n";
    EXPECT_EQ(s.output, expected);
    // Spelled out by hand, since the comparison above takes its lines from the same function as
    // the dump.
    EXPECT_NE(s.output.find("0010:  62 79 74 65" + std::string(36, ' ') + " \u2502 byte" +
                            std::string(12, ' ') + " \u2502\n"),
              std::string::npos);
    EndSample(&s);
}

// The lower-case argument must find THINGS, and the number counts matches of the name, not
// directory positions.
TEST(DumpEntry, EveryEntryOfTheNameNumberedFromOne) {
    Sample s;
    StartSample(&s);
    s.output.clear();
    DumpMainEntry("things", nullptr);
    EXPECT_NE(s.output.find("Contents of entry 1 THINGS (size = 16 bytes):"), std::string::npos);
    EXPECT_NE(s.output.find("Contents of entry 2 THINGS (size = 16 bytes):"), std::string::npos);
    EXPECT_NE(s.output.find("Contents of entry 3 THINGS (size = 16 bytes):"), std::string::npos);
    EXPECT_EQ(CountOf(s.output, "Contents of entry"), 3u);
    // Each from its own level.
    EXPECT_LT(s.output.find("main:E1M1:"), s.output.find("main:E1M2:"));
    EXPECT_LT(s.output.find("main:E1M2:"), s.output.find("main:E2M3:"));
    EndSample(&s);
}

TEST(DumpEntry, ToAFile) {
    Sample s;
    StartSample(&s);
    s.output.clear();
    DumpMainEntry("ENDOOM", "DUMP.TXT");
    EXPECT_NE(s.output.find("Dumping directory entry data to DUMP.TXT"), std::string::npos);
    EXPECT_EQ(s.output.find("Contents of entry"), std::string::npos);
    // The command got a bare name, so the sample's directory has to be the current one.
    std::vector<uint8_t> bytes = ReadBytes(s.dir.path / "DUMP.TXT");
    const std::string expected = "Dump  " + PathIn(s, "main.wad") + "\n" +
                                 "Contents of entry 1 ENDOOM (size = 5 bytes):\n\n" +
                                 DumpLines(reinterpret_cast<const uint8_t *>("bye!!"), 5) +
                                 "\nEnd of file.\n";
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
    EndSample(&s);
}

// A name the WAD does not hold: the heading all the same, then the message.
TEST(DumpEntry, AMissingNameStillGetsTheHeading) {
    Sample s;
    StartSample(&s);
    const std::string heading = "Dump  " + PathIn(s, "main.wad") + "\n";
    // Null and "*" both mean the screen. The cast gives the list one element type; a plain nullptr
    // beside the strings would stop the deduction.
    for (const char *output : {static_cast<const char *>(nullptr), "*", "DUMP.TXT"}) {
        s.output.clear();
        DumpMainEntry("NOSUCH", output);
        EXPECT_NE(s.output.find("Entry not in master directory"), std::string::npos) << s.output;
        EXPECT_EQ(s.output.find("Contents of entry"), std::string::npos);
        if (output && output[0] != '*') {
            std::vector<uint8_t> bytes = ReadBytes(s.dir.path / output);
            // The message goes to the console only; the file holds just the heading and the
            // closing line.
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), heading + "\nEnd of file.\n");
        } else {
            EXPECT_EQ(s.output.find(heading), 0u) << s.output;
        }
    }
    EndSample(&s);
}

TEST(DumpEntry, ScreenPauseSkipsOrEnds) {
    Sample s;
    s.mainLumps = {{"BIG", std::vector<uint8_t>(1000, 'a')},
                   {"BIG", std::vector<uint8_t>(1000, 'b')},
                   {"BIG", std::vector<uint8_t>(40, 'c')}};
    StartSample(&s);
    // The counter starts at 3 and the heading adds 2: the first pause comes
    // after 18 lines, that is 288 bytes of 1000.
    SetConsoleInputText("s\x1b");
    s.output.clear();
    DumpMainEntry("BIG", nullptr);
    // Empties the input so that no leftover key can answer a later prompt.
    SetConsoleInputText("");
    EXPECT_EQ(CountOf(s.output, "[28% - Esc to abort, S(kip) entry ]"), 1u) << s.output;
    EXPECT_EQ(CountOf(s.output, "Esc to abort, S(kip) entry ]"), 2u);
    const std::string aLine = "\u2502 " + std::string(16, 'a') + " \u2502";
    const std::string bLine = "\u2502 " + std::string(16, 'b') + " \u2502";
    EXPECT_EQ(CountOf(s.output, aLine), 18u) << "the first entry is skipped";
    EXPECT_EQ(CountOf(s.output, "Contents of entry 2 BIG"), 1u);
    // The second entry: lines go on until the count reaches 23 again.
    EXPECT_EQ(CountOf(s.output, bLine), 21u);
    EXPECT_EQ(CountOf(s.output, "Contents of entry 3"), 0u) << "Esc ends the dump";
    EXPECT_EQ(s.output.substr(s.output.size() - 2), "\n\n");
    EndSample(&s);
}

TEST(DumpEntry, PwadByNumber) {
    Sample s;
    StartSample(&s);
    std::vector<TestLump> lumps = SampleLevel("E1M1", "pwad");
    lumps.push_back({"TEXTURE1", SampleBytes("texture data")});
    ASSERT_EQ(WritePwad(s, "a.wad", lumps), 1);
    s.output.clear();
    DumpPwadEntry("TEXTURE1", nullptr, 1);
    EXPECT_EQ(s.output.rfind("Dump  " + PathIn(s, "a.wad") + "\n", 0), 0u) << s.output;
    EXPECT_NE(s.output.find("texture data"), std::string::npos);
    EXPECT_EQ(DumpwNumber, 1);
    EXPECT_NE(WadTable[1].state, kWadOpen) << "the PWAD is closed again";

    DumpPwadEntry("TEXTURE1", "OUT.TXT", 1);
    EXPECT_NE(s.output.find("Dumping directory entry from " + PathIn(s, "a.wad") + " to OUT.TXT"),
              std::string::npos);
    EXPECT_TRUE(FileExists("OUT.TXT"));

    s.output.clear();
    // Slot 4 is free, so the command must stop before it prints a heading.
    DumpPwadEntry("TEXTURE1", nullptr, 4);
    EXPECT_NE(s.output.find("Wad file# 4 not active"), std::string::npos);
    EXPECT_EQ(s.output.find("Dump  "), std::string::npos);
    EndSample(&s);
}

TEST(DumpEntryFreedoom, Playpal) {
    const char *freedoom = "/usr/share/games/doom/freedoom1.wad";
    if (!std::filesystem::exists(freedoom))
        GTEST_SKIP() << freedoom << " is not installed";
    ResetSampleWads();
    std::string output;
    SetConsoleCapture(&output);
    LoadSampleMain(freedoom);
    TempDir dir = MakeTempDir();
    const std::string file = (dir.path / "PAL.TXT").string();
    DumpMainEntry("PLAYPAL", file.c_str());
    ResetSampleWads();
    // The capture points at the local string, so it has to be dropped before the test returns.
    SetConsoleCapture(nullptr);

    SampleWad wad = ReadSampleWad(freedoom);
    std::vector<uint8_t> palette;
    // Stops at the first PLAYPAL, the one the dump calls entry 1.
    for (size_t i = 0; i < wad.dir.size() && palette.empty(); i++)
        if (SampleName(wad.dir[i]) == "PLAYPAL")
            palette = SampleLumpData(wad, i);
    // 14 * 768 = 10752 bytes, which at 16 a line make the 672 lines counted below.
    ASSERT_EQ(palette.size(), 14u * 768u);
    std::vector<uint8_t> bytes = ReadBytes(file);
    const std::string expected = std::string("Dump  ") + freedoom + "\n" +
                                 "Contents of entry 1 PLAYPAL (size = 10752 bytes):\n\n" +
                                 DumpLines(palette.data(), palette.size()) + "\nEnd of file.\n";
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
    EXPECT_EQ(CountOf(expected, " \u2502\n"), 672u);
    RemoveTempDir(dir);
}

} // namespace
