/*
 * Edits one prompt line in memory, one key at a time. StartLineEdit clears the line, LineEditKey
 * then applies each key until it reports Accepted or EndOfInput, and RememberLine adds a finished
 * line to the history that Up and Down walk through. The text is held as UTF-8 bytes, and the
 * cursor moves and deletes by whole characters. Tab goes through Complete, which asks
 * CompleteFileName for matches and either extends the word or lists the choices. Two further
 * functions load and save the history as a plain text file with one entry a line.
 */
#include "platform/lineedit.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/files.h"
#include "platform/keycodes.h"

namespace {

// The control characters of these letters, counted from Ctrl-A as 1.
constexpr int kCtrlA = 1, kCtrlD = 4, kCtrlE = 5, kCtrlK = 11, kCtrlU = 21;

// In UTF-8 the second and later bytes of a character have the top bits 10.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The start of the character before the cursor, and the end of the one at it.
size_t PreviousStart(const std::string &text, size_t at) {
    // Steps back at least one byte, then on past continuation bytes. In "aé" (61 C3 A9), 3 goes to
    // 2, which is A9, and on to 1, which is C3. At 0 it stays.
    while (at > 0 && IsContinuationByte(text[--at])) {
    }
    return at;
}

size_t NextEnd(const std::string &text, size_t at) {
    if (at >= text.size())
        return text.size();
    // The first byte is passed without a look, so the cursor moves on even from a stray
    // continuation byte.
    at++;
    while (at < text.size() && IsContinuationByte(text[at]))
        at++;
    return at;
}

// Position history.size() stands for the new line, which is saved in draft on leaving it. With
// history "a", "b" and "c" being typed, Up shows "b" and Down brings "c" back. Changes to a
// recalled line are lost when walking on, as the history itself is not altered.
void ShowHistoryLine(LineEditor *e, size_t pos) {
    if (e->historyPos == e->history.size())
        e->draft = e->text;
    e->historyPos = pos;
    e->text = pos == e->history.size() ? e->draft : e->history[pos];
    e->cursor = e->text.size();
}

// The longest start that all the names share, compared ignoring case; the
// case of the first name is kept.
size_t SharedStart(const std::vector<std::string> &names) {
    // The list must not be empty. Each name can only shorten the length: "Form.txt" and "foo.txt"
    // share 2.
    size_t n = names[0].size();
    for (const std::string &name : names) {
        size_t i = 0;
        while (i < n && i < name.size() &&
               std::tolower(static_cast<unsigned char>(name[i])) ==
                   std::tolower(static_cast<unsigned char>(names[0][i])))
            i++;
        n = i;
    }
    return n;
}

// Tab: the word before the cursor (after the command word) as the start of
// a file name.
void Complete(LineEditor *e) {
    // Looks for the blank before the cursor: in "load fo" with the cursor at 7 the search starts
    // at 6 and finds 4, so the word starts at 5.
    size_t start = e->text.rfind(' ', e->cursor == 0 ? 0 : e->cursor - 1);
    start = start == std::string::npos ? 0 : start + 1;
    // An empty or blank line ends here too, as npos is greater than any start.
    if (e->text.find_first_not_of(' ') >= start) {
        // The command word itself: no file name there.
        e->bell = true;
        return;
    }
    std::string word = e->text.substr(start, e->cursor - start);
    std::vector<std::string> names = CompleteFileName(word);
    if (names.empty()) {
        e->bell = true;
        return;
    }
    // Matches come without their directory, so the part as typed, with either kind of slash, is
    // kept and put in front again.
    size_t slash = word.find_last_of("/\\");
    size_t base = slash == std::string::npos ? 0 : slash + 1;
    size_t shared = SharedStart(names);
    std::string completed = word.substr(0, base) + names[0].substr(0, shared);
    // A finished file name at the end of the line gets a blank, ready for the next argument. A
    // directory gets none, so that Tab can go on inside it.
    if (names.size() == 1 && completed.back() != '/' && e->cursor == e->text.size())
        completed += ' ';
    if (names.size() > 1 && shared <= word.size() - base) {
        // Nothing more to add (only the case of what was typed would
        // change): show what there is to choose from.
        e->bell = true;
        for (const std::string &name : names)
            e->candidates += (e->candidates.empty() ? "" : "  ") + name;
        return;
    }
    // Replaces the whole word, not just its end, so the case of the file's real name takes over.
    e->text.replace(start, word.size(), completed);
    e->cursor = start + completed.size();
}

} // namespace

void StartLineEdit(LineEditor *editor) {
    editor->text.clear();
    editor->cursor = 0;
    editor->historyPos = editor->history.size();
    editor->draft.clear();
    editor->candidates.clear();
    editor->bell = false;
}

