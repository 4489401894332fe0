// Texture alignment and height distribution.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/levelmodel.h"
#include "operations/alignment.h"
#include "operations/scripted_dialogs.h"

namespace {

using Alignment = OperationsTest;

// The SideDef's own Sector runs from 0 to 128. An opposite ceiling of 64 lowers the top to 64 and
// one of 200 leaves it at 128. A ceiling of 1 still counts, but one of 0, level with this floor,
// does not.
TEST_F(Alignment, TopHeightTakesTheOtherCeilingInsideThisSector) {
    struct {
        int otherCeiling; // -1: one-sided
        int expected;
    } cases[] = {
        {64, 64}, {128, 128}, {0, 128}, {1, 1}, {200, 128}, {-1, 128},
    };
    for (const auto &c : cases) {
        // Starting from an empty level for each case makes the two Vertices below numbers 0 and 1,
        // as the LineDef expects.
        BuildEmptyTestLevel();
        int e = AddTestSector(0, 128);
        AddTestVertex(0, 0);
        AddTestVertex(0, 64);
        int side = AddTestSideDef(e);
        int other = -1;
        if (c.otherCeiling >= 0)
            other = AddTestSideDef(AddTestSector(0, c.otherCeiling));
        AddTestLineDef(0, 1, other, side); // side as the second SideDef
        EXPECT_EQ(SideDefTopHeight(side), c.expected) << c.otherCeiling;
    }
    BuildEmptyTestLevel();
    // This SideDef lies on no LineDef and names no Sector, so there is no ceiling to read and the
    // height falls back to 0.
    int lonely = AddTestSideDef(-1);
    brokenOnPurpose = true;
    EXPECT_EQ(SideDefTopHeight(lonely), 0);
}

// Each offset is the head's ceiling minus the SideDef's own: 128 - 64 is 64 and 128 - 200 is -72.
// The head itself gets 0.
TEST_F(Alignment, YOffsetsFromTheHeadsReferenceHeight) {
    std::vector<int> sides;
    for (int ceiling : {128, 64, 200}) {
        int s = AddTestSector(0, ceiling);
        int a = AddTestVertex(ceiling, 0);
        int b = AddTestVertex(ceiling, 64);
        sides.push_back(AddTestSideDef(s));
        AddTestLineDef(a, b, sides.back());
        // A value that is not among the expected results, so the head's 0 is seen to have been
        // written.
        SideDefArray[sides.back()].yOffset = 99;
    }
    ObjectSelection list = ListOf({sides[0], sides[1], sides[2]});
    AlignYOffsets(&list);
    // AlignYOffsets takes the list's address and leaves it empty, so there is nothing to clear
    // here.
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(SideDefArray[sides[0]].yOffset, 0);
    EXPECT_EQ(SideDefArray[sides[1]].yOffset, 64);
    EXPECT_EQ(SideDefArray[sides[2]].yOffset, -72); // the sign of 128 - 200
    EXPECT_TRUE(LevelChanged);
}

// Three contiguous LineDefs of lengths 64, 100 and 50 along y = 0, two-
// sided; first SideDefs 0, 2, 4 and second SideDefs 1, 3, 5.
void BuildWall() {
    int s = AddTestSector();
    int x = 0;
    AddTestVertex(0, 0);
    for (int length : {64, 100, 50}) {
        x += length;
        // Needs an empty level: the Vertex at x = 0 is then number 0 and v - 1 is the end of the
        // LineDef before.
        int v = AddTestVertex(x, 0);
        int front = AddTestSideDef(s, "BRICK");
        int back = AddTestSideDef(s, "BRICK");
        AddTestLineDef(v - 1, v, front, back);
    }
    // 99 marks SideDefs that an alignment did not touch.
    for (int i = 0; i < SideDefCount; i++)
        SideDefArray[i].xOffset = 99;
}

std::vector<int> XOffsets() {
    std::vector<int> out;
    for (int i = 0; i < SideDefCount; i++)
        out.push_back(SideDefArray[i].xOffset);
    return out;
}

// One run of AlignXOffsets: the scripted answers, then the outcome. offsets is indexed by SideDef
// number, not by place in the list.
struct XCase {
    const char *name;
    int choice;
    std::vector<int> list; // head first
    int width;
    bool offsetAccepted;
    int offset;
    std::vector<int> offsets;
    const char *message; // nullptr for none
};

TEST_F(Alignment, XOffsetsRunOnAlongTheWall) {
    // Each offset is the length of wall before it plus the initial offset, modulo the texture
    // width. For width 128 that is 0, 64 and 164 % 128 = 36; starting at 10 it is 10, 74 and 174 %
    // 128 = 46. A width of 0 or -1 gives 0 for each listed side. The last case breaks off at
    // LineDef 2, after the head has been written.
    const XCase cases[] = {
        {"first sides", 3, {0, 2, 4}, 128, false, 0, {0, 99, 64, 99, 36, 99}, nullptr},
        {"checking", 1, {0, 2, 4}, 128, false, 0, {0, 99, 64, 99, 36, 99}, nullptr},
        {"initial offset", 4, {0, 2, 4}, 128, true, 10, {10, 99, 74, 99, 46, 99}, nullptr},
        {"initial offset cancelled",
         2,
         {0, 2, 4},
         128,
         false,
         10,
         {99, 99, 99, 99, 99, 99},
         nullptr},
        {"second sides, both sides listed",
         7,
         {1, 0, 3, 2, 5, 4},
         128,
         false,
         0,
         {99, 0, 99, 64, 99, 36},
         nullptr},
        {"first sides from both",
         3,
         {1, 0, 3, 2, 5, 4},
         128,
         false,
         0,
         {0, 99, 64, 99, 36, 99},
         nullptr},
        {"menu left", -1, {0, 2, 4}, 128, false, 0, {99, 99, 99, 99, 99, 99}, nullptr},
        {"texture not in the list", 3, {0, 2, 4}, -1, false, 0, {0, 99, 0, 99, 0, 99}, nullptr},
        {"texture of width 0", 3, {0, 2, 4}, 0, false, 0, {0, 99, 0, 99, 0, 99}, nullptr},
        {"not contiguous",
         3,
         {0, 4, 2},
         128,
         false,
         0,
         {0, 99, 99, 99, 99, 99},
         "LineDef 2 is not contiguous with | the previous Linedef, Please Reselect"},
    };
    for (const XCase &c : cases) {
        BuildEmptyTestLevel();
        BuildWall();
        // A fresh script keeps messages and answers of the case before out of this one.
        Script = DialogScript{};
        Script.menuChoice = c.choice;
        Script.textureWidth = c.width;
        Script.offsetAccepted = c.offsetAccepted;
        Script.offset = static_cast<int16_t>(c.offset);
        ObjectSelection list = nullptr;
        // Selecting puts an object at the head, so the list is added backwards to come out head
        // first.
        for (auto it = c.list.rbegin(); it != c.list.rend(); ++it)
            SelectObject(&list, *it);
        AlignXOffsets(&list);
        // The list is emptied on each way out, also after a cancelled menu or an error.
        EXPECT_EQ(list, nullptr) << c.name;
        EXPECT_EQ(XOffsets(), c.offsets) << c.name;
        if (c.message) {
            EXPECT_EQ(Script.messages, std::vector<std::string>{c.message}) << c.name;
        } else {
            EXPECT_TRUE(Script.messages.empty()) << c.name;
        }
        EXPECT_EQ(Script.menuTitle, "Aligning textures 'X' menu:");
        // Work starts at the head, which lies on LineDef 0 in these cases, so SideDef 0 or 1
        // changes whenever anything does.
        EXPECT_EQ(LevelChanged, c.offsets[0] != 99 || c.offsets[1] != 99) << c.name;
    }
    // Script still holds the last case here. Menu choices count from 1, so choice 2, used for the
    // cancelled offset, is menuItems[1].
    EXPECT_EQ(Script.menuItems.size(), 8u);
    EXPECT_EQ(Script.menuItems[1], " SideDef 1,  As above, but with inital offset. ");
}

TEST_F(Alignment, XAlignmentAsksForTheTexturesWidthAndOffset) {
    BuildWall();
    Script.menuChoice = 2;
    Script.textureWidth = 64;
    Script.offsetAccepted = true;
    Script.offset = 5;
    ObjectSelection list = ListOf({0, 2, 4});
    AlignXOffsets(&list);
    EXPECT_EQ(Script.widthAskedFor, "BRICK");
    // The initial offset is limited by the width of the head's texture, here 64.
    EXPECT_EQ(Script.offsetMaximum, 64);
    EXPECT_EQ(XOffsets(), (std::vector<int>{5, 99, 5, 99, 41, 99})); // 69 % 64, 169 % 64
}

// A texture that differs from the head's is reported as missing too. With "-" on the head nothing
// is written; with "STONE" on the second SideDef the head already has its 0 when the run stops.
TEST_F(Alignment, XAlignmentStopsAtAMissingOrDifferentTexture) {
    struct {
        const char *head, *second;
        std::vector<int> offsets;
        const char *message;
    } cases[] = {
        {"-", "BRICK", {99, 99, 99, 99, 99, 99}, "No texture for SideDef 0."},
        {"BRICK", "STONE", {0, 99, 99, 99, 99, 99}, "No texture for SideDef 2."},
    };
    for (const auto &c : cases) {
        BuildEmptyTestLevel();
        BuildWall();
        Script = DialogScript{};
        Script.menuChoice = 1;
        Script.textureWidth = 128;
        // The size of 8 includes the terminating zero, so names of up to seven characters fit, as
        // these do.
        std::snprintf(SideDefArray[0].normalTexture, 8, "%s", c.head);
        std::snprintf(SideDefArray[2].normalTexture, 8, "%s", c.second);
        ObjectSelection list = ListOf({0, 2, 4});
        AlignXOffsets(&list);
        EXPECT_EQ(list, nullptr);
        EXPECT_EQ(Script.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(XOffsets(), c.offsets);
    }
}

// The head and the last Sector keep their heights and the ones between are overwritten, whatever
// they held: 99 and -5 become 10 and 20. The last height is not reached by adding steps: from 0 to
// 10 the step of 3 gives 3 and 6, and the end stays 10, not 9. Between -32768 and 32767 the
// difference is 65535, too large for 16 bits; half of it, 32767, leads to -1.
TEST_F(Alignment, HeightsSpreadEvenlyFromTheHeadToTheLast) {
    struct {
        bool floors;
        std::vector<int> heights; // head first
        std::vector<int> expected;
    } cases[] = {
        {true, {0, 99, -5, 30}, {0, 10, 20, 30}},
        {true, {0, 0, 0, 10}, {0, 3, 6, 10}},
        {true, {10, 0, 0, 0}, {10, 7, 4, 0}}, // -10 / 3 truncates to -3
        {false, {200, 0, 100}, {200, 150, 100}},
        {true, {-32768, 0, 32767}, {-32768, -1, 32767}}, // no 16-bit overflow
        {true, {7}, {7}},                                // one Sector: nothing to spread
    };
    for (const auto &c : cases) {
        BuildEmptyTestLevel();
        // Sectors are added in list order, so Sector s has heights[s] and expected[s].
        for (int h : c.heights)
            AddTestSector(c.floors ? h : 0, c.floors ? 128 : h);
        ObjectSelection list = nullptr;
        for (int s = static_cast<int>(c.heights.size()) - 1; s >= 0; s--)
            SelectObject(&list, s);
        if (c.floors)
            SpreadFloorHeights(list);
        else
            SpreadCeilingHeights(list);
        for (size_t s = 0; s < c.heights.size(); s++) {
            const Sector &sector = SectorArray[s];
            EXPECT_EQ(c.floors ? sector.floorHeight : sector.ceilingHeight, c.expected[s])
                << c.heights.size() << " Sectors, number " << s;
        }
        // The spreading functions leave the list to the caller, unlike the two aligning ones, so
        // it is released here.
        ClearSelection(&list);
    }
}

} // namespace
