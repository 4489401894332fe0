// The help file "Mavo.HLP": its lines, topics, line codes and coloured spans.
// The viewer and the printer (helpview.h) read it through here.
//
// Line format: the first character is the line's code, the text shown starts
// with the second. "|" starts a topic header (name from the third character),
// "*", "/" and ":" start comments; every other code is a text line whose code
// gives the background of its coloured spans. A span is 0x1E, a colour code,
// the span text and 0x1F.
#pragma once

#include <string>
#include <vector>

inline constexpr char kSpanStart = '\x1e';
inline constexpr char kSpanEnd = '\x1f';
inline constexpr int kHelpPieceLength = 79; // longer file lines are split

// The lines of the open help file (`HelpFile`, opened at start-up), read
// from its start; empty when no help file is open.
std::vector<std::string> ReadHelpLines();
// Splits file contents into help lines: line ends ("\n", "\r\n") removed,
// lines longer than 79 characters cut into pieces of 79.
std::vector<std::string> SplitHelpLines(const std::string &contents);

enum class HelpLineKind { Header, Comment, Text };
HelpLineKind HelpLineKindOf(const std::string &line);
// The colour of a code character, or `previous` for a character outside the table.
int HelpLineCode(char code, int previous);
// The topic name of a header line ("|" and one more character skipped).
std::string HelpTopicName(const std::string &line);

// One text line of a showing: its index in the help lines and the background
// of its spans (following the codes from the topic on, starting WHITE).
struct HelpShownLine {
    int index;
    int background;
};
// The text lines of a topic (mode 0) or of everything from it to the end of
// the file (other modes); headers and comments left out. Empty when the
// topic does not exist. Topic names compare ignoring case.
std::vector<HelpShownLine> CollectHelpLines(const std::vector<std::string> &lines,
                                            const std::string &topic, int mode);
// The index of the topic's header line, or -1.
int FindHelpTopic(const std::vector<std::string> &lines, const std::string &topic);

// A piece of a text line in one colour; `box` is the background box colour
// behind it, or -1 for none.
struct HelpSegment {
    std::string text;
    int color;
    int box;
};
// The visible text of a line (from its second character), split into black
// text and coloured spans on the given background. An unclosed span runs to
// the end of the line.
std::vector<HelpSegment> SplitHelpSpans(const std::string &line, int background);
// The visible text with span markers and their code characters removed.
std::string HelpPlainText(const std::string &line);
// True when the line's plain text contains `upperText` (compared in upper case).
bool HelpLineContains(const std::string &line, const std::string &upperText);

// What PrintHelp writes for one line: "" for a comment, the rule for a
// header, 14 blanks, the plain text and a line end for a text line.
std::string HelpPrintLine(const std::string &line, int indent = 14);
// The text PrintHelp sends to the printer: from the topic's header on, each
// header as a rule of 79 "-" between blank lines, each text line indented by
// 14 blanks, comments skipped; mode 0 stops at the next header. No form feed.
// `lineLimit` >= 0 stops after that many text lines. The text help of a run
// without graphics uses it with no indent.
std::string FormatHelpForPrint(const std::vector<std::string> &lines, const std::string &topic,
                               int mode, int lineLimit = -1, int indent = 14);
