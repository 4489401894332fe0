// Every command that writes a file, run when the disk fills in the middle
// of the write: the old file stays as it was, no temporary is left, the
// system's reason and the file's name are shown, and the session goes on.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/prompt.h"
#include "app/settings.h"
#include "platform/files.h"
#include "support/fatal_trap.h"
#include "support/full_disk.h"
#include "wad/build_samples.h"

namespace {

// Makes the main WAD large in two ways, since the disk below has room for 16 KB only: BIGDATA
// alone is 64 KB, for the commands that copy or dump a lump, and the 600 small lumps make the
// listings long.
std::vector<TestLump> BigMainLumps() {
    std::vector<TestLump> lumps = SampleMainLumps();
    lumps.push_back({"BIGDATA", std::vector<uint8_t>(64 * 1024, 0x41)});
    for (int i = 0; i < 600; i++) {
        // Eight characters, the longest lump name a WAD can hold, and the closing zero.
        char name[9];
        std::snprintf(name, sizeof name, "L%03d", i);
        // The byte wraps, so L256 holds 0 again; only the number of lumps matters, not what they
        // contain.
        lumps.push_back({name, {uint8_t(i)}});
    }
    return lumps;
}

struct Case {
    const char *line;   // the command typed; its output is under D/
    const char *output; // the file it writes, as named
};

const Case kCases[] = {
    {"BUILD D/NEW.WAD", "D/NEW.WAD"},        {"GROUP D/G.WAD", "D/G.WAD"},
    {"X BIGDATA D/B.RAW", "D/B.RAW"},        {"S BIGDATA D/B.WAD", "D/B.WAD"},
    {"DIRM * D/LIST.TXT", "D/LIST.TXT"},     {"DIRA * D/ALL.TXT", "D/ALL.TXT"},
    {"DIRW * D/W.TXT 1", "D/W.TXT"},         {"DUMPM BIGDATA D/DUMP.TXT", "D/DUMP.TXT"},
    {"DUMPW THINGS D/DW.TXT 1", "D/DW.TXT"},
};

class OutputOnAFullDisk : public ::testing::TestWithParam<FullDiskKind> {};

TEST_P(OutputOnAFullDisk, LeavesTheOldFileSaysWhyAndKeepsTheSession) {
    Sample s;
    s.mainLumps = BigMainLumps();
    StartSample(&s);
    std::vector<TestLump> level = SampleLevel("E3M1", "big");
    // 48 KB is three times the space on the disk, so output that carries or dumps THINGS cannot
    // fit.
    level[1].data.assign(48 * 1024, 7); // THINGS
    for (int i = 0; i < 400; i++) {
        char name[9];
        std::snprintf(name, sizeof name, "P%03d", i);
        level.push_back({name, {uint8_t(i)}});
    }
    ASSERT_EQ(WritePwad(s, "big.wad", level), 1);

    FullDisk disk;
    if (!disk.Start(GetParam(), 16 * 1024))
        GTEST_SKIP() << "not available on this machine";
    // The commands write to D/, so the link has to stand in the sample's directory, from which
    // these relative names are resolved.
    std::filesystem::create_directory_symlink(disk.dir, s.dir.path / "D");
    void (*savedTrap)(const char *) = FatalTrap;
    // Turns a fatal error into an exception, so the loop can name the command that caused it and
    // go on with the next.
    FatalTrap = ThrowFatalError;
    // Each round plants an old file, runs the command, compares, and removes the file again. The
    // removal matters because the Names check expects the directory to hold that one file only.
    for (const Case &c : kCases) {
        // Drops the leading "D/", so D/NEW.WAD becomes NEW.WAD, the name inside disk.dir.
        std::string name = std::string(c.output).substr(2);
        WriteBytes(disk.dir / name, {'o', 'l', 'd'});
        s.output.clear();
        try {
            // True means only that the command word was known; that the write failed is read from
            // the output below.
            EXPECT_TRUE(RunCommandLine(c.line)) << c.line;
        } catch (const FatalErrorThrown &fatal) {
            ADD_FAILURE() << c.line << " ended the session: " << fatal.message;
        }
        EXPECT_EQ(ReadBytes(disk.dir / name), (std::vector<uint8_t>{'o', 'l', 'd'})) << c.line;
        // The reason is asked of the disk object because it depends on how that kind of disk runs
        // out of space.
        EXPECT_NE(s.output.find(WriteFailureText(disk.ExpectedError(), c.output)),
                  std::string::npos)
            << c.line << "\n"
            << s.output;
        EXPECT_EQ(disk.Names(), std::vector<std::string>{name}) << c.line << ": a temporary stayed";
        std::filesystem::remove(disk.dir / name);
    }
    // INSERT writes "<object>.WAD" into the current directory.
    WriteBytes(disk.base.path / "R.BIN", std::vector<uint8_t>(64 * 1024, 9));
    WriteBytes(disk.dir / "OBJ.WAD", {'o', 'l', 'd'});
    ASSERT_TRUE(ChangeDirectory(disk.dir.c_str()));
    s.output.clear();
    try {
        EXPECT_TRUE(RunCommandLine("I ../R.BIN OBJ"));
    } catch (const FatalErrorThrown &fatal) {
        ADD_FAILURE() << "INSERT ended the session: " << fatal.message;
    }
    // The process must be out of disk.dir before disk.Stop, and later relative names should
    // resolve in the sample's directory again.
    ASSERT_TRUE(ChangeDirectory(s.dir.path.c_str()));
    EXPECT_EQ(ReadBytes(disk.dir / "OBJ.WAD"), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_NE(s.output.find(WriteFailureText(disk.ExpectedError(), "OBJ.WAD")), std::string::npos)
        << s.output;
    EXPECT_EQ(disk.Names(), std::vector<std::string>{"OBJ.WAD"});
    std::filesystem::remove(disk.dir / "OBJ.WAD");
    // The settings, on a disk with no room left at all.
    if (disk.mounted) {
        std::string cfg = (disk.dir / "Rilk.cfg").string();
        WriteBytes(cfg, {'o', 'l', 'd'});
        // The old file has to be written first, as a full disk would not take even its three
        // bytes.
        disk.Fill();
        // Called directly and not through a command, so the failure shows as the return value 0.
        EXPECT_EQ(SaveSettingsTo(cfg.c_str()), 0);
        EXPECT_EQ(ReadBytes(cfg), (std::vector<uint8_t>{'o', 'l', 'd'}));
        EXPECT_EQ(disk.Names(), std::vector<std::string>{"Rilk.cfg"});
    }
    FatalTrap = savedTrap;
    disk.Stop();
    EndSample(&s);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OutputOnAFullDisk,
                         ::testing::Values(FullDiskKind::kSmallFileSystem,
                                           FullDiskKind::kFileSizeLimit),
                         [](const auto &info) {
                             // Puts the name of the kind into the test name, where GoogleTest
                             // would otherwise use the index.
                             return std::string(FullDiskKindName(info.param));
                         });

// The outputs fail at the start and not in the middle: NODIR does not exist, and ADIR is a
// directory and so cannot be written as a file.
TEST(OutputFaults, AnOutputThatCannotBeCreatedIsAMessageNotTheEnd) {
    Sample s;
    StartSample(&s);
    std::filesystem::create_directory(s.dir.path / "ADIR");
    void (*savedTrap)(const char *) = FatalTrap;
    FatalTrap = ThrowFatalError;
    const char *lines[] = {"X ENDOOM NODIR/E.RAW", "S ENDOOM ADIR", "DIRM * NODIR/L.TXT",
                           "DUMPM ENDOOM ADIR", "BUILD ADIR"};
    for (const char *line : lines) {
        s.output.clear();
        try {
            EXPECT_TRUE(RunCommandLine(line)) << line;
        } catch (const FatalErrorThrown &fatal) {
            ADD_FAILURE() << line << " ended the session: " << fatal.message;
        }
        // Only the start of the message is matched, so the rest may differ from command to
        // command.
        EXPECT_NE(s.output.find("Unable to "), std::string::npos) << line << "\n" << s.output;
    }
    FatalTrap = savedTrap;
    // A failed write must not have replaced or removed the directory that stood under the output's
    // name.
    EXPECT_TRUE(std::filesystem::is_directory(s.dir.path / "ADIR"));
    EndSample(&s);
}

} // namespace
