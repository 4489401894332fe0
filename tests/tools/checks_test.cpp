// The consistency checks on small levels built in code, each carrying one
// fault, answered through a recording CheckUi.
#include "tools/checkrun.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/settings.h"
#include "level/levelmodel.h"
#include "support/levelbuild.h"
#include "tools/check_recorder.h"

namespace {

// Clears the whole field first so that a short name leaves nothing of the old one. A name of 8
// characters fills it without a terminator, which is why Field stops at 8 as well.
void Name8(char field[8], const char *name) {
    std::memset(field, 0, 8);
    std::memcpy(field, name, strnlen(name, 8));
}
std::string Field(const char field[8]) { return std::string(field, strnlen(field, 8)); }

// A closed room of Sector 0 with its four starts: every check passes.
void CleanLevel() {
    // Takes Vertices, LineDefs and SideDefs 0 to 3, so what a test adds next gets number 4. The
    // Sector comes first because the room's SideDefs refer to it.
    AddTestSector(0, 128);
    AddTestRoom(0, 0, 256, 256, 0);
    for (int type : {1, 2, 3, 4})
        AddTestThing(64, 64, type);
}

// Two rooms side by side sharing the LineDef from (256,0) to (256,256):
// Sector 0 left of it, Sector 1 right. LineDef 0..2 and 3..5 are the outer
// walls, LineDef 6 the shared one, two-sided (first side in Sector 0).
void TwoRooms(int floor0 = 0, int ceiling0 = 128, int floor1 = 0, int ceiling1 = 128) {
    AddTestSector(floor0, ceiling0);
    AddTestSector(floor1, ceiling1);
    // Vertices a to f get the numbers 0 to 5, and the outer walls run clockwise round their room
    // so that the first SideDef, on the right, faces inside.
    int a = AddTestVertex(0, 0), b = AddTestVertex(0, 256), c = AddTestVertex(256, 256);
    int d = AddTestVertex(256, 0), e = AddTestVertex(512, 256), f = AddTestVertex(512, 0);
    AddTestLineDef(a, b, AddTestSideDef(0));
    AddTestLineDef(b, c, AddTestSideDef(0));
    AddTestLineDef(d, a, AddTestSideDef(0));
    AddTestLineDef(c, e, AddTestSideDef(1));
    AddTestLineDef(e, f, AddTestSideDef(1));
    AddTestLineDef(f, d, AddTestSideDef(1));
    // These are SideDefs 6 and 7. The LineDef from c to d runs down, which puts Sector 0 on its
    // right. No texture is needed while the heights are equal.
    int front = AddTestSideDef(0, "-");
    int back = AddTestSideDef(1, "-");
    int shared = AddTestLineDef(c, d, front, back);
    // Only the two-sided bit: with both SideDefs there the Impassible bit is not required, but a
    // missing two-sided bit would raise a question.
    LineDefArray[shared].flags = 0x0004;
}

// Each test starts with an empty level, short name lists and a recorder without answers, so every
// fault and question is answered with continue unless the test fills recorder.answers first.
class Checks : public ::testing::Test {
  protected:
    CheckRecorder recorder;
    CheckUi ui;
    void SetUp() override {
        ResetSettings();
        BuildEmptyTestLevel();
        SetTestNameLists({"STARTAN3"}, {"FLOOR4_8", "CEIL3_5"});
        ui = recorder.Ui();
    }
    void TearDown() override {
        EXPECT_TRUE(recorder.progressEnded) << "a check's last progress was not its total";
        UnsetTestNameLists();
        DiscardLevel();
        ResetSettings();
    }
    // The return value expected is 1 for a run that went through and 0 for one that was stopped.
    // The events are all those since the last clear, so a test that runs twice clears them in
    // between.
    std::vector<std::string> Run(const std::function<int(const CheckUi &)> &check, int expect = 1) {
        EXPECT_EQ(check(ui), expect);
        return recorder.events;
    }
};

using Events = std::vector<std::string>;

TEST_F(Checks, CleanLevelPassesEveryCheck) {
    CleanLevel();
    EXPECT_EQ(Run(CheckLevelThoroughly), Events{});
    // The titles also fix the order of the checks. They are compared before the second run, which
    // appends its own.
    EXPECT_EQ(recorder.titles,
              (Events{"Checking All Sectors Closed", "Checking Missing SideDefs",
                      "Checking Duplicate LineDefs", "Checking for Invalid Flags",
                      "Checking for Unused Objects", "Checking Missing Ceiling Textures",
                      "Checking Missing Wall Textures", "Checking Sector textures",
                      "Checking SideDef textures", "Checking Thing Names", "Checking LineDef Types",
                      "Checking Sector Types"}));
    EXPECT_FALSE(LevelChanged);
    BuildEmptyTestLevel();
    TwoRooms();
    recorder.events.clear();
    EXPECT_EQ(Run(CheckLevelThoroughly), Events{}) << "two rooms sharing a two-sided LineDef";
}

TEST_F(Checks, OpenSectorIsFoundByBothHalvesOfTheClosureCheck) {
    CleanLevel();
    // Without the wall from (256,256) down to (256,0) the room is open
    // between Vertices 2 and 3, and the wall facing the gap sees nothing.
    LineDefArray[2] = LineDefArray[3];
    // Dropping the last LineDef leaves three walls: 0, 1 and the old 3 under number 2. SideDef 2
    // stays behind unused, which this check does not mind.
    ResizeObject(kLineDef, -1);
    // The two Vertex faults come from following the SideDefs round the Sector, the LineDef fault
    // from looking across to the opposite wall.
    EXPECT_EQ(Run(CheckSectorsClosed),
              (Events{"fault Vertex 2: Sector 0 is not closed! | No SideDef starting at Vertex 2",
                      "fault Vertex 3: Sector 0 is not closed! | No SideDef ending at Vertex 3",
                      "fault LineDef 0: Sector 0 not closed! (no opposite sector found) | Check "
                      "LineDef 0 (SideDef1 0)"}));
}

TEST_F(Checks, SideFacingAnotherSectorNumber) {
    TwoRooms();
    SideDefArray[LineDefArray[6].sideDef2].sector = 0; // the shared LineDef's back is Sector 0
    Events events = Run(CheckSectorsClosed);
    ASSERT_FALSE(events.empty());
    // The back of LineDef 6 looks across the right-hand room at a wall of Sector 1, hence 0
    // against 1. Faults recorded before this one are not compared.
    EXPECT_EQ(events.back(), "fault LineDef 6: Sectors 0 and 1 not closed! (not the same sector) | "
                             "Check LineDef 6 (SideDef2: 7) and the one facing it");
}

TEST_F(Checks, BrokenReferencesAreFatalFaultsInLineDefOrder) {
    CleanLevel();
    int v = AddTestVertex(10, 10), w = AddTestVertex(20, 20);
    AddTestLineDef(v, w); // LineDef 4: neither SideDef
    int s = AddTestSideDef(0);
    AddTestLineDef(v, v, s, s); // LineDef 5: one SideDef and one Vertex twice
    // Three faults are passed over and the fourth ends the run, hence the 0 below; nothing after
    // the reference check gets to ask.
    recorder.answers = {kFaultContinue, kFaultContinue, kFaultContinue, kFaultStop};
    // LineDef 4 is reported twice because both its SideDefs are -1 and so compare equal.
    EXPECT_EQ(Run(CheckCrossReferences, 0),
              (Events{"fault LineDef 4: ERROR: LineDef 4 has no first SideDef. [fatal]",
                      "fault LineDef 4: ERROR: LineDef 4 uses -1 SideDef twice [fatal]",
                      "fault LineDef 5: ERROR: LineDef 5 uses 4 SideDef twice [fatal]",
                      "fault LineDef 5: ERROR: LineDef 5 uses 4 Vertex twice [fatal]"}));
}

TEST_F(Checks, LevelWithoutVerticesPassesTheReferenceCheckAtOnce) {
    // The SideDef has no LineDef, so a run that got as far as the unused objects would ask about
    // it. No events and no titles show that the check returned before.
    AddTestSideDef(AddTestSector());
    EXPECT_EQ(Run(CheckCrossReferences), Events{});
    EXPECT_TRUE(recorder.titles.empty());
}

TEST_F(Checks, DuplicateLineDefsAskForEachPairFromTheTop) {
    CleanLevel();
    AddTestLineDef(1, 0, AddTestSideDef(0)); // LineDef 4: 0 reversed
    AddTestLineDef(0, 1, AddTestSideDef(0)); // LineDef 5: 0 again
    int sideDefs = SideDefCount;
    // 5 and 4: refused; 5 and 0: deleted, so 5 is done; then 4 and 0.
    recorder.answers = {kFaultContinue, kFaultRepair, kFaultContinue};
    // The pairs are compared without regard to direction, from the highest number down. Deleting
    // LineDef 5 therefore renumbers none of those still to be compared.
    Events events = Run(CheckCrossReferences);
    EXPECT_EQ(
        events,
        (Events{
            "ask ERROR: LineDef 5 and 4 share the same Vertices | Delete the first redundant LineDef ? [5]",
            "ask ERROR: LineDef 5 and 0 share the same Vertices | Delete the first redundant LineDef ? [5]",
            "ask ERROR: LineDef 4 and 0 share the same Vertices | Delete the first redundant LineDef ? [4]"}));
    EXPECT_EQ(LineDefCount, 5);
    EXPECT_EQ(SideDefCount, sideDefs - 1) << "the deleted LineDef takes its SideDef";
}

TEST_F(Checks, WrongFlagsAreOfferedOncePerPass) {
    TwoRooms();
    LineDefArray[0].flags = 0;      // one-sided, not impassible
    // The Impassible bit 1 is set as it should be, so this LineDef is left out of the first
    // question.
    LineDefArray[1].flags = 0x0005; // one-sided, two-sided bit
    LineDefArray[6].flags = 0;      // two-sided without the bit
    // The answers go to the questions in the order asked: set the bit on 0, leave 1 as it is, set
    // the bit on 6.
    recorder.answers = {kFaultRepair, kFaultContinue, kFaultRepair};
    EXPECT_EQ(
        Run(CheckCrossReferences),
        (Events{"ask Some LineDefs have only one side but the  | Impassible bit is not set. "
                "Set the 'Im' flag? [0]",
                "ask Some LineDefs have only one side but their | 2 Sided bit is set. Clear "
                "the '2-sided' flag? [1]",
                "ask Some LineDefs have two sides but their 2 Sided | bit is not set. Set the "
                "'two-sided' flag ? [6]"}));
    EXPECT_EQ(LineDefArray[0].flags, 0x0001);
    EXPECT_EQ(LineDefArray[1].flags, 0x0005) << "refused";
    EXPECT_EQ(LineDefArray[6].flags, 0x0004);
    EXPECT_TRUE(LevelChanged);
}

TEST_F(Checks, UnusedObjectsAreOfferedForDeletion) {
    CleanLevel();
    AddTestVertex(999, 999); // Vertex 4
    AddTestSideDef(0);       // SideDef 4
    AddTestSector();         // Sector 1
    AddTestSideDef(1);       // SideDef 5, the only user of Sector 1
    // The Vertex and the Sector are deleted, the SideDefs kept. Sector 1 counts as unused although
    // SideDef 5 names it, because no LineDef uses that SideDef; deleting the Sector brings the
    // SideDefs from 6 to 5.
    recorder.answers = {kFaultRepair, kFaultContinue, kFaultRepair};
    EXPECT_EQ(
        Run(CheckCrossReferences),
        (Events{"ask Some Vertices are not used by any LineDef | Do you want to delete these "
                "unused Vertices? [4]",
                "ask Some SideDefs are not used by LineDef | Do you want to delete these unused "
                "SideDefs? [4 5]",
                "ask Some Sectors are not used by any SideDef | Do you want to delete these "
                "unused Sectors? [1]"}));
    EXPECT_EQ(VertexCount, 4);
    EXPECT_EQ(SectorCount, 1);
    EXPECT_EQ(SideDefCount, 5) << "the refused SideDef 4 stays; Sector 1 took SideDef 5";
}

TEST_F(Checks, NoCheckTripsOverASideDefOfAMissingSector) {
    TwoRooms();
    // With two Sectors the valid numbers are 0 and 1, so 77 and -5 lie beyond both ends of the
    // array.
    SideDefArray[LineDefArray[6].sideDef2].sector = 77;
    SideDefArray[0].sector = -5;
    EXPECT_EQ(CheckLevelThoroughly(ui), 1);
    EXPECT_EQ(CheckMissingTextures(ui, true), 1);
    EXPECT_EQ(CheckTextureNames(ui, true), 1);
}

TEST_F(Checks, SectorFaultsAndTheirFixes) {
    // Each case runs twice, from a new level: without fixing it must report and leave the ceiling
    // alone, with fixing it must repair without reporting.
    struct Case {
        int floor, ceiling;
        const char *ceilingTexture, *floorTexture;
        Events reported;
        // A ceiling below its floor goes to floor + 64, as 200 to 264; one too high goes to floor
        // + 1023, as -32000 to -30977. A difference of exactly 1023 passes.
        int fixedCeiling;
        Events fixed;
    } cases[] = {
        {0,
         128,
         "-",
         "FLOOR4_8",
         {"fault Sector 0: Error: Sector 0 has no ceiling texture ?? [fatal]"},
         128,
         {"fixed Fixed Ceiling Sector 0"}},
        {0,
         128,
         "CEIL3_5",
         "-",
         {"fault Sector 0: Error: Sector 0 has no floor texture [fatal]"},
         128,
         {"fixed Fixed Floor Sector 0"}},
        {200,
         100,
         "CEIL3_5",
         "FLOOR4_8",
         {"fault Sector 0: Error: Sector 0 has its ceiling lower than its floor | The textures "
          "will never be displayed if you cannot go there [fatal]"},
         264,
         {"fixed Fixed Ceiling Height Sector 0"}},
        {0,
         1500,
         "CEIL3_5",
         "FLOOR4_8",
         {"fault Sector 0: Error: Sector 0 difference (ceiling-floor) | height exceeds the maximum "
          "allowed (1023).  [fatal]"},
         1023,
         {"fixed Fixed Ceiling Height Sector 0"}},
        {0, 1023, "CEIL3_5", "FLOOR4_8", {}, 1023, {}},
        // 64000 apart: 16 bits would call it -1536 and let it pass.
        {-32000,
         32000,
         "CEIL3_5",
         "FLOOR4_8",
         {"fault Sector 0: Error: Sector 0 difference (ceiling-floor) | height exceeds the maximum "
          "allowed (1023).  [fatal]"},
         -30977,
         {"fixed Fixed Ceiling Height Sector 0"}},
        // floor + 64 passes 32767: kept at the top.
        {32750,
         0,
         "CEIL3_5",
         "FLOOR4_8",
         {"fault Sector 0: Error: Sector 0 has its ceiling lower than its floor | The textures "
          "will never be displayed if you cannot go there [fatal]"},
         32767,
         {"fixed Fixed Ceiling Height Sector 0"}},
    };
    for (const Case &c : cases) {
        for (bool fixing : {false, true}) {
            BuildEmptyTestLevel();
            CleanLevel();
            Sector &s = SectorArray[0];
            s.floorHeight = static_cast<int16_t>(c.floor);
            s.ceilingHeight = static_cast<int16_t>(c.ceiling);
            Name8(s.ceilingTexture, c.ceilingTexture);
            Name8(s.floorTexture, c.floorTexture);
            recorder.events.clear();
            EXPECT_EQ(CheckMissingTextures(ui, fixing), 1);
            EXPECT_EQ(recorder.events, fixing ? c.fixed : c.reported)
                << c.floor << " " << c.ceiling;
            EXPECT_EQ(SectorArray[0].ceilingHeight, fixing ? c.fixedCeiling : c.ceiling);
            // Fixing alone does not mark the level as changed: the case with nothing to repair
            // must leave the flag off.
            EXPECT_EQ(LevelChanged, fixing && !c.fixed.empty());
            if (fixing && *c.ceilingTexture == '-') {
                EXPECT_EQ(Field(SectorArray[0].ceilingTexture), "FLAT500");
            }
            if (fixing && *c.floorTexture == '-') {
                EXPECT_EQ(Field(SectorArray[0].floorTexture), "FLOOR25");
            }
        }
    }
}

TEST_F(Checks, MissingWallTexturesFollowTheHeights) {
    // Each case gives the heights of Sector 0, in front of LineDef 6, and of Sector 1 behind it.
    // The side with the higher ceiling needs the upper texture and the side with the lower floor
    // the lower one: ceilings of 128 and 96 leave a strip of 32 to be seen from the front.
    struct Case {
        const char *what;
        int floor0, ceiling0, floor1, ceiling1;
        bool sky;
        Events events;
    } cases[] = {
        {"same heights", 0, 128, 0, 128, false, {}},
        {"lower ceiling behind",
         0,
         128,
         0,
         96,
         false,
         {"fault LineDef 6: Linedef 6: SideDef1 6 has no upper texture | Set the texture to "
          "GRSKULL1 and continue?"}},
        {"lower ceiling in front",
         0,
         96,
         0,
         128,
         false,
         {"fault LineDef 6: Linedef 6: SideDef2 7 has no upper texture | Set the texture to "
          "GRSKULL1 and continue?"}},
        {"both skies", 0, 128, 0, 96, true, {}},
        {"higher floor behind",
         0,
         128,
         16,
         128,
         false,
         {"fault LineDef 6: Linedef 6: SideDef1 6 has no lower texture | Set the texture to "
          "METL1 and continue?"}},
        {"higher floor in front",
         16,
         128,
         0,
         128,
         false,
         {"fault LineDef 6: Linedef 6: SideDef2 7 has no lower texture | Set the texture to "
          "METL1 and continue?"}},
    };
    for (const Case &c : cases) {
        BuildEmptyTestLevel();
        TwoRooms(c.floor0, c.ceiling0, c.floor1, c.ceiling1);
        if (c.sky) {
            // Two sky ceilings need no upper texture at the same 128 and 96 that are a fault
            // otherwise. The small letters show that case is ignored.
            Name8(SectorArray[0].ceilingTexture, "F_SKY1");
            Name8(SectorArray[1].ceilingTexture, "f_sky1");
        }
        recorder.events.clear();
        EXPECT_EQ(CheckMissingTextures(ui, false), 1) << c.what;
        EXPECT_EQ(recorder.events, c.events) << c.what;
    }
}

TEST_F(Checks, ContinuingRepairsAMissingWallTextureButNotASectorTexture) {
    CleanLevel();
    Name8(SideDefArray[1].normalTexture, "-");
    Name8(SectorArray[0].ceilingTexture, "-");
    // The answers are used up in the order of the faults: the Sector first, then the wall.
    // Continue leaves a fault alone, and only kFaultRepair puts GRSTNPB in.
    recorder.answers = {kFaultContinue, kFaultRepair};
    EXPECT_EQ(CheckMissingTextures(ui, false), 1);
    EXPECT_EQ(recorder.events,
              (Events{"fault Sector 0: Error: Sector 0 has no ceiling texture ?? [fatal]",
                      "fault LineDef 1: Linedef 1: SideDef1 1 missing normal texture | Set the "
                      "texture to GRSTNPB and continue?",
                      "fixed Fixed Normal Sidedef1 1"}));
    EXPECT_EQ(Field(SideDefArray[1].normalTexture), "GRSTNPB");
    EXPECT_EQ(Field(SectorArray[0].ceilingTexture), "-");
}

TEST_F(Checks, CancelStopsTheCheckAndEveryOneAfterIt) {
    CleanLevel();
    Name8(SideDefArray[1].normalTexture, "-");
    Name8(SideDefArray[2].normalTexture, "-");
    ThingArray[0].type = 9999;
    // The stop falls on LineDef 1, so LineDef 2 with the same fault and the wrong Thing must not
    // show up in the events.
    recorder.answers = {kFaultStop};
    EXPECT_EQ(CheckLevelThoroughly(ui), 0);
    EXPECT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.titles.back(), "Checking Missing Wall Textures");
    EXPECT_EQ(Field(SideDefArray[1].normalTexture), "-");
    recorder.progressEnded = true; // a stopped check ends where it stopped
}

