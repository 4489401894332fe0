/*
 * Turns raw strings into JSON tokens; JsonValue passes short plain integers through and leaves the
 * rest to JsonQuote.
 */
#include "tools/jsonlines.h"

#include <cstdio>

std::string JsonQuote(const std::string &text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string JsonValue(const std::string &text) {
    size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    // Ten digits at most after an optional minus; empty text and a lone "-" fail here too, so
    // "-12" stays bare while "12345678901" gets quoted.
    bool digits = i < text.size() && text.size() - i <= 10;
    for (size_t k = i; k < text.size() && digits; k++)
        digits = text[k] >= '0' && text[k] <= '9';
    // No leading zeros: "007" is a name, not a number.
    if (digits && text.size() - i > 1 && text[i] == '0')
        digits = false;
    return digits ? text : JsonQuote(text);
}
