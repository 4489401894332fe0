// Small drawing and input helpers shared by the dialog boxes, on top of the
// screen routines: one-colour lines, frames and texts, the pointer state and
// dialog key codes.
#pragma once

#include <string>

// A line, a rectangle outline or a text in one logical colour (thickness 1;
// the line settings are restored).
void PutLine(int x1, int y1, int x2, int y2, int colour);
void PutFrame(int x1, int y1, int x2, int y2, int colour);
void PutDottedFrame(int x1, int y1, int x2, int y2, int colour);
void PutText(int x, int y, int colour, const std::string &text);
// Text cut to at most maxWidth pixels, character by character.
void PutTextClipped(int x, int y, int colour, const std::string &text, int maxWidth);
int TextPixels(const std::string &text); // width in the current font

// Pointer position and buttons (bit 0 left, bit 1 right), in the
// coordinates of the current viewport, where the dialogs draw.
void ReadPointer(int *x, int *y, int *buttons);
// The screen y of the viewport's top (the menu bar lies above it).
int PointerOffsetY();
void WaitMouseReleased();
// True when a key waits; ReadKeyCode then returns it as a dialog key code.
bool KeyWaiting();
int ReadKeyCode();
// A short pause (the window kept alive) between repeats of a held button.
void PauseForRepeat();

// The pickers' font: on switches to the small font, off back to the default
// font; the metrics follow either way.
void UsePickerFont(bool on);

// Centres a box of the given size when x or y is negative and moves it left
// or up so that it fits on the screen (the current viewport).
void PlaceBox(int *x, int *y, int width, int height);
// Only the moving: left or up until the box fits in the viewport, never
// past 0.
void KeepBoxInView(int *x, int *y, int width, int height);
