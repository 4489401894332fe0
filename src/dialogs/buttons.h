// Push buttons, button rows and the mouse tracking shared by lists, menus
// and fields.
#pragma once

#include <string>
#include <vector>

// Draws a button. up: raised, else pressed; hotIndex: index of the letter
// underlined (-1 none); style 0 no focus, 1 focused (dotted frame), 2 plain
// (scroll-bar parts: grey frame, no focus lines).
void DrawButton(bool up, const char *label, int hotIndex, int style, int x1, int y1, int x2,
                int y2);

struct ButtonSpec {
    const char *label; // a "_" marks the next character as the hot letter
    int key;           // returned when the button is chosen
    int x1, y1, x2, y2;
};

// Runs a row of up to three buttons. mode 1 runs until a result; mode 0
// polls once keeping the state; any other mode resets the state (focus on
// the first button, all up; -2 without focus mark) and polls once. Returns
// a button's key, 27, another key, or -1 when nothing happened. A first
// button with key 257 leaves Tab and Enter to the caller; with key 1 any key
// chooses it.
int RunButtons(int mode, const std::vector<ButtonSpec> &buttons);
// The reset of RunButtons without a pass: state as for the mode (-2: no
// focus mark) and the row drawn; no input is read.
void ResetButtons(int mode, const std::vector<ButtonSpec> &buttons);
// The key that RunButtons returned or consumed last (-1 none), and the
// mouse as its last pass read it (viewport coordinates, buttons), so that a
// caller polling the row sees presses outside the buttons.
extern int ButtonsLastKey;
extern int ButtonsMouseX, ButtonsMouseY, ButtonsMouseButtons;

// The hot key of a button label: Alt of the letter after "_" (only O, P, A,
// C, Y, N have one), else the label's first character.
int ButtonHotKey(const char *label);
int AltKeyOf(char letter);
// The label without "_"; hotIndex receives the index of the hot letter or -1.
std::string StripHotMark(const char *label, int *hotIndex);

// List tracking. mode -1 initialises the outer area (x, y, w, h; a y of 0
// means none), waits for the buttons to be released and returns 0. Other
// modes read the mouse and, first match wins:
//   inside the outer area: left 1 (selection -2, accept), right 2 (selection -1);
//   inside the list (x, y, w, h): left 1 (selection = row), right 2 (selection -1);
//   on the scroll bar, left: -3, selection the step (+1 below the thumb,
//     -1 above, the last step on it);
//   a button elsewhere: the buttons, selection -1, or -4 in the menu bar.
// Nothing pressed: 0, selection unchanged. With barX and barY not 0 the
// scroll bar (h high, position of total) is drawn when it changed.
int TrackListMouse(int x, int y, int w, int h, int barX, int barY, int total, int position,
                   int mode, int *selection);
// Where TrackListMouse saw the pointer last (screen coordinates).
extern int TrackedMouseX, TrackedMouseY;
// Draws a scroll bar: a dark channel with arrow buttons and the thumb.
void DrawScrollBar(int barX, int barY, int h, int total, int position, int pressedArrow);
