/*
 * Checks the directory and WAD listings, starting with the two helpers they rest on, the column
 * formatter FormatNumber and the wildcard matcher NameMatchesMask. The later tests load sample
 * WADs, run a listing command and examine the captured console text or the file written.
 * EntryLines picks the entry lines out of that text and ListedNames cuts the names from them by
 * column, so a change to the listing layout has to be made in both helpers as well as in the
 * literal lines.
 */
#include "app/listings.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "wad/build_samples.h"

namespace {

// FormatNumber takes the address of the value and the first character of the format gives its size
// in bytes, so the formats passed here must start with 4. The result ends at the NUL, which lets
// the cases compare padding and cutting exactly.
std::string Format32(const char *format, int32_t value, int width, int *length = nullptr) {
    char out[64];
    int n = FormatNumber(format, &value, out, width);
    if (length)
        *length = n;
    return out;
}

// The length is that of the whole number with sign and commas, before padding or cutting: 1234567
// in 7 columns shows "1,234,5" but still reports 9. A caller can tell from length > width that
// digits were lost.
struct FormatCase {
    const char *format;
    int32_t value;
    int width;
    const char *expected;
    int length;
};

// Covers blanks or zeros on the left, grouping and overflow of the column. With z the sign comes
// before the zeros, so -42 in 6 columns is "-00042", and a width of 0 gives an empty string.
// INT32_MIN is there because its magnitude, 2147483648, does not fit a signed 32-bit value and
// cannot be had by plain negation.
TEST(FormatNumber, FourByteValues) {
    const FormatCase cases[] = {
        {"4,", 1234567, 10, " 1,234,567", 9},
        {"4,", 999, 7, "    999", 3},
        {"4,", 1000, 7, "  1,000", 5},
        {"4,", 0, 7, "      0", 1},
        {"4,", 100000, 7, "100,000", 7},
        {"4,", 1234567, 7, "1,234,5", 9}, // cut on the right
        {"4,", -1234, 7, " -1,234", 6},
        {"4,", -123, 7, "   -123", 4},
        {"4,", INT32_MIN, 14, "-2,147,483,648", 14},
        {"4,", INT32_MAX, 13, "2,147,483,647", 13},
        {"4 ", 1234567, 10, "   1234567", 7},
        {"4", 1234567, 10, "   1234567", 7},
        {"4z", 42, 6, "000042", 2},
        {"4z", -42, 6, "-00042", 3},
        {"4z", 123456, 3, "123", 6},
        {"4,", 5, 0, "", 1},
    };
    for (const FormatCase &c : cases) {
        int length = -1;
        EXPECT_EQ(Format32(c.format, c.value, c.width, &length), c.expected)
            << c.format << " " << c.value << " width " << c.width;
        EXPECT_EQ(length, c.length) << c.format << " " << c.value;
    }
}

TEST(FormatNumber, ReadsOnlyTheGivenSize) {
    char out[16];
    int16_t w = 42;
    EXPECT_EQ(FormatNumber("2z", &w, out, 5), 2);
    EXPECT_STREQ(out, "00042");

    // The bytes after a 2-byte value must not be read into it.
    int16_t pair[2] = {-5, 0x7777};
    // Read as four little-endian bytes the pair would be 0x7777FFFB, a large positive number,
    // instead of -5.
    FormatNumber("2", pair, out, 4);
    EXPECT_STREQ(out, "  -5");

    int8_t b[4] = {-128, 1, 1, 1};
    FormatNumber("1,", b, out, 5);
    EXPECT_STREQ(out, " -128");

    // The 16-bit counterpart of the INT32_MIN case: 32768 does not fit an int16_t, so the sign has
    // to be taken off in a wider type.
    int16_t big = -32768;
    FormatNumber("2,", &big, out, 8);
    EXPECT_STREQ(out, " -32,768");
}

// A trailing * takes any rest, even none, so "E1M" matches "E1M*", while ? needs exactly one
// character, so "THING" fails "THING?". Case is ignored on both sides. Without a * the lengths
// must agree too: "E1M10" and "E1M1" fail either way round.
TEST(NameMatchesMask, Masks) {
    struct Case {
        const char *name;
        const char *mask;
        bool match;
    } const cases[] = {
        {"E1M1", "E1M*", true},
        {"E1M9", "E1M*", true},
        {"THINGS", "E1M*", false},
        {"E1M", "E1M*", true},
        {"E1", "E1M*", false},
        {"THINGS", "THING?", true},
        {"THING", "THING?", false},
        {"THINGSX", "THING?", false},
        {"E1M1", "?1M1", true},
        {"E2M1", "?1M1", false},
        {"E1M1", "e1m1", true},
        {"e1m1", "E1M1", true},
        {"E1M1", "E1M1", true},
        {"E1M10", "E1M1", false},
        {"E1M1", "E1M10", false},
        {"PLAYPAL", "*", true},
        {"", "*", true},
        {"", "", true},
        {"A", "", false},
        {"", "?", false},
        {"ABCDEFGH", "ABCDEFGH", true},
        {"ABCDEFGH", "ABCDEFGHI", false},
        {"ABCDEFGH", "????????", true},
        {"ABCDEFGH", "???????", false},
        {"ABCDEFGH", "ABCDEFGH*", true},
        {"D_E1M1", "D_*", true},
        {"DS", "D_*", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NameMatchesMask(c.name, c.mask), c.match) << c.name << " / " << c.mask;
}

TEST(NameMatchesMask, ReadsAtMostEightNameCharacters) {
    // A directory name of 8 characters has no terminator.
    const char name[12] = {'S', 'W', '1', 'B', 'R', 'N', '2', 'X', 'Z', 'Z', 'Z', 0};
    EXPECT_TRUE(NameMatchesMask(name, "SW1BRN2X"));
    // The ninth byte of the array is a Z as well, so this mask would match if the name were read
    // beyond its 8 characters.
    EXPECT_FALSE(NameMatchesMask(name, "SW1BRN2XZ"));
    EXPECT_TRUE(NameMatchesMask(name, "SW1*"));
}

} // namespace

// Directory listings of sample WADs.
namespace {

// The lines of the console output that are listing entry lines.
std::vector<std::string> EntryLines(const std::string &text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // A last line without a newline still counts; at then becomes size + 1 and the loop ends.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        // A line after a pause starts behind the erased prompt.
        size_t cr = line.rfind('\r');
        if (cr != std::string::npos)
            line = line.substr(cr + 1);
        // The slot number is right-aligned in columns 0 to 5 and " - " follows at column 6. Only
        // four blanks are asked for, so that two-digit slots pass too, and the title and column
        // headings fail because they start with three.
        if (line.rfind("    ", 0) == 0 && line.find(" - ") == 6)
            lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// The names of the listed entries.
std::vector<std::string> ListedNames(const std::string &text) {
    std::vector<std::string> names;
    for (const std::string &line : EntryLines(text)) {
        // The name starts at column 15: 6 for the slot, 3 for " - ", 4 for the entry number and 2
        // blanks. A line shorter than that would make substr throw.
        std::string name = line.substr(15, 8);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        names.push_back(name);
    }
    return names;
}

// Overlapping matches count as well. The unnamed namespace keeps this apart from the function of
// the same name in the dump tests.
size_t CountOf(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

TEST(ListDirectory, MainWadScreenFormat) {
    Sample s;
    // Data starts after the 12-byte header, so PLAYPAL lies at 12, BIG at 12 + 20 = 32 (x20) and
    // the level at 32 + 1234567 = 1234599 (x12d6a7). The size of BIG needs 9 characters and is cut
    // to the 7 of its column.
    s.mainLumps = {{"PLAYPAL", SampleBytes("main palette 20 byte")},
                   {"BIG", std::vector<uint8_t>(1234567, 7)}};
    s.mainLumps = Concat(s.mainLumps, SampleLevel("E1M1", "main"));
    StartSample(&s);
    s.output.clear();
    ListDirectories(kDirMain, nullptr, nullptr);
    const std::string path = PathIn(s, "main.wad");
    std::string expected = "   The Master Directory\n"
                           "   ==================== " +
                           path +
                           " Entries= 13\n\n"
                           "   file entry# Name____   ___Size  _____Start  (hex)\n"
                           "     0 -    0  PLAYPAL         20          12  x00000c\n"
                           "     0 -    1  BIG        1,234,5          32  x000020\n"
                           "\n"
                           "     0 -    2  E1M1             0   1,234,599  x12d6a7\n"
                           "     0 -    3  THINGS          16   1,234,599  x12d6a7\n";
    // Only the start is compared literally. E1M1 and THINGS share an offset because a marker has
    // size 0, and the empty line before E1M1 sets the level apart.
    EXPECT_EQ(s.output.substr(0, expected.size()), expected);
    // Two single lumps, the level marker and its ten lumps make 13.
    EXPECT_EQ(EntryLines(s.output).size(), 13u);
    // The screen listing ends with "\n" and the command adds "\n\n".
    EXPECT_EQ(s.output.substr(s.output.size() - 3), "\n\n\n");
    EndSample(&s);
}

TEST(ListDirectory, Masks) {
    Sample s;
    StartSample(&s);
    struct Case {
        const char *mask;
        std::vector<std::string> names;
    } const cases[] = {
        {"E1M*", {"E1M1", "E1M2"}},
        {"THING?", {"THINGS", "THINGS", "THINGS"}},
        {"?1M1", {"E1M1"}},
        {"F_*", {"F_START", "F_END"}},
        {"NOTHING", {}},
    };
    for (const Case &c : cases) {
        s.output.clear();
        // A "*" as the file name keeps the listing on the screen, just as null does.
        ListDirectories(kDirMain, c.mask, "*");
        EXPECT_EQ(ListedNames(s.output), c.names) << c.mask;
        // A mask lists without the empty lines before markers.
        EXPECT_EQ(s.output.find("\n\n     0"), std::string::npos) << c.mask;
    }
    EndSample(&s);
}

// When a PWAD supplies a level, the main listing keeps the marker's line, names the PWAD there and
// leaves out the ten lumps behind it.
TEST(ListDirectory, ReplacedLevelIsOneLine) {
    Sample s;
    StartSample(&s);
    int slot = WritePwad(s, "a.wad", SampleLevel("E1M2", "pwad"));
    ASSERT_GT(slot, 0);
    s.output.clear();
    ListDirectories(kDirMain, nullptr, nullptr);
    const std::string replaced =
        "     0 -   12  E1M2      ********* replaced by " + PathIn(s, "a.wad") + "\n";
    EXPECT_NE(s.output.find(replaced), std::string::npos) << s.output;
    std::vector<std::string> names = ListedNames(s.output);
    // 38 entries less E1M2's ten lumps.
    EXPECT_EQ(names.size(), 28u);
    EXPECT_EQ(CountOf(s.output, "THINGS"), 2u);
    std::vector<std::string> lines = EntryLines(s.output);
    ASSERT_GT(lines.size(), 13u);
    EXPECT_EQ(lines[13].substr(0, 23), "     0 -   23  E2M3    ");

    // DIRW lists the PWAD itself, with its slot number.
    s.output.clear();
    ListPwadDirectory(slot, nullptr, nullptr);
    EXPECT_EQ(s.output.rfind("   PWAD File Directory \n", 0), 0u) << s.output;
    EXPECT_EQ(ListedNames(s.output).size(), 11u);
    // The first column is the WadTable slot, 1 here, where the main WAD shows 0.
    EXPECT_EQ(EntryLines(s.output)[1].substr(0, 24), "     1 -    1  THINGS   ");
    EndSample(&s);
}

TEST(ListDirectory, ScreenPausesAndEscAborts) {
    Sample s;
    for (int i = 0; i < 60; i++)
        s.mainLumps.push_back({"L" + std::to_string(i), SampleBytes("x")});
    StartSample(&s);
    // The counter starts at 5: the first pause follows the 19th line, the
    // next ones every 22 lines.
    SetConsoleInputText("x\x1b");
    s.output.clear();
    ListDirectories(kDirMain, "*", nullptr);
    SetConsoleInputText("");
    EXPECT_EQ(CountOf(s.output, " [Esc to abort ] "), 2u);
    EXPECT_EQ(CountOf(s.output, "\r                \r"), 2u);
    std::vector<std::string> names = ListedNames(s.output);
    // 19 lines up to the first pause and 22 up to the second make 41; names count from L0, so the
    // last is L40.
    ASSERT_EQ(names.size(), 41u);
    EXPECT_EQ(names.back(), "L40");
    size_t pause = s.output.find(" [Esc to abort ] ");
    EXPECT_EQ(ListedNames(s.output.substr(0, pause)).size(), 19u);

    // At the end of input every pause goes on.
    s.output.clear();
    ListDirectories(kDirAll, "*", nullptr);
    EXPECT_EQ(ListedNames(s.output).size(), 60u);
    EXPECT_EQ(CountOf(s.output, " [Esc to abort ] "), 2u);
    EndSample(&s);
}

// The three rounds write the same file, so a listing that added to the old text would fail the
// name count. Of these masks only "*" ends in a form feed.
TEST(ListDirectory, ToAFile) {
    Sample s;
    StartSample(&s);
    struct Case {
        const char *mask;
        bool formFeed;
    } const cases[] = {{"*", true}, {"E1M*", false}, {nullptr, false}};
    for (const Case &c : cases) {
        s.output.clear();
        ListDirectories(kDirMain, c.mask, "LIST.TXT");
        EXPECT_NE(s.output.find("Listing Master Directory to LIST.TXT"), std::string::npos);
        EXPECT_TRUE(ListedNames(s.output).empty()) << "nothing listed on the screen";
        std::vector<uint8_t> bytes = ReadBytes(s.dir.path / "LIST.TXT");
        std::string text(bytes.begin(), bytes.end());
        EXPECT_EQ(text.rfind("   The Master Directory\n", 0), 0u);
        const std::string end = c.formFeed ? "\f\nEnd of file.\n" : "\nEnd of file.\n";
        ASSERT_GE(text.size(), end.size());
        EXPECT_EQ(text.substr(text.size() - end.size()), end) << (c.mask ? c.mask : "none");
        EXPECT_EQ(CountOf(text, "\f"), c.formFeed ? 1u : 0u);
        // The test for null has to come first, as the last case has no mask. E1M* leaves the two
        // markers E1M1 and E1M2; the others list all 38 entries.
        EXPECT_EQ(ListedNames(text).size(), c.mask && c.mask[0] == 'E' ? 2u : 38u);
    }
    s.output.clear();
    ListDirectories(kDirAll, "*", "ALL.TXT");
    EXPECT_NE(s.output.find("Listing Directory to ALL.TXT"), std::string::npos);
    EndSample(&s);
}

TEST(ListDirectory, PwadByNumber) {
    Sample s;
    // MAP names in the main WAD set LevelNaming to 2. Markers are recognised under the current
    // naming only, so the PWADs loaded below have to use MAP names too.
    s.mainLumps = Concat(SampleLevel("MAP01", "main"), SampleLevel("MAP02", "main"));
    StartSample(&s);
    ASSERT_EQ(LevelNaming, 2);
    ASSERT_EQ(WritePwad(s, "one.wad", SampleLevel("MAP01", "one")), 1);
    std::vector<TestLump> two = SampleLevel("MAP02", "two");
    two.push_back({"MAPINFO", SampleBytes("info")});
    two.push_back({"DEMO1", SampleBytes("demo")});
    ASSERT_EQ(WritePwad(s, "two.wad", two), 2);

    // DIRW * 2: the screen.
    s.output.clear();
    ListPwadDirectory(2, "*", nullptr);
    EXPECT_EQ(ListedNames(s.output),
              (std::vector<std::string>{"MAP02", "THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES",
                                        "SEGS", "SSECTORS", "NODES", "SECTORS", "REJECT",
                                        "BLOCKMAP", "MAPINFO", "DEMO1"}));
    EXPECT_EQ(EntryLines(s.output)[0].substr(0, 9), "     2 - ");
    EXPECT_EQ(DirwNumber, 2);

    // DIRW MAP* OUT.TXT 2: the file, with a form feed.
    s.output.clear();
    ListPwadDirectory(2, "MAP*", "OUT.TXT");
    EXPECT_NE(s.output.find("Listing directory of " + PathIn(s, "two.wad") + " to OUT.TXT"),
              std::string::npos);
    std::vector<uint8_t> bytes = ReadBytes(s.dir.path / "OUT.TXT");
    std::string text(bytes.begin(), bytes.end());
    // The extra parentheses keep the preprocessor from taking the commas inside the braces as
    // macro argument separators.
    EXPECT_EQ(ListedNames(text), (std::vector<std::string>{"MAP02", "MAPINFO"}));
    // Form feed, newline, the 12 characters of the text and the last newline make 15. MAP* gets
    // the form feed here, although E1M* on the main WAD above does not.
    EXPECT_EQ(text.substr(text.size() - 15), "\f\nEnd of file.\n");

    struct Case {
        int number;
    } const inactive[] = {{3}, {0}, {33}, {-1}};
    for (const Case &c : inactive) {
        s.output.clear();
        ListPwadDirectory(c.number, nullptr, nullptr);
        EXPECT_NE(s.output.find("Wad file# " + std::to_string(c.number) + " not active"),
                  std::string::npos);
        EXPECT_TRUE(EntryLines(s.output).empty());
    }
    // The refused numbers must leave the last valid one in place.
    EXPECT_EQ(DirwNumber, 2);
    EndSample(&s);
}

// The WAD was opened as main.wad, so the check has to see through both the "./" and the upper
// case. Comparing the bytes afterwards shows that the file was not even opened for writing and
// emptied.
TEST(ListDirectory, RefusesToWriteOverAnOpenWad) {
    Sample s;
    StartSample(&s);
    const std::vector<uint8_t> before = ReadBytes(s.dir.path / "main.wad");
    ListDirectories(kDirMain, "*", "./MAIN.WAD");
    EXPECT_NE(s.output.find("File ./MAIN.WAD is in use here and cannot be overwritten."),
              std::string::npos);
    EXPECT_EQ(ReadBytes(s.dir.path / "main.wad"), before);
    EndSample(&s);
}

TEST(ListDirectory, ResourceWads) {
    Sample s;
    StartSample(&s);
    std::vector<TestLump> lumps = {
        {"S_START", {}}, {"IMPXA1", SampleBytes("imp")},   {"S_END", {}},
        {"F_START", {}}, {"FLOOR1", SampleBytes("floor")}, {"F_END", {}}};
    WriteBytes(s.dir.path / "res.wad", BuildWad("IWAD", lumps));
    // The record keeps the pointer and does not own the path, so the buffer is static and outlives
    // the test body.
    static char sprite[kPathField];
    std::snprintf(sprite, sizeof sprite, "%s", PathIn(s, "res.wad").c_str());
    ASSERT_EQ(OpenResourceWad(sprite, &SpriteWadRecord, 'S'), 1);
    // Opening fills the record only; listings go through this pointer, which pointed to the main
    // WAD until now.
    SpriteWad = &SpriteWadRecord;

    s.output.clear();
    ListDirectories(kDirSprites, nullptr, nullptr);
    EXPECT_EQ(s.output.rfind("   PWAD File Directory \n   ==================== " +
                                 std::string(sprite) + " Entries= 3\n",
                             0),
              0u)
        << s.output;
    // The file holds six entries, but only the run from S_START to S_END belongs to the sprites,
    // which is also why the heading says 3.
    EXPECT_EQ(ListedNames(s.output), (std::vector<std::string>{"S_START", "IMPXA1", "S_END"}));
    // The flats still come from the main WAD.
    s.output.clear();
    ListDirectories(kDirFlats, nullptr, nullptr);
    EXPECT_EQ(s.output.rfind("   The Master Directory\n", 0), 0u);

    s.output.clear();
    ListWads();
    EXPECT_NE(s.output.find("Sprite = " + std::string(sprite)), std::string::npos);
    EXPECT_NE(s.output.find("Flat   = " + PathIn(s, "main.wad")), std::string::npos);
    // A resource WAD is open here too: listings never write over it.
    ListDirectories(kDirMain, "*", sprite);
    EXPECT_NE(s.output.find("is in use here and cannot be overwritten."), std::string::npos);
    EndSample(&s);
}

TEST(ListWads, MainResourcesAndPatches) {
    Sample s;
    StartSample(&s);
    // Patch lines follow the LevelTable, not the slots: levels of the main WAD come first, then
    // E3M3, which only a.wad supplies. So a.wad appears twice with b.wad in between, and E2M3 gets
    // no line because the main WAD still supplies it.
    ASSERT_EQ(WritePwad(s, "a.wad", Concat(SampleLevel("E1M1", "a"), SampleLevel("E3M3", "a"))), 1);
    ASSERT_EQ(WritePwad(s, "b.wad", SampleLevel("E1M2", "b")), 2);
    s.output.clear();
    ListWads();
    char line[200];
    const std::string main = PathIn(s, "main.wad");
    std::string expected;
    std::snprintf(line, sizeof line, "IWAD  == %-30s  (Main file)\n", main.c_str());
    expected += line;
    std::snprintf(line, sizeof line, "Sprite = %-30s  -----------\n", main.c_str());
    expected += line;
    std::snprintf(line, sizeof line, "Flat   = %-30s  -----------\n", main.c_str());
    expected += line;
    std::snprintf(line, sizeof line, "Texture= %-30s  -----------\n", main.c_str());
    expected += line;
    // The first element spells out std::tuple to fix the type of the list; the braced ones after
    // it could not be deduced alone.
    for (auto [slot, file, level] :
         {std::tuple{1, "a.wad", "E1M1"}, {2, "b.wad", "E1M2"}, {1, "a.wad", "E3M3"}}) {
        std::snprintf(line, sizeof line, "PWAD %2d  %-30s  (Patch for %s)\n", slot,
                      PathIn(s, file).c_str(), level);
        expected += line;
    }
    // Plain output starts the first positioned line on a line of its own.
    std::string shown = s.output[0] == '\n' ? s.output.substr(1) : s.output;
    EXPECT_EQ(shown, expected + "\n");
    EndSample(&s);
}

} // namespace
