// Hex dumps of WAD entries.
#pragma once

#include <cstdint>
#include <string>

// The UTF-8 text of character c of the PC character set (code page 437).
const char *PcCharUtf8(uint8_t c);

// Bytes per dump line.
inline constexpr int kDumpLineBytes = 16;

// Appends one dump line for count (1 to 16) bytes at offset within the
// entry: "%04X: ", each byte as " %02X", blanks for missing bytes, then the
// bytes as PC characters ("." below 32) between vertical lines, and "\n".
void AppendDumpLine(std::string &out, int32_t offset, const uint8_t *bytes, int count);
