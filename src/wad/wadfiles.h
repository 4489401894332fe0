// Open WAD files and the master directory: the WAD table (slot 0 the main
// WAD, 1 to 32 PWADs), the resource WADs of sprites, textures and flats, the
// level table naming the file that supplies each level, lookups and the
// block I/O every WAD reader and writer uses.
//
// WADs come from strangers: a header, directory or lump that does not fit
// the file is refused with a message naming the file, never read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "wad/wadformat.h"

// One open (or remembered) WAD.
struct WadFile {
    char *name;        // path; not owned: the `main` setting or a PwadList slot
    std::FILE *stream; // read-only, binary; null while closed
    char state;        // 0 free, 'O' open, 'C' closed with its directory kept
    int32_t numEntries;
    int32_t dirOffset;
    char tag[6];         // ".BAK" when the save turned the file into a backup
    DirEntry *directory; // numEntries + 1 entries in far memory; the last has offset -1
};

inline constexpr int kWadSlots = 33;
inline constexpr char kWadOpen = 'O';
inline constexpr char kWadClosed = 'C';

extern WadFile WadTable[kWadSlots];
inline WadFile &MainWadFile = WadTable[0];

// The resource records and the pointers to them (or to MainWadFile when the
// resource comes from the main WAD).
extern WadFile SpriteWadRecord, TextureWadRecord, FlatWadRecord;
extern WadFile *SpriteWad, *TextureWad, *FlatWad;

// A copy of the WadFile that supplies the level being edited; while a level
// is loaded its directory pointer is moved to the level's marker.
extern WadFile CurrentLevelWad;

// A level name and the WadTable slot that supplies it. The table grows as
// needed: main WAD levels first in directory order, then levels that only
// PWADs supply.
struct LevelEntry {
    char name[6];
    int16_t slot;
};
extern std::vector<LevelEntry> LevelTable;
// The most levels the table takes (its count is 16-bit).
inline constexpr int kMaxLevels = 32767;

// 1 for "E%dM%d" names, 2 for "MAP%02d" (the main WAD holds MAP01).
extern int16_t LevelNaming;

// The level name of the numbers under the current naming: "E%dM%d", or
// "MAP%02d" of the mission; cut to 8 characters (and to size).
void FormatLevelName(char *name, int size, int16_t episode, int16_t mission);

// True for a level marker under the current naming: size 0 and E?M? or MAP??
// (so E1M10 and MAP100 are not).
bool IsLevelMarker(const DirEntry &entry);
// The same under the given naming.
bool IsLevelMarkerNamed(const DirEntry &entry, int naming);

// Opens the main WAD into slot 0, sets LevelNaming and fills the LevelTable;
// fatal when it cannot be opened.
void LoadMainWad(char *path);
// Restarts the counters of the cross-naming conversion (they otherwise run
// on for the whole run).
void ResetLevelNameConversion();
// Empties the LevelTable and enters the main WAD's levels, each with slot 0.
void ResetLevelTable();
// The slot of the WAD at path, opened and merged if needed; -1 when missing,
// of the wrong kind or damaged.
int OpenWad(char *path, const char *magic);
// OpenWad for a PWAD with a progress line; leaves the file closed.
int LoadPwad(char *path);
// Opens a sprite (S), texture (P) or flat (F) WAD into record; 1 or 0.
int OpenResourceWad(char *path, WadFile *record, char kind);
// 1 when the file starts with the magic ("_WAD" takes either kind); on 0 the
// path's first character is set to NUL after a message and a key.
int CheckWadMagic(char *path, const char *magic);
// Completes a path (44-byte buffer) in place: directory from `patch` or the
// start-up directory, extension ".WAD"; a file that exists gets its name as
// on disk (found ignoring case). 1 when its directory exists and it
// names a file. A result that does not fit the field is refused (0, with a
// message), never cut.
int NormalizeWadPath(char *path);
// Compares the file name and extension of two paths, upper-cased; 0 when equal.
int CompareWadNames(const char *a, const char *b);
// The directory entry of that name in wad; a missing entry is fatal
// (" Damaged ... not found"). Reopens a closed PWAD that supplies the entry.
DirEntry *FindEntry(WadFile *wad, const char *name);
// The same for an entry that may be missing: null then.
DirEntry *CheckForEntry(WadFile *wad, const char *name);

enum CloseMode { kCloseAllFiles = 0, kClosePwadsOnly = 1 };
// Closes the files (all: also the swap file, the help file and the resource
// WADs); with freeDirectories the slots are emptied too.
void CloseWads(int mode, int freeDirectories);
// The exit handler: closes every file and frees the directories.
void CloseAllWads();
// Frees every PWAD slot tagged ".BAK".
void DropBackupWads();
// Empties every PWAD slot that no LevelTable entry refers to (its PwadList
// slot empties with it).
void DropUnusedPwads();

// Reads and checks the header and directory of an open WAD into record
// (the directory in far memory, ending with an entry of offset -1). False,
// with the reason ("truncated header", "lump X past the end"), when the file
// is damaged: record untouched, nothing allocated, nothing shown.
inline constexpr int kWadFaultSize = 48;
bool ReadWadDirectory(std::FILE *stream, WadFile *record, char reason[kWadFaultSize]);

// Block I/O, 32-bit counts. SeekWad and failures to write are fatal.
void SeekWad(std::FILE *stream, const char *path, int32_t offset);
// Reads count bytes; returns the number read (a short read is not fatal).
int32_t ReadBlock(std::FILE *stream, void *destination, int32_t count);
void WriteBlock(std::FILE *stream, const void *source, int32_t count);
void CopyBlock(std::FILE *destination, std::FILE *source, int32_t count);
// The same for an output the user named (a full disk is the user's
// trouble, not the program's): false, with errno kept, when a write fails.
// A failed read of the source is still fatal.
bool WriteOutputBlock(std::FILE *stream, const void *source, int32_t count);
bool CopyToOutput(std::FILE *destination, std::FILE *source, int32_t count);

// Reads a whole lump of a WAD into far memory, checked against the file;
// null (with a message naming the file) when it cannot be read. The size
// read is stored in *size.
void *ReadLump(WadFile *wad, const DirEntry *entry, int32_t *size);
