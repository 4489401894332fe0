/*
 * Upper-cases text and builds formatted strings, with FormatText passing its arguments on to
 * FormatTextList.
 */
#include "platform/text.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>

std::string FormatText(const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatTextList(format, args);
    va_end(args);
    return text;
}

std::string UpperCase(std::string text) {
    for (char &c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void UpperCaseInPlace(char *text) {
    for (; *text; text++)
        *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

std::string WithThousandsCommas(int64_t value) {
    // The magnitude in unsigned arithmetic, so that the smallest value has one.
    uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits;
    int inGroup = 0;
    do {
        // Digits are put in front from the right: 1234567 grows as "567", "4,567", then
        // "1,234,567". The comma waits for another digit, so 123 gets none.
        if (inGroup == 3) {
            digits.insert(digits.begin(), ',');
            inGroup = 0;
        }
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
        inGroup++;
    } while (magnitude != 0);
    return value < 0 ? "-" + digits : digits;
}

std::string FormatTextList(const char *format, va_list args) {
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(again, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, format, args);
    if (n < 0) {
        va_end(again);
        return "";
    }
    // The count leaves out the NUL: 255 characters still fit, 256 need the second pass.
    if (n < static_cast<int>(sizeof small)) {
        va_end(again);
        return small;
    }
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    text.resize(static_cast<size_t>(n));
    return text;
}
