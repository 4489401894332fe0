// Pieces of JSON lines, the machine-readable output of the batch tools:
// one object per line, keys in a fixed order so that output is stable.
#pragma once

#include <string>

// The text as a JSON string, quotes included (control characters and
// bytes outside ASCII escaped, so each object stays on one line).
std::string JsonQuote(const std::string &text);
// The text as a JSON number when it is a plain integer, else as a string.
std::string JsonValue(const std::string &text);
