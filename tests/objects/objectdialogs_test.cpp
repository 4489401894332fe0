// The edit dialogs and type pickers, driven by scripted keys on a 256-colour
// screen: what each field reaches over a selection, what cancelling leaves,
// which changes set MapChanged, the SideDef list and references, the
// angle buttons, the type lists' first rows and the number prompts.
#include <functional>
#include <string>
#include <vector>

#include "mapedit/editstate.h"
#include "mapedit/mapdraw.h"
#include "objects/objectdialogs.h"
#include "objects/objects_fixture.h"
#include "operations/selection.h"
#include "platform/display.h"

namespace {

// A list from numbers given head first.
ObjectSelection ListOf(std::initializer_list<int> headFirst) {
    // SelectObject puts each new number at the head of the list, so the numbers are added from
    // last to first. ListOf({6, 5, 4}) selects 4, then 5, then 6, and 6 ends up leading, which
    // matters because the dialogs treat the head as the first object.
    ObjectSelection list = nullptr;
    std::vector<int> v(headFirst);
    for (auto i = v.rbegin(); i != v.rend(); ++i)
        SelectObject(&list, *i);
    return list;
}

// A name of eight characters fills its field with no terminator, so the length is capped at 8
// instead of letting the string constructor run into the next field.
std::string Name8(const char field[8]) { return std::string(field, strnlen(field, 8)); }

// Starts each test on the same small level with the pickers' name lists loaded. The list member
// holds the selection under test; a test that fills it again must clear it first, and TearDown
// clears what is left.
struct DialogsTest : ObjectsTest {
    ObjectSelection list = nullptr;
    void SetUp() override {
        ObjectsTest::SetUp();
        OpenWithNameLists();
        BuildDialogLevel();
    }
    // Also called at the top of table loops, so that a row never sees what the row before it
    // changed. It leaves seven LineDefs, seven SideDefs, three Sectors and three Things, and the
    // expected numbers and refused inputs in the tables depend on these counts.
    void BuildDialogLevel() {
        BuildEmptyTestLevel();
        // LineDefs 0..3 a room of Sector 0 (SideDefs 0..3), 4 between
        // Sectors 0 and 1 (SideDefs 4 and 5), 5 with no SideDefs, 6 one-sided
        // with flags 0x0021.
        int s0 = AddTestSector(0, 128), s1 = AddTestSector(16, 96);
        // Sector 2 has no SideDef. It serves as the highest valid Sector number and as the Sector
        // that stays unselected.
        AddTestSector(0, 64);
        AddTestRoom(0, 0, 256, 256, s0);
        int a = AddTestVertex(300, 0), b = AddTestVertex(300, 64);
        int side1 = AddTestSideDef(s0), side2 = AddTestSideDef(s1);
        // LineDef 4 takes SideDefs 4 and 5, because the room before it has used LineDefs and
        // SideDefs 0 to 3.
        AddTestLineDef(a, b, side1, side2);
        AddTestLineDef(a, AddTestVertex(400, 0));
        // SideDef 6 is created here and is the last one, so the next SideDef added by a dialog
        // gets number 7.
        int l = AddTestLineDef(b, AddTestVertex(400, 64), AddTestSideDef(s1));
        LineDefArray[l].flags = 0x0021;
        for (int i = 0; i < 3; i++)
            AddTestThing(10 * i, 0, 1);
        // Only Thing 0 is turned; Things 1 and 2 stay at angle 0, which shows whether a change
        // went beyond the first Thing.
        ThingArray[0].angle = 90;
        // The flags are cleared last, so that whatever a test finds set comes from the dialog and
        // not from building the level.
        LevelChanged = MapChanged = false;
    }
    void TearDown() override {
        // The selection is released before the base fixture discards the level, and this also
        // covers a test that ended early on a failed ASSERT.
        ClearSelection(&list);
        ObjectsTest::TearDown();
    }
};

// Angles wrap into 0 to 359 and are then divided by 45, rounding down, so 44 still belongs to
// button 0. Negative angles must wrap upwards: -1 becomes 359, button 7, and -32768 becomes 352,
// also button 7, while 32767 leaves 7, button 0.
TEST(AngleButtons, AnyAngleFallsOnOneOfTheEightButtons) {
    struct Case {
        int angle, button;
    } cases[] = {{0, 0},   {30, 0},  {44, 0}, {45, 1},   {90, 2},  {315, 7},   {359, 7},
                 {360, 0}, {-45, 7}, {-1, 7}, {-360, 0}, {720, 0}, {32767, 0}, {-32768, 7}};
    for (const Case &c : cases)
        EXPECT_EQ(AngleButton(c.angle), c.button) << c.angle;
}

TEST(NameMenuTexts, ANameEndsAtItsEightCharacters) {
    // Two full fields side by side, as in a SideDef record: reading past the first would bring
    // STARTAN3 into the text.
    struct {
        char field[8];
        char next[8];
    } record = {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, {'S', 'T', 'A', 'R', 'T', 'A', 'N', '3'}};
    EXPECT_EQ(NameMenuText("Upper Texture   (%8s)", record.field), "Upper Texture   (ABCDEFGH)")
        << "no terminator: the next field is not read";
    char dash[8] = {'-'};
    EXPECT_EQ(NameMenuText("Lower Texture   (%8s)", dash), "Lower Texture   (       -)");
    // The percent sign comes out doubled, and the padding is worked out before that: five spaces
    // and the three characters W%D make the eight, and the second sign is extra.
    char percent[8] = {'W', '%', 'D'};
    EXPECT_EQ(NameMenuText("(%8s)", percent), "(     W%%D)") << "shown as it stands by the menu";
}

TEST_F(DialogsTest, ThingAnglesAndOptionsReachTheFirstThingUnlessChangeAll) {
    ThingArray[0].flags = 0x0027;
    list = ListOf({0, 1, 2});
    // The last two arguments are the change-all switches, first for the options and then for the
    // angle. Button 4 stands for 4 * 45 = 180 degrees. With both switches off, only the head of
    // the list is written.
    ApplyThingChanges(list, 4, 0x0027, false, false);
    EXPECT_EQ(ThingArray[0].angle, 180);
    EXPECT_EQ(ThingArray[0].flags, 0x0007) << "bits above Net dropped";
    EXPECT_EQ(ThingArray[1].angle, 0);
    // Only the angle goes to all here, so the options 0x0003 reach Thing 0 alone and Thing 1 keeps
    // its own.
    ApplyThingChanges(list, 4, 0x0003, false, true);
    for (int t = 0; t < 3; t++)
        EXPECT_EQ(ThingArray[t].angle, 180);
    EXPECT_EQ(ThingArray[1].flags, 0x0007) << "AddTestThing's options kept";
    // 0x0010 is the highest option bit that is kept, in contrast to 0x0020, which was dropped from
    // 0x0027 above.
    ApplyThingChanges(list, 0, 0x0010, true, false);
    for (int t = 0; t < 3; t++)
        EXPECT_EQ(ThingArray[t].flags, 0x0010);
    EXPECT_TRUE(LevelChanged);
    // Changes to Things count as a changed level but not as a changed map.
    EXPECT_FALSE(MapChanged);
}

TEST_F(DialogsTest, TheThingDialog) {
    EditMode = kThingsMode;
    // The expected values are those of Thing 0, with angle1 showing whether Thing 1 was reached.
    // Ok writes the dialog's values back even when nothing was touched: angle 30 is shown as
    // button 0 and stored as 0, and flags 0x0027 are stored as 0x0007.
    struct Case {
        const char *name;
        int angle, flags;
        std::string keys;
        int angle0, angle1, flags0, type0;
        bool changed;
    } cases[] = {
        {"Ok at once: 30 becomes E", 30, 0x0027, "key Alt+O", 0, 0, 0x0007, 1, true},
        {"Cancel", 30, 0x0027, "key Esc", 30, 0, 0x0027, 1, false},
        {"W", 90, 0x0007, "key Tab Tab Tab Tab Enter Alt+O", 180, 0, 0x0007, 1, true},
        {"W for all", 90, 0x0007, "key Tab Tab Tab Tab Enter Up Up Up Up Up Up Enter Alt+O", 180,
         180, 0x0007, 1, true},
        {"Easy off", 0, 0x0007, "key Up Up Up Up Up Up Up Up Enter Alt+O", 0, 0, 0x0006, 1, true},
        // Change Type, "Enter a Thing#" 2005, back out of the menu; the type
        // stays although the dialog is cancelled.
        {"type kept on cancel", 0, 0x0007, "key Up Enter 2\ntext 2005\nkey Enter 1 Esc", 0, 0,
         0x0007, 2005, true},
    };
    for (const Case &c : cases) {
        ThingArray[0].angle = int16_t(c.angle);
        ThingArray[0].flags = int16_t(c.flags);
        // Only Thing 0 gets its type back before each row. The row that sets type 2005 changes all
        // three Things, so it has to stay last: a row after it would find 2005 still in Thing 2.
        ThingArray[0].type = 1;
        ThingArray[1].angle = 0;
        LevelChanged = false;
        list = ListOf({0, 1, 2});
        // The dialog runs its own input loop until it closes, so the whole script has to be loaded
        // before the call.
        Keys(c.keys);
        // Entry 0 opens the full dialog or menu of the current EditMode. Other entries stand for a
        // clicked part of the info panel and go straight to that field.
        EditObjects(0, 0, list, 0);
        EXPECT_TRUE(AllKeysTaken()) << c.name;
        EXPECT_EQ(ThingArray[0].angle, c.angle0) << c.name;
        EXPECT_EQ(ThingArray[1].angle, c.angle1) << c.name;
        EXPECT_EQ(ThingArray[0].flags, c.flags0) << c.name;
        EXPECT_EQ(ThingArray[0].type, c.type0) << c.name;
        EXPECT_EQ(ThingArray[2].type, c.type0) << c.name << ": types reach the whole selection";
        // Set by the cancelled row with the new type too, because the type is written as soon as
        // it is picked and not when the dialog is accepted.
        EXPECT_EQ(LevelChanged, c.changed) << c.name;
        EXPECT_FALSE(MapChanged);
        ClearSelection(&list);
    }
}

TEST_F(DialogsTest, ThingTypesFromTheCategoryLists) {
    EditMode = kThingsMode;
    // Thing 0 is left out of the selection to show at the end that it kept type 1.
    list = ListOf({1, 2});
    struct Case {
        const char *name;
        std::string keys;
        int type;
    } cases[] = {
        {"Keys, first row", "key 4 Enter 1", 73}, // opened on no row: the first
        {"Weapons, second row", "key 6 Down Enter 1", 2001},
        {"Thing# 0 is no type", "key 2\ntext 0\nkey Enter 1", 2001},
        {"Thing# cancelled", "key 2 Esc 1", 2001},
        {"Escape", "key Esc", 2001},
    };
    // The level is not rebuilt between rows: the second row leaves type 2001, and the three rows
    // after it expect exactly that value because they must change nothing. Reordering the rows
    // would change what they have to expect.
    for (const Case &c : cases) {
        Keys(c.keys);
        PickThingType(0, 0, list, 0);
        EXPECT_TRUE(AllKeysTaken()) << c.name;
        EXPECT_EQ(ThingArray[1].type, c.type) << c.name;
        EXPECT_EQ(ThingArray[2].type, c.type) << c.name;
    }
    EXPECT_EQ(ThingArray[0].type, 1) << "not selected";
}

TEST_F(DialogsTest, LineDefDialogFields) {
    EditMode = kLineDefsMode;
    struct Case {
        const char *name;
        std::vector<int> lineDefs;
        std::string keys;
        std::function<void()> check;
        bool levelChanged, mapChanged;
    } cases[] = {
        {"flags of the first",
         {1, 2},
         "key 1 Enter Tab Tab Enter Alt+O Esc",
         [] {
             EXPECT_EQ(LineDefArray[1].flags, 0x0004) << "Impassible off, Two-sided on";
             // LineDef 2 is selected as well, but without the change-all choice only the head of
             // the list gets the new flags.
             EXPECT_EQ(LineDefArray[2].flags, 0x0001);
         },
         true,
         false},
        {"flags of all",
         {6, 2},
         "key 1 Up Up Enter Alt+O Esc",
         [] { EXPECT_EQ(LineDefArray[2].flags, 0x0021); },
         true,
         false},
        {"flags cancelled",
         {1, 2},
         "key 1 Enter Esc Esc",
         [] { EXPECT_EQ(LineDefArray[1].flags, 0x0001); },
         false,
         false},
        {"type Normal for all",
         {4, 6},
         "key 1 Up Enter 2 1 Esc Esc",
         [] {
             // Both LineDefs start with type 7, so a type of 0 can only come from the menu.
             EXPECT_EQ(LineDefArray[4].type, 0);
             EXPECT_EQ(LineDefArray[6].type, 0);
         },
         true,
         false},
        {"type from a list",
         {4, 6},
         "key 1 Up Enter 3 Enter 1 Esc Esc",
         [] {
             EXPECT_EQ(LineDefArray[4].type, 26) << "the first Door (keys) row";
             EXPECT_EQ(LineDefArray[6].type, 26);
         },
         true,
         false},
        {"decimal value cancelled",
         {4, 6},
         "key 1 Up Enter F Esc 1 Esc Esc",
         [] { EXPECT_EQ(LineDefArray[4].type, 7); },
         false,
         false},
        {"tag for all",
         {0, 1, 2},
         "key 4\ntext 12\nkey Enter Esc",
         [] {
             for (int l = 0; l < 3; l++)
                 EXPECT_EQ(LineDefArray[l].tag, 12);
             // The room's fourth LineDef is not selected and has to keep its tag.
             EXPECT_EQ(LineDefArray[3].tag, 0);
         },
         true,
         false},
        {"tag out of range refused",
         {0},
         "key 4\ntext 1000\nkey Enter Esc Esc",
         [] { EXPECT_EQ(LineDefArray[0].tag, 0); },
         false,
         false},
        {"reference prompt cancelled",
         {4},
         "key 5 Esc Esc",
         [] { EXPECT_EQ(LineDefArray[4].sideDef1, 4); },
         false,
         false},
        {"reference set",
         {4},
         "key 6\ntext 0\nkey Enter Esc",
         [] {
             // The second side held SideDef 5 before. Pointing it at another SideDef leaves 5 in
             // the level even though no LineDef uses it any more; deletion belongs to setting a
             // reference to none.
             EXPECT_EQ(LineDefArray[4].sideDef2, 0);
             EXPECT_EQ(SideDefCount, 7) << "nothing deleted";
         },
         true,
         true},
    };
    for (const Case &c : cases) {
        BuildDialogLevel();
        // A type other than 0 lets the table tell a type set to Normal from one never touched, and
        // lets the cancelled row show that 7 survived.
        LineDefArray[4].type = 7;
        LineDefArray[6].type = 7;
        list = nullptr;
        for (auto i = c.lineDefs.rbegin(); i != c.lineDefs.rend(); ++i)
            SelectObject(&list, *i);
        LevelChanged = MapChanged = false;
        Keys(c.keys);
        EditObjects(0, 0, list, 0);
        EXPECT_TRUE(AllKeysTaken()) << c.name;
        // Each row looks at other fields, so it brings its own check. The check has to run before
        // the next row rebuilds the level.
        c.check();
        EXPECT_EQ(LevelChanged, c.levelChanged) << c.name;
        // Flags, types and tags leave MapChanged alone; of the rows here only the changed SideDef
        // reference sets it.
        EXPECT_EQ(MapChanged, c.mapChanged) << c.name;
        ClearSelection(&list);
    }
}

TEST_F(DialogsTest, AddingSideDefs) {
    // "Add a 2nd SideDef" from the first LineDef, one-sided with flags
    // 0x0021; LineDef 5 has no SideDef at all and gets a first one; LineDef
    // 4 is two-sided already and is left alone.
    list = ListOf({6, 5, 4});
    // Asks for side 2 of each LineDef and creates what is missing. The result is a new selection
    // that the caller has to clear, separate from the LineDef list passed in.
    ObjectSelection sides = BuildSideDefList(list, 2, true);
    // Seven SideDefs were there; LineDefs 6 and 5 get one each and LineDef 4 none, which makes
    // nine.
    ASSERT_EQ(SideDefCount, 9);
    int second = LineDefArray[6].sideDef2;
    EXPECT_EQ(second, 7);
    // The old 0x0021 is replaced as a whole, so bit 0x0020 goes along with Impassible.
    EXPECT_EQ(LineDefArray[6].flags, 0x0004) << "exactly Two-sided";
    EXPECT_EQ(Name8(SideDefArray[second].normalTexture), "-");
    // The new side takes over the Sector of the side that was already there, so it starts with a
    // valid reference.
    EXPECT_EQ(SideDefArray[second].sector, SideDefArray[LineDefArray[6].sideDef1].sector);
    EXPECT_EQ(LineDefArray[5].sideDef1, 8);
    // Although side 2 was asked for, a LineDef without SideDefs gets its first side only; it stays
    // one-sided and keeps the Impassible flag.
    EXPECT_EQ(LineDefArray[5].sideDef2, -1);
    EXPECT_EQ(LineDefArray[5].flags, 0x0001);
    EXPECT_EQ(LineDefArray[4].sideDef2, 5);
    EXPECT_EQ(sides ? sides->objnum : -1, second) << "the first LineDef's new SideDef leads";
    // Only the two new SideDefs are listed. LineDef 4 had its second side before the call and adds
    // nothing.
    EXPECT_EQ(SelectionLength(sides), 2);
    EXPECT_TRUE(MapChanged);
    ClearSelection(&sides);
    // With the SideDef-less LineDef first there is no second SideDef to
    // lead: the list keeps its order and nothing is fatal.
    ClearSelection(&list);
    int bare = AddTestLineDef(0, 1);
    list = ListOf({bare, 6});
    sides = BuildSideDefList(list, 2, true);
    // The SideDef created last belongs to the bare LineDef, since LineDef 6 needed none this time.
    EXPECT_EQ(LineDefArray[bare].sideDef1, SideDefCount - 1);
    EXPECT_EQ(SelectionLength(sides), 1) << "LineDef 6 has both sides now";
    ClearSelection(&sides);
    // Editing: the SideDefs that exist, the first LineDef's leading.
    sides = BuildSideDefList(list, 1, false);
    EXPECT_EQ(sides ? sides->objnum : -1, LineDefArray[bare].sideDef1);
    // Three SideDefs exist on these two LineDefs, one on the bare one and two on LineDef 6. The
    // list has two because it takes only the asked side, here the first, of each.
    EXPECT_EQ(SelectionLength(sides), 2);
    ClearSelection(&sides);
}

// The SideDef is created before the texture picker opens, so Esc in the picker cancels the texture
// but not the new side.
TEST_F(DialogsTest, ClickingAMissingSideDefAddsItEvenWhenThePickerIsCancelled) {
    EditMode = kLineDefsMode;
    ShowObjectInfo(6); // records the panel's rectangles
    // The rectangle is read once, after the panel was drawn, and serves both clicks on the second
    // side below.
    PanelRect second = InfoPanelRect(kLineDefsMode, 2);
    list = ListOf({6});
    Keys("key Esc");
    // The x position picks the texture within the side's previews, and the last argument names the
    // side: 5 pixels in from the right edge is the lower texture.
    EditObjects(second.right - 5, 0, list, 2);
    EXPECT_TRUE(AllKeysTaken());
    EXPECT_GE(LineDefArray[6].sideDef2, 0);
    EXPECT_EQ(LineDefArray[6].flags, 0x0004);
    EXPECT_TRUE(LevelChanged);
    EXPECT_TRUE(MapChanged);
    // The right third of the second side's previews is its lower texture.
    Keys("text DOOR3\nkey Enter");
    // The same click again, but now the side exists, so the picker only sets a texture on it.
    EditObjects(second.right - 5, 0, list, 2);
    EXPECT_TRUE(AllKeysTaken());
    EXPECT_EQ(Name8(SideDefArray[LineDefArray[6].sideDef2].lowerTexture), "DOOR3");
    EXPECT_EQ(Name8(SideDefArray[LineDefArray[6].sideDef2].upperTexture), "-");
    PanelRect first = InfoPanelRect(kLineDefsMode, 1);
    Keys("text DOOR3\nkey Enter");
    // The left edge of the first side's previews means the upper texture, and entry 1 addresses
    // the first SideDef.
    EditObjects(first.left, 0, list, 1);
    EXPECT_EQ(Name8(SideDefArray[LineDefArray[6].sideDef1].upperTexture), "DOOR3")
        << "the left third";
}

// Key 2 in the LineDef menu leads to the first SideDefs of the selected LineDefs, and what is
// entered there goes to all of them. Refused input leaves the box open, which is why those rows
// have one Esc more.
TEST_F(DialogsTest, SideDefMenuReachesEverySideDefOfTheList) {
    EditMode = kLineDefsMode;
    struct Case {
        const char *name;
        std::string keys;
        std::function<void()> check;
        bool changed;
    } cases[] = {
        {"normal texture", "key 2 2\ntext DOOR3\nkey Enter Esc",
         [] {
             for (int s = 0; s < 3; s++)
                 EXPECT_EQ(Name8(SideDefArray[s].normalTexture), "DOOR3");
             // SideDef 3 belongs to the LineDef that is not selected and keeps the texture it was
             // built with.
             EXPECT_EQ(Name8(SideDefArray[3].normalTexture), "STARTAN3");
         },
         true},
        {"picker cancelled", "key 2 1 Esc Esc",
         [] { EXPECT_EQ(Name8(SideDefArray[0].upperTexture), "-"); }, false},
        {"offsets", "key 2 4\ntext 12\nkey Enter\ntext -7\nkey Enter Esc",
         [] {
             for (int s = 0; s < 3; s++) {
                 EXPECT_EQ(SideDefArray[s].xOffset, 12);
                 EXPECT_EQ(SideDefArray[s].yOffset, -7);
             }
         },
         true},
        {"offset out of range", "key 2 4\ntext 300\nkey Enter Esc Esc",
         [] { EXPECT_EQ(SideDefArray[0].xOffset, 0); }, false},
        {"sector reference", "key 2 5\ntext 2\nkey Enter Esc",
         [] {
             // Sector 2 is the highest valid number with three Sectors, and the row after this one
             // has 3 refused.
             for (int s = 0; s < 3; s++)
                 EXPECT_EQ(SideDefArray[s].sector, 2);
         },
         true},
        {"sector reference past the last Sector", "key 2 5\ntext 3\nkey Enter Esc Esc",
         [] { EXPECT_EQ(SideDefArray[0].sector, 0); }, false},
    };
    for (const Case &c : cases) {
        BuildDialogLevel();
        // On the room's LineDefs 0 to 2 the first SideDef has the same number as its LineDef, so
        // the checks can use the numbers directly.
        list = ListOf({2, 1, 0});
        Keys(c.keys);
        EditObjects(0, 0, list, 0);
        EXPECT_TRUE(AllKeysTaken()) << c.name;
        c.check();
        EXPECT_EQ(LevelChanged, c.changed) << c.name;
        // Changes to textures, offsets and even the Sector reference of a SideDef do not count as
        // map changes.
        EXPECT_FALSE(MapChanged) << c.name;
        ClearSelection(&list);
    }
}

// Setting a reference to -1 deletes the SideDef only when no side of any LineDef still points to
// it. The rows cover the three ways it can still be in use: another LineDef's first side,
// another's second side, and the other side of the same LineDef.
TEST_F(DialogsTest, ReferencesToNoneDeleteOnlyUnusedSideDefs) {
    struct Case {
        const char *name;
        int lineDef, side;
        std::function<void()> share;
        bool deleted;
    } cases[] = {
        {"used by no other LineDef", 0, 1, [] {}, true},
        {"still the first SideDef of another", 0, 1, [] { LineDefArray[5].sideDef1 = 0; }, false},
        {"the second SideDef of another", 0, 1, [] { LineDefArray[5].sideDef2 = 0; }, false},
        {"the other field of the same LineDef", 4, 2, [] { LineDefArray[4].sideDef1 = 5; }, false},
    };
    for (const Case &c : cases) {
        BuildDialogLevel();
        // Runs after the rebuild, which would otherwise wipe out the extra reference.
        c.share();
        // The old number has to be read before the call clears the field.
        int old = c.side == 1 ? LineDefArray[c.lineDef].sideDef1 : LineDefArray[c.lineDef].sideDef2;
        int count = SideDefCount;
        SetSideDefReference(c.lineDef, c.side, -1);
        EXPECT_EQ(c.side == 1 ? LineDefArray[c.lineDef].sideDef1 : LineDefArray[c.lineDef].sideDef2,
                  -1)
            << c.name;
        EXPECT_EQ(SideDefCount, c.deleted ? count - 1 : count) << c.name;
        if (c.deleted) {
            // Deleting SideDef 0 moves the later ones down by one: LineDef 1 pointed to SideDef 1
            // and now points to 0, the number that was freed.
            EXPECT_EQ(LineDefArray[1].sideDef1, old) << "renumbered after the deletion";
        }
        EXPECT_TRUE(MapChanged && LevelChanged) << c.name;
    }
}

TEST_F(DialogsTest, SectorDialogFields) {
    EditMode = kSectorsMode;
    struct Case {
        const char *name;
        int entry;
        std::string keys;
        std::function<void()> check;
        bool changed;
    } cases[] = {
        {"type Normal", 0, "key 1 2 1 Esc", [] { EXPECT_EQ(SectorArray[1].special, 0); }, true},
        {"type decimal cancelled", 0, "key 1 6 Esc 1 Esc",
         [] { EXPECT_EQ(SectorArray[1].special, 9); }, false},
        {"type from a list", 0, "key 1 3 Home Enter 1 Esc",
         [] { EXPECT_EQ(SectorArray[0].special, 1); }, true},
        {"floor", 0, "key 2\ntext F_SKY1\nkey Enter Esc",
         [] { EXPECT_EQ(Name8(SectorArray[1].floorTexture), "F_SKY1"); }, true},
        {"ceiling clicked", 2, "text F_SKY1\nkey Enter",
         [] {
             EXPECT_EQ(Name8(SectorArray[0].ceilingTexture), "F_SKY1");
             // Entry 2 is the ceiling, so the floor of the same Sector has to stay as it was.
             EXPECT_EQ(Name8(SectorArray[0].floorTexture), "FLOOR4_8");
         },
         true},
        {"floor clicked, cancelled", 1, "key Esc",
         [] { EXPECT_EQ(Name8(SectorArray[0].floorTexture), "FLOOR4_8"); }, false},
        {"light", 0, "key 4\ntext 200\nkey Enter Esc",
         [] { EXPECT_EQ(SectorArray[1].lightLevel, 200); }, true},
        {"light out of range", 0, "key 4\ntext 256\nkey Enter Esc Esc",
         [] { EXPECT_EQ(SectorArray[1].lightLevel, 255); }, false},
        {"heights", 0, "key 5\ntext -8\nkey Enter\ntext 200\nkey Enter Esc",
         [] {
             // Both heights are written together after the second field. The row after this one
             // cancels there, and the -8 already accepted in the first field is dropped.
             EXPECT_EQ(SectorArray[1].floorHeight, -8);
             EXPECT_EQ(SectorArray[1].ceilingHeight, 200);
         },
         true},
        {"heights cancelled in the second field", 0, "key 5\ntext -8\nkey Enter Esc Esc",
         [] { EXPECT_EQ(SectorArray[1].floorHeight, 0); }, false},
        {"tag", 0, "key 6\ntext 999\nkey Enter Esc", [] { EXPECT_EQ(SectorArray[1].tag, 999); },
         true},
    };
    for (const Case &c : cases) {
        BuildDialogLevel();
        // Starting values that no successful row sets: type 9 makes Normal and a list choice
        // visible, and light 255, the highest value allowed, shows that 256 was refused and not
        // stored.
        for (int s = 0; s < 2; s++) {
            SectorArray[s].special = 9;
            SectorArray[s].lightLevel = 255;
        }
        // The level is built with floor 16 in Sector 1 and 0 in Sector 0. They are made equal here
        // because each row ends by comparing the two, including rows that never touch the heights.
        SectorArray[1].floorHeight = 0;
        list = ListOf({0, 1});
        Keys(c.keys);
        EditObjects(0, 0, list, c.entry);
        EXPECT_TRUE(AllKeysTaken()) << c.name;
        c.check();
        // Every field reaches both Sectors alike; Sector 2 is not selected.
        EXPECT_EQ(SectorArray[0].special, SectorArray[1].special) << c.name;
        EXPECT_EQ(SectorArray[0].lightLevel, SectorArray[1].lightLevel) << c.name;
        EXPECT_EQ(SectorArray[0].floorHeight, SectorArray[1].floorHeight) << c.name;
        EXPECT_EQ(SectorArray[0].tag, SectorArray[1].tag) << c.name;
        EXPECT_EQ(SectorArray[2].tag, 0) << c.name;
        EXPECT_EQ(LevelChanged, c.changed) << c.name;
        EXPECT_FALSE(MapChanged) << c.name;
        ClearSelection(&list);
    }
}

// A picker or number box closed inside the Sector and SideDef menus does not
// stay on the screen over the map: the map is painted again before the menu
// shows once more.
TEST_F(DialogsTest, BoxesClosedInsideTheMenusLeaveTheMapAsItWas) {
    struct Case {
        const char *name;
        int16_t mode;
        std::vector<int> objects;
        int entry;
        std::string keys;
    } cases[] = {
        {"floor picker", kSectorsMode, {0}, 0, "key 2\ntext CEIL3_5\nkey Enter Esc"},
        {"heights box", kSectorsMode, {0}, 0, "key 5\ntext -8\nkey Enter\ntext 200\nkey Enter Esc"},
        {"wall texture picker", kLineDefsMode, {0}, 0, "key 2 1\ntext -\nkey Enter Esc"},
    };
    // Right of the menus and the info panel, between the menu bar and the status line.
    int fromX = 34 * CharWidth, toX = ScreenMaxX, fromY = 3 * CharHeight,
        toY = ScreenMaxY - 2 * CharHeight;
    // Reads the pixels row by row over fixed bounds, so two readings have the same length and can
    // be compared index by index.
    auto region = [&] {
        std::vector<int> pixels;
        for (int y = fromY; y <= toY; y++)
            for (int x = fromX; x <= toX; x++)
                pixels.push_back(Pixel(x, y));
        return pixels;
    };
    auto differing = [](const std::vector<int> &a, const std::vector<int> &b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); i++)
            n += a[i] != b[i];
        return n;
    };
    SetMapViewport(true); // as in the editor
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BuildDialogLevel();
        EditMode = c.mode;
        CurrentObject = 0;
        // The reference picture comes from the same repaint that has to run under the menus, so
        // any difference left is a remnant of a box.
        RepaintMapUnderMenu();
        // The pointer is drawn into the same pixels, so it has to be off the screen for both
        // readings.
        HidePointer();
        std::vector<int> before = region();
        // Selected only after the reference picture is taken.
        for (int n : c.objects)
            SelectObject(&list, n);
        Keys(c.keys);
        EditObjects(0, 0, list, c.entry);
        EXPECT_TRUE(AllKeysTaken());
        HidePointer(); // the pickers show it
        EXPECT_EQ(differing(region(), before), 0);
        ClearSelection(&list);
    }
}

