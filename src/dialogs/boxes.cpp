/*
 * Lays out boxes in character cells, draws them on raised panels and, where there are buttons,
 * waits for the answer. The confirm functions and PressAnyKey go through ConfirmBox to NoticeBox,
 * which sizes and places the box, draws its lines and passes the buttons to RunButtons, whose
 * result travels back up to be compared with the expected key. MessageBox and TitleMessage only
 * draw and return. Nothing here restores the screen under a box, so redrawing is left to the
 * caller.
 */
#include "dialogs/boxes.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/messages.h"
#include "app/settings.h"
#include "dialogs/buttons.h"
#include "dialogs/menus.h"
#include "dialogs/ui.h"
#include "screen/colors.h"
#include "screen/graphics.h"
#include "screen/drawing.h"
#include "screen/keys.h"
#include "screen/pointer.h"

namespace {

// Measured after UnescapePercent, because that is the form PutText draws; null counts as 0.
int Length(const char *text) { return text ? static_cast<int>(UnescapePercent(text).size()) : 0; }

int LabelLength(const char *label) {
    int hot;
    return static_cast<int>(StripHotMark(label, &hot).size());
}

} // namespace

void DrawTextLines(int x, int y, bool centred, int width, const std::vector<TextLine> &lines) {
    for (const TextLine &line : lines) {
        std::string text = UnescapePercent(line.text ? line.text : "");
        int left = x;
        if (centred)
            left = x + (width - static_cast<int>(text.size()) * CharWidth) / 2;
        PutText(left, y, line.colour, text);
        // Writes the first word again over the finished line at the same left edge, so only its
        // colour changes. Without a blank, find gives npos and the whole text is taken.
        if (line.wordColour >= 0) {
            std::string word = text.substr(0, text.find(' '));
            if (word.size() > 80)
                word.resize(80);
            PutText(left, y, line.wordColour, word);
        }
        y += LineHeight;
    }
}

int NoticeBox(int x, int y, bool centred, const char *label1, int key1, const char *label2,
              int key2, const char *title, const std::vector<TextLine> &lines) {
    int count = static_cast<int>(lines.size());
    if (count > kMaxNoticeLines)
        count = kMaxNoticeLines;
    std::vector<TextLine> shown(lines.begin(), lines.begin() + count);
    int u = Length(title);
    for (const TextLine &line : shown)
        if (Length(line.text) > u)
            u = Length(line.text);
    // One blank column on each side; the lines below start at x + CharWidth to match.
    u += 2;
    bool buttons = label1 && key1 != 0;
    // Four rows beyond the lines, or seven with buttons. Two lines with buttons make r = 9, and
    // the buttons then span from row 6 to row 8, leaving the last row as a margin.
    int r = count + (buttons ? 7 : 4);
    int width = u * CharWidth;
    int height = r * LineHeight;
    // x and y go in by address, so every coordinate below must be worked out after this call.
    PlaceBox(&x, &y, width, height);
    HidePointer();
    DrawRaisedPanel(x, y, x + width, y + height);
    int titleColour = HighlightColor;
    // Keys 0 and 1, a plain notice or "press any key", get the white inner panel; a real choice
    // keeps the grey panel.
    if (key1 <= 1) {
        DrawSunkenPanel(x + 3, y + 3, x + width - 3, y + height - 3, WHITE);
        titleColour = BLUE;
    } else if (title) {
        // A title bar, so that the highlight colour reads on the grey panel.
        FillBox(x + 3, y + 3, x + width - 3, y + 2 * CharHeight + 1, BLUE);
    }
    if (title) {
        std::string t = UnescapePercent(title);
        PutText(x + (width - static_cast<int>(t.size()) * CharWidth) / 2, y + CharHeight,
                titleColour, t);
    }
    for (TextLine &line : shown)
        if (line.colour == 0)
            line.colour = BLACK;
    DrawTextLines(x + CharWidth, y + 2 * CharHeight + 4, centred, width - 2 * CharWidth, shown);
    ShowPointer();
    if (!buttons)
        return 0;
    std::vector<ButtonSpec> specs;
    // Each button is two characters wider than its label, and the pair with its 4-pixel gap is
    // centred as one: "Yes" and "No" take 5 and 4 characters plus 4 pixels.
    int w1 = (LabelLength(label1) + 2) * CharWidth;
    int w2 = label2 ? (LabelLength(label2) + 2) * CharWidth : 0;
    int total = w1 + (label2 ? 4 + w2 : 0);
    int bx = x + (width - total) / 2;
    int by1 = y + (r - 3) * LineHeight;
    int by2 = y + (r - 1) * LineHeight;
    specs.push_back({label1, key1, bx, by1, bx + w1, by2});
    if (label2)
        specs.push_back({label2, key2, bx + w1 + 4, by1, bx + w1 + 4 + w2, by2});
    int result = RunButtons(1, specs);
    // A key can end the row while a mouse button is down; waiting keeps that press from reaching
    // whatever reads the pointer next.
    WaitMouseReleased();
    return result;
}

// RunButtons returns keys that belong to no button too, so No, Esc, the right mouse button and
// unrelated keys all end the box with false.
bool ConfirmBox(int x, int y, const char *text1, const char *text2, const char *prompt,
                const char *label, int key) {
    ErrorBeep();
    int answer = NoticeBox(x, y, true, label, key, key > 1 ? "No" : nullptr, kKeyEscape, text1,
                           {{text2 ? text2 : ""}, {prompt}});
    return answer == key;
}

// The label has no "_", so its first letter is the hot key: D confirms as well as Del.
bool ConfirmDelete(int x, int y, const char *text1, const char *text2) {
    return ConfirmBox(x, y, text1, text2, "Press Del to confirm", "Del", kKeyDelete);
}

bool ConfirmYes(int x, int y, const char *text1, const char *text2) {
    return ConfirmBox(x, y, text1, text2, "Press Y to confirm", "Yes", 'Y');
}

// Key 1 drops the "No" button, selects the white panel and lets whatever key comes end the box.
// The answer is ignored.
void PressAnyKey(int x, int y, const char *text1, const char *text2) {
    ErrorBeep();
    ConfirmBox(x, y, text1, text2, "Press any Key", "Ok!", 1);
}

void MessageBox(int x, int y, const char *format, ...) {
    // vsnprintf cuts longer messages to 123 characters and the terminator, so the width below is
    // bounded too.
    char buffer[124];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    int width = (static_cast<int>(std::strlen(buffer)) + 5) * CharWidth;
    int height = 3 * CharHeight;
    PlaceBox(&x, &y, width, height);
    HidePointer();
    DrawRaisedPanel(x, y, x + width, y + height);
    PutText(x + 2 * CharWidth + 4, y + CharHeight + 1, BLACK, buffer);
    ShowPointer();
}

void TitleMessage(const char *text) {
    // The panel is placed in whole-screen coordinates. The map viewport is switched on afterwards
    // whatever was set before, so callers come back with it active.
    SetMapViewport(false);
    HidePointer();
    DrawRaisedPanel(0, 0, ScreenMaxX, 2 * CharHeight);
    DrawLabel(CharWidth, 4, "%s", UnescapePercent(text).c_str());
    SetMapViewport(true);
    ShowPointer();
}

namespace {

// The text goes through "%s" because a percent sign in it would otherwise be read as a format.
void MessageBoxHook(const char *text) { MessageBox(-1, -1, "%s", text); }

} // namespace

void RouteMessagesToBoxes() { GraphicsMessages.messageBox = MessageBoxHook; }
