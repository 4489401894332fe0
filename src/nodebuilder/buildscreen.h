// The node builder's text screen: an 80 x 25 model of characters and colours
// that the program shows on a terminal, or, when the output is not a
// terminal, a list of plain progress lines. Columns and rows count from 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr int kBarColumn = 30; // every progress bar starts here
inline constexpr int kBarCells = 50;

// Standard text colours.
enum TextColour : uint8_t {
    kTextBlack = 0,
    kTextBlue = 1,
    kTextRed = 4,
    kTextLightGrey = 7,
    kTextYellow = 14,
    kTextWhite = 15,
};

struct ScreenCell {
    uint8_t ch = ' ';       // code page 437 character code
    uint8_t colours = 0x0F; // background * 16 + foreground
};

struct BuildScreen {
    ScreenCell cells[kScreenRows][kScreenColumns];
    int cursorColumn = 1;
    int cursorRow = 1;
    uint8_t foreground = kTextWhite;
    uint8_t background = kTextBlack;
    bool cursorHidden = false;
    int barStart = kBarColumn;
    int statusRow = 14;                       // where the next status line goes
    bool plain = false;                       // not a terminal: plain lines only
    std::vector<std::string> plainLines;      // lines not yet sent
    int changes = 0;                          // cell writes since the screen was last shown
    unsigned long freeMemory = 0;             // what ShowFreeMemory shows
    void (*present)(BuildScreen &) = nullptr; // shows the screen after a bar grows
};

void SetTextColours(BuildScreen &screen, uint8_t foreground, uint8_t background);
// Fills the whole screen with blanks in the current colours.
void ClearScreen(BuildScreen &screen);
// Fills one row with blanks in the current colours.
void ClearRow(BuildScreen &screen, int row);
void MoveCursor(BuildScreen &screen, int column, int row);
// Writes text at the cursor in the current colours; "\n" moves to column 1
// of the next row.
void WriteText(BuildScreen &screen, const std::string &text);
// Yellow on blue, cursor to (column, row), then the text.
void PrintAt(BuildScreen &screen, int column, int row, const std::string &text);
// A negative percent draws an empty bar of 50 light-shade cells and makes
// column the bar's start; otherwise fills cells up to column + percent / 2.
void ProgressBar(BuildScreen &screen, int column, int row, long percent);
// Whether ProgressBar with this (non-negative) percent would fill a cell.
bool BarGrows(const BuildScreen &screen, int column, int row, long percent);
// "%6lu free" at column 66, row 1, in the current colours.
void ShowFreeMemory(BuildScreen &screen);
// A plain progress line (kept only when the output is not a terminal).
void PlainLine(BuildScreen &screen, const std::string &text);
// The text of a status row left of its bar, as a plain progress line.
void PlainRow(BuildScreen &screen, int row);

// The characters of one row, trailing blanks removed (for display and tests).
std::string RowText(const BuildScreen &screen, int row);
