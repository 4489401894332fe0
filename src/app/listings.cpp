/*
 * Lists WAD directories and the loaded WADs, on the paged screen or into a text file. The DIR and
 * DIRW handlers sort out mask, output and PWAD number, then ListDirectories or ListPwadDirectory
 * opens the output and ListDirectory writes the lines. All text passes through a ListOutput: its
 * file decides between file and console, and its line count, kept by CountScreenLine, decides when
 * to pause. An Esc at a pause travels back as a zero result and ends the listing.
 */
#include "app/listings.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/messages.h"
#include "app/prompt.h"
#include "app/wadcommands.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/timer.h"
#include "wad/wadbuild.h"
#include "wad/wadfiles.h"

// The PWAD that DIRW lists when no number is given; set once a requested slot has proved active.
int16_t DirwNumber = 1;

// The format's first character is the size of the integer in bytes (1, 2, otherwise 4) and the
// second its style: ',' for thousands commas, 'z' for leading zeros. The text is set to the right,
// so "4," with 65536 and width 7 gives " 65,536". The buffer needs width + 1 bytes. The result is
// the full length of the number, even when it did not fit.
int FormatNumber(const char *format, const void *value, char *out, int width) {
    int64_t v = 0;
    switch (format[0]) {
    case '1': v = *static_cast<const int8_t *>(value); break;
    case '2': {
        int16_t w;
        // Copied rather than dereferenced, so the value may lie at any address inside a packed
        // record.
        std::memcpy(&w, value, sizeof w);
        v = w;
        break;
    }
    default: {
        int32_t w;
        std::memcpy(&w, value, sizeof w);
        v = w;
        break;
    }
    }
    char style = format[0] ? format[1] : 0;
    bool negative = v < 0;
    std::string number = style == ',' ? WithThousandsCommas(v) : std::to_string(v);
    const char *text = number.c_str();
    int len = static_cast<int>(number.size());

    if (width < 0)
        width = 0;
    // A number too long for the field keeps its leading characters and loses the last ones; a
    // result larger than width tells the caller.
    if (len >= width) {
        std::memcpy(out, text, static_cast<size_t>(width));
    } else {
        int pad = width - len;
        if (style == 'z') {
            // The sign stays in front of the zeros.
            int at = 0;
            // With -5 and width 4, pad is 2: the sign, two zeros and the digit make "-005".
            if (negative)
                out[at++] = '-';
            std::memset(out + at, '0', static_cast<size_t>(pad));
            std::memcpy(out + at + pad, text + at, static_cast<size_t>(len - at));
        } else {
            std::memset(out, ' ', static_cast<size_t>(pad));
            std::memcpy(out + pad, text, static_cast<size_t>(len));
        }
    }
    out[width] = 0;
    return len;
}

// Case is ignored. '?' stands for exactly one character and '*' accepts whatever is left, so
// anything behind it in the mask has no effect. Without '*' the lengths must agree: "E?M1" matches
// E1M1, but "E1" does not.
bool NameMatchesMask(const char *name, const char *mask) {
    for (int i = 0;; i++) {
        char m = static_cast<char>(std::toupper(static_cast<unsigned char>(mask[i])));
        if (m == '*')
            return true;
        // A full name has no terminator, so its end is supplied after eight characters.
        char c = i < 8 ? static_cast<char>(std::toupper(static_cast<unsigned char>(name[i]))) : 0;
        if (m == 0 || c == 0)
            return m == c;
        if (m != '?' && m != c)
            return false;
    }
}

void ListWrite(ListOutput *out, const char *text) {
    if (out->file)
        WriteFile(out->file, text, std::strlen(text));
    else
        ConsoleWrite(text);
}

// Call once after each line written. Returns false only when the user pressed Esc at the pause;
// files and consoles that cannot pause always go on.
bool CountScreenLine(ListOutput *out) {
    if (out->file || !ConsoleCanPause())
        return true;
    if (++out->lineCount <= 23)
        return true;
    // Starts the next page at 2, so 21 more lines pass before the line that pauses again.
    out->lineCount = 2;
    ConsoleWrite(" [Esc to abort ] ");
    FlushConsole();
    int key = AwaitKey();
    ConsoleWrite("\r                \r");
    return key != kKeyEscape;
}

namespace {

// The number a listing shows for a WAD: 0 for the main WAD, else the first
// PWAD slot with the same path (0 when none has it).
int ListedFileNumber(const WadFile *wad) {
    if (wad == &MainWadFile)
        return 0;
    // Compared by path, so a WAD held outside the table is still shown under the number of the
    // slot that has the same file.
    for (int slot = 1; slot < kWadSlots; slot++)
        if (WadTable[slot].state != 0 && WadTable[slot].name && wad->name &&
            std::strcmp(WadTable[slot].name, wad->name) == 0)
            return slot;
    return 0;
}

// The start of a listing line, shown on row 25 while listing to a file, a
// few times a second (once a line would take longer than the listing), and
// the last one at the end. In
// plain output every positioned write is a line of its own, so there it is
// left out.
int64_t progressShownAt = 0;

void ShowFileProgress(const ListOutput *out, const char *line, bool last = false) {
    if (!out->file || !ConsoleIsTerminal())
        return;
    int64_t now = MillisecondsNow();
    // At most one update in 100 ms, except for the closing one, which must appear however soon it
    // follows.
    if (now - progressShownAt < 100 && !last)
        return;
    progressShownAt = now;
    GotoXY(1, 25);
    ConsoleWrite(line);
    FlushConsole();
}

} // namespace

