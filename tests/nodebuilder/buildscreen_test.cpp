// The progress screen: where each phase writes, its colours and its bars.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "nodebuilder/buildrun.h"
#include "nodebuilder/buildscreen.h"
#include "nodebuilder/buildsteps.h"
#include "nodebuilder/levelio.h"
#include "nodebuilder/testlevel.h"

namespace {

// These tests look at the cells of a BuildScreen after a build has drawn on it, or after direct
// calls to ProgressBar and ShowUsage. A build needs its screen, input name and input bytes set,
// then ReadWadDirectory before BuildLevel. Rows and columns are counted from 1 here, while the
// cell array starts at 0. Each test has its own static screen, so what one draws never shows in
// another.
int Colours(const BuildScreen &s, int column, int row) {
    return s.cells[row - 1][column - 1].colours;
}
uint8_t Char(const BuildScreen &s, int column, int row) { return s.cells[row - 1][column - 1].ch; }

TEST(BuildScreen, PhaseRowsCountsAndFullBars) {
    TestLevel level;
    AddRoom(level, {{0, 0}, {0, 256}, {256, 256}, {256, 0}});
    AddRoom(level, {{0, 300}, {0, 500}, {100, 500}, {100, 400}, {200, 400}, {200, 300}});
    static BuildScreen screen;
    screen.statusRow = 16; // below the "Loading" line
    NodeBuild build;
    build.screen = &screen;
    build.inputName = "in.wad";
    build.input = MakeLevelWad(level);
    ReadWadDirectory(build);
    BuildLevel(build);
    // The rooms have 4 + 6 = 10 corners, and their ten walls give ten segs in the next row.
    EXPECT_EQ(RowText(screen, 16).substr(0, 20), "Vertexes   ....   10");
    EXPECT_EQ(RowText(screen, 17).substr(0, 20), "Making Segs ...   10");
    char text[40];
    // The node and block counts depend on the builder's choices, so the expected text is made from
    // the build's own results.
    std::snprintf(text, sizeof text, "Making Node ...%5d ", static_cast<int>(build.nodes.size()));
    EXPECT_EQ(RowText(screen, 18).substr(0, 21), text);
    std::snprintf(text, sizeof text, "Making Map ....%5d", build.blockCount);
    EXPECT_EQ(RowText(screen, 19).substr(0, 20), text);
    EXPECT_EQ(RowText(screen, 23).substr(0, 20), "       Progress     ");
    // Four phases took one row each, from 16 to 19.
    EXPECT_EQ(screen.statusRow, 20);
    for (int row : {16, 17, 18, 19, 23}) {
        // A colour byte holds the background in its high four bits and the text colour in the low
        // four.
        EXPECT_EQ(Colours(screen, 1, row), kTextBlue * 16 + kTextYellow) << row;
        for (int c = kBarColumn; c < kBarColumn + kBarCells; c++)
            EXPECT_EQ(Char(screen, c, row), 8) << "row " << row << " column " << c;
        EXPECT_EQ(Char(screen, kBarColumn + kBarCells, row), ' ') << row;
    }
}

// Filled cells of the overall bar each time the screen is shown from the
// blockmap phase (row 19) on.
std::vector<int> overallWhileMapping;

// Called through the screen's present pointer, which passes nothing but the screen, so the counts
// go to a global vector. Rows 16 to 18 belong to the earlier phases and are skipped.
void RecordOverall(BuildScreen &screen) {
    if (screen.statusRow < 19)
        return;
    int filled = 0;
    for (int c = kBarColumn; c < kBarColumn + kBarCells; c++)
        filled += Char(screen, c, kOverallRow) == 8;
    overallWhileMapping.push_back(filled);
}

TEST(BuildScreen, OverallBarStaysAtTwentyUntilTheEnd) {
    // Reading the lumps and making the segs draw 10 % each; the node phase
    // adds 40 to the value without drawing it, so the bar shows 20 % while
    // the blockmap is made and 100 % only at the end.
    TestLevel level;
    AddRoom(level, {{0, 0}, {0, 2560}, {2560, 2560}, {2560, 0}});
    static BuildScreen screen;
    screen.statusRow = 16;
    screen.present = RecordOverall;
    overallWhileMapping.clear();
    NodeBuild build;
    build.screen = &screen;
    build.inputName = "in.wad";
    build.input = MakeLevelWad(level);
    ReadWadDirectory(build);
    BuildLevel(build);
    screen.present = nullptr;
    // At least one frame must come before the last, or the loop below would check nothing.
    ASSERT_GE(overallWhileMapping.size(), 2u);
    // The final frame is left out because it shows the full bar. Twenty percent of the 50 cells is
    // 10.
    for (size_t i = 0; i + 1 < overallWhileMapping.size(); i++)
        EXPECT_EQ(overallWhileMapping[i], 10) << i;
    EXPECT_EQ(overallWhileMapping.back(), kBarCells);
}

TEST(BuildScreen, BarStartsEmptyAndNeverShrinks) {
    static BuildScreen screen;
    ProgressBar(screen, kBarColumn, 5, -1);
    for (int c = kBarColumn; c < kBarColumn + kBarCells; c++)
        EXPECT_EQ(Char(screen, c, 5), 0xB0);
    // 41 % of 50 cells is 20.5, rounded down: offsets 0 to 19 are filled and 20 is not.
    ProgressBar(screen, kBarColumn, 5, 41); // 20 cells
    EXPECT_EQ(Char(screen, kBarColumn + 19, 5), 8);
    EXPECT_EQ(Char(screen, kBarColumn + 20, 5), 0xB0);
    // 10 % alone would be 5 cells, but those already filled stay.
    ProgressBar(screen, kBarColumn, 5, 10);
    EXPECT_EQ(Char(screen, kBarColumn + 19, 5), 8);
    ProgressBar(screen, kBarColumn, 5, 250); // clamped to 100
    EXPECT_EQ(Char(screen, kBarColumn + kBarCells - 1, 5), 8);
    EXPECT_EQ(Char(screen, kBarColumn + kBarCells, 5), ' ');
}

TEST(BuildScreen, UsageRowsFromTheStatusRow) {
    static BuildScreen screen;
    ShowUsage(screen);
    // RowText drops trailing blanks, so row 14 reads as empty although it is coloured across its
    // width.
    EXPECT_EQ(RowText(screen, 14), "");
    EXPECT_EQ(RowText(screen, 15), "  Enter    C:\\> MavobsP name.wad <output.wad>");
    EXPECT_EQ(RowText(screen, 19),
              "        The file ~Mavo.tmp is used for swapping memory, may be deleted.");
    for (int row = 14; row <= 19; row++)
        EXPECT_EQ(Colours(screen, 80, row), kTextLightGrey * 16 + kTextBlack) << row;
    // The row after the usage block keeps its white on black.
    EXPECT_EQ(Colours(screen, 1, 20), 0x0F);
}

} // namespace
