// The mavobsp program as a user runs it: arguments, messages, exit codes and
// what happens to the output file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "nodebuilder/bspcheck.h"
#include "nodebuilder/buildrun.h"
#include "nodebuilder/buildsteps.h"
#include "nodebuilder/synthlevels.h"
#include "nodebuilder/testlevel.h"
#include "platform/console.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

// These tests run RunMavobsp inside the test process and judge it by its exit code, its captured
// console text and the files it leaves. The MavobspRun fixture gives each test an empty directory
// of its own; a test writes an input WAD there, calls Run, then reads the output back or counts
// the entries. Built levels are checked either by geometry with CheckBspWad or byte for byte
// against BuildWadBytes. The current directory and the console capture belong to the whole
// process, so runs must not overlap within it. The last two tests call the timing helpers
// directly.
struct RunResult {
    int code;
    std::string output;
};

// Runs the program with the current directory at dir.
RunResult RunProgram(const fs::path &dir, std::vector<std::string> args) {
    std::string before = CurrentDirectory();
    EXPECT_TRUE(ChangeDirectory(dir.string().c_str()));
    args.insert(args.begin(), "mavobsp");
    // The pointers aim into the strings of args, so the program name is inserted first and args
    // must not change until the run is over.
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    // As for a real main, argv ends with a null pointer that the argument count leaves out.
    argv.push_back(nullptr);
    std::string captured;
    SetConsoleCapture(&captured);
    int code = RunMavobsp(static_cast<int>(args.size()), argv.data());
    // The capture has to end before returning, because it points at a local string.
    SetConsoleCapture(nullptr);
    // Going back also lets TearDown delete the directory, which Windows refuses while it is the
    // current one.
    ChangeDirectory(before.c_str());
    return {code, captured};
}

class MavobspRun : public testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        // The random number keeps test processes running side by side out of each other's
        // directories.
        dir = fs::temp_directory_path() / ("mavobsp_test_" + std::to_string(rd()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const char *name) { return (dir / name).string(); }
    void Write(const char *name, const std::vector<uint8_t> &bytes) {
        // The stream is a temporary: it closes at the end of this statement, so the bytes are on
        // file before the program opens it. An existing file is truncated first.
        std::ofstream(Path(name), std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    RunResult Run(std::vector<std::string> args) { return RunProgram(dir, std::move(args)); }
    // Counts direct entries only, and a subdirectory counts as one.
    size_t FileCount() {
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {}));
    }

    fs::path dir;
};

// Two separate rooms, a square and an L. The L has an inward corner at (100, 400), so it cannot be
// a single convex subsector and the builder has to split it.
TestLevel Rooms() {
    TestLevel level;
    AddRoom(level, {{0, 0}, {0, 256}, {256, 256}, {256, 0}});
    AddRoom(level, {{0, 300}, {0, 500}, {100, 500}, {100, 400}, {200, 400}, {200, 300}});
    return level;
}

TEST_F(MavobspRun, UsageForNoArgumentsOrTooMany) {
    // With the program name added, these are argument counts of 1 and 5, just outside the accepted
    // range of one to three file arguments.
    for (int count : {0, 4}) {
        std::vector<std::string> args(count, "x.wad");
        RunResult r = Run(args);
        EXPECT_EQ(r.code, 0) << count;
        EXPECT_NE(r.output.find("Enter    C:\\> MavobsP name.wad <output.wad>"), std::string::npos);
        EXPECT_NE(
            r.output.find("      The file ~Mavo.tmp is used for swapping memory, may be deleted."),
            std::string::npos);
        EXPECT_EQ(r.output.find("Error"), std::string::npos);
        EXPECT_EQ(FileCount(), 0u) << count;
    }
}

TEST_F(MavobspRun, BuildsTheOutputAndAcceptsAThirdArgument) {
    Write("in.wad", MakeLevelWad(Rooms()));
    RunResult r = Run({Path("in.wad"), Path("out.wad"), "extra"});
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Loading        MAP01 PWAD : " + Path("in.wad")), std::string::npos);
    EXPECT_NE(r.output.find("Saved          MAP01 PWAD : " + Path("out.wad")), std::string::npos);
    EXPECT_NE(r.output.find(" elapsed"), std::string::npos);
    EXPECT_NE(r.output.find("Making Node ..."), std::string::npos);
    std::vector<uint8_t> out = ReadWholeFile(Path("out.wad"));
    ASSERT_FALSE(out.empty());
    EXPECT_TRUE(CheckBspWad(out).empty());
    // Nothing else is left behind: no temporary file, no swap file.
    EXPECT_EQ(FileCount(), 2u);
}