// Returns 0 when the user stopped at a pause, else 1. With firstCall 0 the line count carries on
// from the previous WAD, so several directories share one run of pages.
int ListDirectory(ListOutput *out, WadFile *wad, const char *mask, int firstCall) {
    if (firstCall)
        out->lineCount = 5;
    bool isMain = wad == &MainWadFile;
    int number = ListedFileNumber(wad);
    char line[256];

    ListWrite(out, isMain ? "   The Master Directory\n" : "   PWAD File Directory \n");
    std::snprintf(line, sizeof line, "   ==================== %s Entries= %ld\n\n", wad->name,
                  static_cast<long>(wad->numEntries));
    ListWrite(out, line);
    ListWrite(out, "   file entry# Name____   ___Size  _____Start  (hex)\n");
    char lastStart[64] = {};

    for (int32_t i = 0; i < wad->numEntries; i++) {
        const DirEntry &entry = wad->directory[i];
        char name[9];
        LumpNameString(entry.name, name);
        if (mask && !NameMatchesMask(name, mask))
            continue;
        char start[64];
        std::snprintf(start, sizeof start, "    %2d - %4ld  %-8s", number, static_cast<long>(i),
                      name);
        // Only the main WAD's levels can be shown as replaced by a PWAD.
        int supplier = isMain ? PwadSupplyingLevel(entry) : 0;
        if (supplier != 0) {
            std::snprintf(line, sizeof line, "%s  ********* replaced by %s\n", start,
                          WadTable[supplier].name);
            // Steps over the lumps of the replaced level, which its one line stands for. With the
            // marker at entry 6 and 10 lumps after it, i becomes 16 and the loop goes on at 17.
            i += LevelLumpsAfter(*wad, i);
        } else {
            // A blank line sets off each empty entry, usually a marker, in a full listing. It
            // takes up a screen line, so it is counted too.
            if (!mask && entry.size == 0) {
                ListWrite(out, "\n");
                if (!CountScreenLine(out))
                    return 0;
            }
            char size[16], offset[16];
            FormatNumber("4,", &entry.size, size, 7);
            FormatNumber("4,", &entry.offset, offset, 10);
            // Going through uint32_t keeps a negative offset to eight hex digits where long has 64
            // bits.
            std::snprintf(line, sizeof line, "%s   %7s  %10s  x%06lx\n", start, size, offset,
                          static_cast<unsigned long>(static_cast<uint32_t>(entry.offset)));
        }
        ListWrite(out, line);
        ShowFileProgress(out, start);
        // Kept because the timed updates may have passed over the last entry written.
        std::memcpy(lastStart, start, sizeof start);
        if (!CountScreenLine(out))
            return 0;
    }
    // What stays on the screen is the entry written last.
    if (lastStart[0])
        ShowFileProgress(out, lastStart, true);
    if (!out->file)
        ListWrite(out, "\n");
    return 1;
}

// Looks at the first character only, so "3abc" counts as a number; null and empty text do not.
bool IsNumberArgument(const char *text) {
    return text && std::isdigit(static_cast<unsigned char>(text[0]));
}

namespace {

bool ToScreen(const char *outputName) {
    return !outputName || !outputName[0] || std::strcmp(outputName, "*") == 0;
}

// Lists the WADs of a DIR command, each after the first with firstCall 0.
void ListKind(ListOutput *out, int kind, const char *mask) {
    switch (kind) {
    case kDirAll:
        // The first active slot resets the line count and the others continue it. An Esc in one
        // WAD leaves out all that follow.
        for (int slot = 0, first = 1; slot < kWadSlots; slot++) {
            if (WadTable[slot].state == 0)
                continue;
            if (!ListDirectory(out, &WadTable[slot], mask, first))
                return;
            first = 0;
        }
        return;
    case kDirMain: ListDirectory(out, &MainWadFile, mask, 1); return;
    case kDirSprites: ListDirectory(out, SpriteWad, mask, 1); return;
    case kDirFlats: ListDirectory(out, FlatWad, mask, 1); return;
    case kDirTextures: ListDirectory(out, TextureWad, mask, 1); return;
    }
}

} // namespace

void ListDirectories(int kind, const char *mask, const char *outputName) {
    ListOutput out = {nullptr, 5};
    if (ToScreen(outputName)) {
        ListKind(&out, kind, mask);
        ListWrite(&out, "\n\n");
        FlushConsole();
        return;
    }
    if (RefuseOpenWadOutput(outputName))
        return;
    ShowMessage(1, 24, 1,
                kind == kDirAll ? "Listing Directory to %s" : "Listing Master Directory to %s",
                outputName);
    SafeWrite write;
    if (!BeginFileOutput(outputName, &write))
        return;
    out.file = write.stream;
    ListKind(&out, kind, mask);
    // The form feed is written only for a mask that starts with '*'; a listing without a mask gets
    // none.
    if (mask && mask[0] == '*')
        ListWrite(&out, "\f");
    ListWrite(&out, "\nEnd of file.\n");
    FinishFileOutput(outputName, &write, true);
}

