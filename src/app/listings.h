// Directory listings of the open WADs (DIRA, DIRM, DIRS, DIRF, DIRT, DIRW)
// and the list of WAD files in use (WADS), on the paged text screen or in a
// text file; the number format and name masks they use.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct WadFile;

// Formats the 1-, 2- or 4-byte signed integer at value into exactly width
// characters at out (which must hold width + 1). The format is a size digit
// ("1", "2", "4") and a style: "," groups digits in threes with commas, "z"
// fills the left with zeros instead of blanks, anything else is plain. The
// text is right-aligned; a longer text is cut on the right. Returns the
// length of the formatted number before alignment or cutting.
int FormatNumber(const char *format, const void *value, char *out, int width);

// True when a lump name (up to 8 characters) matches a listing mask, both
// compared upper-cased: "?" matches any one character, "*" the rest.
bool NameMatchesMask(const char *name, const char *mask);

// Where a listing or dump goes: a text file, or the screen (file null),
// paged by its line counter.
struct ListOutput {
    std::FILE *file;
    int lineCount;
};
void ListWrite(ListOutput *out, const char *text);
// Counts a screen line; when the count passes 23 it restarts at 2 after
// " [Esc to abort ] " and a key. False when that key was Esc.
bool CountScreenLine(ListOutput *out);

// Lists one WAD's directory, entries matching mask (null: all). With
// firstCall the line counter starts at 5. 0 when the user aborted, else 1.
int ListDirectory(ListOutput *out, WadFile *wad, const char *mask, int firstCall);

// The PWAD number last used by DIRW (initially 1).
extern int16_t DirwNumber;

enum DirKind { kDirAll, kDirMain, kDirSprites, kDirFlats, kDirTextures };
// DIRA, DIRM, DIRS, DIRF, DIRT with a mask (null: none) and an output file
// (null or "*": the screen).
void ListDirectories(int kind, const char *mask, const char *outputName);
// DIRW: the directory of PWAD number (1 to 32, a slot in use), else "Wad
// file# %d not active".
void ListPwadDirectory(int number, const char *mask, const char *outputName);
// WADS: the main and resource WADs, then one line per level a PWAD supplies.
void ListWads();

// True when the text is a PWAD number argument (it starts with a digit).
bool IsNumberArgument(const char *text);

// The prompt's handlers (given the command word): DIRA, DIRM, DIRS, DIRF
// and DIRT (one handler, told apart by the word), DIRW and WADS.
void DirCommand(const char *word);
void DirwCommand(const char *word);
void WadsCommand(const char *word);
