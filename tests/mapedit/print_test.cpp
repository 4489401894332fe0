// F6: the map printed to a file or handed to the print spooler, with files
// that are not the user's planted in the way and disks that fill.
#include "mapedit/mapedit_fixture.h"

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

#include "mapedit/editmenus.h"
#include "platform/files.h"
#include "support/full_disk.h"
#include "support/temp_dir.h"

namespace {

using PrintTest = MapEditTest;

// Sets an environment variable for the test's duration.
struct ScopedEnv {
    std::string name, old;
    // Tells an unset variable from one set to the empty string, since old is empty in both cases;
    // the destructor unsets the first and restores the second.
    bool had;
    ScopedEnv(const char *n, const std::string &value) : name(n) {
        const char *v = std::getenv(n);
        had = v != nullptr;
        old = v ? v : "";
        setenv(n, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

bool IsPng(const std::vector<uint8_t> &bytes) {
    // The size test comes first, so an empty or short result gives false before any byte is
    // indexed.
    return bytes.size() > 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' &&
           bytes[3] == 'G';
}

TEST_F(PrintTest, ThePrinterGetsAFreshFileNotALinkPlantedInTheTemporaryDirectory) {
    TempDir dir = MakeTempDir();
    std::filesystem::create_directories(dir.path / "bin");
    std::filesystem::create_directories(dir.path / "tmp");
    std::string lp = (dir.path / "bin" / "lp").string();
    std::string copy = (dir.path / "printed.png").string();
    // This lp copies its first argument, so the image path must come before anything else on the
    // command line for the copy to appear.
    std::string script = "#!/bin/sh\ncp \"$1\" '" + copy + "'\n";
    WriteBytes(lp, std::vector<uint8_t>(script.begin(), script.end()));
    // Without the execute bit the PATH search would pass over this script and could reach a real
    // lp in /usr/bin.
    chmod(lp.c_str(), 0755);
    // Someone else's files, and links to them under the names a careless
    // program would use.
    WriteBytes(dir.path / "victim", {'k', 'e', 'e', 'p'});
    for (const char *name : {"mavo-print.png", "mavo-print.log"})
        std::filesystem::create_symlink(dir.path / "victim", dir.path / "tmp" / name);
    // The test's bin directory comes first so that its lp hides an installed one; the system
    // directories stay because the script needs cp.
    ScopedEnv path("PATH", (dir.path / "bin").string() + ":/usr/bin:/bin");
    ScopedEnv tmp("TMPDIR", (dir.path / "tmp").string());

    Start();
    Run("key F6\nkey Enter\n");
    EXPECT_TRUE(IsPng(ReadBytes(copy))) << "the spooler was given the map";
    // Both links lead to this file, so writing through either one would change these four bytes.
    EXPECT_EQ(ReadBytes(dir.path / "victim"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    std::vector<std::string> left;
    for (auto &e : std::filesystem::directory_iterator(dir.path / "tmp"))
        left.push_back(e.path().filename().string());
    // directory_iterator gives entries in no fixed order, so they are sorted before the
    // comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"mavo-print.log", "mavo-print.png"}))
        << "the image and the log are removed after lp took them";
    RemoveTempDir(dir);
}

// MapEditTest already is a fixture, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class PrintToAFullDisk : public MapEditTest, public ::testing::WithParamInterface<FullDiskKind> {};

TEST_P(PrintToAFullDisk, KeepsTheOldPictureAndSaysWhy) {
    FullDisk disk;
    Start();
    if (!disk.Start(GetParam(), 512))
        GTEST_SKIP() << "not available on this machine";
    std::string target = (disk.dir / "MAP.PNG").string();
    // The old picture has to be written before Fill() uses up the room.
    WriteBytes(target, {'o', 'l', 'd'});
    disk.Fill();
    int error = 0;
    EXPECT_FALSE(WriteMapImage(target.c_str(), &error));
    EXPECT_EQ(error, disk.ExpectedError());
    EXPECT_EQ(ReadBytes(target), (std::vector<uint8_t>{'o', 'l', 'd'}));
    // A partly written or temporary file left behind would show up here as a second name.
    EXPECT_EQ(disk.Names(), std::vector<std::string>{"MAP.PNG"});
    disk.Stop();
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrintToAFullDisk,
                         ::testing::Values(FullDiskKind::kSmallFileSystem,
                                           FullDiskKind::kFileSizeLimit),
                         [](const auto &info) {
                             // GoogleTest appends this to the test name, so it must be unique for
                             // each kind and hold only letters, digits and underscores.
                             return std::string(FullDiskKindName(info.param));
                         });

} // namespace
