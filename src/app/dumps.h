// Hex dumps of WAD entries (DUMPM, DUMPW), on the paged text screen or in a
// text file. The character column shows the PC character set as UTF-8, so
// its vertical line B3h is "│" on the screen and in files alike.
#pragma once

#include <cstdint>
#include <string>

struct ListOutput;
struct WadFile;

// The UTF-8 text of character c of the PC character set (code page 437).
const char *PcCharUtf8(uint8_t c);

// Bytes per dump line.
inline constexpr int kDumpLineBytes = 16;

// Appends one dump line for count (1 to 16) bytes at offset within the
// entry: "%04X: ", each byte as " %02X", blanks for missing bytes, then the
// bytes as PC characters ("." below 32) between vertical lines, and "\n".
void AppendDumpLine(std::string &out, int32_t offset, const uint8_t *bytes, int count);

// Dumps every entry of wad named name (8 characters, ignoring case),
// numbered from 1. On the screen it pauses every screenful: S skips to the
// next entry of that name, Esc ends the dump. Returns the number of
// entries found.
int DumpEntry(ListOutput *out, const char *name, WadFile *wad);

// The PWAD number last used by DUMPW (initially 1).
extern int16_t DumpwNumber;

// DUMPM and DUMPW with an output file (null or "*": the screen).
void DumpMainEntry(const char *name, const char *outputName);
void DumpPwadEntry(const char *name, const char *outputName, int number);

// The prompt's handlers (given the command word): DUMPM and DUMPW.
void DumpmCommand(const char *word);
void DumpwCommand(const char *word);
