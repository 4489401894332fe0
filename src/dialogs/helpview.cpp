/*
 * Runs the help viewer: it lays out the box, collects the lines to show and loops over buttons,
 * keys and scroll bar until Escape or Print. Inside the loop, input changes only the position and
 * the search flags, and the next pass does the pending search and redraws if something differs
 * from what was last drawn. Positions are indexes into the collected lines, which in turn hold
 * indexes into the file's lines and their backgrounds. HelpSearchText outlives the box, so a later
 * viewing can repeat the search with F3. HelpCommand falls back to text output when graphics
 * cannot start.
 */
#include "dialogs/helpview.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "dialogs/buttons.h"
#include "dialogs/editfields.h"
#include "dialogs/inputs.h"
#include "dialogs/ui.h"
#include "platform/text.h"
#include "screen/colors.h"
#include "screen/graphics.h"
#include "screen/drawing.h"
#include "screen/keys.h"
#include "screen/pointer.h"

std::string HelpSearchText;

// The result is an index into shown, not into lines. A start at or past the end gives -1, and
// upperText must already be in upper case to match.
int FindHelpSearchHit(const std::vector<std::string> &lines,
                      const std::vector<HelpShownLine> &shown, int from,
                      const std::string &upperText) {
    for (int i = std::max(from, 0); i < static_cast<int>(shown.size()); ++i)
        if (HelpLineContains(lines[shown[i].index], upperText))
            return i;
    return -1;
}

namespace {

struct HelpBox {
    int x, y;  // corner of the box
    int width; // text width W in pixels
    int rows;  // R; a page shows R - 1 lines
};

// One text line at row `row` of the page, cut at the text area's right edge.
void DrawHelpRow(const HelpBox &b, int row, const std::string &line, int background) {
    int top = b.y + CharHeight + 5 + row * LineHeight;
    int left = b.x + 2 * CharWidth;
    int right = b.x + CharWidth + b.width;
    // Wipes the whole row first, which clears a longer line drawn there before.
    FillBox(b.x + CharWidth + 1, top - 1, right - 1, top + LineHeight - 2, WHITE);
    if (line.empty())
        return;
    int px = left;
    for (const HelpSegment &s : SplitHelpSpans(line, background)) {
        int room = right - px;
        if (room <= 0)
            break;
        int w = std::min(static_cast<int>(s.text.size()) * CharWidth, room);
        // The coloured box covers whole characters: with a CharWidth of 8 and 20 pixels of room it
        // is 16 wide.
        w -= w % CharWidth;
        if (s.box >= 0 && w > 0)
            FillBox(px, top - 1, px + w - 1, top + CharHeight, s.box);
        PutTextClipped(px, top, s.color, s.text, room);
        // Advances by the full length even when the piece was cut, so room drops to 0 or below and
        // the loop ends.
        px += static_cast<int>(s.text.size()) * CharWidth;
    }
}

void DrawHelpPage(const HelpBox &b, const std::vector<std::string> &lines,
                  const std::vector<HelpShownLine> &shown, int current, bool endOfSearch) {
    HidePointer();
    for (int row = 0; row < b.rows - 1; ++row) {
        if (endOfSearch) {
            DrawHelpRow(b, row, row == 0 ? kEndOfSearchLine : "",
                        HelpLineCode(kEndOfSearchLine[0], WHITE));
            continue;
        }
        // A search hit may stand near the end of the list, so rows past the last line are drawn
        // blank.
        int i = current + row;
        if (i < static_cast<int>(shown.size()))
            DrawHelpRow(b, row, lines[shown[i].index], shown[i].background);
        else
            DrawHelpRow(b, row, "", WHITE);
    }
    ShowPointer();
}

} // namespace

