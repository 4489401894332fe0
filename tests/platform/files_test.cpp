/*
 * These tests run the file layer against real files in a temporary directory that is made and
 * removed for each test. They cover name lookup that ignores case and accepts DOS-style paths,
 * safe writes that leave the target alone until commit, and block copies mixed with buffered
 * writes. Most write through the layer and read back with separate helpers, so that an error in
 * the layer can't hide itself. The path tests at the end work on strings alone.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace {

struct FilesTest : ::testing::Test {
    TempDir dir = MakeTempDir();
    void TearDown() override { RemoveTempDir(dir); }
    // The result is a temporary string, so At(...).c_str() is valid only until the end of the full
    // expression that uses it.
    std::string At(const std::string &rel) { return (dir.path / rel).string(); }
};

TEST_F(FilesTest, NamesResolveIgnoringCaseComponentByComponent) {
    std::filesystem::create_directories(dir.path / "Levels" / "sub");
    WriteBytes(dir.path / "Levels" / "sub" / "heretic.wad", {1, 2, 3});
    // Separators, case and the drive prefix added below all differ from what is on disk, yet the
    // resolved path carries the names as the disk spells them.
    std::string written = At("LEVELS\\SUB\\HERETIC.Wad");
    EXPECT_EQ(ResolvePath(written.c_str()), At("Levels/sub/heretic.wad"));
    EXPECT_TRUE(FileExists(written.c_str()));
    std::FILE *f = OpenFile(("C:" + written).c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(FileLength(f), 3);
    CloseFile(f);
    EXPECT_TRUE(DirectoryExists(At("levels/SUB").c_str()));
    EXPECT_FALSE(DirectoryExists(At("levels/sub/heretic.wad").c_str()));
}

TEST_F(FilesTest, WritingACaseVariantWritesTheExistingFile) {
    WriteBytes(dir.path / "rilk.cfg", {9});
    std::FILE *f = OpenFile(At("Rilk.cfg").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    WriteFile(f, "ab", 2);
    CloseFile(f);
    EXPECT_EQ(ReadBytes(dir.path / "rilk.cfg"), (std::vector<uint8_t>{'a', 'b'}));
    // On a file system that respects case, a plain open would have made a second file, Rilk.cfg,
    // and the count would be 2.
    int count = 0;
    for (auto &e : std::filesystem::directory_iterator(dir.path))
        count += e.is_regular_file();
    EXPECT_EQ(count, 1);
}

TEST_F(FilesTest, NewFileKeepsTheNameAsTyped) {
    std::filesystem::create_directories(dir.path / "out");
    // The existing directory is matched as "out", while the last component matches nothing and so
    // keeps its typed spelling.
    std::FILE *f = OpenFile(At("OUT/New.Wad").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    CloseFile(f);
    EXPECT_TRUE(std::filesystem::exists(dir.path / "out" / "New.Wad"));
}

TEST_F(FilesTest, SafeWriteReplacesOnlyOnCommit) {
    std::string target = At("data.bin");
    WriteBytes(target, {1, 1, 1});
    SafeWrite w;
    ASSERT_TRUE(BeginSafeWrite(target.c_str(), &w));
    WriteFile(w.stream, "xyz", 3);
    AbortSafeWrite(&w);
    EXPECT_EQ(ReadBytes(target), (std::vector<uint8_t>{1, 1, 1}));
    // The same SafeWrite can begin again after an abort, and nothing of the aborted "xyz" may
    // appear in the second result.
    ASSERT_TRUE(BeginSafeWrite(target.c_str(), &w));
    WriteFile(w.stream, "xy", 2);
    // The new bytes must not be visible in the target before the commit.
    EXPECT_EQ(ReadBytes(target), (std::vector<uint8_t>{1, 1, 1}));
    ASSERT_TRUE(CommitSafeWrite(&w));
    EXPECT_EQ(ReadBytes(target), (std::vector<uint8_t>{'x', 'y'}));
    int count = 0;
    for (auto &e : std::filesystem::directory_iterator(dir.path))
        count += e.is_regular_file();
    EXPECT_EQ(count, 1) << "the temporary file is gone";
    EXPECT_FALSE(WriteFileSafely(At("missing-dir/x.bin").c_str(), "a", 1));
}

TEST_F(FilesTest, AProgramEndingInTheMiddleOfASafeWriteLeavesNoTemporary) {
    std::string target = At("out.wad");
    WriteBytes(target, {5});
    // The body runs in a child process. std::exit does not run destructors of locals such as w, so
    // the temporary file has to be removed by something that runs at exit and not by w going out
    // of scope.
    EXPECT_EXIT(
        {
            SafeWrite w;
            if (BeginSafeWrite(target.c_str(), &w))
                WriteFile(w.stream, "partial", 7);
            std::exit(5);
        },
        ::testing::ExitedWithCode(5), "");
    int count = 0;
    for (auto &e : std::filesystem::directory_iterator(dir.path))
        count += e.is_regular_file();
    EXPECT_EQ(count, 1) << "only the old file";
    EXPECT_EQ(ReadBytes(target), (std::vector<uint8_t>{5}));
}

TEST_F(FilesTest, SafeWriteThroughALinkReplacesTheLinkedFile) {
    std::filesystem::create_directories(dir.path / "real");
    WriteBytes(dir.path / "real" / "level.wad", {1});
    std::filesystem::create_symlink(dir.path / "real" / "level.wad", dir.path / "link.wad");
    // Renaming a finished temporary over the link's own name would replace the link with a plain
    // file, so the link has to be followed to its target first. The name is also given in another
    // case.
    ASSERT_TRUE(WriteFileSafely(At("LINK.WAD").c_str(), "new", 3));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path / "link.wad"));
    EXPECT_EQ(ReadBytes(dir.path / "real" / "level.wad"), (std::vector<uint8_t>{'n', 'e', 'w'}));
}

TEST_F(FilesTest, ADirectoryDoesNotOpenAsAFile) {
    std::filesystem::create_directories(dir.path / "Sub");
    // On Linux, fopen can succeed on a directory in a read mode and fail only at the first read,
    // so the refusal has to be made when opening.
    for (const char *mode : {"rb", "rt", "r+b"})
        EXPECT_EQ(OpenFile(At("sub").c_str(), mode), nullptr) << mode;
}

// Copies land at the stream's position between buffered writes; runs of
// zeros past the end (left as holes) read back as zeros, and before the end
// overwrite what was there.
TEST_F(FilesTest, CopiedBytesLandBetweenBufferedWrites) {
    std::vector<uint8_t> source;
    for (int i = 0; i < 200000; i++) {
        // The zeros lie at 20000 to 89999 and from 180000 to the end. Elsewhere "| 1" sets the low
        // bit, so no other byte is zero and the runs are exactly these.
        bool zero = (i >= 20000 && i < 90000) || i >= 180000;
        source.push_back(zero ? 0 : static_cast<uint8_t>(i * 7 | 1));
    }
    WriteBytes(dir.path / "in.bin", source);
    // The last case copies source bytes 15000 to 94999 to position 5, so the zero run lands at
    // 5005 to 75004 on top of 0xEE bytes. Skipping over it as a hole would leave those bytes
    // showing.
    struct Case {
        const char *what;
        size_t before;  // bytes written first
        int64_t seekTo; // where the copy goes, -1 the end
        size_t offset, count;
        bool tail; // a write follows
    } cases[] = {
        {"between writes", 4, -1, 3, 150000, true},
        {"zeros at the end of the file", 4, -1, 170000, 30000, false},
        {"only zeros", 0, -1, 20000, 65536, false},
        {"over what was written", 100000, 5, 15000, 80000, true},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> expected(c.before, 0xEE);
        size_t at = c.seekTo < 0 ? c.before : static_cast<size_t>(c.seekTo);
        auto put = [&](const uint8_t *bytes, size_t count) {
            // The size never shrinks: in the last case the copy and the tail end at 80009, and the
            // 0xEE bytes from there to 100000 must stay.
            expected.resize(std::max(expected.size(), at + count));
            std::copy(bytes, bytes + count, expected.begin() + static_cast<std::ptrdiff_t>(at));
            at += count;
        };
        put(source.data() + c.offset, c.count);
        if (c.tail)
            put(reinterpret_cast<const uint8_t *>("tail"), 4);

        std::FILE *in = OpenFile(At("in.bin").c_str(), "rb");
        std::FILE *out = OpenFile(At("out.bin").c_str(), "wb");
        ASSERT_TRUE(in && out);
        std::vector<uint8_t> before(c.before, 0xEE);
        WriteFile(out, before.data(), before.size()); // still in the stream's buffer
        if (c.seekTo >= 0)
            SeekFile(out, c.seekTo);
        EXPECT_TRUE(CopyFileBytes(in, static_cast<int64_t>(c.offset), c.count, out)) << c.what;
        if (c.tail)
            WriteFile(out, "tail", 4);
        // An empty copy succeeds and leaves the position alone, which the next check confirms.
        EXPECT_TRUE(CopyFileBytes(in, 0, 0, out));
        EXPECT_EQ(TellFile(out), static_cast<int64_t>(at)) << c.what;
        CloseFile(out);
        CloseFile(in);
        EXPECT_EQ(ReadBytes(dir.path / "out.bin"), expected) << c.what;
    }
}

// The node builder's way: pieces straight from memory (more than one system
// call takes), a copy from another file and stream writes, in any order.
TEST_F(FilesTest, SafeWritePiecesCopiesAndStreamWritesLandInOrder) {
    std::vector<uint8_t> source;
    for (int i = 0; i < 200000; i++)
        source.push_back(static_cast<uint8_t>(i * 7));
    WriteBytes(dir.path / "in.bin", source);
    std::FILE *in = OpenFile(At("in.bin").c_str(), "rb");
    ASSERT_NE(in, nullptr);
    std::vector<WritePiece> pieces;
    std::vector<uint8_t> expected = {'h', 'e', 'a', 'd'};
    // Every seventh piece is a run of zeros, given as a null pointer with a size: i = 7 gives 91
    // of them. The others point straight into source, so i = 6 gives six bytes from source[6], and
    // i = 5 gives an empty piece that must add nothing. Source must not change or move until the
    // pieces are written.
    for (size_t i = 0; i < 3000; i++) {
        size_t size = i % 5 == 0 ? 0 : i % 97;
        if (i % 7 == 0) { // zeros, some over whole blocks
            size = i * 13 % 9000;
            pieces.push_back({nullptr, size});
            expected.resize(expected.size() + size);
            continue;
        }
        pieces.push_back({source.data() + i, size});
        expected.insert(expected.end(), source.begin() + i, source.begin() + i + size);
    }
    pieces.push_back({source.data(), source.size()});
    expected.insert(expected.end(), source.begin(), source.end());
    expected.insert(expected.end(), source.begin() + 3, source.begin() + 150003);
    expected.insert(expected.end(), {'t', 'a', 'i', 'l'});
    // Zeros that end the file, on a block's end and past it.
    size_t toBlockEnd = 4096 - expected.size() % 4096 + 2 * 4096;
    // The first piece fills the current block and adds two more, so the file ends on a multiple of
    // 4096: with 100 bytes in the last block it holds 3996 + 8192 zeros. The empty piece after it
    // must not disturb that end.
    WritePiece ending[] = {{nullptr, toBlockEnd}, {nullptr, 0}};
    // After the single "x" these zeros start inside a block and end 6 bytes into the fourth,
    // giving 12294 bytes.
    WritePiece past[] = {{nullptr, 3 * 4096 + 5}};

    SafeWrite w;
    ASSERT_TRUE(BeginSafeWrite(At("out.bin").c_str(), &w));
    EXPECT_TRUE(WriteSafely(&w, "head", 4));
    EXPECT_TRUE(WritePiecesSafely(&w, pieces.data(), pieces.size()));
    EXPECT_TRUE(CopyFileBytes(in, 3, 150000, w.stream));
    EXPECT_TRUE(WriteSafely(&w, "tail", 4));
    EXPECT_TRUE(WritePiecesSafely(&w, nullptr, 0));
    EXPECT_TRUE(WritePiecesSafely(&w, ending, 2));
    // This growth comes only now because toBlockEnd was worked out from the length without the
    // closing zeros.
    expected.resize(expected.size() + toBlockEnd);
    // Position and length must already count the closing zeros before the commit, even if no bytes
    // were written for them.
    EXPECT_EQ(TellFile(w.stream), static_cast<int64_t>(expected.size()));
    EXPECT_EQ(FileLength(w.stream), static_cast<int64_t>(expected.size()));
    ASSERT_TRUE(CommitSafeWrite(&w));
    EXPECT_EQ(ReadBytes(dir.path / "out.bin"), expected);
    ASSERT_TRUE(BeginSafeWrite(At("out.bin").c_str(), &w));
    EXPECT_TRUE(WriteSafely(&w, "x", 1));
    EXPECT_TRUE(WritePiecesSafely(&w, past, 1));
    ASSERT_TRUE(CommitSafeWrite(&w));
    std::vector<uint8_t> pastExpected(1 + 3 * 4096 + 5);
    pastExpected[0] = 'x';
    EXPECT_EQ(ReadBytes(dir.path / "out.bin"), pastExpected);
    CloseFile(in);
}

TEST_F(FilesTest, CopyPastTheSourcesEndFails) {
    WriteBytes(dir.path / "in.bin", {1, 2, 3});
    std::FILE *in = OpenFile(At("in.bin").c_str(), "rb");
    std::FILE *out = OpenFile(At("out.bin").c_str(), "wb");
    ASSERT_TRUE(in && out);
    // Only two bytes remain after offset 1, so a request for ten is an error and not a short copy.
    EXPECT_FALSE(CopyFileBytes(in, 1, 10, out));
    CloseFile(out);
    CloseFile(in);
}

TEST_F(FilesTest, RenameDeleteAndDirectories) {
    WriteBytes(dir.path / "a.txt", {7});
    EXPECT_TRUE(RenameFile(At("A.TXT").c_str(), At("b.txt").c_str()));
    EXPECT_TRUE(std::filesystem::exists(dir.path / "b.txt"));
    EXPECT_TRUE(DeleteFile(At("B.txt").c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "b.txt"));
    EXPECT_FALSE(DeleteFile(At("b.txt").c_str()));
    // The working directory belongs to the whole process, so it is put back before TearDown
    // removes the directory and other tests run.
    std::string old = CurrentDirectory();
    std::filesystem::create_directories(dir.path / "Work");
    ASSERT_TRUE(ChangeDirectory(At("work").c_str()));
    // The temporary directory may itself be reached through a link, so the comparison uses the
    // canonical path.
    EXPECT_EQ(std::filesystem::path(CurrentDirectory()),
              std::filesystem::canonical(dir.path / "Work"));
    ASSERT_TRUE(ChangeDirectory(old.c_str()));
}

// The directory keeps its last separator and the extension its dot, so joining is plain
// concatenation for these cases. Only a dot in the last component starts an extension, and the
// last such dot wins: "x.tar.gz" gives "x.tar" and ".gz", while "/a/b.c/name" has none. The drive
// letter is dropped.
TEST(Paths, SplitAndJoin) {
    struct Case {
        const char *path, *dir, *name, *ext;
    } cases[] = {
        {"c:\\heretic\\HERETIC.Wad", "/heretic/", "HERETIC", ".Wad"},
        {"level.wad", "", "level", ".wad"},
        {"/a/b.c/name", "/a/b.c/", "name", ""},
        {"dir/", "dir/", "", ""},
        {"x.tar.gz", "", "x.tar", ".gz"},
    };
    for (const Case &c : cases) {
        PathParts p = SplitPath(c.path);
        EXPECT_EQ(p.drive, "") << c.path;
        EXPECT_EQ(p.dir, c.dir) << c.path;
        EXPECT_EQ(p.name, c.name) << c.path;
        EXPECT_EQ(p.ext, c.ext) << c.path;
        EXPECT_EQ(JoinPath(p), NativePath(c.path)) << c.path;
    }
    // A directory without a closing separator gets one when joined.
    EXPECT_EQ(JoinPath(PathParts{"", "/tmp", "f", ".wad"}), "/tmp/f.wad");
    EXPECT_EQ(PathFileName("D:\\x\\E1M1.WAD"), "E1M1.WAD");
    EXPECT_EQ(WithTrailingSeparator("/tmp"), "/tmp/");
    EXPECT_EQ(WithTrailingSeparator("/tmp/"), "/tmp/");
}

} // namespace