// A category list starts on the row of the current type, so Enter alone keeps 27 and Down moves on
// to 28. A type with no row in the category starts on the first. Esc gives -1, and so does a
// category without rows, which opens no list and takes no keys.
TEST_F(DialogsTest, CategoryListsOpenOnTheCurrentTypeOrTheFirstRow) {
    struct Case {
        TypeTableKind table;
        int category, current;
        const char *keys;
        int chosen;
    } cases[] = {
        {kLineDefTypes, 0x8001, 27, "key Enter", 27},
        {kLineDefTypes, 0x8001, 9999, "key Enter", 26}, // no row: clamped to the first
        {kLineDefTypes, 0x8001, 27, "key Down Enter", 28},
        {kSectorTypes, 0x8001, 2, "key Enter", 2},
        {kThingTypes, 0x8006, 80, "key Enter", 80},
        {kThingTypes, 0x8006, 1, "key Enter", 73},
        {kThingTypes, 0x8006, 1, "key Esc", -1},
        {kThingTypes, 0x800E, 1, "", -1}, // a header with no rows: nothing to list
    };
    for (const Case &c : cases) {
        Keys(c.keys);
        EXPECT_EQ(PickCategoryRow(0, 0, c.current, c.table, c.category, "List"), c.chosen)
            << c.table << " " << c.category << " " << c.current << " " << c.keys;
        EXPECT_TRUE(AllKeysTaken());
    }
}

