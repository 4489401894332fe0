// Far memory: every block of the editor's heap (level arrays, WAD
// directories, name lists, pictures) comes from AllocFar and goes back
// through FreeFar. The heap has a finite budget, so the free figure is real
// and running out is a real failure. ResizeFar resizes a block by passing it
// and the five level arrays through the swap file, so that after it the
// resized block and the arrays come from one fresh run of allocations.
#pragma once

#include <cstdint>
#include <cstdio>

// The budget of the far heap: far above what any real level needs.
inline constexpr int32_t kDefaultFarBudget = 64 * 1024 * 1024;

// A new block of the given size; FatalError "out of memory trying to
// allocate %lu bytes" when the budget does not allow it.
void *AllocFar(int32_t bytes);
// Releases a block (null is ignored).
void FreeFar(void *block);
// The block resized to newBytes, its old contents kept up to the smaller
// size. The five level arrays move too and their pointers are updated; the
// caller stores the returned address for the block itself.
void *ResizeFar(void *block, int32_t newBytes);
// The size a block was allocated with.
int32_t FarBlockSize(const void *block);

// Bytes still free in the far heap.
int32_t FarFreeBytes();
int32_t FarBudget();
// Changes the budget (tests); the bytes in use stay in use.
void SetFarBudget(int32_t bytes);

// The level arrays that ResizeFar moves, in this fixed order. The level
// model registers each array: the address of its pointer, the address of
// its capacity (records) and its record size. An unregistered entry, or a
// null pointer, is skipped.
enum LevelArrayIndex {
    kThingArray,
    kLineDefArray,
    kSideDefArray,
    kVertexArray,
    kSectorArray,
    kLevelArrayCount
};
struct FarArray {
    void **array;
    int16_t *capacity;
    int32_t recordSize;
};
extern FarArray LevelArrays[kLevelArrayCount];
void RegisterLevelArray(LevelArrayIndex which, void **array, int16_t *capacity, int32_t recordSize);

// The swap file "~Mavo.TMP": opened (created, truncated) at start-up in the
// current directory and closed, and removed, by CloseWads. When it is not
// open, ResizeFar uses an anonymous temporary file.
inline constexpr const char *kSwapFileName = "~Mavo.TMP";
extern std::FILE *SwapFile;
// Opens the swap file; false when it cannot be created.
bool OpenSwapFile(const char *path);
void CloseSwapFile();