// Expects the bare character code for keys that have one and the full word for the others: Enter
// is 13 here, and 0x1C0D would be dropped with a bell.
LineEditResult LineEditKey(LineEditor *e, int key) {
    // Bell and candidates describe the last key only, so the caller has to pick them up before
    // sending the next.
    e->bell = false;
    e->candidates.clear();
    std::string &t = e->text;
    switch (key) {
    case kKeyEnter: return LineEditResult::Accepted;
    case kKeyLeft:
        e->bell = e->cursor == 0;
        e->cursor = PreviousStart(t, e->cursor);
        break;
    case kKeyRight:
        e->bell = e->cursor == t.size();
        e->cursor = NextEnd(t, e->cursor);
        break;
    case kKeyHome:
    case kCtrlA: e->cursor = 0; break;
    case kKeyEnd:
    case kCtrlE: e->cursor = t.size(); break;
    case kKeyBackspace:
        if (e->cursor == 0) {
            e->bell = true;
        } else {
            size_t from = PreviousStart(t, e->cursor);
            t.erase(from, e->cursor - from);
            e->cursor = from;
        }
        break;
    case kCtrlD:
        if (t.empty())
            return LineEditResult::EndOfInput;
        [[fallthrough]];
    case kKeyDelete:
        if (e->cursor == t.size())
            e->bell = true;
        else
            t.erase(e->cursor, NextEnd(t, e->cursor) - e->cursor);
        break;
    case kCtrlK: t.erase(e->cursor); break;
    case kCtrlU:
        t.erase(0, e->cursor);
        e->cursor = 0;
        break;
    case kKeyUp:
        if (e->historyPos == 0)
            e->bell = true;
        else
            ShowHistoryLine(e, e->historyPos - 1);
        break;
    case kKeyDown:
        if (e->historyPos >= e->history.size())
            e->bell = true;
        else
            ShowHistoryLine(e, e->historyPos + 1);
        break;
    case kKeyTab: Complete(e); break;
    default:
        // Printable characters and the bytes of UTF-8 text; every other
        // key word (function keys, unknown sequences, controls) is dropped.
        if ((key >= 32 && key < 127) || (key >= 128 && key < 256)) {
            // UTF-8 text arrives a byte at a time, so the line may briefly end in an incomplete
            // character.
            t.insert(e->cursor, 1, static_cast<char>(key));
            e->cursor++;
        } else {
            e->bell = true;
        }
        break;
    }
    return LineEditResult::Editing;
}

void RememberLine(LineEditor *editor, const std::string &line) {
    if (line.find_first_not_of(' ') == std::string::npos)
        return;
    if (!editor->history.empty() && editor->history.back() == line)
        return;
    editor->history.push_back(line);
    // One line is added per call, so removing one is enough to keep the limit.
    if (editor->history.size() > kHistoryLines)
        editor->history.erase(editor->history.begin());
}

// Returns bare names without the directory part of the prefix; a directory that cannot be opened
// gives an empty list.
std::vector<std::string> CompleteFileName(const std::string &prefix) {
    std::string native = NativePath(prefix.c_str());
    size_t slash = native.rfind('/');
    std::string dir = slash == std::string::npos ? "" : native.substr(0, slash + 1);
    std::string part = slash == std::string::npos ? native : native.substr(slash + 1);
    std::string where = dir.empty() ? "." : ResolvePath(dir.c_str());
    std::vector<std::string> names;
    DIR *d = opendir(where.c_str());
    if (!d)
        return names;
    while (dirent *entry = readdir(d)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (name[0] == '.' && (part.empty() || part[0] != '.'))
            continue;
        if (name.size() < part.size() || strncasecmp(name.c_str(), part.c_str(), part.size()) != 0)
            continue;
        struct stat st;
        std::string full = where + "/" + name;
        // stat follows symbolic links, so a link to a directory gets the "/" as well.
        if (stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            name += '/';
        names.push_back(name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> LoadHistoryFile(const char *path, size_t keep) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        lines.push_back(line);
        // Trims only once twice the limit is passed, which saves shifting the list for each line
        // of a long file. With keep 500, the 1001st line cuts it back to the last 500.
        if (lines.size() > 2 * keep)
            lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(keep));
    }
    if (lines.size() > keep)
        lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(keep));
    return lines;
}

// Builds the whole text first, so the file is replaced in a single write.
bool SaveHistoryFile(const char *path, const std::vector<std::string> &history) {
    std::string text;
    for (const std::string &line : history)
        text += line + "\n";
    return WriteFileSafely(path, text.data(), text.size());
}
