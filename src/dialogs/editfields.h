// The editing rules of the numeric and text fields, apart from their drawing:
// one key at a time into a small record. InputNumber and InputText (inputs.h)
// run them; the picker and the forms share them.
#pragma once

#include <cstdint>
#include <string>

#include "screen/keys.h"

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
