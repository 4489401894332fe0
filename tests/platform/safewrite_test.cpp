// Safe writes under the faults a user meets: a full disk, a target that is
// not a file, a read-only directory, a program killed in the middle.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "level/leveltest.h"
#include "memory/farmemory.h"
#include "platform/files.h"
#include "support/full_disk.h"
#include "support/temp_dir.h"

namespace {

// Each test gets its own temporary directory, made as the fixture is built and removed in
// TearDown. Whatever a test mounts or locks down inside it has to be undone before the test body
// ends.
struct SafeWriteTest : ::testing::Test {
    TempDir dir = MakeTempDir();
    void TearDown() override { RemoveTempDir(dir); }
    std::string At(const std::string &rel) { return (dir.path / rel).string(); }
    // Lists the directory with hidden files and dangling links, so a forgotten temporary shows up.
    // Directory iteration has no fixed order, hence the sort. It compares bytes: a dot comes
    // before capitals and capitals before small letters, which the expected lists must follow.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (auto &e : std::filesystem::directory_iterator(dir.path))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

class SafeWriteOnAFullDisk : public ::testing::TestWithParam<FullDiskKind> {};

TEST_P(SafeWriteOnAFullDisk, FailsWithTheSystemsReasonAndKeepsTheOldFile) {
    FullDisk disk;
    // A kind of full disk that cannot be set up here skips the test instead of failing it.
    if (!disk.Start(GetParam(), 64 * 1024))
        GTEST_SKIP() << "not available on this machine";
    std::string target = (disk.dir / "list.txt").string();
    WriteBytes(target, {'o', 'l', 'd'});
    // 256 KiB against a limit of 64 KiB: the data cannot fit, whatever the file system needs for
    // itself.
    std::vector<char> big(256 * 1024, 'x');

    // Checked writes: the failure shows at the write that did not fit, or
    // at the commit when the stream's buffer still held it.
    SafeWrite w;
    ASSERT_TRUE(BeginSafeWrite(target.c_str(), &w));
    bool written = true;
    // At most 64 writes of 4096 bytes. The loop ends at the first failure, so a false `written`
    // means that w already holds the reason.
    for (size_t at = 0; at < big.size() && written; at += 4096)
        written = WriteSafely(&w, big.data() + at, 4096);
    // The commit runs once on either path: here when all the writes went through, below when one
    // failed. A commit after a failed write must fail too and leave the first error in place.
    EXPECT_FALSE(written && CommitSafeWrite(&w)) << "a write that did not fit reported success";
    if (!written) {
        EXPECT_FALSE(CommitSafeWrite(&w));
    }
    EXPECT_EQ(w.error, disk.ExpectedError());
    EXPECT_EQ(ReadBytes(target), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(disk.Names(), std::vector<std::string>{"list.txt"}) << "no temporary stays";

    // Unchecked writes to the stream are caught by the commit.
    ASSERT_TRUE(BeginSafeWrite(target.c_str(), &w));
    // The result of fwrite is dropped on purpose, so the commit is the one place where the failure
    // can be noticed.
    std::fwrite(big.data(), 1, big.size(), w.stream);
    EXPECT_FALSE(CommitSafeWrite(&w));
    EXPECT_EQ(w.error, disk.ExpectedError());
    EXPECT_EQ(ReadBytes(target), (std::vector<uint8_t>{'o', 'l', 'd'}));

    // Pieces written straight from memory: the first call goes in part.
    ASSERT_TRUE(BeginSafeWrite(target.c_str(), &w));
    // Both pieces start at the same memory: 1000 bytes, then 261144, together 262144. The first
    // fits below the limit, so the space runs out inside the second.
    WritePiece pieces[] = {{big.data(), 1000}, {big.data(), big.size() - 1000}};
    EXPECT_FALSE(WritePiecesSafely(&w, pieces, 2));
    EXPECT_EQ(w.error, disk.ExpectedError());
    EXPECT_FALSE(CommitSafeWrite(&w));
    EXPECT_EQ(ReadBytes(target), (std::vector<uint8_t>{'o', 'l', 'd'}));

    int error = 0;
    EXPECT_FALSE(WriteFileSafely(target.c_str(), big.data(), big.size(), &error));
    EXPECT_EQ(error, disk.ExpectedError());
    // The text is the one for a device without space, so it is compared only for the kind that
    // mounts a file system.
    if (disk.mounted) {
        EXPECT_EQ(WriteFailureText(error, "list.txt"),
                  "No space left on the device writing list.txt");
    }
    EXPECT_EQ(disk.Names(), std::vector<std::string>{"list.txt"});
    disk.Stop();
}

INSTANTIATE_TEST_SUITE_P(Kinds, SafeWriteOnAFullDisk,
                         ::testing::Values(FullDiskKind::kSmallFileSystem,
                                           FullDiskKind::kFileSizeLimit),
                         [](const auto &info) {
                             // Puts the kind in the test's name, so a failure tells which sort of
                             // full disk it was. GoogleTest wants these names unique and made of
                             // letters and digits.
                             return std::string(FullDiskKindName(info.param));
                         });

TEST_F(SafeWriteTest, TargetsThatAreNotFilesAreRefusedBeforeAnythingIsWritten) {
    std::filesystem::create_directories(dir.path / "adir");
    // The link points into a directory that does not exist. Were it followed and its parent made,
    // `nowhere` would appear, which is checked at the end.
    std::filesystem::create_symlink(dir.path / "nowhere" / "x.wad", dir.path / "dangling.wad");
    // A plain open of a FIFO for writing waits until a reader comes. A write that opened its
    // target before looking at its type would hang here.
    ASSERT_EQ(mkfifo(At("pipe.wad").c_str(), 0644), 0);
    struct Case {
        const char *name;
        int error;
    } cases[] = {{"adir", EISDIR},
                 {"dangling.wad", ENOENT},
                 {"pipe.wad", EINVAL},
                 {"no/such/dir.wad", ENOENT}};
    // Both ways in, the stepwise one and the single call, must refuse each name with the same
    // errno.
    for (const Case &c : cases) {
        SafeWrite w;
        EXPECT_FALSE(BeginSafeWrite(At(c.name).c_str(), &w)) << c.name;
        EXPECT_EQ(w.error, c.error) << c.name;
        int error = 0;
        EXPECT_FALSE(WriteFileSafely(At(c.name).c_str(), "abc", 3, &error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.path / "adir"));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.path / "pipe.wad"));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "nowhere"));
    // No temporary was left, and the missing directory `no` was not created for the last case.
    EXPECT_EQ(Names(), (std::vector<std::string>{"adir", "dangling.wad", "pipe.wad"}));
}