void ListPwadDirectory(int number, const char *mask, const char *outputName) {
    if (number < 1 || number >= kWadSlots || WadTable[number].state == 0) {
        ShowMessage(1, 25, 1, "Wad file# %d not active", number);
        return;
    }
    // Remembered only after the test above, so a wrong number leaves the earlier default in place.
    DirwNumber = static_cast<int16_t>(number);
    WadFile *wad = &WadTable[number];
    ListOutput out = {nullptr, 5};
    if (ToScreen(outputName)) {
        ListDirectory(&out, wad, mask, 1);
        ListWrite(&out, "\n\n");
        FlushConsole();
        return;
    }
    if (RefuseOpenWadOutput(outputName))
        return;
    ShowMessage(1, 25, 1, "Listing directory of %s to %s", wad->name, outputName);
    SafeWrite write;
    if (!BeginFileOutput(outputName, &write))
        return;
    out.file = write.stream;
    ListDirectory(&out, wad, mask, 1);
    ListWrite(&out, "\f");
    ListWrite(&out, "\nEnd of file.\n");
    FinishFileOutput(outputName, &write, true);
}

void ListWads() {
    const char *mainName = MainWadFile.name ? MainWadFile.name : "";
    // A sprite, flat or texture WAD that is not set is shown under the main WAD's name.
    auto nameOf = [&](const WadFile *wad) { return wad && wad->name ? wad->name : mainName; };
    char line[160];
    std::snprintf(line, sizeof line, "IWAD  == %-30s  (Main file)", mainName);
    GotoXY(1, 1);
    ConsoleWrite(line);
    std::snprintf(line, sizeof line, "Sprite = %-30s  -----------", nameOf(SpriteWad));
    GotoXY(1, 2);
    ConsoleWrite(line);
    std::snprintf(line, sizeof line, "Flat   = %-30s  -----------", nameOf(FlatWad));
    GotoXY(1, 3);
    ConsoleWrite(line);
    std::snprintf(line, sizeof line, "Texture= %-30s  -----------", nameOf(TextureWad));
    GotoXY(1, 4);
    ConsoleWrite(line);
    GotoXY(1, 5);

    // Starts at 4 for the four heading rows written above.
    ListOutput out = {nullptr, 4};
    // Goes by level, not by slot: a PWAD that supplies three levels gets three lines, and one that
    // supplies none gets no line here.
    for (const LevelEntry &level : LevelTable) {
        int slot = level.slot;
        if (slot < 1 || slot >= kWadSlots || WadTable[slot].state == 0)
            continue;
        // Six name characters and a terminator of its own, so the copy does not depend on one in
        // the table.
        char levelName[7];
        std::memcpy(levelName, level.name, 6);
        levelName[6] = 0;
        std::snprintf(line, sizeof line, "PWAD %2d  %-30s  (Patch for %s)\n", slot,
                      WadTable[slot].name, levelName);
        ConsoleWrite(line);
        if (!CountScreenLine(&out))
            break;
    }
    ConsoleWrite("\n");
    FlushConsole();
}

namespace {

// Stricter than IsNumberArgument because a mask may begin with a digit: "3" passes, "3*" does not.
bool IsWholeNumber(const char *text) {
    if (!text || !text[0])
        return false;
    for (const char *c = text; *c; c++)
        if (!std::isdigit(static_cast<unsigned char>(*c)))
            return false;
    return true;
}

} // namespace

void DirCommand(const char *word) {
    int kind = kDirMain;
    // The fourth letter of the command word picks the kind; DIRM has no case and keeps the
    // default.
    switch (word[3]) {
    case 'A': kind = kDirAll; break;
    case 'S': kind = kDirSprites; break;
    case 'F': kind = kDirFlats; break;
    case 'T': kind = kDirTextures; break;
    }
    const char *mask = NextCommandArg();
    const char *output = NextCommandArg();
    ListDirectories(kind, mask, output);
}

void DirwCommand(const char *) {
    const char *mask = NextCommandArg();
    const char *second = NextCommandArg();
    int number = DirwNumber;
    const char *output = nullptr;
    if (!second && IsWholeNumber(mask)) {
        // "DIRW 3": a number alone is the PWAD number, not a mask.
        number = std::atoi(mask);
        mask = nullptr;
    } else if (IsNumberArgument(second)) {
        // "DIRW E1* 3" lists PWAD 3 on the screen, while "DIRW E1* out.txt 3" takes the second
        // argument as the output and the third as the number.
        number = std::atoi(second);
    } else {
        output = second;
        const char *third = NextCommandArg();
        if (third)
            number = std::atoi(third);
    }
    ListPwadDirectory(number, mask, output);
}

void WadsCommand(const char *) { ListWads(); }