TEST_F(Checks, UnknownTextureNames) {
    CleanLevel();
    Name8(SectorArray[0].ceilingTexture, "CEIL9_9");
    Name8(SectorArray[0].floorTexture, "floor4_8"); // case does not matter
    Name8(SideDefArray[2].upperTexture, "STARTAN9");
    Name8(SideDefArray[3].normalTexture, "LONGNAME"); // 8 characters, no terminator
    Events reported = {"fault Sector 0: Sector 0, ceiling | texture CEIL9_9 not found",
                       "fault SideDef 2: SideDef 2, upper | texture STARTAN9 not found",
                       "fault SideDef 3: SideDef 3, normal | texture LONGNAME not found"};
    // The lambdas fix the second argument, fixing or not, since Run passes only the CheckUi.
    EXPECT_EQ(Run([](const CheckUi &u) { return CheckTextureNames(u, false); }), reported);
    EXPECT_EQ(Field(SectorArray[0].ceilingTexture), "CEIL9_9") << "continuing leaves it";
    // The second run works on the same level, still faulty because continuing changed nothing.
    recorder.events.clear();
    EXPECT_EQ(Run([](const CheckUi &u) { return CheckTextureNames(u, true); }),
              (Events{"fixed Fixed Ceiling Sector 0", "fixed Fixed Upper Sidedef 2",
                      "fixed Fixed Normal Sidedef 3"}));
    EXPECT_EQ(Field(SectorArray[0].ceilingTexture), "FLAT500");
    EXPECT_EQ(Field(SideDefArray[2].upperTexture), "GRSKULL1");
    EXPECT_EQ(Field(SideDefArray[3].normalTexture), "GRSTNPB");
    EXPECT_TRUE(LevelChanged);
}

