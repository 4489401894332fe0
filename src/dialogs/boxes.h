// Notice, confirm and message boxes, and the title message over the menu bar.
#pragma once

#include <vector>

inline constexpr int kMaxNoticeLines = 48;

// A line of a notice box: its text, colour and an optional second colour in
// which the first word is written again (-1 none).
struct TextLine {
    const char *text;
    int colour = 0;
    int wordColour = -1;
};

// A titled box of text lines with up to two buttons (label1 and key1 given).
// Without them (key1 0 or no label1) it returns 0 at once and leaves the box
// drawn; otherwise the buttons run until one is chosen (RunButtons mode 1)
// and its result returns.
int NoticeBox(int x, int y, bool centred, const char *label1, int key1, const char *label2,
              int key2, const char *title, const std::vector<TextLine> &lines);
// The lines from (x, y), LineHeight apart, centred in width when asked.
void DrawTextLines(int x, int y, bool centred, int width, const std::vector<TextLine> &lines);

// Beeps, then asks with text1 as title and text2 and prompt as lines; true
// when the answer was key (button 2 "No" when key is above 1).
bool ConfirmBox(int x, int y, const char *text1, const char *text2, const char *prompt,
                const char *label, int key);
bool ConfirmDelete(int x, int y, const char *text1, const char *text2);
bool ConfirmYes(int x, int y, const char *text1, const char *text2);
void PressAnyKey(int x, int y, const char *text1, const char *text2);

// A one-line box that stays until the next redraw; returns at once.
void MessageBox(int x, int y, const char *format, ...) __attribute__((format(printf, 3, 4)));
// A raised panel over the menu bar with the text.
void TitleMessage(const char *text);

// Graphics-mode messages (ShowMessage) become a MessageBox, centred.
void RouteMessagesToBoxes();
