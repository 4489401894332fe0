/*
 * Tests how help text is split into lines, sorted into topics, cut into coloured spans and laid
 * out for printing. The first character of a line is its code: a header, a comment or a background
 * colour; it is not part of the text. Inside the text \x1e and a colour letter open a span and
 * \x1f closes it. Most tests use a sample held in memory, while the last one reads the shipped
 * file through the global HelpFile.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "app/settings.h"
#include "dialogs/helpfile.h"

namespace {

std::vector<std::string> Lines(std::initializer_list<const char *> l) {
    return std::vector<std::string>(l.begin(), l.end());
}

const std::vector<std::string> kSample = Lines({
    "* a comment before any topic",
    "| MAIN",
    " Welcome",
    "/ hidden",
    "r\x1eyWARNING\x1f more text",
    "-continues the red background",
    "| file",
    " Save F2",
    ": comment",
    "bblue line",
    "| EDIT",
    " Copy",
});

} // namespace

TEST(HelpFileLines, SplitsLongLinesIntoPiecesOf79AndDropsLineEnds) {
    std::string longLine(170, 'a');
    longLine[0] = ' ';
    // The long line gives 79 + 79 + 12 = 170 characters. With the header, the empty line and a
    // last line without a line end that makes 6 entries.
    auto lines = SplitHelpLines("| MAIN\r\n" + longLine + "\n\nlast");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "| MAIN");
    EXPECT_EQ(lines[1].size(), 79u);
    EXPECT_EQ(lines[2].size(), 79u);
    EXPECT_EQ(lines[3].size(), 12u);
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "last");
}

TEST(HelpFileLines, CodesMapToTheirColours) {
    struct Case {
        char code;
        int colour;
    } cases[] = {{' ', 15}, {'w', 15}, {'x', 0},  {'b', 1},  {'g', 2}, {'c', 3},
                 {'r', 4},  {'p', 5},  {'a', 8},  {'y', 14}, {'A', 7}, {'B', 9},
                 {'G', 10}, {'C', 11}, {'R', 12}, {'P', 13}, {'-', 6}, {'Z', 6}};
    // The second argument is the background in force; '-' and an unknown code such as Z return it
    // unchanged. Case counts: b is 1 but B is 9.
    for (const Case &c : cases)
        EXPECT_EQ(HelpLineCode(c.code, 6), c.colour) << c.code;
    EXPECT_EQ(HelpLineKindOf("|X"), HelpLineKind::Header);
    EXPECT_EQ(HelpLineKindOf("*x"), HelpLineKind::Comment);
    EXPECT_EQ(HelpLineKindOf("/x"), HelpLineKind::Comment);
    EXPECT_EQ(HelpLineKindOf(":x"), HelpLineKind::Comment);
    EXPECT_EQ(HelpLineKindOf(""), HelpLineKind::Text);
}

TEST(HelpTopics, TopicRunsToTheNextHeaderAndComparesIgnoringCase) {
    // With 0 as the last argument the lines of one topic are collected, with 1 those of the whole
    // file. An entry holds an index into the input and the background worked out for it.
    auto file = CollectHelpLines(kSample, "FILE", 0);
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(kSample[file[0].index], " Save F2");
    EXPECT_EQ(kSample[file[1].index], "bblue line");
    EXPECT_EQ(file[1].background, 1);
    EXPECT_TRUE(CollectHelpLines(kSample, "NOPE", 0).empty());
    EXPECT_EQ(FindHelpTopic(kSample, "edit"), 10);
}

TEST(HelpTopics, WholeFileModeSkipsHeadersAndComments) {
    auto all = CollectHelpLines(kSample, "main", 1);
    // Welcome, WARNING, continues, Save, blue, Copy: no comment, no header.
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[1].background, 4);
    EXPECT_EQ(all[2].background, 4) << "an unknown code keeps the previous background";
    // The blank code sets the background back to 15, which ends the red carried over by '-'.
    EXPECT_EQ(all[3].background, 15);
    EXPECT_EQ(kSample[all.back().index], " Copy");
}

TEST(HelpSpans, ColouredSpanOnTheLineBackground) {
    // The span starts right after the line code, so no empty segment comes first. Its box takes
    // the line's background, 4; plain text has -1 for no box.
    auto segs = SplitHelpSpans(kSample[4], 4);
    ASSERT_EQ(segs.size(), 2u);
    EXPECT_EQ(segs[0].text, "WARNING");
    EXPECT_EQ(segs[0].color, 14);
    EXPECT_EQ(segs[0].box, 4);
    EXPECT_EQ(segs[1].text, " more text");
    EXPECT_EQ(segs[1].color, 0);
    EXPECT_EQ(segs[1].box, -1);
    // On a white line the span has no box.
    auto white = SplitHelpSpans(" a \x1erred\x1f", 15);
    ASSERT_EQ(white.size(), 2u);
    EXPECT_EQ(white[1].color, 4);
    EXPECT_EQ(white[1].box, -1);
    // An unclosed span runs to the end; a lone marker at the end is dropped.
    EXPECT_EQ(HelpPlainText(" ab\x1eycd"), "abcd");
    EXPECT_EQ(HelpPlainText(" ab\x1e"), "ab");
    // The match runs over the plain text, across the end of the span and without regard to case;
    // the colour letter y is not part of that text.
    EXPECT_TRUE(HelpLineContains(kSample[4], "WARNING MORE"));
    EXPECT_FALSE(HelpLineContains(kSample[4], "yWARN"));
}

TEST(HelpPrint, IndentsTextBy14RulesHeadersAndSkipsComments) {
    std::string rule = "\n\n" + std::string(79, '-') + "\n\n";
    EXPECT_EQ(FormatHelpForPrint(kSample, "FILE", 0),
              rule + std::string(14, ' ') + "Save F2\n" + std::string(14, ' ') + "blue line\n");
    std::string all = FormatHelpForPrint(kSample, "FILE", 1);
    EXPECT_NE(all.find(rule + std::string(14, ' ') + "Copy\n"), std::string::npos);
    EXPECT_EQ(all.find("comment"), std::string::npos);
    // The last argument limits the text lines printed: with 1, output ends after "Save F2".
    EXPECT_EQ(FormatHelpForPrint(kSample, "FILE", 0, 1), rule + std::string(14, ' ') + "Save F2\n");
    EXPECT_EQ(HelpPrintLine(kSample[4]), std::string(14, ' ') + "WARNING more text\n");
    // An unknown topic gives an empty string, without even the rule.
    EXPECT_EQ(FormatHelpForPrint(kSample, "NONE", 0), "");
}

TEST(HelpFileOpen, ShippedHelpFileHasTheNamedTopics) {
    std::FILE *saved = HelpFile;
    HelpFile = std::fopen(MAVO_SOURCE_DIR "/data/Mavo.HLP", "rb");
    ASSERT_NE(HelpFile, nullptr);
    std::vector<std::string> lines = ReadHelpLines();
    for (const char *topic : {"MAIN", "EXE", "F1EDIT", "FILE", "EDIT", "CHECK", "OBJECT", "MISC",
                              "LINEDEFS", "SECTORS"})
        EXPECT_FALSE(CollectHelpLines(lines, topic, 0).empty()) << topic;
    for (const std::string &line : lines)
        EXPECT_LE(line.size(), 79u);
    EXPECT_EQ(ReadHelpLines(), lines) << "each reading starts from the first line";
    std::fclose(HelpFile);
    // The closed stream must not stay in the global. With a null HelpFile, reading gives no lines.
    HelpFile = nullptr;
    EXPECT_TRUE(ReadHelpLines().empty());
    HelpFile = saved;
}
