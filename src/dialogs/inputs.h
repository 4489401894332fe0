// Input boxes: a numeric field, a box of numeric fields with ranges, a text
// box with Ok and Cancel, and its file-name variant.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// mode 1 edits the field and returns the key that ended the editing; mode 0
// shows the value inactive in DARKGRAY, mode 2 in BLACK; both return 0.
// The value is stored only when it is in minimum..maximum.
int InputNumber(int x, int y, int16_t *value, int minimum, int maximum, int mode);
// True when the last InputNumber edit ended by a click outside its field
// (reported as Esc); TrackedMouseX/Y tell where.
extern bool InputEndedByClick;

struct NumberField {
    const char *label;
    int minimum, maximum; // maximum below minimum: shown, never edited
    int16_t *value;
};
// True when accepted with Enter. At most 10 fields.
bool InputNumbers(int x, int y, const char *title, const std::vector<NumberField> &fields);

// Edits buffer (room for maxLength + 1 characters) and returns it; empty
// when cancelled.
char *InputText(int x, int y, const char *prompt, int maxLength, char *buffer);
// InputText until the buffer is empty or holds a valid file name (below).
char *AskFileName(int x, int y, const char *prompt, int maxLength, char *buffer);

// The form of a file name: an optional drive prefix "X:", no blank anywhere,
// and a last part (the file name) of 1 to 8 characters with at most one "."
// followed by at most 3. Directory parts ("/" or "\" separated) follow this
// platform's rules: any characters but the blank.
bool FileNameFormValid(const std::string &name);
// AskFileName's whole rule: the form; for maxLength above 12 (a path) the
// completed path (patch directory, ".WAD") has an existing directory and
// names a file; and the name and extension differ from the main WAD's.
bool IsValidFileName(const std::string &name, int maxLength);
