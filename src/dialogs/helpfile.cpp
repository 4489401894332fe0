/*
 * Turns the raw help file into lines, finds topics among them and cuts text lines into coloured
 * pieces, for the screen and for paper. Loading goes from ReadHelpLines to SplitHelpLines;
 * CollectHelpLines and FormatHelpForPrint then locate a header with FindHelpTopic and walk on from
 * it. SplitHelpSpans is the one parser of span marks, so display, searching and printing agree on
 * what is visible. The shared state is the HelpFile handle with its read position; the rest works
 * on its arguments alone.
 */
#include "dialogs/helpfile.h"

#include <cctype>
#include <cstdio>

#include "app/settings.h"
#include "platform/text.h"

namespace {

constexpr int kWhite = 15;
constexpr int kBlack = 0;

bool SameTopic(const std::string &a, const std::string &b) { return UpperCase(a) == UpperCase(b); }

} // namespace

// Pieces of a long line become help lines of their own: 160 characters give 79, 79 and 2. A line
// end at the very end of the contents adds no empty line, because start then equals the size and
// the loop stops.
std::vector<std::string> SplitHelpLines(const std::string &contents) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < contents.size()) {
        size_t end = contents.find('\n', start);
        size_t next = end == std::string::npos ? contents.size() : end + 1;
        if (end == std::string::npos)
            end = contents.size();
        std::string line = contents.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The cutting loop below pushes nothing for a line of length 0, so blank lines are kept
        // here.
        if (line.empty())
            lines.push_back(line);
        for (size_t p = 0; p < line.size(); p += kHelpPieceLength)
            lines.push_back(line.substr(p, kHelpPieceLength));
        start = next;
    }
    return lines;
}

std::vector<std::string> ReadHelpLines() {
    if (!HelpFile)
        return {};
    // The handle stays open and an earlier call leaves it at the end, so reading has to go back to
    // the start first.
    std::rewind(HelpFile);
    std::string all;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, HelpFile)) > 0)
        all.append(chunk, n);
    return SplitHelpLines(all);
}

HelpLineKind HelpLineKindOf(const std::string &line) {
    if (line.empty())
        return HelpLineKind::Text;
    switch (line[0]) {
    case '|': return HelpLineKind::Header;
    case '*':
    case '/':
    case ':': return HelpLineKind::Comment;
    default: return HelpLineKind::Text;
    }
}

int HelpLineCode(char code, int previous) {
    switch (code) {
    case ' ':
    case 'w': return 15;
    case 'x': return 0;
    case 'b': return 1;
    case 'g': return 2;
    case 'c': return 3;
    case 'r': return 4;
    case 'p': return 5;
    case 'a': return 8;
    case 'y': return 14;
    case 'A': return 7;
    case 'B': return 9;
    case 'G': return 10;
    case 'C': return 11;
    case 'R': return 12;
    case 'P': return 13;
    default: return previous;
    }
}

std::string HelpTopicName(const std::string &line) {
    std::string name = line.size() > 2 ? line.substr(2) : std::string();
    // isspace is undefined for negative values, hence the cast for characters above 127.
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
        name.pop_back();
    return name;
}

int FindHelpTopic(const std::vector<std::string> &lines, const std::string &topic) {
    // With duplicate topic names the first header wins.
    for (size_t i = 0; i < lines.size(); ++i)
        if (HelpLineKindOf(lines[i]) == HelpLineKind::Header &&
            SameTopic(HelpTopicName(lines[i]), topic))
            return static_cast<int>(i);
    return -1;
}

std::vector<HelpShownLine> CollectHelpLines(const std::vector<std::string> &lines,
                                            const std::string &topic, int mode) {
    std::vector<HelpShownLine> shown;
    int header = FindHelpTopic(lines, topic);
    if (header < 0)
        return shown;
    int background = kWhite;
    for (size_t i = header + 1; i < lines.size(); ++i) {
        HelpLineKind kind = HelpLineKindOf(lines[i]);
        if (kind == HelpLineKind::Header) {
            if (mode == 0)
                break;
            // Passing a header leaves the background alone, so a colour set in one topic carries
            // into the next until a known code changes it.
            continue;
        }
        if (kind == HelpLineKind::Comment)
            continue;
        // An empty line passes a character outside the table and so keeps the background. Codes
        // 'c', '1', 'w' on successive lines give 3, 3 and 15.
        background = HelpLineCode(lines[i].empty() ? '\0' : lines[i][0], background);
        shown.push_back({static_cast<int>(i), background});
    }
    return shown;
}

// A line of "wAB", a start mark, "yHi", an end mark and "C" gives AB in 0, Hi in 14 and C in 0.
// The first character is skipped, so a line of one character has no segments.
std::vector<HelpSegment> SplitHelpSpans(const std::string &line, int background) {
    std::vector<HelpSegment> segments;
    std::string plain;
    size_t i = 1;
    auto flushPlain = [&] {
        if (!plain.empty())
            segments.push_back({plain, kBlack, -1});
        plain.clear();
    };
    while (i < line.size()) {
        char c = line[i];
        if (c == kSpanStart) {
            flushPlain();
            if (i + 1 >= line.size())
                break;
            int color = HelpLineCode(line[i + 1], kBlack);
            // i + 2 is at most the line's length here, so find and substr stay in range even when
            // the colour code is the last character; the span is then empty.
            size_t end = line.find(kSpanEnd, i + 2);
            size_t stop = end == std::string::npos ? line.size() : end;
            segments.push_back({line.substr(i + 2, stop - (i + 2)), color,
                                background == kWhite ? -1 : background});
            i = end == std::string::npos ? line.size() : end + 1;
            continue;
        }
        // An end mark without a start is dropped instead of shown.
        if (c != kSpanEnd)
            plain += c;
        ++i;
    }
    flushPlain();
    return segments;
}

std::string HelpPlainText(const std::string &line) {
    std::string text;
    for (const HelpSegment &s : SplitHelpSpans(line, kWhite))
        text += s.text;
    return text;
}

bool HelpLineContains(const std::string &line, const std::string &upperText) {
    return UpperCase(HelpPlainText(line)).find(upperText) != std::string::npos;
}

std::string HelpPrintLine(const std::string &line, int indent) {
    switch (HelpLineKindOf(line)) {
    case HelpLineKind::Comment: return std::string();
    case HelpLineKind::Header: return "\n\n" + std::string(79, '-') + "\n\n";
    case HelpLineKind::Text: break;
    }
    return std::string(static_cast<size_t>(indent), ' ') + HelpPlainText(line) + "\n";
}

std::string FormatHelpForPrint(const std::vector<std::string> &lines, const std::string &topic,
                               int mode, int lineLimit, int indent) {
    std::string out;
    int header = FindHelpTopic(lines, topic);
    if (header < 0)
        return out;
    int printed = 0;
    for (size_t i = header; i < lines.size(); ++i) {
        HelpLineKind kind = HelpLineKindOf(lines[i]);
        if (kind == HelpLineKind::Header && static_cast<int>(i) != header && mode == 0)
            break;
        // Tested before the line is added: a limit of 2 lets two text lines out and stops at the
        // third. Headers and comments do not count.
        if (kind == HelpLineKind::Text && lineLimit >= 0 && printed >= lineLimit)
            break;
        out += HelpPrintLine(lines[i], indent);
        if (kind == HelpLineKind::Text)
            ++printed;
    }
    return out;
}
