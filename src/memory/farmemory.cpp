#include "memory/farmemory.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/messages.h"
#include "platform/files.h"

FarArray LevelArrays[kLevelArrayCount] = {};
std::FILE *SwapFile = nullptr;

namespace {

// Each block carries its size in a header, so FreeFar and ResizeFar know it.
struct alignas(16) BlockHeader {
    int32_t size;
    int32_t check;
};
constexpr int32_t kBlockCheck = 0x4D41564F; // "MAVO"
constexpr int32_t kHeaderBytes = sizeof(BlockHeader);

int32_t budget = kDefaultFarBudget;
int32_t inUse = 0;
bool swapIsTemporary = false;
// The path the swap file was created under, removed again when it closes.
std::string swapPath;

BlockHeader *HeaderOf(const void *block) {
    BlockHeader *h = reinterpret_cast<BlockHeader *>(
        const_cast<char *>(static_cast<const char *>(block)) - kHeaderBytes);
    if (h->check != kBlockCheck)
        FatalError("BUG: FreeFar of a block not from AllocFar");
    return h;
}

constexpr int32_t kSwapPiece = 32767;

void SwapWrite(const void *data, int32_t bytes) {
    const char *p = static_cast<const char *>(data);
    while (bytes > 0) {
        int32_t piece = bytes < kSwapPiece ? bytes : kSwapPiece;
        if (WriteFile(SwapFile, p, static_cast<size_t>(piece)) != static_cast<size_t>(piece))
            FatalError("write %s %ld", kSwapFileName, static_cast<long>(piece));
        p += piece;
        bytes -= piece;
    }
}

// Reads into data; on failure the block giveBack (if any) is freed first.
void SwapRead(void *data, int32_t bytes, void *giveBack) {
    char *p = static_cast<char *>(data);
    while (bytes > 0) {
        int32_t piece = bytes < kSwapPiece ? bytes : kSwapPiece;
        if (ReadFile(SwapFile, p, static_cast<size_t>(piece)) != static_cast<size_t>(piece)) {
            FreeFar(giveBack);
            FatalError("read %s %ld", kSwapFileName, static_cast<long>(piece));
        }
        p += piece;
        bytes -= piece;
    }
}

void SwapSeekStart() {
    if (!SwapFile) {
        SwapFile = std::tmpfile();
        swapIsTemporary = true;
        if (!SwapFile)
            FatalError("creating file %s", kSwapFileName);
    }
    std::fflush(SwapFile);
    if (!SeekFile(SwapFile, 0))
        FatalError("write %s %ld", kSwapFileName, 0L);
}

} // namespace

void *AllocFar(int32_t bytes) {
    if (bytes < 0 || bytes > budget - inUse - kHeaderBytes)
        FatalError("out of memory trying to allocate %lu bytes", static_cast<unsigned long>(bytes));
    void *raw = std::malloc(static_cast<size_t>(bytes) + kHeaderBytes);
    if (!raw)
        FatalError("out of memory trying to allocate %lu bytes", static_cast<unsigned long>(bytes));
    BlockHeader *h = static_cast<BlockHeader *>(raw);
    h->size = bytes;
    h->check = kBlockCheck;
    inUse += bytes + kHeaderBytes;
    return static_cast<char *>(raw) + kHeaderBytes;
}

void FreeFar(void *block) {
    if (!block)
        return;
    BlockHeader *h = HeaderOf(block);
    inUse -= h->size + kHeaderBytes;
    h->check = 0;
    std::free(h);
}

int32_t FarBlockSize(const void *block) { return block ? HeaderOf(block)->size : 0; }

int32_t FarFreeBytes() { return budget - inUse; }
int32_t FarBudget() { return budget; }
void SetFarBudget(int32_t bytes) { budget = bytes; }

void RegisterLevelArray(LevelArrayIndex which, void **array, int16_t *capacity,
                        int32_t recordSize) {
    LevelArrays[which] = FarArray{array, capacity, recordSize};
}

