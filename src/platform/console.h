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

inline constexpr int kConsoleColumns = 80;
inline constexpr int kConsoleRows = 25;

// Logical text colours, as on the PC text screen.
enum ConsoleColor : int {
    kBlack, kBlue, kGreen, kCyan, kRed, kMagenta, kBrown, kLightGray,
    kDarkGray, kLightBlue, kLightGreen, kLightCyan, kLightRed,
    kLightMagenta, kYellow, kWhite,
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
void ConsoleWrite(const char *text);
void ConsolePrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Makes the cursor visible or hidden (terminal only).
void ShowConsoleCursor(bool visible);
// Pushes buffered output to the screen.
void FlushConsole();

// Key codes as the BIOS gives them: the character for keys that have one,
// the scan code times 256 for the others.
enum ConsoleKey : int {
    kKeyEnter = 13, kKeyEscape = 27, kKeyBackspace = 8, kKeyTab = 9,
    kKeyF1 = 0x3B00, kKeyF2 = 0x3C00, kKeyF3 = 0x3D00, kKeyF4 = 0x3E00,
    kKeyF5 = 0x3F00, kKeyF6 = 0x4000, kKeyF7 = 0x4100, kKeyF8 = 0x4200,
    kKeyF9 = 0x4300, kKeyF10 = 0x4400,
    kKeyHome = 0x4700, kKeyUp = 0x4800, kKeyPgUp = 0x4900, kKeyLeft = 0x4B00,
    kKeyRight = 0x4D00, kKeyEnd = 0x4F00, kKeyDown = 0x5000, kKeyPgDn = 0x5100,
    kKeyInsert = 0x5200, kKeyDelete = 0x5300,
};

// Waits for one key; -1 at end of input.
int ConsoleWaitKey();
// True when a key is waiting (never waits). False at end of input.
bool ConsoleKeyPressed();
// Reads one line (without its newline) into buffer, at most size - 1
// characters; the rest of a longer line is dropped. A line that does not
// come from a terminal is echoed. False at end of input.
bool ConsoleReadLine(char *buffer, int size);
// True once the input has ended.
bool ConsoleInputEnded();

// Puts the terminal back as it was found (cooked mode, normal colours,
// visible cursor). Safe to call more than once and from a signal handler.
void RestoreConsole();

// Tests: take keys and lines from text instead of standard input (null
// returns to standard input) and send output to a string, plain, instead of
// standard output (null returns to standard output).
void SetConsoleInputText(const char *text);
void SetConsoleCapture(std::string *sink);
