// The text console: the editor's 80 x 25 text screen. On a terminal it
// positions, colours and clears through ANSI sequences; when standard output
// is not a terminal it writes plain text, each positioned write on a line of
// its own, without escape codes. Columns and rows count from 1.
//
// Input: key waits read one key from the terminal in raw mode (restored
// right after, at exit, and on SIGINT/SIGTERM/SIGHUP) or one byte from a
// pipe. At end of input every wait returns at once with -1.
#pragma once

#include <cstdint>
#include <string>

#include "platform/keycodes.h"

inline constexpr int kConsoleColumns = 80;
inline constexpr int kConsoleRows = 25;

// Logical text colours, as on the PC text screen.
enum ConsoleColor : int {
    kBlack,
    kBlue,
    kGreen,
    kCyan,
    kRed,
    kMagenta,
    kBrown,
    kLightGray,
    kDarkGray,
    kLightBlue,
    kLightGreen,
    kLightCyan,
    kLightRed,
    kLightMagenta,
    kYellow,
    kWhite,
};

// True when standard output is a terminal (and not captured).
bool ConsoleIsTerminal();

void GotoXY(int column, int row);
int WhereX();
int WhereY();
// Sets the colours used by the following output (logical colours 0 to 15).
void SetConsoleColors(int foreground, int background);
// Clears the text screen (the graphics screen has its own ClearScreen).
void ClearTextScreen();
// Blanks count characters from column, row (nothing in plain mode).
void ClearLineFrom(int column, int row, int count);
// Writes text at the cursor. Control bytes other than line ends, returns,
// tabs and backspaces show as "?" (see ConsoleSafeText).
void ConsoleWrite(const char *text);
// The text with each control byte that could act on a terminal as "?".
std::string ConsoleSafeText(const char *text);
void ConsolePrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Makes the cursor visible or hidden (terminal only).
void ShowConsoleCursor(bool visible);
// Pushes buffered output to the screen.
void FlushConsole();

// Key waits return the BIOS key words of platform/keycodes.h.

// Waits for one key; -1 at end of input.
int ConsoleWaitKey();
// True when a key is waiting (never waits). False at end of input.
bool ConsoleKeyPressed();
// Reads one line (without its newline) into buffer, at most size - 1
// characters; the rest of a longer line is dropped. A line that does not
// come from a terminal is echoed. False at end of input. At a terminal the
// line editor of platform/lineedit.h edits it (history, Tab completion);
// elsewhere escape sequences and control bytes are dropped from the line.
bool ConsoleReadLine(char *buffer, int size);
// The file that keeps the line editor's history across runs (read at the
// first line, written after each one); null or "" keeps it in memory only.
void SetConsoleHistoryFile(const char *path);
// True once the input has ended.
bool ConsoleInputEnded();
// True when a pause for a key can be seen and answered: standard input and
// standard output are both a terminal (or test input is set). Into a pipe
// or a file nothing pauses, and no pause takes a line of a script.
bool ConsoleCanPause();

// Puts the terminal back as it was found (cooked mode, normal colours,
// visible cursor). Safe to call more than once and from a signal handler.
void RestoreConsole();

// Tests: take keys and lines from text instead of standard input (null
// returns to standard input) and send output to a string, plain, instead of
// standard output (null returns to standard output).
void SetConsoleInputText(const char *text);
void SetConsoleCapture(std::string *sink);