void ShowHelp(const char *topic, int mode, int x, int y, int right, int bottom) {
    if (!topic)
        return;
    // HelpCommand passes x -1 and right 0, a difference of 1 pixel, and so gets the default size.
    // The size is worked out from the given corner before the box is centred.
    int chars = (right - x) / CharWidth;
    if (right - x < CharWidth)
        chars = 54;
    int rows = (bottom - y) / LineHeight;
    if (bottom - y < LineHeight)
        rows = 41;
    // One row would make the page 0 lines long and paging would not move.
    if (rows < 2)
        rows = 2;
    HelpBox b{x, y, chars * CharWidth, rows};
    int boxWidth = 3 * CharWidth + b.width;
    int boxHeight = 4 * CharHeight + rows * LineHeight;
    if (b.x < 0)
        b.x = std::max(0, (ScreenMaxX - 2 * CharWidth - b.width) / 2);
    if (b.y < 0)
        b.y = std::max(0, (ScreenMaxY - boxHeight) / 2);
    KeepBoxInView(&b.x, &b.y, boxWidth, boxHeight);

    bool searching = mode == 2;
    if (searching) {
        char buffer[41];
        std::snprintf(buffer, sizeof buffer, "%s", HelpSearchText.c_str());
        InputText(-1, -1, "Search (F3 repeat)", 40, buffer);
        // Kept in upper case because HelpLineContains compares it with an upper-cased line. An
        // emptied field also clears the remembered text.
        HelpSearchText = UpperCase(buffer);
        if (HelpSearchText.empty())
            return;
    }
    const std::vector<std::string> lines = ReadHelpLines();
    std::vector<HelpShownLine> shown = CollectHelpLines(lines, topic, mode);
    if (shown.empty())
        return;
    int count = static_cast<int>(shown.size());
    int page = rows - 1;
    // The highest position for scrolling: 100 lines with 41 rows give a page of 40 and a last
    // position of 60; a topic shorter than a page gives 0.
    int lastPage = std::max(0, count - page);

    HidePointer();
    DrawRaisedPanel(b.x, b.y, b.x + boxWidth, b.y + boxHeight);
    DrawSunkenPanel(b.x + CharWidth, b.y + CharHeight, b.x + CharWidth + b.width,
                    b.y + CharHeight + rows * LineHeight, WHITE);
    ShowPointer();
    int barX = b.x + CharWidth + b.width + 3;
    int barY = b.y + CharHeight;
    int barH = rows * LineHeight;
    int selection = 0;
    TrackListMouse(0, 0, 0, 0, 0, 0, 0, 0, -1, &selection);
    HidePointer();
    DrawScrollBar(barX, barY, barH, count, 0, -1);
    ShowPointer();

    int bw = 10 * CharWidth;
    // Centres three buttons with two gaps of 4 pixels, which is where the 8 comes from.
    int bx = b.x + CharWidth + (b.width - (3 * bw + 8)) / 2;
    int by1 = b.y + rows * LineHeight + 2 * CharHeight - 3;
    int by2 = b.y + rows * LineHeight + 4 * CharHeight - 3;
    std::vector<ButtonSpec> buttons = {
        {"_Continue", kKeyEnter, bx, by1, bx + bw, by2},
        {" C_ancel ", kKeyEscape, bx + bw + 4, by1, bx + 2 * bw + 4, by2},
        {" _Print  ", 'p', bx + 2 * bw + 8, by1, bx + 3 * bw + 8, by2},
    };

    int current = 0;
    bool endOfSearch = false;
    // No position is -1, so the first pass draws the page.
    int drawn = -1;
    bool drawnEnd = false;
    int buttonMode = -1;
    bool print = false;
    for (;;) {
        if (searching) {
            // The hit becomes the top line of the page, even beyond lastPage. After a miss the
            // position is brought back to lastPage at most.
            int hit = FindHelpSearchHit(lines, shown, current, HelpSearchText);
            searching = false;
            endOfSearch = hit < 0;
            if (hit >= 0)
                current = hit;
            else
                current = std::min(current, lastPage);
        }
        if (current != drawn || endOfSearch != drawnEnd) {
            DrawHelpPage(b, lines, shown, current, endOfSearch);
            drawn = current;
            drawnEnd = endOfSearch;
        }
        int key = RunButtons(buttonMode, buttons);
        buttonMode = 0;
        if (key == -1) {
            // Only the scroll bar is tracked here: presses elsewhere belong to
            // the buttons.
            int mx, my, mb;
            ReadPointer(&mx, &my, &mb);
            bool onBar =
                mx >= barX - 1 && mx <= barX + 2 * CharWidth && my >= barY && my <= barY + barH;
            int mouse = 0;
            if (!mb || onBar)
                mouse = TrackListMouse(b.x + CharWidth, barY, b.width, barH, barX, barY, count,
                                       current, 0, &selection);
            // Of the results, -3 alone is acted on: the sign of selection turns it into a Down or
            // Up key, so the bar shares the key handling below.
            if (mouse != -3) {
                continue;
            }
            key = selection > 0 ? kKeyDown : kKeyUp;
        }
        int before = current;
        if (key == kKeyEnter || key == kKeyPgDn) {
            current = std::min(current + page, lastPage);
        } else if (key == kKeyF3) {
            if (!HelpSearchText.empty()) {
                // The repeat starts one page on, past the lines already on screen. With 100 lines,
                // a page of 40 and position 30 it searches from 70; a miss then leaves the
                // position at 60.
                current = std::min(current + page, count);
                searching = true;
            }
        } else if (key == kKeyHome) {
            current = 0;
        } else if (key == kKeyEnd) {
            current = lastPage;
        } else if (key == kKeyUp) {
            current = std::max(current - 1, 0);
        } else if (key == kKeyDown) {
            current = std::min(current + 1, lastPage);
        } else if (key == kKeyPgUp) {
            current = std::max(current - page, 0);
        } else if (key == kKeyEscape) {
            break;
        } else if (key == 'p' || key == 'P') { // a typed letter arrives upper-cased
            print = true;
            break;
        }
        // Moving takes the End-of-Search page away. F3, Home and End do so even when the position
        // stays the same, as with Home at the top.
        if (current != before || key == kKeyF3 || key == kKeyHome || key == kKeyEnd)
            endOfSearch = false;
        // F3 had no further page to search: from position 60 of 100 it reaches 100, so the old
        // position returns and the end is reported. This must follow the reset above, which would
        // otherwise clear the flag.
        if (searching && current >= count) {
            current = before;
            endOfSearch = true;
            searching = false;
        }
    }
    // The click that closed the box has to be over before PrintHelp puts up its own dialog.
    WaitMouseReleased();
    if (print)
        PrintHelp(topic, mode);
}

void HelpCommand(const char *word) {
    // A null word is treated like HELP.
    bool all = word && word[0] == '?';
    if (!InitGraphic()) {
        PrintHelpText(all ? "MAIN" : "EXE", all ? 1 : 0);
        return;
    }
    ShowHelp(all ? "MAIN" : "EXE", all ? 1 : 0, -1, -1, 0, 0);
    TermGraphic();
}