// The program writes its lumps straight from its arrays and REJECT from the
// input file: the file must hold what the build in memory gives.
TEST_F(MavobspRun, OutputFileHoldsTheBuiltBytes) {
    TestLevel level = Rooms();
    AddRoom(level, {{400, 0}, {400, 100}, {500, 100}, {500, 0}}); // 3 sectors: 2 REJECT bytes
    // REJECT is entry 9, counting the level marker as 0, THINGS as 1 and SEGS as 5. Three sectors
    // need 3 * 3 = 9 bits, rounded up to 2 bytes.
    std::vector<WadLump> full = LevelLumps(level, "E2M3");
    full[9].data = {0x5A, 0xC3, 0x77}; // longer than needed: 2 bytes are taken
    std::vector<WadLump> shortReject = full;
    shortReject[9].data = {0x81}; // padded with a zero byte
    // A REJECT of 6400 sectors (5 MB) is copied in steps.
    std::vector<WadLump> large = LevelLumps(GridLevel(80, 80, 64));
    large[9].data.resize(6400 * 6400 / 8);
    // A fixed seed gives the same bytes on every run, and the varied pattern makes a step copied
    // twice or out of order show up. The top byte is taken because the low bits of such a
    // generator repeat quickly.
    uint32_t state = 1;
    for (uint8_t &byte : large[9].data) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(state >> 24);
    }
    std::vector<WadLump> largeShort = large; // 4 MB of zeros added
    largeShort[9].data.resize(1000000);
    // From the second pass on, out.wad already exists, so replacing an earlier output is covered
    // too.
    for (const std::vector<WadLump> &lumps : {full, shortReject, large, largeShort}) {
        std::vector<uint8_t> in = MakeWad(lumps);
        Write("in.wad", in);
        RunResult r = Run({Path("in.wad"), Path("out.wad")});
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(ReadWholeFile(Path("out.wad")), BuildWadBytes(in, "in.wad"));
    }
}

TEST_F(MavobspRun, OneArgumentWritesTmpWadInTheCurrentDirectory) {
    Write("in.wad", MakeLevelWad(Rooms()));
    // The relative name is found because RunProgram has made the test directory current.
    RunResult r = Run({"in.wad"});
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(CheckBspWad(ReadWholeFile(Path("tmp.wad"))).empty());
}

struct FailCase {
    const char *what;
    std::vector<uint8_t> input;
    std::string message;
};

TEST_F(MavobspRun, FailuresExitWithFiveAndLeaveTheOutputAsItWas) {
    std::vector<WadLump> noSegs = LevelLumps(Rooms());
    // Renaming the lump keeps the count and order of the others, so only the lookup by name can
    // fail.
    noSegs[5].name = "SEGX";
    std::vector<WadLump> noThings = LevelLumps(Rooms());
    noThings[1].data.clear();
    const FailCase cases[] = {
        {"missing SEGS", MakeWad(noSegs), "Error: Cannot find SEGS :"},
        {"empty THINGS", MakeWad(noThings), "Error: No Things Found? :"},
        {"not a WAD", {'P', 'W'}, "is not a WAD file"},
    };
    const std::vector<uint8_t> old = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
    for (const FailCase &c : cases) {
        Write("in.wad", c.input);
        // Written anew for each case, since the end of the previous one removed it.
        Write("out.wad", old);
        RunResult r = Run({Path("in.wad"), Path("out.wad")});
        EXPECT_EQ(r.code, kExitBuildFailed) << c.what;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << ":\n" << r.output;
        EXPECT_EQ(ReadWholeFile(Path("out.wad")), old) << c.what;
        EXPECT_EQ(FileCount(), 2u) << c.what; // in.wad and out.wad: nothing left behind
        // Without an existing output, a failure creates none.
        fs::remove(Path("out.wad"));
        r = Run({Path("in.wad"), Path("out.wad")});
        EXPECT_EQ(r.code, kExitBuildFailed);
        EXPECT_FALSE(fs::exists(Path("out.wad"))) << c.what;
    }
}

TEST_F(MavobspRun, NoSwapFileIsMadeOrNeeded) {
    Write("in.wad", MakeLevelWad(Rooms()));
    // A directory of the old swap file's name is no obstacle, and stays.
    fs::create_directory(Path("~Mavo.tmp"));
    RunResult r = Run({Path("in.wad"), Path("out.wad")});
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(CheckBspWad(ReadWholeFile(Path("out.wad"))).empty());
    EXPECT_TRUE(fs::is_directory(Path("~Mavo.tmp")));
    // The three entries are in.wad, out.wad and the directory made above.
    EXPECT_EQ(FileCount(), 3u);
}

TEST_F(MavobspRun, DuplicatedNamesAndMissingInput) {
    // Neither file exists, yet the message is about the equal names, so they are compared before
    // the input is looked for.
    RunResult r = Run({"a.wad", "a.wad"});
    EXPECT_EQ(r.code, kExitBuildFailed);
    EXPECT_NE(r.output.find("Error: filenames are duplicated a.wad :"), std::string::npos)
        << r.output;
    EXPECT_EQ(FileCount(), 0u);
    r = Run({Path("missing.wad"), Path("out.wad")});
    EXPECT_EQ(r.code, kExitBuildFailed);
    EXPECT_NE(r.output.find("WAD file " + Path("missing.wad") + " not found"), std::string::npos);
    EXPECT_EQ(FileCount(), 0u);
}

// The calls share one running total: 0 clears it, 1 starts a lap, 2 ends the lap and returns the
// total, 3 reads it. Laps here may last no measurable time, so the checks allow equal values.
TEST(StopWatch, LapsAddUpUntilCleared) {
    EXPECT_EQ(StopWatch(0), 0);
    EXPECT_EQ(StopWatch(3), 0);
    StopWatch(1);
    int32_t first = StopWatch(2);
    EXPECT_GE(first, 0);
    EXPECT_EQ(StopWatch(3), first);
    StopWatch(1);
    EXPECT_GE(StopWatch(2), first);
    EXPECT_EQ(StopWatch(0), 0);
}

TEST(FormatElapsed, SecondsPointHundredths) {
    // The fraction is padded to two digits, so 507 gives 5.07 and 5 gives 0.05; seconds are not
    // carried into minutes.
    EXPECT_EQ(FormatElapsed(507), "5.07");
    EXPECT_EQ(FormatElapsed(5), "0.05");
    EXPECT_EQ(FormatElapsed(12340), "123.40");
}

} // namespace
