// Small text helpers that every part of the program shares, from the
// platform layer up: upper-casing (the DOS names and typed commands are
// compared in upper case), printf into a string and numbers with thousands
// commas.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

// The text with its ASCII letters upper-cased; other bytes stay.
std::string UpperCase(std::string text);
// The same, in place, on a NUL-terminated text.
void UpperCaseInPlace(char *text);

// printf into a string, of any length.
std::string FormatText(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The same for the arguments of a variadic caller.
std::string FormatTextList(const char *format, va_list args);

// The number in decimal with a comma between groups of three digits:
// "-1,234,567".
std::string WithThousandsCommas(int64_t value);