TEST_F(Checks, InvalidTypesAndMissingTags) {
    struct Case {
        const char *what;
        // Called after the level is built, as it writes straight into the arrays of that level.
        std::function<void()> spoil;
        Events events;
    } cases[] = {
        {"unknown Thing",
         [] { ThingArray[2].type = 9999; },
         {"fault Thing 2: Thing 2, Invalid Type 9999"}},
        {"door without a tag", [] { LineDefArray[1].type = 1; }, {}},
        {"type 2 without a tag",
         [] { LineDefArray[1].type = 2; },
         {"fault LineDef 1: LineDef 1, type 2 has no Sector for the tag"}},
        {"type 2 with a tag no Sector has",
         [] {
             // No Sector has tag 5, yet nothing is reported: for this type it is a tag of 0 that
             // is a fault, not a tag without a Sector.
             LineDefArray[1].type = 2;
             LineDefArray[1].tag = 5;
         },
         {}},
        {"unknown LineDef type",
         [] { LineDefArray[3].type = 30000; },
         {"fault LineDef 3: LineDef 3, Invalid Type 30000",
          "fault LineDef 3: LineDef 3, type 30000 has no Sector for the tag"}},
        {"unknown Sector type",
         [] { SectorArray[0].special = 999; },
         {"fault Sector 0: Sector 0, Invalid Sector type 999"}},
    };
    for (const Case &c : cases) {
        BuildEmptyTestLevel();
        CleanLevel();
        c.spoil();
        recorder.events.clear();
        // The && runs the checks in this order and would skip the rest after a 0; with no answers
        // in the script each fault is passed over, so all three run.
        EXPECT_EQ(CheckThingTypes(ui) && CheckLineDefTypes(ui) && CheckSectorTypes(ui), 1)
            << c.what;
        EXPECT_EQ(recorder.events, c.events) << c.what;
    }
}

} // namespace