TEST_F(SafeWriteTest, AReadOnlyDirectoryRefusesTheWriteAndKeepsTheFile) {
    std::filesystem::create_directories(dir.path / "ro");
    WriteBytes(dir.path / "ro" / "keep.wad", {1, 2});
    bool readOnly = false;
    // Making the mount read-only takes two calls, because Linux ignores the read-only flag on the
    // call that makes a bind mount. The directory is first bound onto itself, then remounted with
    // MS_RDONLY.
    if (geteuid() == 0) {
        // Permissions do not hold back root: a read-only mount does.
        readOnly = mount(At("ro").c_str(), At("ro").c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                   mount(nullptr, At("ro").c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                         nullptr) == 0;
    } else {
        readOnly = chmod(At("ro").c_str(), 0555) == 0;
    }
    // The bind may have worked and the remount failed, so the mount is taken off before skipping.
    // If nothing was mounted, umount2 merely returns an error, which is ignored.
    if (!readOnly) {
        umount2(At("ro").c_str(), MNT_DETACH);
        GTEST_SKIP() << "no read-only directory here";
    }
    int error = 0;
    // EXPECT and not ASSERT from here on: a failed check must still reach the end of the test,
    // where the directory is made writable again for its removal.
    EXPECT_FALSE(WriteFileSafely(At("ro/keep.wad").c_str(), "new", 3, &error));
    // EACCES comes from the directory's mode for an ordinary user, EROFS from the read-only mount
    // for root.
    EXPECT_TRUE(error == EACCES || error == EROFS) << error;
    EXPECT_EQ(ReadBytes(dir.path / "ro" / "keep.wad"), (std::vector<uint8_t>{1, 2}));
    if (geteuid() == 0)
        umount2(At("ro").c_str(), MNT_DETACH);
    else
        chmod(At("ro").c_str(), 0755);
}

// A writer killed at any point leaves the old file and, once the next write
// in that directory has run, nothing else.
TEST_F(SafeWriteTest, AWriterKilledInTheMiddleLeavesNoTemporaryBehind) {
    std::string target = At("NEW.WAD");
    WriteBytes(target, {7, 7});
    // Three points of death: after 10 bytes, after 300000 bytes, and after 300000 bytes with the
    // stream flushed as well. None of them reaches the commit, so the target must hold its old
    // bytes each time.
    for (int stage = 0; stage < 3; stage++) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SafeWrite w;
            if (BeginSafeWrite(target.c_str(), &w)) {
                std::vector<char> data(300000, 'n');
                WriteSafely(&w, data.data(), stage == 0 ? 10 : data.size());
                if (stage == 2)
                    std::fflush(w.stream);
            }
            // SIGKILL cannot be caught, so no handler, destructor or stream flush gets to tidy up
            // in the child.
            raise(SIGKILL);
            // Reached only if the signal did not end the child. It keeps the child from running
            // the rest of the test, and the parent then fails at WIFSIGNALED.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(ReadBytes(target), (std::vector<uint8_t>{7, 7})) << stage;
    }
    // Left-overs of the named kind: one abandoned, one of a write still
    // running (its lock held), and a user's file of a similar name.
    WriteBytes(dir.path / ".NEW.WAD.mavo-Ab12Cd", {1});
    WriteBytes(dir.path / ".OTHER.WAD.mavo-Zz99zz", {2});
    WriteBytes(dir.path / ".bashrc.backup", {3});
    // A flock lock belongs to the open file, not to the process. The one taken here therefore
    // stands in for another program's running write, although the write below is made by this same
    // process. It must stay open until that write is done.
    int held = open(At(".OTHER.WAD.mavo-Zz99zz").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    // The write is to a different name, list.txt, so what it removes shows the clean-up of the
    // whole directory and not of its own target.
    ASSERT_TRUE(WriteFileSafely(At("list.txt").c_str(), "x", 1));
    close(held);
    // Only the abandoned temporary of NEW.WAD is gone. The locked one and the user's hidden file
    // stay.
    EXPECT_EQ(Names(), (std::vector<std::string>{".OTHER.WAD.mavo-Zz99zz", ".bashrc.backup",
                                                 "NEW.WAD", "list.txt"}));
}

// Without the directory's clean-up a write removes only its own target's
// left-over (a program killed between naming its temporary and the rename),
// and works on when a running write holds that name.
TEST_F(SafeWriteTest, AWriteRemovesItsTargetsOwnLeftOver) {
    const std::string own = ".OUT.WAD.mavo-000000", other = ".OTHER.WAD.mavo-000000";
    for (bool held : {false, true}) {
        WriteBytes(dir.path / own, {1});
        WriteBytes(dir.path / other, {2});
        int fd = open(At(own).c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        // LOCK_UN on a file that was not locked does nothing and succeeds, so both cases can go
        // through the same line.
        ASSERT_EQ(flock(fd, held ? LOCK_EX : LOCK_UN), 0);
        // The second round writes again over the file the first has just committed.
        for (int round = 0; round < 2; round++) {
            SafeWrite w;
            // Set before BeginSafeWrite, so that the other target's left-over is kept although
            // nobody locks it.
            w.cleanDirectory = false;
            ASSERT_TRUE(BeginSafeWrite(At("OUT.WAD").c_str(), &w)) << held;
            ASSERT_TRUE(WriteSafely(&w, "new", 3));
            ASSERT_TRUE(CommitSafeWrite(&w)) << held;
            EXPECT_EQ(ReadBytes(dir.path / "OUT.WAD"), (std::vector<uint8_t>{'n', 'e', 'w'}));
        }
        close(fd);
        // The other target's left-over is expected in both cases, the own one only while its lock
        // was held during the writes.
        std::vector<std::string> left = {other, "OUT.WAD"};
        if (held)
            left.push_back(own);
        std::sort(left.begin(), left.end());
        EXPECT_EQ(Names(), left) << held;
        // The own left-over is already gone in the unlocked case; remove then returns false and
        // does not throw.
        std::filesystem::remove(dir.path / own);
    }
}

TEST_F(SafeWriteTest, ACompletedWriteKeepsThePermissionsOfTheFileItReplaces) {
    std::string target = At("script.wad");
    WriteBytes(target, {1});
    // 0640 is not what the common umask of 022 gives a new file (0644), so finding it afterwards
    // means it was carried over.
    chmod(target.c_str(), 0640);
    ASSERT_TRUE(WriteFileSafely(target.c_str(), "two", 3));
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(target), (std::vector<uint8_t>{'t', 'w', 'o'}));
    EXPECT_EQ(Names(), std::vector<std::string>{"script.wad"});
}

// Fixed names in the user's directory (the swap file, the response file):
// what an unpacked archive planted there is replaced, not written through.
TEST_F(SafeWriteTest, AFreshFileReplacesWhatTheNameHeldWithoutFollowingIt) {
    WriteBytes(dir.path / "victim", {'k', 'e', 'e', 'p'});
    std::filesystem::create_symlink(dir.path / "victim", dir.path / "~Mavo.TMP");
    std::filesystem::create_symlink(dir.path / "nowhere", dir.path / "Rilk.RSP");
    WriteBytes(dir.path / "old.rsp", {'o', 'l', 'd'});
    // Four states of the name: a link to a file, a link to nothing, a plain file, and a free name.
    // Each must end as a plain file holding just the new text.
    for (const char *name : {"~Mavo.TMP", "Rilk.RSP", "old.rsp", "new.rsp"}) {
        std::FILE *f = CreateFreshFile(At(name).c_str());
        ASSERT_NE(f, nullptr) << name;
        std::fputs("fresh", f);
        std::fclose(f);
        EXPECT_FALSE(std::filesystem::is_symlink(dir.path / name)) << name;
        EXPECT_EQ(ReadBytes(dir.path / name), (std::vector<uint8_t>{'f', 'r', 'e', 's', 'h'}))
            << name;
    }
    EXPECT_EQ(ReadBytes(dir.path / "victim"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    // An open that creates through the dangling link would have made this file.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "nowhere"));
    // The editor's swap file and response file are made so.
    std::filesystem::remove(dir.path / "~Mavo.TMP");
    // create_symlink throws when the name is taken, so the plain file left by the loop is removed
    // first. The same goes for the response file below.
    std::filesystem::create_symlink(dir.path / "victim", dir.path / "~Mavo.TMP");
    ASSERT_TRUE(OpenSwapFile(At("~Mavo.TMP").c_str()));
    CloseSwapFile();
    std::filesystem::remove(dir.path / "Rilk.RSP");
    std::filesystem::create_symlink(dir.path / "victim", dir.path / "Rilk.RSP");
    ASSERT_TRUE(WriteResponseFile(At("Rilk.RSP"), {"-devparm -warp 1 1", "-file x.wad"}));
    EXPECT_EQ(ReadBytes(dir.path / "victim"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    EXPECT_FALSE(std::filesystem::is_symlink(dir.path / "Rilk.RSP"));
    std::filesystem::create_directory(dir.path / "adir");
    // A directory is not replaced: the call gives null and leaves it standing.
    EXPECT_EQ(CreateFreshFile(At("adir").c_str()), nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path / "adir"));
}

TEST_F(SafeWriteTest, AUniqueTemporaryIsNeverALinkPlantedInItsPlace) {
    std::string path;
    std::FILE *f = CreateUniqueTempFile("mavo-print-", ".png", &path);
    ASSERT_NE(f, nullptr);
    struct stat st;
    // lstat looks at the name itself. With stat, a link to a plain file would pass as a plain
    // file.
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0077, 0u) << "only the user reads it";
    EXPECT_NE(path.find("mavo-print-"), std::string::npos);
    EXPECT_EQ(path.substr(path.size() - 4), ".png");
    std::string other;
    std::FILE *g = CreateUniqueTempFile("mavo-print-", ".png", &other);
    ASSERT_NE(g, nullptr);
    // Same prefix and suffix while the first file still exists, so the part in between has to
    // differ.
    EXPECT_NE(path, other);
    std::fclose(f);
    std::fclose(g);
    // Closing does not delete these files, and the fixture's directory was not passed to the call
    // that made them, so the test removes them itself.
    unlink(path.c_str());
    unlink(other.c_str());
}

} // namespace
