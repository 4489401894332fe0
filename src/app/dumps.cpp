/*
 * Prints WAD entries as lines of hex bytes and characters, either on the paged screen or into a
 * text file. A prompt handler parses its arguments, the main or PWAD function picks the WAD,
 * DumpTo picks the output, and DumpEntry walks the directory and formats each line through
 * AppendDumpLine. The ListOutput passed along decides the behaviour: with no file set, text goes
 * to the console and its line count brings on the pauses. File output has to be begun before the
 * dump and finished after it.
 */
#include "app/dumps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/listings.h"
#include "app/messages.h"
#include "app/prompt.h"
#include "app/settings.h"
#include "app/wadcommands.h"
#include "platform/console.h"
#include "platform/files.h"
#include "wad/wadfiles.h"

// Used when DUMPW is given no number. DumpPwadEntry changes it only after the slot has proved
// active, so a mistyped number does not replace it.
int16_t DumpwNumber = 1;

namespace {

// Code page 437, 127 to 255. Control characters below 32 are shown by the
// callers in their own way.
const char *const kHighChars[129] = {
    "\u2302", "\u00C7", "\u00FC", "\u00E9", "\u00E2", "\u00E4", "\u00E0", "\u00E5", "\u00E7",
    "\u00EA", "\u00EB", "\u00E8", "\u00EF", "\u00EE", "\u00EC", "\u00C4", "\u00C5", "\u00C9",
    "\u00E6", "\u00C6", "\u00F4", "\u00F6", "\u00F2", "\u00FB", "\u00F9", "\u00FF", "\u00D6",
    "\u00DC", "\u00A2", "\u00A3", "\u00A5", "\u20A7", "\u0192", "\u00E1", "\u00ED", "\u00F3",
    "\u00FA", "\u00F1", "\u00D1", "\u00AA", "\u00BA", "\u00BF", "\u2310", "\u00AC", "\u00BD",
    "\u00BC", "\u00A1", "\u00AB", "\u00BB", "\u2591", "\u2592", "\u2593", "\u2502", "\u2524",
    "\u2561", "\u2562", "\u2556", "\u2555", "\u2563", "\u2551", "\u2557", "\u255D", "\u255C",
    "\u255B", "\u2510", "\u2514", "\u2534", "\u252C", "\u251C", "\u2500", "\u253C", "\u255E",
    "\u255F", "\u255A", "\u2554", "\u2569", "\u2566", "\u2560", "\u2550", "\u256C", "\u2567",
    "\u2568", "\u2564", "\u2565", "\u2559", "\u2558", "\u2552", "\u2553", "\u256B", "\u256A",
    "\u2518", "\u250C", "\u2588", "\u2584", "\u258C", "\u2590", "\u2580", "\u03B1", "\u00DF",
    "\u0393", "\u03C0", "\u03A3", "\u03C3", "\u00B5", "\u03C4", "\u03A6", "\u0398", "\u03A9",
    "\u03B4", "\u221E", "\u03C6", "\u03B5", "\u2229", "\u2261", "\u00B1", "\u2265", "\u2264",
    "\u2320", "\u2321", "\u00F7", "\u2248", "\u00B0", "\u2219", "\u00B7", "\u221A", "\u207F",
    "\u00B2", "\u25A0", "\u00A0",
};

// One NUL-terminated string per ASCII character.
struct AsciiStrings {
    char text[128][2];
};

// Only the first byte of each pair is set; the second keeps its zero and ends the string.
constexpr AsciiStrings MakeAsciiStrings() {
    AsciiStrings table = {};
    for (int i = 0; i < 128; i++)
        table.text[i][0] = static_cast<char>(i);
    return table;
}

// Static storage, so the pointers PcCharUtf8 hands out stay valid for the whole run.
constexpr AsciiStrings kAscii = MakeAsciiStrings();

} // namespace

// The high table starts at 127, so B3h (179) is its element 52, the vertical line. The result is a
// string because one PC character can take several bytes in UTF-8.
const char *PcCharUtf8(uint8_t c) { return c >= 127 ? kHighChars[c - 127] : kAscii.text[c]; }

// Every part has a fixed width, so the character column of a short last line stays under the
// others. Counts outside 0 to 16 are clamped.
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
            // As wide as one " %02X", to keep the columns in place.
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

namespace {

// Asks the directory only. DumpTo uses the answer for its closing message, whatever the user does
// at a pause.
bool WadHoldsEntry(const WadFile *wad, const char *name) {
    for (int32_t i = 0; i < wad->numEntries; i++)
        if (LumpNamesEqual(wad->directory[i].name, name))
            return true;
    return false;
}

// The pause of a screen dump: 'S' to skip the entry, Esc to end, else go on.
int DumpPause(int64_t shown, int64_t size) {
    // Without a console that can wait for a key, the dump runs on as if one had been pressed.
    if (!ConsoleCanPause())
        return 0;
    char prompt[64];
    std::snprintf(prompt, sizeof prompt, "[%d%% - Esc to abort, S(kip) entry ]",
                  static_cast<int>(size > 0 ? shown * 100 / size : 100));
    ConsoleWrite(prompt);
    FlushConsole();
    int key = AwaitKey();
    // Wipes the prompt by writing blanks over it and going back to the line start, so the next
    // dump line takes its place.
    ConsoleWrite("\r");
    ConsoleWrite(std::string(std::strlen(prompt), ' ').c_str());
    ConsoleWrite("\r");
    if (key == kKeyEscape)
        return kKeyEscape;
    if (key == 'S' || key == 's')
        return 'S';
    return 0;
}

} // namespace

