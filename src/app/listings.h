// Number formatting and name masks of the directory listings.
#pragma once

// Formats the 1-, 2- or 4-byte signed integer at value into exactly width
// characters at out (which must hold width + 1). The format is a size digit
// ("1", "2", "4") and a style: "," groups digits in threes with commas, "z"
// fills the left with zeros instead of blanks, anything else is plain. The
// text is right-aligned; a longer text is cut on the right. Returns the
// length of the formatted number before alignment or cutting.
int FormatNumber(const char *format, const void *value, char *out, int width);

// True when a lump name (up to 8 characters) matches a listing mask, both
// compared upper-cased: "?" matches any one character, "*" the rest.
bool NameMatchesMask(const char *name, const char *mask);
