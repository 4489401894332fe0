// The editing rules of the numeric and text fields, apart from their drawing:
// one key at a time into a small record. InputNumber and InputText (inputs.h)
// run them; the picker and the forms share them.
#pragma once

#include <cstdint>
#include <string>

// Key codes of the dialogs (character, upper-cased, or scan code x 256).
namespace Key {
inline constexpr int Backspace = 8, Tab = 9, Enter = 13, Esc = 27;
inline constexpr int ShiftTab = 0x0F00, F1 = 0x3B00, F3 = 0x3D00;
inline constexpr int Home = 0x4700, Up = 0x4800, PgUp = 0x4900, Left = 0x4B00;
inline constexpr int Right = 0x4D00, End = 0x4F00, Down = 0x5000, PgDn = 0x5100;
inline constexpr int Del = 0x5300;
inline constexpr int AltO = 0x1800, AltP = 0x1900, AltA = 0x1E00, AltC = 0x2E00;
inline constexpr int AltY = 0x1500, AltN = 0x3100;
} // namespace Key

// The BIOS key word (scan code high, character low) as a dialog key code.
int KeyCodeOf(int biosKey);
inline bool IsPrintableKey(int key) { return key >= 32 && key <= 126; }

// A numeric field being edited: the absolute value and a separate minus flag.
struct NumberEdit {
    int value = 0;
    bool minus = false;
    bool touched = false;   // a printable key came: the first one replaced the value
    bool discarded = false; // ended by Esc: nothing is stored
};
NumberEdit StartNumberEdit(int value);
inline int NumberEditValue(const NumberEdit &e) { return e.minus ? -e.value : e.value; }
bool NumberEditInRange(const NumberEdit &e, int minimum, int maximum);
// The field's text: "-%d" or "%d".
std::string NumberEditText(const NumberEdit &e);
// Applies one key; returns 0 while editing goes on, else the key that ended
// it (Enter only when the value is in range; Tab, Shift-Tab, Up, Down, Esc).
int NumberEditKey(NumberEdit &e, int key, int minimum, int maximum);

// A text field being edited.
struct TextEdit {
    std::string text;
    int maxLength = 0;
    bool touched = false; // the first printable key other than blank replaced the text
};
// Applies one key; returns 0 while editing goes on, Enter, or Esc (text emptied).
int TextEditKey(TextEdit &e, int key);
// What a field of `width` characters shows: the last width - 1 characters of
// a longer text, or the text followed by the "_" cursor.
std::string TextFieldShown(const std::string &text, int width);
