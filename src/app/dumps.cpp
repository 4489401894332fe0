#include "app/dumps.h"

#include <cstdio>

namespace {

// Code page 437, 127 to 255. Control characters below 32 are shown by the
// callers in their own way.
const char *const kHighChars[129] = {
    "\u2302",
    "\u00C7", "\u00FC", "\u00E9", "\u00E2", "\u00E4", "\u00E0", "\u00E5", "\u00E7",
    "\u00EA", "\u00EB", "\u00E8", "\u00EF", "\u00EE", "\u00EC", "\u00C4", "\u00C5",
    "\u00C9", "\u00E6", "\u00C6", "\u00F4", "\u00F6", "\u00F2", "\u00FB", "\u00F9",
    "\u00FF", "\u00D6", "\u00DC", "\u00A2", "\u00A3", "\u00A5", "\u20A7", "\u0192",
    "\u00E1", "\u00ED", "\u00F3", "\u00FA", "\u00F1", "\u00D1", "\u00AA", "\u00BA",
    "\u00BF", "\u2310", "\u00AC", "\u00BD", "\u00BC", "\u00A1", "\u00AB", "\u00BB",
    "\u2591", "\u2592", "\u2593", "\u2502", "\u2524", "\u2561", "\u2562", "\u2556",
    "\u2555", "\u2563", "\u2551", "\u2557", "\u255D", "\u255C", "\u255B", "\u2510",
    "\u2514", "\u2534", "\u252C", "\u251C", "\u2500", "\u253C", "\u255E", "\u255F",
    "\u255A", "\u2554", "\u2569", "\u2566", "\u2560", "\u2550", "\u256C", "\u2567",
    "\u2568", "\u2564", "\u2565", "\u2559", "\u2558", "\u2552", "\u2553", "\u256B",
    "\u256A", "\u2518", "\u250C", "\u2588", "\u2584", "\u258C", "\u2590", "\u2580",
    "\u03B1", "\u00DF", "\u0393", "\u03C0", "\u03A3", "\u03C3", "\u00B5", "\u03C4",
    "\u03A6", "\u0398", "\u03A9", "\u03B4", "\u221E", "\u03C6", "\u03B5", "\u2229",
    "\u2261", "\u00B1", "\u2265", "\u2264", "\u2320", "\u2321", "\u00F7", "\u2248",
    "\u00B0", "\u2219", "\u00B7", "\u221A", "\u207F", "\u00B2", "\u25A0", "\u00A0",
};

// One NUL-terminated string per ASCII character.
char gAscii[128][2];
bool gAsciiReady = false;

} // namespace

const char *PcCharUtf8(uint8_t c) {
    if (c >= 127)
        return kHighChars[c - 127];
    if (!gAsciiReady) {
        for (int i = 0; i < 128; i++) {
            gAscii[i][0] = static_cast<char>(i);
            gAscii[i][1] = 0;
        }
        gAsciiReady = true;
    }
    return gAscii[c];
}

void AppendDumpLine(std::string &out, int32_t offset, const uint8_t *bytes, int count) {
    if (count < 0)
        count = 0;
    if (count > kDumpLineBytes)
        count = kDumpLineBytes;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X: ", static_cast<unsigned>(offset));
    out += buf;
    for (int i = 0; i < kDumpLineBytes; i++) {
        if (i < count) {
            std::snprintf(buf, sizeof buf, " %02X", bytes[i]);
            out += buf;
        } else {
            out += "   ";
        }
    }
    // B3h, the PC character set's vertical line, framing the character column.
    const char *bar = PcCharUtf8(0xB3);
    out += ' ';
    out += bar;
    out += ' ';
    for (int i = 0; i < kDumpLineBytes; i++) {
        if (i >= count)
            out += ' ';
        else if (bytes[i] < 32)
            out += '.';
        else
            out += PcCharUtf8(bytes[i]);
    }
    out += ' ';
    out += bar;
    out += '\n';
}
