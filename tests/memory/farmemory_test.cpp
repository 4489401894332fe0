/*
 * Tests the far memory allocator: resizing blocks through a swap file, errors when that file
 * fails, and the budget. The fixture registers five arrays of its own in the LevelArrays table,
 * fills them with a byte pattern and checks the pattern after another block has been resized. The
 * table, SwapFile, FatalTrap and the budget are global, so what a test or SetUp replaces must be
 * put back before the next test.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <numeric>

#include <gtest/gtest.h>

#include "level/records.h"
#include "memory/farmemory.h"
#include "support/fatal_trap.h"

namespace {

// Five level arrays of our own, registered like the level model's.
struct Arrays {
    // The table is given the addresses of these fields, so a resize that moves an array can update
    // its pointer here. The struct must therefore live until TearDown restores the table.
    void *ptr[kLevelArrayCount] = {};
    int16_t capacity[kLevelArrayCount] = {};
};
// In the order of LevelArrayIndex, because SetUp uses one loop index for the record size and for
// the array.
const int32_t kRecordSizes[kLevelArrayCount] = {sizeof(Thing), sizeof(LineDef), sizeof(SideDef),
                                                sizeof(Vertex), sizeof(Sector)};

struct FarMemoryTest : ::testing::Test {
    Arrays a;
    FarArray saved[kLevelArrayCount];
    void SetUp() override {
        std::memcpy(saved, LevelArrays, sizeof saved);
        for (int i = 0; i < kLevelArrayCount; i++)
            RegisterLevelArray(static_cast<LevelArrayIndex>(i), &a.ptr[i], &a.capacity[i],
                               kRecordSizes[i]);
    }
    void TearDown() override {
        // Arrays that a test did not fill are still null and are passed to FreeFar as well.
        for (void *p : a.ptr)
            FreeFar(p);
        std::memcpy(LevelArrays, saved, sizeof saved);
        SetFarBudget(kDefaultFarBudget);
    }
    // Allocates array i and writes k * 7 + i, cut to a byte, at offset k: byte 40 of array 4 gets
    // 284 - 256 = 28. The pattern repeats only after 256 bytes and starts differently in each
    // array, so shifted or swapped contents show up.
    void Fill(int i, int16_t capacity) {
        a.capacity[i] = capacity;
        int32_t bytes = capacity * kRecordSizes[i];
        a.ptr[i] = AllocFar(bytes);
        unsigned char *p = static_cast<unsigned char *>(a.ptr[i]);
        for (int32_t k = 0; k < bytes; k++)
            p[k] = static_cast<unsigned char>(k * 7 + i);
    }
    // The caller gives the length because a grown array holds the pattern only in its old part. A
    // failed ASSERT leaves this helper at the first wrong byte, but the test goes on.
    void ExpectIntact(int i, int32_t bytes) {
        const unsigned char *p = static_cast<const unsigned char *>(a.ptr[i]);
        for (int32_t k = 0; k < bytes; k++)
            ASSERT_EQ(p[k], static_cast<unsigned char>(k * 7 + i))
                << "array " << i << " byte " << k;
    }
};

TEST_F(FarMemoryTest, GrowingOneLevelArrayKeepsAllFive) {
    const int16_t caps[kLevelArrayCount] = {40, 3000, 5000, 2500, 700};
    for (int i = 0; i < kLevelArrayCount; i++)
        Fill(i, caps[i]);
    int32_t oldBytes = caps[kThingArray] * kRecordSizes[kThingArray];
    void *grown = ResizeFar(a.ptr[kThingArray], 4000 * kRecordSizes[kThingArray]);
    // The test stores the new address of the resized array itself; the other four are read through
    // their registered pointers, which must be right even if their blocks moved.
    a.ptr[kThingArray] = grown;
    EXPECT_EQ(FarBlockSize(grown), 4000 * kRecordSizes[kThingArray]);
    ExpectIntact(kThingArray, oldBytes);
    for (int i = 1; i < kLevelArrayCount; i++)
        ExpectIntact(i, caps[i] * kRecordSizes[i]);
    a.capacity[kThingArray] = 4000;
}

TEST_F(FarMemoryTest, ResizingAnotherBlockPassesTheArraysThrough) {
    Fill(kVertexArray, 100);
    Fill(kSectorArray, 20);
    char *list = static_cast<char *>(AllocFar(6));
    std::memcpy(list, "abcdef", 6);
    list = static_cast<char *>(ResizeFar(list, 3));
    EXPECT_EQ(std::memcmp(list, "abc", 3), 0);
    // Only three bytes survived the shrink, so after growing to 10 only "abc" can be compared.
    list = static_cast<char *>(ResizeFar(list, 10));
    EXPECT_EQ(std::memcmp(list, "abc", 3), 0);
    ExpectIntact(kVertexArray, 100 * kRecordSizes[kVertexArray]);
    ExpectIntact(kSectorArray, 20 * kRecordSizes[kSectorArray]);
    FreeFar(list);
}

TEST_F(FarMemoryTest, ResizeWithNoLevelMovesOnlyTheBlock) {
    int32_t before = FarFreeBytes();
    void *block = AllocFar(1000);
    std::memset(block, 0x5A, 1000);
    block = ResizeFar(block, 2000);
    const unsigned char *p = static_cast<const unsigned char *>(block);
    for (int k = 0; k < 1000; k++)
        ASSERT_EQ(p[k], 0x5A);
    // No array was filled, so the resize must leave all five registered pointers null.
    for (void *q : a.ptr)
        EXPECT_EQ(q, nullptr);
    FreeFar(block);
    EXPECT_EQ(FarFreeBytes(), before);
}

TEST_F(FarMemoryTest, ASwapFailureNamesTheSwapFile) {
    struct Case {
        const char *mode; // a stream that cannot do one of the two
        const char *message;
    } const cases[] = {{"rb", "write ~Mavo.TMP 100"}, {"wb", "read ~Mavo.TMP 100"}};
    std::FILE *kept = SwapFile;
    std::string path = ::testing::TempDir() + "mavo-swap-failure";
    for (const Case &c : cases) {
        // Creates the file first, since opening with "rb" fails if it does not exist.
        std::FILE *f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        SwapFile = std::fopen(path.c_str(), c.mode);
        ASSERT_NE(SwapFile, nullptr);
        void *block = AllocFar(100);
        // A read-only stream fails at the write and a write-only one at the read that follows. The
        // message gives the old size, 100, not the 200 asked for. The fatal error skips the
        // assignment, so block keeps its old address.
        EXPECT_FATAL(block = ResizeFar(block, 200), c.message);
        std::fclose(SwapFile);
        SwapFile = nullptr;
        if (std::string(c.mode) == "rb")
            FreeFar(block); // the write failed before the block was let go
    }
    std::remove(path.c_str());
    SwapFile = kept;
}

// A swap failure in the middle of a move is fatal; the clean-up then frees
// the level arrays, which must hold only live blocks (none let go twice)
// and give back all the far memory, the block being read included.
TEST_F(FarMemoryTest, ASwapFailureLeavesOnlyLiveLevelArrays) {
    std::FILE *kept = SwapFile;
    std::string path = ::testing::TempDir() + "mavo-swap-failure-arrays";
    for (const char *mode : {"rb", "wb"}) {
        SCOPED_TRACE(mode);
        int32_t free0 = FarFreeBytes();
        Fill(kThingArray, 40);
        Fill(kSectorArray, 70);
        std::fclose(std::fopen(path.c_str(), "wb"));
        SwapFile = std::fopen(path.c_str(), mode);
        ASSERT_NE(SwapFile, nullptr);
        EXPECT_FATAL(ResizeFar(a.ptr[kThingArray], 80 * kRecordSizes[kThingArray]), "~Mavo.TMP");
        std::fclose(SwapFile);
        SwapFile = nullptr;
        // Turns a fatal error inside FreeFar into an exception, so that freeing a dead block fails
        // the check below.
        FatalTrap = ThrowFatalError;
        for (void *&p : a.ptr) {
            EXPECT_NO_THROW(FreeFar(p));
            // Cleared through the reference, so that neither the next mode nor TearDown frees the
            // block again.
            p = nullptr;
        }
        FatalTrap = nullptr;
        EXPECT_EQ(FarFreeBytes(), free0);
    }
    std::remove(path.c_str());
    SwapFile = kept;
}

TEST_F(FarMemoryTest, TheBudgetIsReal) {
    int32_t free0 = FarFreeBytes();
    void *b = AllocFar(5000);
    // At least 5000 bytes must go; the allocator may take more for itself.
    EXPECT_LE(FarFreeBytes(), free0 - 5000);
    FreeFar(b);
    EXPECT_EQ(FarFreeBytes(), free0);
    // Budget minus free bytes is what is in use, so this leaves about 4096 bytes: too few for
    // 10000, enough for the 1000 below, which must still succeed after two refused requests.
    SetFarBudget(FarBudget() - FarFreeBytes() + 4096);
    EXPECT_FATAL(AllocFar(10000), "out of memory trying to allocate 10000 bytes");
    EXPECT_FATAL(AllocFar(-1), "out of memory");
    void *ok = AllocFar(1000);
    EXPECT_NE(ok, nullptr);
    FreeFar(ok);
}

} // namespace
