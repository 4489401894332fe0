// The help viewer: one topic (or everything from it on) in a scrolling box
// with Continue, Cancel and Print, with search (F3 repeats it); and help
// printing to the printer spooler or a file.
#pragma once

#include <string>
#include <vector>

#include "dialogs/helpfile.h"

// mode 0 the topic; 1 everything from the topic to the end of the file;
// 2 asks for a search text first and shows from the first line containing
// it. (right - x) and (bottom - y) give the text area: below a character
// 54 characters, below a line 41 lines. A negative x or y centres the box.
void ShowHelp(const char *topic, int mode, int x, int y, int right, int bottom);
// Asks for the device ("PRN" prints through the spooler, any other name is
// a file) and prints the topic (mode 0) or everything from it on.
void PrintHelp(const char *topic, int mode);

// The prompt's "?" (everything from "MAIN" on) and HELP (the topic "EXE"):
// the help viewer in graphics, then back to the text screen.
// Without a display both print their topic as text instead, a page at a
// time at a terminal and straight through into a pipe or a file.
void HelpCommand(const char *word);
void PrintHelpText(const char *topic, int mode);

// The remembered search text (upper case, up to 40 characters).
extern std::string HelpSearchText;

// The first shown line from `from` on whose text contains `upperText`, or
// -1 when the search reaches the end (the End-of-Search line is shown).
int FindHelpSearchHit(const std::vector<std::string> &lines,
                      const std::vector<HelpShownLine> &shown, int from,
                      const std::string &upperText);
// The line shown when a search reaches the end of the file.
inline constexpr const char *kEndOfSearchLine = "p               \x1ey End-of-Search \x1f ";
