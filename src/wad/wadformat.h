// The WAD file layout: header and directory entry, byte for byte as on disk.
// Shared by the editor and the node builder. All numbers little-endian.
#pragma once

#include <cstdint>

#pragma pack(push, 1)

struct WadHeader {
    char magic[4];      // "IWAD" or "PWAD"
    int32_t numEntries; // number of directory entries
    int32_t dirOffset;  // file offset of the directory
};

struct DirEntry {
    int32_t offset; // file offset of the lump's data; -1 ends a scan
    int32_t size;   // length of the lump in bytes
    char name[8];   // upper case, NUL padded; 8 characters have no terminator
};

#pragma pack(pop)

static_assert(sizeof(WadHeader) == 12, "WAD header is 12 bytes");
static_assert(sizeof(DirEntry) == 16, "directory entry is 16 bytes");

// The ten lumps that follow a level marker, in file order.
inline constexpr int kLevelLumpCount = 10;
inline constexpr const char *kLevelLumpNames[kLevelLumpCount] = {
    "THINGS",   "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
    "SSECTORS", "NODES",    "SECTORS",  "REJECT",   "BLOCKMAP"};

// Index of a level lump in kLevelLumpNames.
enum LevelLumpIndex {
    kThingsLump = 0,
    kLineDefsLump,
    kSideDefsLump,
    kVertexesLump,
    kSegsLump,
    kSSectorsLump,
    kNodesLump,
    kSectorsLump,
    kRejectLump,
    kBlockmapLump,
};

// Numbers inside lumps: 16- and 32-bit little-endian, signed, at p.
inline int16_t Read16(const uint8_t *p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }
inline int32_t Read32(const uint8_t *p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                   uint32_t(p[3]) << 24);
}

// Lump and texture names: 8 characters, NUL padded, compared ignoring case.
// True when the two names are equal (each read up to 8 characters or a NUL).
bool LumpNamesEqual(const char *a, const char *b);
// Copies up to 8 characters of src into dst, upper-cased, NUL padded.
void CopyLumpName(char dst[8], const char *src);
// The name as a C string (at most 8 characters).
void LumpNameString(const char name[8], char out[9]);
