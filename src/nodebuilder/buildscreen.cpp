/*
 * Keeps the text screen in memory: text and bars change cells of the model, and the present
 * callback, if set, makes a change visible. Writers share one cursor, one pair of colours and one
 * bar start, so a call depends on what earlier calls left there. Cell writes add to the changes
 * count, which is not reset here. ProgressBar and PlainLine call present themselves, while
 * clearing and writing text leave that to the caller.
 */
#include "nodebuilder/buildscreen.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint8_t kLightShade = 0xB0;
constexpr uint8_t kBarFill = 8;

bool OnScreen(int column, int row) {
    return column >= 1 && column <= kScreenColumns && row >= 1 && row <= kScreenRows;
}

// Cells outside the screen are dropped silently, so text may run past column 80 or below row 25;
// it is cut there, neither wrapped nor scrolled.
void PutCell(BuildScreen &screen, int column, int row, uint8_t ch, uint8_t colours) {
    if (!OnScreen(column, row))
        return;
    ScreenCell &cell = screen.cells[row - 1][column - 1];
    cell.ch = ch;
    cell.colours = colours;
    screen.changes++;
}

uint8_t CurrentColours(const BuildScreen &screen) {
    // SetTextColours keeps both values to four bits, so the result fits a byte: yellow on blue is
    // 1 * 16 + 14 = 30.
    return static_cast<uint8_t>(screen.background * 16 + screen.foreground);
}

} // namespace

void SetTextColours(BuildScreen &screen, uint8_t foreground, uint8_t background) {
    screen.foreground = foreground & 15;
    screen.background = background & 15;
}

void ClearScreen(BuildScreen &screen) {
    for (int row = 1; row <= kScreenRows; row++)
        ClearRow(screen, row);
    MoveCursor(screen, 1, 1);
}

void ClearRow(BuildScreen &screen, int row) {
    for (int column = 1; column <= kScreenColumns; column++)
        PutCell(screen, column, row, ' ', CurrentColours(screen));
}

void MoveCursor(BuildScreen &screen, int column, int row) {
    screen.cursorColumn = column;
    screen.cursorRow = row;
}

void WriteText(BuildScreen &screen, const std::string &text) {
    for (char c : text) {
        if (c == '\n') {
            screen.cursorColumn = 1;
            screen.cursorRow++;
            continue;
        }
        PutCell(screen, screen.cursorColumn, screen.cursorRow, static_cast<uint8_t>(c),
                CurrentColours(screen));
        screen.cursorColumn++;
    }
}

void PrintAt(BuildScreen &screen, int column, int row, const std::string &text) {
    SetTextColours(screen, kTextYellow, kTextBlue);
    MoveCursor(screen, column, row);
    WriteText(screen, text);
}

void ProgressBar(BuildScreen &screen, int column, int row, long percent) {
    if (percent < 0) {
        for (int i = 0; i < kBarCells; i++)
            PutCell(screen, column + i, row, kLightShade, CurrentColours(screen));
        // Bars on different rows share this start, so an empty bar has to be drawn before a bar at
        // another column is filled.
        screen.barStart = column;
        return;
    }
    if (percent > 100)
        percent = 100;
    // Two percent make one cell: at column 30, 47 percent gives 30 + 23 = 53 and fills columns 30
    // to 52; 100 percent ends at column 79.
    int end = column + static_cast<int>(percent / 2);
    bool grew = false;
    for (int c = screen.barStart; c < end; c++) {
        if (!OnScreen(c, row))
            continue;
        ScreenCell &cell = screen.cells[row - 1][c - 1];
        // Filled cells are skipped, so a repeated or smaller percent changes nothing and does not
        // call present.
        if (cell.ch != kBarFill) {
            cell.ch = kBarFill;
            screen.changes++;
            grew = true;
        }
    }
    if (grew && screen.present)
        screen.present(screen);
}

// Repeats the range and the fill test of ProgressBar without writing; the two must change
// together.
bool BarGrows(const BuildScreen &screen, int column, int row, long percent) {
    int end = column + static_cast<int>(std::min(percent, 100L) / 2);
    for (int c = screen.barStart; c < end; c++)
        if (OnScreen(c, row) && screen.cells[row - 1][c - 1].ch != kBarFill)
            return true;
    return false;
}

void ShowFreeMemory(BuildScreen &screen) {
    char text[32];
    std::snprintf(text, sizeof text, "%6lu free", screen.freeMemory);
    MoveCursor(screen, 66, 1);
    WriteText(screen, text);
}

void PlainLine(BuildScreen &screen, const std::string &text) {
    if (!screen.plain)
        return;
    screen.plainLines.push_back(text);
    if (screen.present)
        screen.present(screen);
}

void PlainRow(BuildScreen &screen, int row) {
    // Keeps columns 1 to 29, which leaves out the bar; the blanks between the text and the bar are
    // then trimmed.
    std::string text = RowText(screen, row).substr(0, kBarColumn - 1);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    PlainLine(screen, text);
}

std::string RowText(const BuildScreen &screen, int row) {
    std::string text;
    if (row < 1 || row > kScreenRows)
        return text;
    for (int c = 0; c < kScreenColumns; c++)
        text += static_cast<char>(screen.cells[row - 1][c].ch);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}
