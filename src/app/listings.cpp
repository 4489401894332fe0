#include "app/listings.h"

#include <cctype>
#include <cstdint>
#include <cstring>

int FormatNumber(const char *format, const void *value, char *out, int width) {
    int64_t v = 0;
    switch (format[0]) {
    case '1': v = *static_cast<const int8_t *>(value); break;
    case '2': {
        int16_t w;
        std::memcpy(&w, value, sizeof w);
        v = w;
        break;
    }
    default: {
        int32_t w;
        std::memcpy(&w, value, sizeof w);
        v = w;
        break;
    }
    }
    char style = format[0] ? format[1] : 0;
    bool negative = v < 0;
    uint64_t magnitude = negative ? static_cast<uint64_t>(-v) : static_cast<uint64_t>(v);

    // Digits from the right, commas between groups of three.
    char digits[32];
    int n = 0;
    int inGroup = 0;
    do {
        if (style == ',' && inGroup == 3) {
            digits[n++] = ',';
            inGroup = 0;
        }
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        inGroup++;
    } while (magnitude != 0);

    char text[34];
    int len = 0;
    if (negative)
        text[len++] = '-';
    while (n > 0)
        text[len++] = digits[--n];
    text[len] = 0;

    if (width < 0)
        width = 0;
    if (len >= width) {
        std::memcpy(out, text, static_cast<size_t>(width));
    } else {
        int pad = width - len;
        if (style == 'z') {
            // The sign stays in front of the zeros.
            int at = 0;
            if (negative)
                out[at++] = '-';
            std::memset(out + at, '0', static_cast<size_t>(pad));
            std::memcpy(out + at + pad, text + at, static_cast<size_t>(len - at));
        } else {
            std::memset(out, ' ', static_cast<size_t>(pad));
            std::memcpy(out + pad, text, static_cast<size_t>(len));
        }
    }
    out[width] = 0;
    return len;
}

bool NameMatchesMask(const char *name, const char *mask) {
    for (int i = 0;; i++) {
        char m = static_cast<char>(std::toupper(static_cast<unsigned char>(mask[i])));
        if (m == '*')
            return true;
        char c = i < 8 ? static_cast<char>(std::toupper(static_cast<unsigned char>(name[i]))) : 0;
        if (m == 0 || c == 0)
            return m == c;
        if (m != '?' && m != c)
            return false;
    }
}
