#include "platform/text.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>

std::string FormatText(const char *format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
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
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits;
    int inGroup = 0;
    do {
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
