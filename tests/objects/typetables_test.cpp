/*
 * Tests the lookups over the Thing, LineDef and Sector type tables, and then the tables
 * themselves. Expected answers are written out as literals, so a lookup is compared with a
 * separate copy of the text or number and not with the row it read. Category headers lie in the
 * same arrays as ordinary rows, under numbers made by CategoryHeaderNumber, so several cases pass
 * such a number to a lookup and expect the answer for an unknown type. The last group walks whole
 * tables, bounded by their row counts, and checks what the lookups and texts rely on: unique
 * numbers, a null description after the last row, short enough names and single-bit masks.
 */
#include "objects/typetables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "level/records.h"
#include "screen/colors.h"

namespace {

// A type number with the answer expected from each Thing lookup. Rows with known false carry the
// defaults: the unknown text twice, WHITE and radius 16.
struct ThingCase {
    int16_t type;
    const char *description;
    const char *sprite;
    int16_t colour;
    int16_t radius;
    bool known;
};

// One or more rows from every category, the blanks and "*" of the texts
// kept, plus numbers no ordinary row carries.
const ThingCase kThingCases[] = {
    {1, "Player 1 Start", "PLAYA1", GREEN, 16, true},
    {4, "Player 4 start", "PLAYD1", GREEN, 16, true},
    {11, "DEATHMATCH Start", "PLAYF1", LIGHTGREEN, 16, true},
    {14, "Teleport Landing", "TELEG0", YELLOW, 14, true},
    {52, "Teleport GlitterExit", "FX03B1", BROWN, 10, true},
    {80, "Yellow KeyCard", "CKYYB0", MAGENTA, 16, true},
    {81, "Vial          (+10)", "PTN1B0", LIGHTMAGENTA, 10, true},
    {30, "Morph Ovum ", "EGGCB0", LIGHTMAGENTA, 20, true},
    {31, "Enchanted Shield(+200)*", "SHD2A0", LIGHTMAGENTA, 16, true},
    {36, "Chaos Device (Teleport)*", "ARTIATLP", LIGHTMAGENTA, 20, true},
    {2005, "Gauntlets Necromancer", "WGNTA0", BLUE, 20, true},
    {53, "Dragon's Claw", "WBLSA0", BLUE, 20, true},
    {20, "Lesser Runes  (Hellstaff)*", "AMS1A0", CYAN, 16, true},
    {23, "Inferno Orb   (Phoenix)*", "AMP2A0", CYAN, 20, true},
    {66, "Gargoyle", "IMPXB1", RED, 16, true},
    {90, "SabreClaw*", "CLNKE1", RED, 30, true},
    {56, "DSparil Spot*", "SOR2I0", RED, 20, true},
    {94, "Blue   Orb+Statue", "KGZBA0", BROWN, 20, true},
    {49, "Moss 2*", "MOS2A0", BROWN, 20, true},
    {28, "Chandelier", "CHDLA0", WHITE, 24, true},
    {50, "Torch (from Ceiling)", "WTRHA0", WHITE, 16, true},
    {26, "Hanging4 Head ", "SKH4A0", BROWN, 16, true},
    {87, "Volcano*", "VLCOE0", BROWN, 16, true},
    {43, "Pod Generator", "PPODP0", RED, 16, true},
    {2035, "Pod (explodes)", "PPODA0", RED, 20, true},
    {1200, "Scream*", "FX15A2A8", LIGHTGRAY, 20, true},
    {41, "Environ-Waterfall*", "WLLWTFL1", LIGHTGRAY, 20, true},
    {42, "Environ-Wind", "FX07E0", LIGHTGRAY, 20, true},
    {2036, "<?unknown>?", "<?unknown>?", WHITE, 16, false},
    {0, "<?unknown>?", "<?unknown>?", WHITE, 16, false},
    {-1, "<?unknown>?", "<?unknown>?", WHITE, 16, false},
    {32767, "<?unknown>?", "<?unknown>?", WHITE, 16, false},
    // Header numbers read from a level are no types: not "Enemies" drawn
    // in black with radius 0.
    {CategoryHeaderNumber(0x8003), "<?unknown>?", "<?unknown>?", WHITE, 16, false},
    {CategoryHeaderNumber(0x8001), "<?unknown>?", "<?unknown>?", WHITE, 16, false},
};

TEST(ThingTypes, LookupsGiveTheRowOrTheDefaults) {
    for (const ThingCase &c : kThingCases) {
        SCOPED_TRACE(c.type);
        // Compares characters and not addresses, so doubled and trailing blanks such as those in
        // "Morph Ovum " have to match too.
        EXPECT_STREQ(GetThingDescription(c.type), c.description);
        EXPECT_STREQ(GetThingSprite(c.type), c.sprite);
        EXPECT_EQ(ThingTypeColour(c.type), c.colour);
        EXPECT_EQ(ThingTypeRadius(c.type), c.radius);
        // The defaults alone do not show that a type is unknown: type 50 is a real row that is
        // also WHITE with radius 16.
        EXPECT_EQ(IsKnownThingType(c.type), c.known);
    }
}

TEST(ThingTypes, UnknownTextIsTheSharedConstant) {
    EXPECT_STREQ(NoSuchTypeText, "<?unknown>?");
    // On two char pointers EXPECT_EQ compares addresses, so the lookup has to return the constant
    // itself and not an equal copy of its text.
    EXPECT_EQ(GetThingDescription(2036), NoSuchTypeText);
}

// Shared by the LineDef and the Sector cases, whose short names are both held to 16 characters.
struct ShortNameCase {
    int16_t type;
    const char *shortName;
    bool known;
};

const ShortNameCase kLineDefShortNames[] = {
    {9, "S1 Lwr+Donut NeT", true},  // explicit short name
    {26, "DR OpenBlue   C6", true}, // cut to 16, inner blanks kept
    {50, "S1 CloseDoor", true},     // shorter than 16: whole description
    {23, "S1 LowerFlr Ne-", true},
    {51, "S- Secretlevel", true},
    {80, "WR Lights Max.Ne", true},
    {0, "-- Normal", true},
    {75, "WR CloseDoor    ", true}, // exactly 16 with trailing blanks
    {1, "DR OpenDoor C6  ", true},
    {46, "G1 OpenDoor S   ", true},
    {97, "WR Teleport (tag", true},
    {107, "S1 RaiseStairs (", true},
    {108, "<?unknown>?", false},
    {-1, "<?unknown>?", false},
    {CategoryHeaderNumber(0x8000), "<?unknown>?", false},
    {CategoryHeaderNumber(0x8001), "<?unknown>?", false},
};

TEST(LineDefTypes, ShortNames) {
    for (const ShortNameCase &c : kLineDefShortNames) {
        SCOPED_TRACE(c.type);
        EXPECT_STREQ(GetLineDefTypeShortName(c.type), c.shortName);
        // Number 0 is a known type here and among Sectors, but not among Things, so zero cannot
        // serve as a general mark for "no type".
        EXPECT_EQ(IsKnownLineDefType(c.type), c.known);
    }
}

// Holds two cut names at once. If both calls wrote to one shared buffer, the first pointer would
// read "DR OpenYellow C6" after the second call.
TEST(LineDefTypes, CutShortNamesStayValid) {
    const char *a = GetLineDefTypeShortName(26);
    const char *b = GetLineDefTypeShortName(27);
    EXPECT_STREQ(a, "DR OpenBlue   C6");
    EXPECT_STREQ(b, "DR OpenYellow C6");
}

// The known numbers have gaps: 11 and 17 are unknown although 10, 16 and 26 are known, so a range
// check could not stand in for the lookup.
const ShortNameCase kSectorShortNames[] = {
    {0, "Normal", true},           {1, "Flickering", true},
    {6, "Ceil Crush/Raise", true}, {9, "Secret", true},
    {10, "Door Close30", true},    {16, "Hefty Lava", true},
    {26, "Scroll NorthS", true},   {51, "W West Strng", true},
    {11, "<?unknown>?", false},    {17, "<?unknown>?", false},
    {52, "<?unknown>?", false},    {CategoryHeaderNumber(0x8002), "<?unknown>?", false},
};

TEST(SectorTypes, ShortNames) {
    for (const ShortNameCase &c : kSectorShortNames) {
        SCOPED_TRACE(c.type);
        EXPECT_STREQ(GetSectorTypeShortName(c.type), c.shortName);
        EXPECT_EQ(IsKnownSectorType(c.type), c.known);
    }
}

// Labels exist for the eight multiples of 45 from 0 to 315. Angles are not wrapped: 360, 405 and
// -90 get the fallback although they point the same way as 0, 45 and 270.
TEST(Names, AngleLabel) {
    const struct {
        int angle;
        // The fallback is spelled with an escaped question mark because two of them followed by
        // ">" form a trigraph for a closing brace in older C++ standards.
        const char *label;
    } cases[] = {
        {0, "E"},       {45, "NE"},   {90, "N"},      {135, "NW"},   {180, "W"},
        {225, "SW"},    {270, "S"},   {315, "SE"},    {30, "<?\?>"}, {360, "<?\?>"},
        {-90, "<?\?>"}, {1, "<?\?>"}, {405, "<?\?>"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(AngleLabel(c.angle), c.label) << c.angle;
}

// The two lookups fall back to different texts, "<ObjTypeName>" for the singular and "<?unknown>?"
// for the plural. Reject and Blockmap have a singular name but take the plural's fallback.
TEST(Names, ObjectKinds) {
    const struct {
        int kind;
        const char *singular;
        const char *plural;
    } cases[] = {
        {kThing, "Thing", "Things"},
        {kLineDef, "LineDef", "LineDefs"},
        {kSideDef, "SideDef", "SideDefs"},
        {kVertex, "Vertex", "Vertices"},
        {kSegment, "Segment", "Segments"},
        {kSSector, "SSector", "Seg-Sectors"},
        {kNode, "Node", "Nodes"},
        {kSector, "Sector", "Sectors"},
        {kReject, "Reject", "<?unknown>?"},
        {kBlockmap, "Blockmap", "<?unknown>?"},
        {0, "<ObjTypeName>", "<?unknown>?"},
        {11, "<ObjTypeName>", "<?unknown>?"},
        {-1, "<ObjTypeName>", "<?unknown>?"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_STREQ(GetObjectKindName(c.kind), c.singular);
        EXPECT_STREQ(GetObjectKindPluralName(c.kind), c.plural);
    }
}

TEST(Names, LineDefFlagNames) {
    const char *names[] = {"Impassible",       "Monster Block",    "Two-sided",
                           "UpperTx Unpegged", "LowerTx Unpegged", "Secret",
                           "Block Sound",      "Invisible",        "Automapped"};
    // Flags are numbered from 1, so flag n is mask 1 << (n - 1) and its name stands at names[n -
    // 1].
    for (int n = 1; n <= 9; n++)
        EXPECT_STREQ(GetLineDefFlagName(n), names[n - 1]) << n;
    // 10 and 16 are real bits of a 16-bit flag word but have no name; the others lie outside the
    // word.
    for (int n : {0, 10, 16, 17, -1, 1000})
        EXPECT_STREQ(GetLineDefFlagName(n), "<?unknown>?") << n;
}

// The text runs from the highest flag to the lowest, two letters for a set flag and one dash for a
// clear one. Its full length is therefore 9 plus the number of set flags: 0x0005 gives six dashes,
// "2S", a dash and "Im", 11 characters. Four set flags make 13, which still fits; five make 14 and
// bring the cut.
TEST(Names, LineDefFlagsText) {
    const struct {
        int flags;
        const char *text;
    } cases[] = {
        {0x0000, "---------"},      {0x0005, "------2S-Im"}, {0x01FF, "MaInSoSeLoUp2|"},
        {0x0004, "------2S--"},     {0x0100, "Ma--------"},  {0x0081, "-In------Im"},
        {0x00F0, "-InSoSeLo----"},                         // 13 characters: kept whole
        {0x01F0, "MaInSoSeLo---|"},                        // 14: cut to 13 and "|"
        {0x01F8, "MaInSoSeLoUp-|"}, {0xFE00, "---------"}, // bits above the nine flags are not shown
        {0xFFFF, "MaInSoSeLoUp2|"},
    };
    for (const auto &c : cases) {
        // The cast turns 0xFE00 and 0xFFFF into negative numbers, as they would be when held in a
        // 16-bit signed field.
        const std::string text = GetLineDefFlagsText(static_cast<int16_t>(c.flags));
        EXPECT_EQ(text, c.text) << std::hex << c.flags;
        // The upper bound is 13 kept characters plus the "|" that marks the cut.
        EXPECT_LE(text.size(), 14u);
    }
}

// Unlike the LineDef flags, options run from the lowest bit up, clear bits leave nothing and the
// text is not cut. Each abbreviation brings its own trailing blank: 0x0012 has bits 0x0002 and
// 0x0010 set and gives "3 " followed by "Net ".
TEST(Names, ThingOptionsText) {
    const struct {
        int options;
        const char *text;
    } cases[] = {
        {0x0000, ""},      {0x0007, "12 3 45 "}, {0x001F, "12 3 45 Deaf Net "}, {0x0020, ""},
        {0x0008, "Deaf "}, {0x0012, "3 Net "},   {0xFFFF, "12 3 45 Deaf Net "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetThingOptionsText(static_cast<int16_t>(c.options)), c.text)
            << std::hex << c.options;
}

// Bits count from 1, so 0x0005 has bits 1 and 3 set. Bit 16 is the sign bit of the int16_t and
// must still be found, while 0, 17 and -1 give false even when all sixteen bits are set.
TEST(Names, FlagBits) {
    const struct {
        int flags;
        int n;
        bool set;
    } cases[] = {
        {0x0005, 1, true},  {0x0005, 2, false}, {0x0005, 3, true},   {0x0100, 9, true},
        {0x8000, 16, true}, {0xFFFF, 0, false}, {0xFFFF, 17, false}, {0xFFFF, -1, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsFlagBitSet(static_cast<int16_t>(c.flags), c.n), c.set)
            << c.flags << " bit " << c.n;
}

// What a category lookup should find. With a count of 0 the two type fields are not looked at.
struct CategoryCase {
    int header;
    int count;
    int16_t firstType;
    int16_t lastType;
};

template <typename Row>
void ExpectCategory(const Row *table, CategoryRows rows, const CategoryCase &c) {
    SCOPED_TRACE(c.header);
    EXPECT_EQ(rows.count, c.count);
    // A category that was not found has first -1, which would index before the table below. ASSERT
    // leaves this helper alone, so the caller goes on with its other categories.
    ASSERT_GE(rows.first, 1);
    EXPECT_EQ(table[rows.first - 1].number, CategoryHeaderNumber(c.header));
    // An empty category has no row of its own at rows.first, so there is nothing to compare.
    if (c.count > 0) {
        EXPECT_EQ(table[rows.first].number, c.firstType);
        EXPECT_EQ(table[rows.first + rows.count - 1].number, c.lastType);
    }
}

TEST(Categories, ThingCategories) {
    // First and last mean table order, not numeric order: category 0x8003 starts with type 66 and
    // ends with 56.
    const CategoryCase cases[] = {
        {0x8001, 0, 0, 0},   {0x800E, 0, 0, 0},    {0x8002, 8, 1, 52},
        {0x8007, 15, 8, 36}, {0x8003, 16, 66, 56}, {0x800C, 12, 1202, 42},
    };
    for (const CategoryCase &c : cases)
        ExpectCategory(ThingTypeTable, FindThingCategory(c.header), c);
    // 5 is not a header number at all and is answered like a missing category.
    for (int absent : {0x800D, 0x8000, 0x800F, 5})
        EXPECT_EQ(FindThingCategory(absent).first, -1) << absent;
}

// Header numbers belong to their table: 0x8000 exists for LineDefs and Sectors but not for Things.
TEST(Categories, LineDefAndSectorCategories) {
    const CategoryCase lineDefCases[] = {
        {0x8000, 1, 0, 0},
        {0x8009, 18, 9, 102},
        {0x8006, 4, 7, 106},
        {0x800C, 8, 11, 97},
    };
    for (const CategoryCase &c : lineDefCases)
        ExpectCategory(LineDefTypeTable, FindLineDefCategory(c.header), c);
    EXPECT_EQ(FindLineDefCategory(0x800D).first, -1);

    const CategoryCase sectorCases[] = {
        {0x8000, 1, 0, 0},
        {0x8001, 15, 1, 15},
        {0x8003, 12, 40, 51},
    };
    for (const CategoryCase &c : sectorCases)
        ExpectCategory(SectorTypeTable, FindSectorCategory(c.header), c);
    EXPECT_EQ(FindSectorCategory(0x8004).first, -1);
}

// The position is the number of headers met up to the type's row, counted from 1. An unknown type
// or a header number passes them all, giving 13, 13 or 4. The last category gives the same value,
// as Thing 42 and LineDef 97 show, so the position alone does not tell whether a type was found.
TEST(Categories, PositionOfAType) {
    const struct {
        int (*position)(int16_t);
        int16_t type;
        int expected;
    } cases[] = {
        {ThingCategoryPosition, 1, 3}, // after "Exit", "Thing#", "Starts"
        {ThingCategoryPosition, 73, 4},
        {ThingCategoryPosition, 66, 8},
        {ThingCategoryPosition, 42, 13},
        {ThingCategoryPosition, 2036, 13}, // none: all headers
        {ThingCategoryPosition, CategoryHeaderNumber(0x8002), 13},
        {LineDefCategoryPosition, 0, 1},
        {LineDefCategoryPosition, 26, 2},
        {LineDefCategoryPosition, 7, 10}, // "Stairs" follows "FloorLower"
        {LineDefCategoryPosition, 97, 13},
        {LineDefCategoryPosition, 500, 13},
        {SectorCategoryPosition, 0, 1},
        {SectorCategoryPosition, 9, 2},
        {SectorCategoryPosition, 38, 3},
        {SectorCategoryPosition, 99, 4},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.position(c.type), c.expected) << c.type;
}

// Faults a mistyped row would cause: a second row shadowing a number, an
// early terminator cutting the table, a sprite name too long for a lump
// name, a colour off the palette, a category too long for its picker.
template <typename Row>
void CheckTypeTable(const Row *table, int rows, int headers, int maxCategory) {
    // The row count leaves out the terminator, so table[rows] is the terminator itself.
    ASSERT_EQ(table[rows].description, nullptr);
    std::set<int16_t> numbers;
    int headerCount = 0;
    int inCategory = 0;
    // Starting with a header puts each type in some category and gives inCategory a defined start.
    ASSERT_TRUE(IsCategoryHeader(table[0].number));
    for (int i = 0; i < rows; i++) {
        SCOPED_TRACE(i);
        ASSERT_NE(table[i].description, nullptr);
        // insert reports false in second when the number is already there. Headers go into the
        // same set, so a repeated header is caught as well.
        EXPECT_TRUE(numbers.insert(table[i].number).second)
            << "number " << table[i].number << " twice";
        if (IsCategoryHeader(table[i].number)) {
            headerCount++;
            inCategory = 0;
        } else {
            // The count restarts at each header. With a limit of 30 the thirtieth row passes and
            // the next one fails.
            EXPECT_LE(++inCategory, maxCategory);
            EXPECT_GT(std::strlen(table[i].description), 0u);
        }
    }
    // Catches a lost header, which would silently merge two categories.
    EXPECT_EQ(headerCount, headers);
}

// Accepts 1 to 8 characters from A to Z and 0 to 9. "ARTIATLP" just fits; lower case, "-" and an
// empty name are refused.
bool IsLumpName(const char *name) {
    const size_t n = std::strlen(name);
    if (n < 1 || n > 8)
        return false;
    for (size_t i = 0; i < n; i++)
        if (!((name[i] >= 'A' && name[i] <= 'Z') || (name[i] >= '0' && name[i] <= '9')))
            return false;
    return true;
}

TEST(TypeTables, ThingTableIsConsistent) {
    CheckTypeTable(ThingTypeTable, kThingTypeTableRows, 13, 30);
    for (int i = 0; i < kThingTypeTableRows; i++) {
        const ThingTypeRow &row = ThingTypeTable[i];
        SCOPED_TRACE(row.description);
        // Tested before the branch, so headers need a valid sprite name as well.
        EXPECT_TRUE(IsLumpName(row.sprite)) << row.sprite;
        if (IsCategoryHeader(row.number)) {
            EXPECT_EQ(row.colour, 0);
            EXPECT_EQ(row.radius, 0);
        } else {
            // BLACK is ruled out for ordinary rows; the upper end of the palette is WHITE.
            EXPECT_GE(row.colour, BLACK + 1);
            EXPECT_LE(row.colour, WHITE);
            EXPECT_GT(row.radius, 0);
        }
    }
}

TEST(TypeTables, LineDefAndSectorTablesAreConsistent) {
    CheckTypeTable(LineDefTypeTable, kLineDefTypeTableRows, 13, 32);
    for (int i = 0; i < kLineDefTypeTableRows; i++) {
        const LineDefTypeRow &row = LineDefTypeTable[i];
        // A null short name is allowed for LineDefs, whose lookup then takes up to 16 characters
        // of the description.
        if (row.shortName != nullptr) {
            EXPECT_FALSE(IsCategoryHeader(row.number));
            EXPECT_LE(std::strlen(row.shortName), 16u) << row.number;
        }
    }
    CheckTypeTable(SectorTypeTable, kSectorTypeTableRows, 4, 32);
    for (int i = 0; i < kSectorTypeTableRows; i++) {
        const SectorTypeRow &row = SectorTypeTable[i];
        if (IsCategoryHeader(row.number))
            continue;
        // Sector rows must bring a short name of their own; the ASSERT also keeps a null from
        // reaching strlen below.
        ASSERT_NE(row.shortName, nullptr) << row.number;
        EXPECT_GT(std::strlen(row.shortName), 0u);
        EXPECT_LE(std::strlen(row.shortName), 16u) << row.number;
    }
}

TEST(TypeTables, FlagAndOptionTablesNameEachBitOnce) {
    int lineDefMasks = 0;
    for (const LineDefFlagRow &row : LineDefFlagTable) {
        // Subtracting 1 and masking clears the lowest set bit, so a mask with two bits leaves
        // something: 0x0006 & 0x0005 is 0x0004.
        EXPECT_EQ(row.mask & (row.mask - 1), 0) << row.name;
        // The masks seen so far are gathered, so a bit named by two rows shows up at the second.
        EXPECT_EQ(lineDefMasks & row.mask, 0) << row.name;
        lineDefMasks |= row.mask;
        // Two letters per flag keep the lengths of the flags text as worked out in
        // LineDefFlagsText.
        EXPECT_EQ(std::strlen(row.abbreviation), 2u) << row.name;
    }
    EXPECT_EQ(lineDefMasks, 0x01FF);

    int optionMasks = 0;
    for (const ThingOptionRow &row : ThingOptionTable) {
        EXPECT_EQ(row.mask & (row.mask - 1), 0) << row.abbreviation;
        EXPECT_EQ(optionMasks & row.mask, 0) << row.abbreviation;
        optionMasks |= row.mask;
        const size_t n = std::strlen(row.abbreviation);
        // n is unsigned, so n - 2 would wrap round for a shorter text.
        ASSERT_GE(n, 2u);
        // Exactly one trailing blank: it separates the words when GetThingOptionsText joins them.
        EXPECT_EQ(row.abbreviation[n - 1], ' ');
        EXPECT_NE(row.abbreviation[n - 2], ' ');
    }
    EXPECT_EQ(optionMasks, 0x001F);
}

} // namespace
