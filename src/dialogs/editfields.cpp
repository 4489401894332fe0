/*
 * Applies single keys to a NumberEdit or TextEdit record and tells the caller when editing ends,
 * without drawing or storing anything. Callers feed keys until the result is not 0, then decide
 * what to keep.
 */
#include "dialogs/editfields.h"

#include <cstdlib>

NumberEdit StartNumberEdit(int value) {
    NumberEdit e;
    e.value = std::abs(value);
    e.minus = value < 0;
    return e;
}

bool NumberEditInRange(const NumberEdit &e, int minimum, int maximum) {
    int v = NumberEditValue(e);
    return !e.discarded && v >= minimum && v <= maximum;
}

std::string NumberEditText(const NumberEdit &e) {
    return (e.minus ? "-" : "") + std::to_string(e.value);
}

int NumberEditKey(NumberEdit &e, int key, int minimum, int maximum) {
    // The first printable key starts afresh: "-" then 5 on a field holding 12 gives -5.
    if (IsPrintableKey(key) && key != ' ' && !e.touched) {
        e.touched = true;
        e.value = 0;
        e.minus = false;
    }
    if (key >= '0' && key <= '9') {
        // 3274 keeps the value within 16 bits after one more digit.
        if (e.value <= 3274)
            e.value = e.value * 10 + (key - '0');
        return 0;
    }
    switch (key) {
    case kKeyLeft:
    case kKeyBackspace:
        if (e.value > 0)
            e.value /= 10;
        if (e.value == 0)
            e.minus = false;
        return 0;
    case '-': e.minus = !e.minus; return 0;
    // Enter out of range keeps the field open. Tab and the arrows end it unchecked, so test
    // NumberEditInRange before storing.
    case kKeyEnter: return NumberEditInRange(e, minimum, maximum) ? key : 0;
    case kKeyTab:
    case kKeyShiftTab:
    case kKeyUp:
    case kKeyDown: return key;
    case kKeyEscape: e.discarded = true; return key;
    default: return 0;
    }
}

int TextEditKey(TextEdit &e, int key) {
    if (IsPrintableKey(key)) {
        // A leading blank is appended to the old text and leaves touched unset.
        if (key != ' ' && !e.touched) {
            e.touched = true;
            e.text.clear();
        }
        if (static_cast<int>(e.text.size()) < e.maxLength)
            e.text += static_cast<char>(key);
        return 0;
    }
    switch (key) {
    case kKeyLeft:
    case kKeyBackspace:
        if (!e.text.empty())
            e.text.pop_back();
        return 0;
    case kKeyEnter: return key;
    case kKeyEscape: e.text.clear(); return key;
    default: return 0;
    }
}

// At width 5, "abcdefg" shows "defg" and "abc" shows "abc_".
std::string TextFieldShown(const std::string &text, int width) {
    if (width < 1)
        width = 1;
    if (static_cast<int>(text.size()) >= width)
        return text.substr(text.size() - (width - 1));
    return text + "_";
}
