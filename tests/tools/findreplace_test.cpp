// Find and replace in the editor: F4 and "F" driven by keys on the small
// level of the map editor's tests, and the searches over the level.
#include <cstring>
#include <string>
#include <vector>

#include "mapedit/mapedit_fixture.h"
#include "operations/geometryutil.h"
#include "support/levelconsistency.h"
#include "tools/findreplace.h"

namespace {

class FindReplaceTest : public MapEditTest {
  protected:
    void SetUp() override {
        MapEditTest::SetUp();
        ForgetLastFind();
    }
    void TearDown() override {
        EXPECT_TRUE(LevelIsConsistent());
        ClearSelection(&Selection);
        ForgetLastFind();
        MapEditTest::TearDown();
    }
    // Ten Things of type 66 after the fixture's two (numbers 2 to 11).
    static void AddTenImps() {
        for (int i = 0; i < 10; i++)
            AddTestThing(32 + 16 * i, 200, 66);
    }
    static std::vector<int> ThingsOfType(int type) {
        std::vector<int> found;
        for (int i = 0; i < ThingCount; i++)
            if (ThingArray[i].type == type)
                found.push_back(i);
        return found;
    }
    static FindMemory Remembered(int16_t operation) {
        FindMemory m = LastFind;
        m.operation = operation;
        return m;
    }
};

std::string Name8(const char field[8]) { return std::string(field, strnlen(field, 8)); }

TEST(ThingShare, ExactlyTheComputedCountSpreadOverTheMatches) {
    struct Case {
        int count, percent;
        std::vector<int> ranks; // replaced, from 1
    };
    const Case cases[] = {
        {10, 50, {2, 4, 6, 8, 10}},
        {10, 100, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {10, 40, {3, 5, 8, 10}},
        {10, 70, {2, 3, 5, 6, 8, 9, 10}},
        {10, 1, {}}, // 10 x 1 / 100 is 0: none
        {10, 0, {}}, // 0 % replaces none
        {3, 50, {3}},
        {1, 100, {1}},
        {0, 100, {}},
    };
    for (const Case &c : cases) {
        std::vector<int> ranks;
        for (int r = 1; r <= c.count; r++)
            if (ReplacesThingMatch(r, c.count, c.percent))
                ranks.push_back(r);
        EXPECT_EQ(ranks, c.ranks) << c.count << " at " << c.percent << "%";
        EXPECT_EQ(ThingsToReplace(c.count, c.percent), int(c.ranks.size()));
    }
    // c x percent passes 16 bits long before the count does.
    EXPECT_EQ(ThingsToReplace(32767, 100), 32767);
    EXPECT_EQ(ThingsToReplace(32767, 50), 16383);
    EXPECT_EQ(ThingsToReplace(1000, 99), 990);
}

TEST(FindText, NotFoundNamesWhatWasSought) {
    FindMemory m{kNoFind, 11, 66, 68, "FLOOR25", "FLAT1", "STARTAN3", "BRICK1"};
    const char *expected[] = {"LineType 11",       "Thing 66",    "FloorTx FLOOR25",
                              "WallTx STARTAN3",   "RepThing 66", "RepFloorTx FLOOR25",
                              "RepWallTx STARTAN3"};
    for (int op = kFindLineDefType; op <= kReplaceWallTexture; op++) {
        m.operation = int16_t(op);
        EXPECT_EQ(NotFoundText(m), expected[op - 1]) << op;
    }
}

TEST_F(FindReplaceTest, FWithoutAnEarlierSearchAsksAndEachFindStartsAtTheFirstMatch) {
    Start();
    EditMode = kLineDefsMode;
    // Thing type 1: Things 0 and 1; on past the first, stop at the second.
    Run("key F\nkey 2\ntext 1\nkey Enter\nkey Y\nkey Esc\n");
    EXPECT_EQ(LastFind.operation, kFindThing);
    EXPECT_EQ(LastFind.thingType, 1);
    EXPECT_EQ(EditMode, kThingsMode);
    EXPECT_EQ(CurrentObject, level.thingB);
    // "F" asks nothing and starts over: Esc at the first match.
    Run("key F\nkey Esc\n");
    EXPECT_EQ(CurrentObject, level.thingA);
    // Through both matches to the summary; the mode and the Things stay.
    Run("key F\nkey Y\nkey Y\nkey Enter\n");
    EXPECT_EQ(EditMode, kThingsMode);
    EXPECT_EQ(ThingsOfType(1), (std::vector<int>{0, 1}));
    EXPECT_FALSE(LevelChanged);
    // A LineDef type: the match is shown in LineDef mode.
    Run("key F4\nkey 1\ntext 1\nkey Enter\nkey Esc\n");
    EXPECT_EQ(EditMode, kLineDefsMode);
    EXPECT_EQ(CurrentObject, level.taggedLine);
}

TEST_F(FindReplaceTest, ReplaceThingAtFiftyPercentChangesEverySecondMatch) {
    AddTenImps();
    Start();
    Run("key F4\nkey 5\ntext 66\nkey Enter\ntext 68\nkey Enter\ntext 50\nkey Enter\nkey Enter\n");
    EXPECT_EQ(ThingsOfType(68), (std::vector<int>{3, 5, 7, 9, 11}));
    EXPECT_EQ(ThingsOfType(66), (std::vector<int>{2, 4, 6, 8, 10}));
    EXPECT_EQ(LastFind.operation, kReplaceThing);
    EXPECT_EQ(LastFind.thingReplacement, 68);
    EXPECT_TRUE(LevelChanged);
    // "F" asks no share: it starts at 100 again and replaces all that are
    // left of type 66.
    Run("key F\nkey Enter\n");
    EXPECT_EQ(ThingsOfType(66), std::vector<int>{});
}

TEST_F(FindReplaceTest, ACancelledBoxDoesNothingAndStoresNothing) {
    AddTenImps();
    LastFind = FindMemory{kFindThing, 0, 5, 7, "-", "-", "-", "-"};
    Start();
    struct Case {
        const char *script;
    };
    const Case cases[] = {
        {"key F4\nkey 5\ntext 66\nkey Enter\nkey Esc\n"},                     // ReplaceWith
        {"key F4\nkey 5\ntext 66\nkey Enter\ntext 68\nkey Enter\nkey Esc\n"}, // Percent
        {"key F4\nkey 5\ntext 66\nkey Esc\n"},                                // the Thing
        {"key F4\nkey Esc\n"},                                                // the menu
    };
    for (const Case &c : cases) {
        Run(c.script);
        EXPECT_EQ(LastFind.thingType, 5) << c.script;
        EXPECT_EQ(LastFind.thingReplacement, 7) << c.script;
        EXPECT_EQ(LastFind.operation, kNoFind) << c.script;
        EXPECT_EQ(ThingsOfType(66).size(), 10u) << c.script;
        EXPECT_FALSE(LevelChanged) << c.script;
    }
    // With no last operation "F" asks again: here for a LineDef type.
    Run("key F\nkey 1\ntext 1\nkey Enter\nkey Esc\n");
    EXPECT_EQ(LastFind.operation, kFindLineDefType);
    EXPECT_EQ(CurrentObject, level.taggedLine);
}

TEST_F(FindReplaceTest, AReplaceOverASelectionChangesTheWholeLevelAndKeepsTheSelection) {
    Start();
    EditMode = kSectorsMode;
    SelectObject(&Selection, 1);
    CurrentObject = 1;
    // All three Sectors have the floor FLOOR4_8; the name is matched in
    // any case.
    LastFind = FindMemory{kReplaceFlat, 0, 0, 0, "floor4_8", "FLAT1", "-", "-"};
    Run("key F\nkey Enter\n");
    for (int s = 0; s < SectorCount; s++) {
        EXPECT_EQ(Name8(SectorArray[s].floorTexture), "FLAT1") << s;
        EXPECT_EQ(Name8(SectorArray[s].ceilingTexture), "CEIL3_5") << s;
    }
    EXPECT_EQ(SelectionOf(Selection), std::vector<int>{1});
    EXPECT_EQ(EditMode, kSectorsMode);
    EXPECT_EQ(CurrentObject, 1);
    EXPECT_TRUE(LevelChanged);
}

TEST_F(FindReplaceTest, SearchesCountWhatTheyFoundAndChanged) {
    AddTenImps();
    SetTexture(SideDefArray[0].upperTexture, "startan3");
    SetTexture(SideDefArray[1].lowerTexture, "STARTAN3");
    SetTexture(SectorArray[2].ceilingTexture, "FLOOR4_8");
    Start();
    struct Case {
        FindMemory values;
        int percent;
        int found, changed;
    };
    const Case cases[] = {
        {{kReplaceThing, 0, 66, 3004, "-", "-", "-", "-"}, 50, 10, 5},
        {{kReplaceThing, 0, 66, 3004, "-", "-", "-", "-"}, 0, 5, 0},
        {{kReplaceThing, 0, 3004, 66, "-", "-", "-", "-"}, 100, 5, 5},
        // Every SideDef of the fixture has the middle texture STARTAN3;
        // two also use it above and below.
        {{kReplaceWallTexture, 0, 0, 0, "-", "-", "STARTAN3", "BRICK1"}, 100, 11, 11},
        // Three floors and one ceiling.
        {{kReplaceFlat, 0, 0, 0, "FLOOR4_8", "FLAT1", "-", "-"}, 100, 4, 4},
        {{kReplaceFlat, 0, 0, 0, "FLOOR4_8", "FLAT1", "-", "-"}, 100, 0, 0},
    };
    for (const Case &c : cases) {
        FindTotals t = SearchLevel(c.values, c.percent);
        EXPECT_EQ(t.found, c.found) << c.values.operation << " " << c.percent;
        EXPECT_EQ(t.changed, c.changed) << c.values.operation << " " << c.percent;
        EXPECT_FALSE(t.stopped);
    }
    EXPECT_EQ(Name8(SideDefArray[0].upperTexture), "BRICK1");
    EXPECT_EQ(Name8(SideDefArray[1].lowerTexture), "BRICK1");
    EXPECT_EQ(Name8(SideDefArray[2].normalTexture), "BRICK1");
    EXPECT_EQ(Name8(SectorArray[2].ceilingTexture), "FLAT1");
    FindMemory none = Remembered(kFindLineDefType);
    none.lineDefType = 11;
    EXPECT_EQ(SearchLevel(none, 100).found, 0);
}

} // namespace
