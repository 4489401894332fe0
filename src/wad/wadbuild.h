// Building WAD files from the open ones: a new main WAD with the levels the
// PWADs supply in place, a compound PWAD of those levels, one-entry PWADs
// and raw entry data. Lump data is streamed with CopyBlock, never held.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "wad/wadformat.h"

struct WadFile;

// The PWAD slot that supplies the level of a main WAD marker (its name in the
// LevelTable with a slot in use, compared exactly), or 0.
int PwadSupplyingLevel(const DirEntry &entry);
// How many of the entries after index are the level's lumps (at most ten).
int LevelLumpsAfter(const WadFile &wad, int32_t index);
// True when the path names the same file as an open WAD (a WadTable slot in
// use or a resource WAD): both resolved to absolute paths and compared
// ignoring case, so "./X.WAD" and "x.wad" are the same file; a link to an
// open WAD is that WAD too.
bool PathIsOpenWad(const char *path);

// One lump of a WAD to be built: the WadTable slot its data comes from and
// its directory entry there.
struct BuildLump {
    int slot;
    DirEntry entry;
};

// The lumps of a new main WAD, in the main WAD's directory order, each level
// that a PWAD supplies taken (marker and ten lumps) from that PWAD. False,
// with the reason in error, when a PWAD's level is damaged or the result
// would not fit a WAD's 32-bit sizes.
bool PlanMainWad(std::vector<BuildLump> *plan, std::string *error);
// The lumps of a compound PWAD: every level a PWAD supplies, in LevelTable
// order. False as for PlanMainWad.
bool PlanGroupWad(std::vector<BuildLump> *plan, std::string *error);

// Writes magic, count and directory offset, the planned lumps' data from
// offset 12 without gaps and the directory after it, to an output positioned
// at its start. Progress: " %ldK" on row 24 and the entry count on row 25.
// False, with errno telling why, when a write to the output failed.
bool WritePlannedWad(std::FILE *out, const char *magic, const std::vector<BuildLump> &plan);

// BUILD and GROUP: plan, write through a temporary file renamed over the
// output at the end, and show the progress and "---  All Done ---". A
// failure leaves any old output file as it was and says why on row 25 ("No
// space left on the device writing NAME"); the session goes on. True when
// written.
bool BuildMainWad(const char *outputPath);
bool BuildGroupWad(const char *outputPath);

enum ExtractMode { kExtractPwad = 0, kExtractRaw = 1 };
// The main WAD's directory entry of that name (8 characters, ignoring case),
// or null.
const DirEntry *FindMainEntry(const char *name);
// Writes the main WAD entry of that name as a one-entry PWAD or as its raw
// data. False, with nothing written, when the main WAD holds no such entry.
bool ExtractEntry(std::FILE *out, const char *name, int mode);
// Writes a one-entry PWAD holding the whole input file under the name. False
// (nothing written, with a message) when the file is too large for a WAD.
bool WriteRawWad(std::FILE *out, std::FILE *in, const char *name);