// Numbers run from 0 to count - 1: with seven LineDefs 7 is refused, and with three Sectors 2 is
// accepted. A refused number keeps the prompt open until Esc. -1 is an answer only where none is
// allowed; cancelling gives kNoNumber even after a valid number was typed.
TEST_F(DialogsTest, NumberPrompts) {
    struct Case {
        const char *name;
        bool reference;
        ObjectKind kind;
        bool allowNone;
        int start;
        const char *keys;
        int result;
    } cases[] = {
        {"jump", false, kLineDef, false, 0, "text 5\nkey Enter", 5},
        {"jump cancelled", false, kLineDef, false, 3, "key Esc", kNoNumber},
        {"jump past the last refused", false, kLineDef, false, 3, "text 7\nkey Enter Esc",
         kNoNumber},
        {"jump at the start value", false, kThing, false, 2, "key Enter", 2},
        {"none", true, kSideDef, true, 4, "text -1\nkey Enter", -1},
        {"none not allowed", true, kSector, false, 1, "text -1\nkey Enter Esc", kNoNumber},
        {"reference", true, kSector, false, 1, "text 2\nkey Enter", 2},
        {"reference cancelled", true, kSideDef, true, 4, "text 3\nkey Esc", kNoNumber},
        {"past the count", true, kSideDef, true, 4, "text 8\nkey Enter Esc", kNoNumber},
    };
    for (const Case &c : cases) {
        Keys(c.keys);
        int n = c.reference ? AskObjectReference(-1, -1, c.kind, c.allowNone, c.start)
                            : AskObjectNumber(-1, -1, c.kind, c.start);
        EXPECT_EQ(n, c.result) << c.name;
        EXPECT_TRUE(AllKeysTaken()) << c.name;
    }
    // The prompts only return a number; changing the level is left to the caller.
    EXPECT_FALSE(LevelChanged || MapChanged);
    DiscardLevel();
    BuildEmptyTestLevel();
    // With no Things there is no valid number to ask for, so the call returns without waiting for
    // keys; no script is loaded for it.
    EXPECT_EQ(AskObjectNumber(-1, -1, kThing, 0), kNoNumber) << "no Things";
}

} // namespace
