// The prompt's line editor at a terminal: the line and its cursor, the
// history of earlier lines and file-name completion, driven by the key
// words of platform/keycodes.h. The console reads the keys and shows the
// line; this part decides what each key does, so it is tested without a
// terminal.
//
// Keys: Left, Right, Home, End (and Ctrl-A, Ctrl-E) move; Backspace and
// Delete remove a character (Ctrl-D on an empty line ends the input, else
// deletes); Ctrl-K removes to the end, Ctrl-U to the start; Up and Down walk
// the history; Tab completes the file name under the cursor; Enter accepts.
// Any other key that is no printable character is ignored, so no part of
// an escape sequence ever reaches a command.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct LineEditor {
    std::string text;
    size_t cursor = 0;                // byte offset into text
    std::vector<std::string> history; // oldest first
    size_t historyPos = 0;            // == history.size() while on the new line
    std::string draft;                // the new line while walking the history
    std::string candidates;           // Tab with several matches: their names, else ""
    bool bell = false;                // the last key did nothing it could
};

// How many lines the history keeps (the oldest go first).
inline constexpr size_t kHistoryLines = 500;

enum class LineEditResult { Editing, Accepted, EndOfInput };

// Starts a new line (the history is kept).
void StartLineEdit(LineEditor *editor);
LineEditResult LineEditKey(LineEditor *editor, int key);
// Adds an accepted line to the history (not an empty one, nor the same as
// the last one), keeping the last kHistoryLines.
void RememberLine(LineEditor *editor, const std::string &line);

// The names in the directory of `prefix` (a path, "" for the current
// directory) that start with its last part, compared ignoring case as file
// look-up does; directories end in "/". Sorted, hidden files only when the
// last part starts with ".".
std::vector<std::string> CompleteFileName(const std::string &prefix);

// The history file: its last lines, oldest first (at most `keep`); an
// unreadable or missing file gives none.
std::vector<std::string> LoadHistoryFile(const char *path, size_t keep);
// Writes the history (safely: a failure leaves the old file); false when it
// cannot be written (the lines then live only in this run's history).
bool SaveHistoryFile(const char *path, const std::vector<std::string> &history);