void *ResizeFar(void *block, int32_t newBytes) {
    if (newBytes < 0)
        FatalError("out of memory trying to allocate %lu bytes",
                   static_cast<unsigned long>(newBytes));
    // 1. The level arrays and their sizes as they are now.
    void *arrays[kLevelArrayCount];
    int32_t sizes[kLevelArrayCount]; // bytes the level model holds (capacity x record)
    int32_t saved[kLevelArrayCount]; // bytes passed through the swap file
    for (int i = 0; i < kLevelArrayCount; i++) {
        const FarArray &a = LevelArrays[i];
        arrays[i] = a.array ? *a.array : nullptr;
        sizes[i] = saved[i] = 0;
        if (arrays[i]) {
            int32_t bytes = a.capacity ? static_cast<int32_t>(*a.capacity) * a.recordSize : 0;
            sizes[i] = bytes > 0 ? bytes : 0;
            int32_t blockBytes = FarBlockSize(arrays[i]);
            saved[i] = sizes[i] < blockBytes ? sizes[i] : blockBytes;
        }
    }
    // 2. The block first, up to the smaller of its old and new sizes.
    int32_t keep = 0;
    if (block) {
        keep = FarBlockSize(block);
        if (keep > newBytes)
            keep = newBytes;
    }
    // A level array that is let go is forgotten at once, so that a fatal
    // error on the way (its clean-up frees the level) frees only live blocks.
    int blockSlot = -1;
    for (int i = 0; i < kLevelArrayCount; i++)
        if (block && arrays[i] == block)
            blockSlot = i;
    SwapSeekStart();
    if (block) {
        SwapWrite(block, keep);
        FreeFar(block);
        if (blockSlot >= 0)
            *LevelArrays[blockSlot].array = nullptr;
    }
    // 3. The other arrays after it.
    bool moved[kLevelArrayCount] = {};
    for (int i = 0; i < kLevelArrayCount; i++) {
        if (!arrays[i] || arrays[i] == block)
            continue;
        SwapWrite(arrays[i], saved[i]);
        FreeFar(arrays[i]);
        *LevelArrays[i].array = nullptr;
        moved[i] = true;
    }
    if (std::fflush(SwapFile) != 0)
        FatalError("write %s %ld", kSwapFileName, 0L);
    // 4. The block again, with its contents.
    void *result = AllocFar(newBytes);
    if (blockSlot >= 0)
        *LevelArrays[blockSlot].array = result;
    SwapSeekStart();
    SwapRead(result, keep, blockSlot >= 0 ? nullptr : result);
    if (newBytes > keep)
        std::memset(static_cast<char *>(result) + keep, 0, static_cast<size_t>(newBytes - keep));
    // 5 and 6. The arrays, in the same order, and their new addresses.
    for (int i = 0; i < kLevelArrayCount; i++) {
        if (!moved[i])
            continue;
        void *fresh = AllocFar(sizes[i]);
        *LevelArrays[i].array = fresh;
        SwapRead(fresh, saved[i], nullptr);
        if (sizes[i] > saved[i])
            std::memset(static_cast<char *>(fresh) + saved[i], 0,
                        static_cast<size_t>(sizes[i] - saved[i]));
    }
    return result;
}

bool OpenSwapFile(const char *path) {
    CloseSwapFile();
    SwapFile = CreateFreshFile(path);
    swapIsTemporary = false;
    if (SwapFile)
        swapPath = path;
    return SwapFile != nullptr;
}

void CloseSwapFile() {
    if (SwapFile)
        std::fclose(SwapFile);
    SwapFile = nullptr;
    swapIsTemporary = false;
    // Scratch only while it is open: a run that ends, normally or by a
    // fatal error, leaves no swap file behind.
    if (!swapPath.empty())
        DeleteFile(swapPath.c_str());
    swapPath.clear();
}
