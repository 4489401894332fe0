// mavodiff as a program: usage, exit codes, damaged files, levels and lumps
// found in one file only, JSON lines, git's external-diff form, the text
// conversion and the picture.
#include <cstring>
#include <random>
#include <functional>

#include "nodebuilder/buildfail.h"
#include "nodebuilder/buildsteps.h"
#include "platform/process.h"
#include "screen/colors.h"
#include "support/png_read.h"
#include "support/temp_dir.h"
#include "tools/diff_fixture.h"

namespace {

// The field is cleared first, so a short name ends in zero bytes: "BRICK1" fills six and leaves
// two. No terminator is copied, so a name of eight characters fits exactly with none after it. A
// longer one would write past the field, so name must have at most eight characters.
void SetName(char field[8], const char *name) {
    std::memset(field, 0, 8);
    std::memcpy(field, name, std::strlen(name));
}

// The first list is taken by value and grown, so the caller's own list stays as it was. Order
// matters in the result: a level is a marker lump followed by its records, so whole lists are
// joined end to end and not mixed.
std::vector<WadLump> Concat(std::vector<WadLump> a, const std::vector<WadLump> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives each test a fresh temporary directory with the unedited three rooms in base.wad. TearDown
// removes the directory with whatever the test wrote there, so files made through Write need no
// cleanup of their own.
struct DiffFiles : ::testing::Test {
    void SetUp() override {
        dir = MakeTempDir();
        base = Write("base.wad", MakeLevelWad(ThreeRooms()));
    }
    void TearDown() override { RemoveTempDir(dir); }
    // Returns the full path, which is what RunDiff needs as an argument. The loops over damaged
    // files pass the same name again and again, so each round's file takes the place of the one
    // before it.
    std::string Write(const char *name, const std::vector<uint8_t> &bytes) {
        std::string path = (dir.path / name).string();
        WriteBytes(path, bytes);
        return path;
    }
    // The edit works on a newly built level each time, so edits from earlier calls do not add up.
    // A plain function such as Renumber can be passed as well as a lambda, and an empty edit gives
    // the same level as base.
    std::string WriteLevel(const char *name, const std::function<void(TestLevel &)> &edit) {
        TestLevel level = ThreeRooms();
        edit(level);
        return Write(name, MakeLevelWad(level));
    }
    TempDir dir;
    std::string base;
};

// One command line and what it must give. A non-empty out or err has to occur somewhere in that
// stream; an empty one means the stream must be entirely empty, so a report with a stray message
// on the error stream fails too.
struct UsageCase {
    std::vector<std::string> args; // "BASE" and "EDITED" stand for the files
    int code;
    const char *out;
    const char *err;
};

TEST_F(DiffFiles, UsageAndExitCodes) {
    std::string edited =
        WriteLevel("edited.wad", [](TestLevel &l) { l.sectors[1].floorHeight = 24; });
    // A level can be named after the two files, in either case of letters: map01 finds MAP01.
    // Naming a level that is in neither file is a usage error and not an empty report. --level
    // belongs to --png alone, so giving it without a picture is refused.
    const UsageCase cases[] = {
        {{}, kDiffUsage, "", "two files are needed"},
        {{"BASE"}, kDiffUsage, "", "two files are needed"},
        {{"--frobnicate", "BASE", "EDITED"}, kDiffUsage, "", "unknown option --frobnicate"},
        {{"BASE", "EDITED", "--png"}, kDiffUsage, "", "--png needs a value"},
        {{"--level", "MAP01", "BASE", "EDITED"},
         kDiffUsage,
         "",
         "--level chooses the level of --png"},
        {{"--textconv", "BASE", "EDITED"}, kDiffUsage, "", "--textconv takes one file"},
        {{"BASE", "EDITED", "MAP07"}, kDiffUsage, "", "no level MAP07 in"},
        {{"--help"}, kDiffSame, "EXIT STATUS", ""},
        {{"BASE", "BASE"}, kDiffSame, "", ""},
        {{"BASE", "EDITED"}, kDiffFound, "MAP01: Sector 1: floor height 0 -> 24", ""},
        {{"BASE", "EDITED", "map01"}, kDiffFound, "MAP01: Sector 1: floor height 0 -> 24", ""},
        {{"--", "BASE", "EDITED"}, kDiffFound, "MAP01: summary: Sectors 1 changed", ""},
        {{"BASE", "nowhere.wad"}, kDiffUnreadable, "", "nowhere.wad: No such file or directory"},
        {{"BASE", "DIR"}, kDiffUnreadable, "", ": is a directory"},
        {{"--textconv", "nowhere.wad"},
         kDiffUnreadable,
         "",
         "nowhere.wad: No such file or directory"},
    };
    for (const UsageCase &c : cases) {
        std::vector<std::string> args;
        std::string shown;
        // The real paths are known only once SetUp has made the directory, so the table holds
        // placeholders that are swapped here. The failure message keeps the placeholders, which
        // makes the failing row easy to find in the table.
        for (const std::string &a : c.args) {
            args.push_back(a == "BASE"     ? base
                           : a == "EDITED" ? edited
                           : a == "DIR"    ? dir.path.string()
                                           : a);
            shown += " " + a;
        }
        DiffRun run = RunDiff(args);
        EXPECT_EQ(run.code, c.code) << shown << "\n" << run.err;
        if (*c.out)
            EXPECT_NE(run.out.find(c.out), std::string::npos) << shown << "\n" << run.out;
        else
            EXPECT_EQ(run.out, "") << shown;
        if (*c.err)
            EXPECT_NE(run.err.find(c.err), std::string::npos) << shown << "\n" << run.err;
        else
            EXPECT_EQ(run.err, "") << shown;
    }
}

// A way to damage a file and a part of the message it must cause. The bytes come from a function,
// so they are made only when the loop reaches the case; some of these functions hold a reference
// to the test's good file and must be called while it exists.
struct DamageCase {
    const char *name;
    std::function<std::vector<uint8_t>()> bytes;
    const char *err;
};

// Overwrites the two numbers after the four magic bytes of a WAD header: the entry count at byte 4
// and the directory's offset at byte 8. The file must have at least 12 bytes. It is taken by
// value, so the good file can serve for the next case.
std::vector<uint8_t> WithHeader(std::vector<uint8_t> wad, int32_t entries, int32_t offset) {
    std::memcpy(wad.data() + 4, &entries, 4);
    std::memcpy(wad.data() + 8, &offset, 4);
    return wad;
}

TEST_F(DiffFiles, ADamagedFileIsRefusedWithItsReason) {
    std::vector<uint8_t> good = MakeLevelWad(ThreeRooms());
    // For the directory past the end, the offset leaves room for one entry of 16 bytes, while the
    // 11 entries claimed need 176. The negative count has a valid offset, 12, so that the count
    // alone is at fault.
    const DamageCase cases[] = {
        {"short",
         [] {
             // The magic is right, but 4 bytes cannot hold the 12-byte header, so the length has
             // to be checked before the count and offset are read.
             return std::vector<uint8_t>{'P', 'W', 'A', 'D'};
         },
         "shorter than a WAD header"},
        {"empty", [] { return std::vector<uint8_t>{}; }, "shorter than a WAD header"},
        {"magic",
         [&] {
             // Only the first letter differs; the header's numbers and the directory stay good, so
             // the magic is the one reason left to refuse the file.
             std::vector<uint8_t> w = good;
             w[0] = 'X';
             return w;
         },
         "does not start with IWAD or PWAD"},
        {"directory past the end", [&] { return WithHeader(good, 11, int32_t(good.size()) - 16); },
         "directory of 11 entries"},
        {"negative count", [&] { return WithHeader(good, -1, 12); }, "directory of -1 entries"},
        {"lump past the end",
         [&] {
             std::vector<uint8_t> w = good;
             int32_t offset;
             // Byte 8 of the header holds the directory's offset. A directory entry is 16 bytes:
             // position, size and an eight-byte name. Two entries on, after the level marker and
             // THINGS, is LINEDEFS, and 4 bytes into it is the size.
             std::memcpy(&offset, w.data() + 8, 4);
             int32_t huge = 1 << 30;
             std::memcpy(w.data() + offset + 16 * 2 + 4, &huge, 4); // LINEDEFS' size
             return w;
         },
         "(LINEDEFS) of 1073741824 bytes"},
        {"broken records",
         [] {
             std::vector<WadLump> lumps = LevelLumps(ThreeRooms());
             // Lump 2 is LINEDEFS: 12 records of 14 bytes make 168, and one byte less gives the
             // 167 of the message. The list is edited before MakeWad, so the directory states the
             // true size and only the record count is broken.
             lumps[2].data.resize(lumps[2].data.size() - 1);
             return MakeWad(lumps);
         },
         "MAP01: LINEDEFS is 167 bytes, not a whole number of 14-byte records"},
        {"missing Vertex",
         [] {
             TestLevel l = ThreeRooms();
             // Three rooms of four corners give Vertices 0 to 11, so 99 is out of range. The
             // message must name the LineDef and the end that is wrong, and not just the lump.
             l.lineDefs[3].endVertex = 99;
             return MakeLevelWad(l);
         },
         "MAP01: LINEDEFS: LineDef 3 ends at Vertex 99 of 12"},
        {"missing SideDef",
         [] {
             TestLevel l = ThreeRooms();
             // -1 stands for a side that is not there, as in the LineDef without sides further
             // down, and would be accepted. -2 shows that other negative numbers are not taken to
             // mean the same.
             l.lineDefs[5].sideDef2 = -2;
             return MakeLevelWad(l);
         },
         "MAP01: LINEDEFS: LineDef 5 has SideDef -2 of 12"},
        {"missing Sector",
         [] {
             TestLevel l = ThreeRooms();
             l.sideDefs[7].sector = 9;
             return MakeLevelWad(l);
         },
         "MAP01: SIDEDEFS: SideDef 7 faces Sector 9 of 3"},
        {"no SECTORS",
         [] {
             std::vector<WadLump> lumps = LevelLumps(ThreeRooms());
             // Counted from the marker at 0, lump 8 is SECTORS. Erasing it moves the later lumps
             // up by one, so this also shows that a lump which is not there is noticed and its
             // neighbour is not read in its place.
             lumps.erase(lumps.begin() + 8);
             return MakeWad(lumps);
         },
         "MAP01: no SECTORS lump"},
    };
    for (const DamageCase &c : cases) {
        std::string damaged = Write("damaged.wad", c.bytes());
        // The damaged file is tried as the new and as the old version, since each is read on its
        // own. Nothing may reach the output in either order: a refused run must not leave half a
        // report behind.
        for (bool first : {false, true}) {
            DiffRun run = first ? RunDiff({damaged, base}) : RunDiff({base, damaged});
            EXPECT_EQ(run.code, kDiffUnreadable) << c.name;
            EXPECT_EQ(run.out, "") << c.name;
            EXPECT_NE(run.err.find("mavodiff: " + damaged), std::string::npos)
                << c.name << ": " << run.err;
            EXPECT_NE(run.err.find(c.err), std::string::npos) << c.name << ": " << run.err;
        }
        // The text conversion reads a single file, yet it has to refuse the same damage for the
        // same reason.
        DiffRun text = RunDiff({"--textconv", damaged});
        EXPECT_EQ(text.code, kDiffUnreadable) << c.name;
        EXPECT_NE(text.err.find(c.err), std::string::npos) << c.name << ": " << text.err;
    }
}

// Two files of several levels and other lumps.
struct TwoVersions : DiffFiles {
    // DiffFiles::SetUp must run first, since Write needs the directory it makes. The two files
    // hold one case of each outcome: MAP01 changed, MAP02 removed, MAP03 added, DEHACKED changed,
    // PLAYPAL removed and ENDOOM added.
    void SetUp() override {
        DiffFiles::SetUp();
        TestLevel edited = ThreeRooms();
        SetName(edited.sideDefs[0].normalTexture, "BRICK1");
        oldPath = Write("old.wad", MakeWad(Concat(Concat(LevelLumps(ThreeRooms(), "MAP01"),
                                                         LevelLumps(ThreeRooms(), "MAP02")),
                                                  {{"DEHACKED", std::vector<uint8_t>(10, 'a')},
                                                   {"PLAYPAL", std::vector<uint8_t>(6, 0)}})));
        newPath = Write("new.wad", MakeWad(Concat(Concat(LevelLumps(edited, "MAP01"),
                                                         LevelLumps(ThreeRooms(), "MAP03")),
                                                  {{"DEHACKED", std::vector<uint8_t>(12, 'a')},
                                                   {"ENDOOM", std::vector<uint8_t>(4, 1)}})));
    }
    std::string oldPath, newPath;
};

// The whole output is compared, so the order is fixed as well: the level in both files, levels
// added, levels removed, then lumps changed, added and removed. Every line starts with the new
// file's path, even for something found only in the old one. The 12 LineDefs are three rooms of
// four walls.
TEST_F(TwoVersions, LevelsAndLumpsOfOneFileOnlyAreAddedOrRemoved) {
    DiffRun run = RunDiff({oldPath, newPath});
    EXPECT_EQ(run.code, kDiffFound);
    std::string n = newPath;
    EXPECT_EQ(run.out,
              n + ":MAP01: LineDef 0 (0,0)-(0,256): front middle texture STARTAN3 -> BRICK1\n" + n +
                  ":MAP01: nodes unchanged\n" + n + ":MAP01: summary: SideDefs 1 changed\n" + n +
                  ":MAP03: level added (12 LineDefs, 3 Sectors, 2 Things)\n" + n +
                  ":MAP02: level removed (12 LineDefs, 3 Sectors, 2 Things)\n" + n +
                  ": lump DEHACKED changed (10 -> 12 bytes)\n" + n +
                  ": lump ENDOOM added (4 bytes)\n" + n + ": lump PLAYPAL removed (6 bytes)\n");
    // Levels named: those only, and no lumps.
    DiffRun one = RunDiff({oldPath, newPath, "MAP02"});
    EXPECT_EQ(one.out, n + ":MAP02: level removed (12 LineDefs, 3 Sectors, 2 Things)\n");
}

TEST_F(TwoVersions, JsonLinesCarryTheSameChanges) {
    DiffRun run = RunDiff({"--json", oldPath, newPath});
    EXPECT_EQ(run.code, kDiffFound);
    // The start that all expected lines share; the object is left open and each line closes it.
    // The path goes through JsonQuote, so a character in the temporary path that needs escaping
    // does not fail the test.
    std::string f = "{\"file\":" + JsonQuote(newPath);
    // There are seven objects for the eight lines of the plain report, because the level's own
    // object carries both the node state and the summary counts. The one changed SideDef shows as
    // the third number of its triple. A lump's size has null on the side of the file that lacks
    // it: [null,4] for one added, [6,null] for one removed.
    std::vector<std::string> expected = {
        f + ",\"level\":\"MAP01\",\"kind\":\"SideDef\",\"change\":\"changed\",\"old\":0,\"new\":0,"
            "\"fields\":{\"middle texture\":[\"STARTAN3\",\"BRICK1\"]},\"at\":[0,0,0,256],\"lineDef\":0,\"side\":\"front\"}",
        f + ",\"level\":\"MAP01\",\"kind\":\"level\",\"change\":\"changed\",\"old\":null,\"new\":null,\"fields\":{},"
            "\"nodes\":\"unchanged\",\"counts\":{\"Thing\":[0,0,0],\"LineDef\":[0,0,0],\"SideDef\":[0,0,1],"
            "\"Vertex\":[0,0,0],\"Sector\":[0,0,0]}}",
        f + ",\"level\":\"MAP03\",\"kind\":\"level\",\"change\":\"added\",\"old\":null,\"new\":null,\"fields\":{}}",
        f + ",\"level\":\"MAP02\",\"kind\":\"level\",\"change\":\"removed\",\"old\":null,\"new\":null,\"fields\":{}}",
        f + ",\"level\":null,\"kind\":\"lump\",\"change\":\"changed\",\"old\":null,\"new\":null,"
            "\"fields\":{\"size\":[10,12]},\"name\":\"DEHACKED\"}",
        f + ",\"level\":null,\"kind\":\"lump\",\"change\":\"added\",\"old\":null,\"new\":null,"
            "\"fields\":{\"size\":[null,4]},\"name\":\"ENDOOM\"}",
        f + ",\"level\":null,\"kind\":\"lump\",\"change\":\"removed\",\"old\":null,\"new\":null,"
            "\"fields\":{\"size\":[6,null]},\"name\":\"PLAYPAL\"}",
    };
    EXPECT_EQ(Joined(run.lines), Joined(expected));
}

TEST(JsonText, StringsStayOnOneLine) {
    EXPECT_EQ(JsonQuote("a\"b\\c\nd\x01\xe9"), "\"a\\\"b\\\\c\\u000ad\\u0001\\u00e9\"");
    EXPECT_EQ(JsonValue("-24"), "-24");
    EXPECT_EQ(JsonValue("0"), "0");
    // JSON allows no leading zeros in a number, so 007 has to be quoted to keep the line
    // parseable, while 0 alone stays bare. A minus sign with no digit after it is text as well.
    EXPECT_EQ(JsonValue("007"), "\"007\"");
    EXPECT_EQ(JsonValue("old 3"), "\"old 3\"");
    EXPECT_EQ(JsonValue("-"), "\"-\"");
}

// git hands an external diff the path, then name, hash and mode of each
// version; a version that does not exist is /dev/null with "." for both.
TEST_F(TwoVersions, GitsSevenArgumentsGiveTheReportAndExitZero) {
    // Forty hex digits, the length of a SHA-1 name. Both versions get the same one although the
    // files differ, and the change is still reported: the comparison goes by the files' contents
    // and not by git's hashes.
    const std::string hash = "0123456789abcdef0123456789abcdef01234567";
    // Changes are found here and the exit code is still kDiffSame, unlike the form with two files,
    // which gives kDiffFound. Git takes a non-zero exit from an external diff as a failure and
    // stops, so later files would not be shown.
    DiffRun run = RunDiff({"maps/game.wad", oldPath, hash, "100644", newPath, hash, "100644"});
    EXPECT_EQ(run.code, kDiffSame) << run.err;
    EXPECT_EQ(
        run.lines.at(0),
        "maps/game.wad:MAP01: LineDef 0 (0,0)-(0,256): front middle texture STARTAN3 -> BRICK1");
    // /dev/null is an empty file, which as an ordinary argument would be refused as shorter than a
    // WAD header. In this form it means that the version does not exist, so every level of the
    // other file counts as added.
    DiffRun added = RunDiff({"maps/new.wad", "/dev/null", ".", ".", newPath, hash, "100644"});
    EXPECT_EQ(added.code, kDiffSame) << added.err;
    EXPECT_EQ(added.lines.at(0),
              "maps/new.wad:MAP01: level added (12 LineDefs, 3 Sectors, 2 Things)");
    DiffRun removed = RunDiff({"maps/old.wad", oldPath, hash, "100644", "/dev/null", ".", "."});
    EXPECT_EQ(removed.code, kDiffSame) << removed.err;
    EXPECT_EQ(removed.lines.at(0),
              "maps/old.wad:MAP01: level removed (12 LineDefs, 3 Sectors, 2 Things)");
    // A renamed file: the new path and git's message follow; the report
    // names the new path.
    DiffRun renamed = RunDiff(
        {"maps/game.wad", oldPath, hash, "100644", newPath, hash, "100644", "maps/renamed.wad",
         "similarity index 90%\nrename from maps/game.wad\nrename to maps/renamed.wad\n"});
    EXPECT_EQ(renamed.code, kDiffSame) << renamed.err;
    // rfind with position 0 can match only at the start of the string, so this asks whether the
    // line begins with the new path.
    EXPECT_EQ(renamed.lines.at(0).rfind("maps/renamed.wad:MAP01: LineDef 0 ", 0), 0u)
        << renamed.out;
    // Twelve bytes, as long as a header but with the wrong magic. The zero exit of this form
    // covers changes only: a file that cannot be read must still give its own code.
    std::string junk = Write("junk.wad", {'J', 'U', 'N', 'K', 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(RunDiff({"maps/junk.wad", oldPath, hash, "100644", junk, hash, "100644"}).code,
              kDiffUnreadable);
}

TEST_F(DiffFiles, TheTextFormIsStableAndKeyedByGeometry) {
    // The same file converted twice must give the same bytes, or git would show differences where
    // there are none.
    DiffRun first = RunDiff({"--textconv", base}), again = RunDiff({"--textconv", base});
    EXPECT_EQ(first.code, kDiffSame);
    EXPECT_EQ(first.out, again.out);
    EXPECT_EQ(first.lines.at(0), "level MAP01");
    // Only the numbers changed: the same text.
    std::string renumbered = WriteLevel("renumbered.wad", Renumber);
    EXPECT_EQ(RunDiff({"--textconv", renumbered}).out, first.out);
    // A LineDef without sides numbered first, then deleted: one line less,
    // every other line the same.
    auto withLine = [](TestLevel &l) {
        // Put in front, the LineDef moves the number of every other one up by one, so a line of
        // text that held a LineDef's number would differ after the deletion. It runs between two
        // corners of the first room and has -1 for both sides.
        l.lineDefs.insert(l.lineDefs.begin(), LineDef{0, 2, 1, 0, 0, -1, -1});
    };
    first = RunDiff({"--textconv", WriteLevel("line.wad", withLine)});
    std::string deleted = WriteLevel("deleted.wad", [](TestLevel &) {});
    DiffRun fewer = RunDiff({"--textconv", deleted});
    ASSERT_EQ(fewer.lines.size() + 1, first.lines.size());
    // Counts the lines of the shorter text that also occur in the longer one. The comparison turns
    // each find into 0 or 1, so a line occurring several times in the longer text still adds only
    // one, and the sum equals the number of lines only if none is lost.
    size_t kept = 0;
    for (const std::string &line : fewer.lines)
        kept += std::count(first.lines.begin(), first.lines.end(), line) > 0;
    EXPECT_EQ(kept, fewer.lines.size());
}

// The pixels of one colour in the picture: how many, and their mean x.
struct ColourSpread {
    // With no pixel of the colour, the mean is set to -1 by Spread, so count has to be looked at
    // before meanX is used.
    size_t count = 0;
    double meanX = 0;
};

// Pixels are palette numbers, one byte each, row after row from the top. Width must be the
// picture's real width, as it is the step between rows, but height may be less, which leaves out
// the rows below. Pixels at x 10 and 20 give a count of 2 and a mean of 15.
ColourSpread Spread(const std::vector<uint8_t> &pixels, int width, int height, uint8_t colour) {
    ColourSpread s;
    double sum = 0;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            if (pixels[size_t(y) * size_t(width) + size_t(x)] == colour)
                s.count++, sum += x;
    s.meanX = s.count ? sum / double(s.count) : -1;
    return s;
}

TEST_F(DiffFiles, ThePictureShowsEachChangeWhereItIs) {
    // Something removed in the left room, changed in the middle one, added
    // in the right one.
    std::string edited = WriteLevel("edited.wad", [](TestLevel &l) {
        // Each room gets one kind of change, so each colour has one place to be. The rooms span x
        // 0 to 256, 512 to 768 and 1024 to 1280, and so lie in the left, middle and right third of
        // the level; the new Thing at 1150 is in the last.
        l.things.erase(l.things.begin()); // the player start in the left room
        l.sectors[1].floorHeight = 24;
        l.things.push_back({1150, 128, 0, 3004, 7});
    });
    std::string png = (dir.path / "diff.png").string();
    DiffRun run = RunDiff({"--png", png, base, edited});
    EXPECT_EQ(run.code, kDiffFound) << run.err;
    int w = 0, h = 0, colours = 0;
    std::vector<uint8_t> pixels;
    std::vector<png_color> palette;
    // An assertion that ends the test on failure, because the palette and pixels are indexed right
    // after it.
    ASSERT_TRUE(ReadPng(png.c_str(), w, h, colours, pixels, palette));
    EXPECT_EQ(w, 1200);
    EXPECT_EQ(colours, 16);
    EXPECT_EQ(palette[YELLOW].red, 255);
    EXPECT_EQ(palette[YELLOW].blue, 85);
    // The legend's swatches are at the bottom: count the map area only.
    int mapHeight = h - 50;
    ColourSpread red = Spread(pixels, w, mapHeight, LIGHTRED),
                 yellow = Spread(pixels, w, mapHeight, YELLOW),
                 green = Spread(pixels, w, mapHeight, LIGHTGREEN);
    // These end the test if a colour is missing. Without them the mean of -1 for no red pixels
    // would pass as lying in the left third.
    ASSERT_GT(red.count, 20u);
    ASSERT_GT(yellow.count, 20u);
    ASSERT_GT(green.count, 20u);
    EXPECT_LT(red.meanX, w / 3.0);
    EXPECT_GT(yellow.meanX, w / 3.0);
    EXPECT_LT(yellow.meanX, w * 2 / 3.0);
    EXPECT_GT(green.meanX, w * 2 / 3.0);
    // Unchanged walls in the editor's one-sided colour.
    EXPECT_GT(Spread(pixels, w, mapHeight, WHITE).count, 1000u);

    // A level that did not change has no picture; nor has a file that
    // cannot be written.
    std::string none = (dir.path / "none.png").string();
    DiffRun same = RunDiff({"--png", none, base, base});
    EXPECT_EQ(same.code, kDiffSame);
    EXPECT_NE(same.err.find("no picture"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(none));
    // The directory does not exist, so the picture cannot be opened for writing. That outweighs
    // the changes found: the exit code is kDiffUnreadable and not kDiffFound, and the message
    // names the path.
    DiffRun unwritable = RunDiff({"--png", (dir.path / "no/such/dir.png").string(), base, edited});
    EXPECT_EQ(unwritable.code, kDiffUnreadable);
    EXPECT_NE(unwritable.err.find("No such file or directory writing " +
                                  (dir.path / "no/such/dir.png").string()),
              std::string::npos)
        << unwritable.err;
}

// A real git repository: a WAD committed, changed, and shown by git diff
// through the external diff and through the text conversion.
TEST_F(DiffFiles, GitDiffShowsTheRealReport) {
    // Run through the shell, so a git that is not installed shows up as a non-zero exit code. The
    // test is then skipped and not failed.
    ChildResult probe = RunProgram("/bin/sh", {"-c", "git --version >/dev/null 2>&1"});
    if (!probe.exited || probe.exitCode != 0)
        GTEST_SKIP() << "git is not installed";
    // The captured output goes beside the repository and not into it, so that git add does not
    // pick it up.
    std::string repo = (dir.path / "repo").string(), out = (dir.path / "out.txt").string();
    std::filesystem::create_directory(repo);
    std::string program = std::string(MAVO_BIN_DIR) + "/mavodiff";
    // Each call is a new shell, so the directory and environment are set every time. HOME points
    // into the repository and GIT_CONFIG_NOSYSTEM is set to keep the user's and the machine's git
    // settings, such as another diff tool, out of the result. The output file is read back after
    // each command.
    auto git = [&](const std::string &command) {
        std::string script =
            "cd '" + repo + "' && export HOME='" + repo + "' GIT_CONFIG_NOSYSTEM=1 && " + command;
        ChildResult r = RunProgram("/bin/sh", {"-c", script}, ChildStreams{"", out});
        EXPECT_TRUE(r.exited && r.exitCode == 0) << command << "\n" << ReadBytes(out).size();
        std::vector<uint8_t> bytes = ReadBytes(out);
        return std::string(bytes.begin(), bytes.end());
    };
    WriteBytes(repo + "/map.wad", MakeLevelWad(ThreeRooms()));
    // Assigns WAD files to a diff driver called mavo. The diff.mavo settings given on the later
    // command lines take effect through this name.
    WriteBytes(repo + "/.gitattributes",
               {'*', '.', 'w', 'a', 'd', ' ', 'd', 'i', 'f', 'f', '=', 'm', 'a', 'v', 'o', '\n'});
    // The identity is given on the command line because HOME holds no git settings, and a commit
    // needs one.
    git("git init -q && git add . && git -c user.name=t -c user.email=t@example.org commit -qm one");
    TestLevel edited = ThreeRooms();
    edited.sectors[1].floorHeight = 24;
    // The edited file is neither added nor committed, so a bare git diff compares it with the
    // committed one.
    WriteBytes(repo + "/map.wad", MakeLevelWad(edited));

    std::string external = git("GIT_EXTERNAL_DIFF='" + program + "' git diff");
    EXPECT_EQ(external, "map.wad:MAP01: Sector 1: floor height 0 -> 24\n"
                        "map.wad:MAP01: nodes unchanged\n"
                        "map.wad:MAP01: summary: Sectors 1 changed\n");
    // The same program reached through the driver setting and not the environment: git passes it
    // the same arguments, so the text must be identical.
    std::string command = git("git -c diff.mavo.command='" + program + "' diff");
    EXPECT_EQ(command, external);
    // Here git converts each version to text and compares the texts itself. The sector is keyed by
    // the middle of its room, (512 + 128, 128), so both versions have the same key and only the
    // floor differs.
    std::string textconv = git("git -c diff.mavo.textconv='" + program + " --textconv' diff");
    EXPECT_NE(textconv.find("\n-MAP01 sector @(640,128) floor 0 FLOOR4_8"), std::string::npos)
        << textconv;
    EXPECT_NE(textconv.find("\n+MAP01 sector @(640,128) floor 24 FLOOR4_8"), std::string::npos)
        << textconv;
    // Level lines start with MAP01, so -M and +M pick out the changed ones and pass over git's own
    // --- and +++ header lines. Two in all means one line taken out and one put in, with nothing
    // else disturbed.
    size_t changed = 0;
    for (size_t at = textconv.find("\n-M"); at != std::string::npos;
         at = textconv.find("\n-M", at + 1))
        changed++;
    for (size_t at = textconv.find("\n+M"); at != std::string::npos;
         at = textconv.find("\n+M", at + 1))
        changed++;
    EXPECT_EQ(changed, 2u) << textconv;
}

// --nodes: each version's nodes checked for the level they belong to.
TEST_F(DiffFiles, NodesAreCheckedWhenAsked) {
    // Nodes are built first because a valid set is needed to compare with; the levels straight
    // from the fixture are reported as having nodes that are not valid further down. It is
    // declared outside the try block so that it is still there afterwards.
    std::vector<uint8_t> built;
    try {
        built = BuildWadBytes(MakeLevelWad(ThreeRooms()), "rooms.wad");
    } catch (const BuildAbort &e) {
        FAIL() << e.message;
    }
    std::vector<uint8_t> damaged = built;
    LevelData level = FirstLevel(ImageOf(built));
    WadImage image = ImageOf(built);
    // The level holds its lumps as positions in the directory, so they can be used with a second
    // image parsed from the same bytes.
    const DirEntry &nodes = image.directory[size_t(level.lumps[kNodesLump])];
    // One node record is 28 bytes: four 2-byte numbers for the partition line, two boxes of four,
    // then the two children. The right child therefore starts at 8 + 16 = 24, and the check makes
    // sure that a first record is there to damage.
    ASSERT_GE(nodes.size, 28);
    damaged[size_t(nodes.offset) + 24] = 0x77; // the first node's right child names no node
    std::string good = Write("built.wad", built), bad = Write("damaged.wad", damaged);

    // Nothing but the node bytes differs, and that alone counts as a change for the exit code.
    DiffRun run = RunDiff({"--nodes", good, bad});
    EXPECT_EQ(run.code, kDiffFound);
    ASSERT_EQ(run.lines.size(), 2u) << run.out;
    EXPECT_EQ(run.lines[0].rfind(
                  bad + ":MAP01: nodes rebuilt; old nodes valid; new nodes not valid (", 0),
              0u)
        << run.lines[0];
    // In JSON the verdicts are fields of the level's object, so one line holds everything. The
    // counts are all zero, and the list of problems is empty on the valid side and has at least
    // one entry on the other.
    DiffRun json = RunDiff({"--json", "--nodes", good, bad});
    ASSERT_EQ(json.lines.size(), 1u) << json.out;
    EXPECT_NE(json.lines[0].find(
                  "\"nodes\":\"rebuilt\",\"counts\":{\"Thing\":[0,0,0],\"LineDef\":[0,0,0],"
                  "\"SideDef\":[0,0,0],\"Vertex\":[0,0,0],\"Sector\":[0,0,0]},"
                  "\"oldNodesValid\":true,\"oldNodeProblems\":[],"
                  "\"newNodesValid\":false,\"newNodeProblems\":[\""),
              std::string::npos)
        << json.lines[0];
    // Without --nodes the nodes are only compared.
    EXPECT_EQ(RunDiff({good, bad}).lines.at(0), bad + ":MAP01: nodes rebuilt");
    // A level of one file only: its own nodes.
    DiffRun added = RunDiff({"--nodes", base,
                             Write("two.wad", MakeWad(Concat(LevelLumps(ThreeRooms()),
                                                             LevelLumps(ThreeRooms(), "MAP02"))))});
    EXPECT_EQ(added.lines.at(1).find(":MAP02: new nodes not valid ("),
              added.lines.at(1).find(":MAP02:"))
        << added.out;
}

// Files damaged at random: every run ends with a report or a refusal,
// never out of bounds (the sanitizer build watches).
TEST_F(DiffFiles, FilesDamagedAtRandomAreReportedOrRefused) {
    TestLevel level = ThreeRooms();
    AddLine(level, 0, 6, 0, 1);
    std::vector<uint8_t> good = MakeLevelWad(level);
    // The seed is fixed and the generator's sequence is set by the C++ standard, so each run
    // damages the same bytes and the round number in a failure message is enough to find the case
    // again.
    std::mt19937 random(2026);
    std::string png = (dir.path / "random.png").string();
    int codes[2] = {0, 0}; // reports, refusals
    for (int round = 0; round < 200; round++) {
        std::vector<uint8_t> bad = good;
        int flips = 1 + int(random() % 6);
        // Seven times in eight the place lies between the 12-byte header and the directory of 11
        // entries of 16 bytes at the end; otherwise it is anywhere in the file. The 11 has to
        // match the number of lumps in the level, or the records' range would be wrong.
        for (int i = 0; i < flips; i++) {
            // Mostly the records, now and then the header or directory.
            size_t at =
                random() % 8 ? 12 + random() % (bad.size() - 12 - 11 * 16) : random() % bad.size();
            bad[at] = uint8_t(random());
        }
        std::string damaged = Write("random.wad", bad);
        // Rounds 0, 4, 8 and so on draw the picture, 50 of the 200; the others check the nodes.
        // Both walk through the damaged records by different paths.
        DiffRun run = round % 4 ? RunDiff({"--nodes", base, damaged})
                                : RunDiff({"--png", png, base, damaged});
        codes[run.code == kDiffUnreadable]++;
        ASSERT_TRUE(run.code == kDiffSame || run.code == kDiffFound || run.code == kDiffUnreadable)
            << "round " << round << ": " << run.code;
        if (run.code == kDiffUnreadable) {
            EXPECT_EQ(run.out, "") << "round " << round;
            EXPECT_NE(run.err, "") << "round " << round;
        }
        // With a single file there is nothing to compare, so kDiffFound is not an allowed result
        // here.
        DiffRun text = RunDiff({"--textconv", damaged});
        ASSERT_TRUE(text.code == kDiffSame || text.code == kDiffUnreadable) << "round " << round;
    }
    // Both ways out were taken, many times.
    EXPECT_GT(codes[0], 40);
    // Guards the test itself: if the damage were so heavy that nearly all files were refused, or
    // so light that nearly none were, one of these counts would fall short and the rounds would
    // prove little.
    EXPECT_GT(codes[1], 40);
}

} // namespace
