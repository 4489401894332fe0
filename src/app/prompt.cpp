/*
 * Reads command lines, splits them into words and runs the matching handler from CommandTable
 * until QuitFlag is 1. The line lives in the shared buffer CommandLine, and a cursor into it hands
 * out the arguments one by one, so a handler must take them in order. The PWAD functions below
 * keep Settings.PwadList, the WAD table and the level table in step when files are read or
 * forgotten.
 */
#include "app/prompt.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/messages.h"
#include "app/settings.h"
#include "platform/console.h"
#include "platform/text.h"
#include "wad/wadfiles.h"

char CommandLine[kCommandLineSize];
int QuitFlag = 0;

namespace {

// Null until a line has been set; afterwards it points into CommandLine, so setting a new line
// drops any arguments not yet taken.
char *argCursor = nullptr;

// Cuts words in place: for "READ A.WAD" the first call overwrites the blank with a NUL, returns
// "READ" and leaves the cursor on "A.WAD". Returned pointers hold their text only until
// CommandLine is rewritten.
char *NextWord() {
    if (!argCursor)
        return nullptr;
    while (*argCursor == ' ')
        argCursor++;
    if (!*argCursor)
        return nullptr;
    char *word = argCursor;
    while (*argCursor && *argCursor != ' ')
        argCursor++;
    if (*argCursor)
        *argCursor++ = 0;
    return word;
}

void ShowPrompt() {
    ClearLineFrom(1, 24, kConsoleColumns);
    GotoXY(1, 24);
    ConsoleWrite("Rilk [?=help] > ");
    GotoXY(17, 24);
}

} // namespace

// There is no command word here: the first word of text is already the first argument. The text
// must lie outside CommandLine, since snprintf may not copy between overlapping buffers.
void SetCommandArguments(const char *text) {
    std::snprintf(CommandLine, sizeof CommandLine, "%s", text);
    argCursor = CommandLine;
}

const char *NextCommandArg() { return NextWord(); }

bool RunCommandLine(const char *line) {
    // A caller may pass CommandLine itself; copying it onto itself would be undefined.
    if (line != CommandLine)
        std::snprintf(CommandLine, sizeof CommandLine, "%s", line);
    argCursor = CommandLine;
    const char *word = NextWord();
    if (!word)
        return false;
    // The comparison is case-sensitive, so the caller must supply the command word in upper case,
    // as CommandPrompt does.
    for (const PromptCommand *c = CommandTable; c->longName; c++) {
        if ((c->shortName && std::strcmp(word, c->shortName) == 0) ||
            std::strcmp(word, c->longName) == 0) {
            SetTextColors(kWhite, kBlack);
            ClearTextScreen();
            c->run(word);
            return true;
        }
    }
    ShowMessage(1, 25, 1, "Unknown command %s; type ? for the list", word);
    return false;
}

// With LevelNaming 2 and mission 7 the line is "E  7"; the padding does no harm because NextWord
// skips repeated blanks. Otherwise episode 1, mission 3 gives "E 1 3".
void BuildAutoStartLine(char *line, int size) {
    if (LevelNaming == 2)
        std::snprintf(line, static_cast<size_t>(size), "E %2d", Settings.Mission);
    else
        std::snprintf(line, static_cast<size_t>(size), "E %d %d", Settings.Episode,
                      Settings.Mission);
}

void CommandPrompt() {
    QuitFlag = 0;
    while (QuitFlag != 1) {
        // Room to see that a line is too long: cut, its last argument (a
        // file name) would name another file.
        char line[4 * kCommandLineSize];
        if (AutoStartRequest) {
            BuildAutoStartLine(line, sizeof line);
            // Cleared before the command runs, so the automatic start happens once per request.
            AutoStartRequest = 0;
        } else {
            ShowPrompt();
            if (!ConsoleReadLine(line, sizeof line)) {
                // End of input: as QUIT.
                QuitCommand("QUIT");
                break;
            }
            if (std::strlen(line) > static_cast<size_t>(kCommandLineSize - 1)) {
                ShowMessage(1, 25, 1, "Command line longer than %d characters",
                            kCommandLineSize - 1);
                continue;
            }
            // The command word in upper case; file names keep the case
            // typed (entry names are upper-cased where they are taken).
            char *word = line + std::strspn(line, " ");
            for (char *c = word; *c && *c != ' '; c++)
                *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
        }
        RunCommandLine(line);
    }
}

int GetNameArg(char *destination, int maxLength, const char *label) {
    const char *arg = NextWord();
    if (!arg) {
        ShowMessage(1, 25, 1, "%s name missing", label);
        return 0;
    }
    size_t length = std::strlen(arg);
    // maxLength only selects the kind of name. Above 8 the real limit is kPathField - 1, so the 12
    // passed by ReadPwad does not restrict a path to 12 characters.
    if (maxLength <= 8) {
        if (length > 8) {
            ShowMessage(1, 25, 1, "maxname length is 8");
            return 0;
        }
        if (std::strchr(arg, '.')) {
            ShowMessage(1, 25, 1, "name cannot have a .");
            return 0;
        }
    } else if (length > static_cast<size_t>(kPathField - 1)) {
        ShowMessage(1, 25, 1, "%s name longer than %d characters", label, kPathField - 1);
        return 0;
    }
    std::memcpy(destination, arg, length + 1);
    if (maxLength <= 8)
        UpperCaseInPlace(destination);
    return 1;
}

int FreePwadListSlot() {
    for (int i = 0; i < kPwadSlots; i++)
        if (!Settings.PwadList[i][0])
            return i;
    FatalError("Max 32 files exceeded");
}

void ReadPwad() {
    char name[kPathField] = {};
    if (!GetNameArg(name, 12, "Wad File"))
        return;
    ReadPwadFile(name);
}

int ReadPwadFile(const char *name) {
    // A free slot is needed even to read a file that is already loaded, so a full list is fatal in
    // that case too.
    int listSlot = FreePwadListSlot();
    char *path = Settings.PwadList[listSlot];
    std::snprintf(path, kPathField, "%s", name);
    NormalizeWadPath(path);
    if (!path[0])
        return 0;
    int slot = LoadPwad(path);
    if (slot <= 0) {
        path[0] = 0;
        return 0;
    }
    // The same file read again keeps its first PwadList slot.
    if (WadTable[slot].name != path)
        path[0] = 0;
    // Only the first level entry belonging to this WAD counts. "E2M3" sets episode 2 and mission
    // 3; "MAP07" sets mission 7 and leaves the episode alone.
    for (const LevelEntry &e : LevelTable) {
        if (e.slot != slot)
            continue;
        int episode, mission;
        if (std::sscanf(e.name, "E%dM%d", &episode, &mission) == 2) {
            Settings.Episode = static_cast<int16_t>(episode);
            Settings.Mission = static_cast<int16_t>(mission);
        } else if (std::sscanf(e.name, "MAP%d", &mission) == 1) {
            Settings.Mission = static_cast<int16_t>(mission);
        }
        break;
    }
    return slot;
}

void ForgetPwads() {
    CloseWads(kClosePwadsOnly, 1);
    for (auto &slot : Settings.PwadList)
        slot[0] = 0;
    // Levels go back to the main WAD; those only PWADs supplied are gone.
    ResetLevelTable();
}

void ReadCommand(const char *) { ReadPwad(); }

void QuitCommand(const char *) {
    ClearLineFrom(1, 25, kConsoleColumns - 1);
    GotoXY(33, 25);
    ConsoleWrite("Rilk Ended");
    QuitFlag = 1;
}
