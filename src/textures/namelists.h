// The texture and flat name lists that the pickers offer, read from the
// main WAD: sorted arrays of pointers to 8-byte names (not terminated when
// 8 characters long) in far memory. Built when editing of a level starts,
// freed when it ends.
#pragma once

#include <cstdint>

struct WadFile;

// TextureList[0] is "-" (no texture), then the names of TEXTURE1 and, with
// LevelNaming 1, TEXTURE2, all sorted together.
extern char **TextureList;
extern int16_t TextureCount;
// The names between F1_START and F1_END, F2_START and F2_END, F3_START and
// F3_END (a missing end marker: to the directory's end), sorted.
extern char **FlatList;
extern int16_t FlatCount;

inline constexpr int kNameListMax = 32767;

// Fatal when TEXTURE1 is missing; a damaged TEXTURE1 or TEXTURE2 is refused
// with a message and adds no names.
void BuildTextureList();
// Fatal when F1_START is missing.
void BuildFlatList();
// Adds to the built lists the texture names of wad's TEXTURE1 and TEXTURE2
// and the flats between its F_START (or FF_START) and F_END (or FF_END), so
// that names a resource WAD supplies count as known. Returns null, or what
// was wrong with the WAD (its names are then left out); shows nothing.
const char *AddResourceNames(WadFile *wad);
// Frees both lists (and the texture cache); safe when they are not built.
void FreeNameLists();

// Sorts names by an 8-character byte comparison.
void SortNameList(char **names, int count);