int DumpEntry(ListOutput *out, const char *name, WadFile *wad) {
    char line[160];
    std::snprintf(line, sizeof line, "Dump  %s\n", wad->name);
    ListWrite(out, line);
    // Counts the lines already used on the screen. With the entry heading it becomes 5, so the
    // first pause comes after 18 dump lines and later ones after 23.
    out->lineCount = 3;

    std::vector<uint8_t> buffer(16 * 1024);
    std::string text;
    int found = 0;
    bool ended = false;
    for (int32_t i = 0; i < wad->numEntries && !ended; i++) {
        const DirEntry entry = wad->directory[i];
        if (!LumpNamesEqual(entry.name, name))
            continue;
        found++;
        char entryName[9];
        LumpNameString(entry.name, entryName);
        std::snprintf(line, sizeof line, "Contents of entry %d %s (size = %ld bytes):\n\n", found,
                      entryName, static_cast<long>(entry.size));
        ListWrite(out, line);
        out->lineCount += 2;
        // An empty entry, such as a marker, is counted and gets its heading but no lines.
        if (entry.size <= 0)
            continue;

        // FindEntry reopens a closed PWAD; the directory was checked against
        // the file when it was opened.
        if (!wad->stream)
            FindEntry(wad, entryName);
        SeekWad(wad->stream, wad->name, entry.offset);
        int64_t shown = 0;
        bool skip = false;
        while (shown < entry.size && !skip && !ended) {
            // Reads at most one buffer at a time: 40000 bytes come as 16384, 16384 and 7232. The
            // buffer is a multiple of 16, so with full reads only the entry's last line can be
            // short.
            int32_t want = static_cast<int32_t>(
                std::min<int64_t>(static_cast<int64_t>(buffer.size()), entry.size - shown));
            int32_t got = ReadBlock(wad->stream, buffer.data(), want);
            // A failed or exhausted read ends this entry only; the search for further entries of
            // the name goes on.
            if (got <= 0)
                break;
            for (int32_t at = 0; at < got && !skip && !ended; at += kDumpLineBytes) {
                int count = std::min<int32_t>(kDumpLineBytes, got - at);
                text.clear();
                AppendDumpLine(text, static_cast<int32_t>(shown + at), buffer.data() + at, count);
                ListWrite(out, text.c_str());
                // Output to a file never pauses, and its line count is not advanced here.
                if (out->file || ++out->lineCount < 23)
                    continue;
                out->lineCount = 0;
                int choice = DumpPause(shown + at + count, entry.size);
                // Skip leaves the loops of this entry alone, while Esc also stops the walk through
                // the directory.
                skip = choice == 'S';
                ended = choice == kKeyEscape;
            }
            shown += got;
        }
    }
    if (!out->file) {
        ListWrite(out, "\n\n");
        FlushConsole();
    }
    return found;
}

namespace {

// A name the WAD does not hold still gets the heading, on the screen or in
// the file, and then the message.
void DumpTo(const char *name, const char *outputName, WadFile *wad, bool main) {
    bool held = WadHoldsEntry(wad, name);
    ListOutput out = {nullptr, 3};
    if (!outputName || !outputName[0] || std::strcmp(outputName, "*") == 0) {
        DumpEntry(&out, name, wad);
        if (!held)
            ShowMessage(1, 25, 1, "Entry not in master directory");
        return;
    }
    // Comes before the output is begun, so a refused name ends the command with nothing written.
    if (RefuseOpenWadOutput(outputName))
        return;
    if (main)
        ShowMessage(1, 1, 1, "Dumping directory entry data to %s", outputName);
    else
        ShowMessage(1, 25, 1, "Dumping directory entry from %s to %s", wad->name, outputName);
    SafeWrite write;
    if (!BeginFileOutput(outputName, &write))
        return;
    out.file = write.stream;
    DumpEntry(&out, name, wad);
    ListWrite(&out, "\nEnd of file.\n");
    // The message about a missing entry appears only if the file was finished successfully.
    if (FinishFileOutput(outputName, &write, true) && !held)
        ShowMessage(1, 25, 1, "Entry not in master directory");
}

} // namespace

void DumpMainEntry(const char *name, const char *outputName) {
    DumpTo(name, outputName, &MainWadFile, true);
}

void DumpPwadEntry(const char *name, const char *outputName, int number) {
    // PWAD slots count from 1, so 0 is refused like a number past the table or a slot not in use.
    if (number < 1 || number >= kWadSlots || WadTable[number].state == 0) {
        ShowMessage(1, 25, 1, "Wad file# %d not active", number);
        return;
    }
    DumpwNumber = static_cast<int16_t>(number);
    DumpTo(name, outputName, &WadTable[number], false);
    // PWADs stay closed between uses.
    CloseWads(kClosePwadsOnly, 0);
}

// Takes the entry name, then an optional output name; without one the dump goes to the screen.
void DumpmCommand(const char *) {
    char name[kPathField];
    if (!GetNameArg(name, 8, "Object Name"))
        return;
    DumpMainEntry(name, NextCommandArg());
}

void DumpwCommand(const char *) {
    char name[kPathField];
    if (!GetNameArg(name, 8, "Object Name"))
        return;
    const char *second = NextCommandArg();
    int number = DumpwNumber;
    const char *output = nullptr;
    // The argument after the name is a PWAD number if it starts with a digit, otherwise the
    // output, which a number may follow. "DUMPW DEMO1 3" shows PWAD 3 on the screen, "DUMPW DEMO1
    // out.txt 3" writes it to out.txt, and "DUMPW DEMO1" uses the last number.
    if (IsNumberArgument(second)) {
        number = std::atoi(second);
    } else {
        output = second;
        const char *third = NextCommandArg();
        if (third)
            number = std::atoi(third);
    }
    DumpPwadEntry(name, output, number);
}
