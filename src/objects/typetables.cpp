// The game's type tables and their lookups.
#include "objects/typetables.h"

#include <array>
#include <iterator>

#include "screen/colors.h"

namespace {

// The tables and FindCategory both get header numbers from CategoryHeaderNumber, so a code such as
// 0x8006, too large for a positive int16_t, has the same stored form on both sides of the
// comparison.
constexpr int16_t Header(int code) { return CategoryHeaderNumber(code); }

} // namespace

// Returned by the text lookups for a number with no row, so callers can print the result without a
// null check. GetObjectKindName has its own text instead.
const char NoSuchTypeText[] = "<?unknown>?";

// Rows follow their category header; the pickers list them in this order.
constexpr ThingTypeRow ThingTypeTable[kThingTypeTableRows + 1] = {
    {Header(0x8001), "FX03H0", "Exit", BLACK, 0},
    {Header(0x800E), "FACEB2", "Thing#", BLACK, 0},
    {Header(0x8002), "PLAYA1", "Starts", BLACK, 0},
    {1, "PLAYA1", "Player 1 Start", GREEN, 16},
    {2, "PLAYB1", "Player 2 Start", GREEN, 16},
    {3, "PLAYC1", "Player 3 Start", GREEN, 16},
    {4, "PLAYD1", "Player 4 start", GREEN, 16},
    {11, "PLAYF1", "DEATHMATCH Start", LIGHTGREEN, 16},
    {14, "TELEG0", "Teleport Landing", YELLOW, 14},
    {74, "TGLTB0", "Teleport Glitter", BROWN, 10},
    {52, "FX03B1", "Teleport GlitterExit", BROWN, 10},
    {Header(0x8006), "CKYYB0", "Keys", BLACK, 0},
    {73, "AKYYB0", "Green KeyCard", MAGENTA, 16},
    {79, "BKYYB0", "Blue KeyCard", MAGENTA, 16},
    {80, "CKYYB0", "Yellow KeyCard", MAGENTA, 16},
    {Header(0x8007), "ARTISOAR", "Equipment", BLACK, 0},
    {8, "BAGHA0", "Bag of Holding", LIGHTMAGENTA, 20},
    {75, "ARTIINVS", "Shadow Sphere", LIGHTMAGENTA, 20},
    {34, "ARTIFBMB", "Time bomb of the Ancients", LIGHTMAGENTA, 14},
    {85, "SHLDA0", "Silver Shield (+100)", LIGHTMAGENTA, 20},
    {81, "PTN1B0", "Vial          (+10)", LIGHTMAGENTA, 10},
    {82, "PTN2B0", "Quartz Flask  (+25)", LIGHTMAGENTA, 14},
    {32, "SPHLA0", "Mystic Urn    (100)*", LIGHTMAGENTA, 20},
    {33, "ARTITRCH", "Torch (brighten)", LIGHTMAGENTA, 14},
    {30, "EGGCB0", "Morph Ovum ", LIGHTMAGENTA, 20},
    {83, "ARTISOAR", "Wings of Wrath", LIGHTMAGENTA, 20},
    {86, "PWBKA0", "Tome of Power", LIGHTMAGENTA, 20},
    {84, "ARTIINVU", "Ring of Invulnerability", LIGHTMAGENTA, 14},
    {35, "SPMPA0", "Map Scroll", LIGHTMAGENTA, 20},
    {31, "SHD2A0", "Enchanted Shield(+200)*", LIGHTMAGENTA, 16},
    {36, "ARTIATLP", "Chaos Device (Teleport)*", LIGHTMAGENTA, 20},
    {Header(0x8004), "WGNTA0", "Weapons", BLACK, 0},
    {2005, "WGNTA0", "Gauntlets Necromancer", BLUE, 20},
    {2001, "WBOWA0", "Ethereal CrossBow", BLUE, 20},
    {53, "WBLSA0", "Dragon's Claw", BLUE, 20},
    {2002, "WMCEA0", "Mace*", BLUE, 20},
    {2003, "WPHXA0", "Phoenix Rod*", BLUE, 20},
    {2004, "WSKLA0", "Hellstaff*", BLUE, 20},
    {Header(0x8005), "AMC2A0", "Ammunition", BLACK, 0},
    {10, "AMG1A0", "Wand Crystal", CYAN, 10},
    {12, "AMG2A0", "Crystal Geode", CYAN, 10},
    {18, "AMC1A0", "Ethereal Arrows", CYAN, 12},
    {19, "AMC2A0", "Quiver Arrows", CYAN, 16},
    {54, "AMB1B0", "Claw Orb", CYAN, 16},
    {55, "AMB2A0", "Claw Energy Orb", CYAN, 20},
    {13, "AMM1A0", "Mace Spheres*", CYAN, 20},
    {16, "AMM2A0", "Pile of Mace Spheres*", CYAN, 20},
    {20, "AMS1A0", "Lesser Runes  (Hellstaff)*", CYAN, 16},
    {21, "AMS2A0", "Greater Runes (Hellstaff)*", CYAN, 20},
    {22, "AMP1A0", "Flame Orb     (Phoenix)*", CYAN, 16},
    {23, "AMP2A0", "Inferno Orb   (Phoenix)*", CYAN, 20},
    {Header(0x8003), "IMPXB1", "Enemies", BLACK, 0},
    {66, "IMPXB1", "Gargoyle", RED, 16},
    {5, "IMPXC1", "Fire Gargoyle", RED, 16},
    {64, "KNIGG1", "Undead Warrior", RED, 20},
    {65, "KNIGD1", "Undead Warrior Ghost", RED, 20},
    {68, "MUMMA1", "Golem", RED, 20},
    {69, "MUMMB1", "Golem Ghost", RED, 20},
    {45, "MUMMY1", "NitroGolem", RED, 20},
    {46, "MUMMX5", "Golem Boss Ghost", RED, 20},
    {6, "HEADA1", "IronLich", RED, 20},
    {15, "WZRDC1", "Disciple", RED, 24},
    {9, "MNTRA1", "Maulotaur*", RED, 24},
    {70, "BEASI1", "WereDragon*", RED, 24},
    {90, "CLNKE1", "SabreClaw*", RED, 30},
    {92, "SNKEA2", "Ophidian*", RED, 30},
    {7, "SOR2E0", "DSparil*", RED, 24},
    {56, "SOR2I0", "DSparil Spot*", RED, 20},
    {Header(0x8008), "SMPLA0", "Decorations", BLACK, 0},
    {94, "KGZBA0", "Blue   Orb+Statue", BROWN, 20},
    {95, "KGZGA0", "Green  Orb+Statue", BROWN, 20},
    {96, "KGZYA0", "Yellow Orb+Statue", BROWN, 20},
    {44, "BARLA0", "Barrel", BROWN, 16},
    {29, "SMPLA0", "Small Pillar", BROWN, 16},
    {47, "BRPLA0", "Brown Pillar*", BROWN, 20},
    {48, "MOS1A0", "Moss 1*", BROWN, 20},
    {49, "MOS2A0", "Moss 2*", BROWN, 20},
    {Header(0x8009), "TRCHC0", "Light Sources", BLACK, 0},
    {27, "SRTCA0", "Serpent Torch", WHITE, 16},
    {28, "CHDLA0", "Chandelier", WHITE, 24},
    {50, "WTRHA0", "Torch (from Ceiling)", WHITE, 16},
    {76, "KFR1D0", "Squatting Man", WHITE, 24},
    {Header(0x800A), "SKH3A0", "Corpses", BLACK, 0},
    {17, "SKH1A0", "Hanging1 Head ", BROWN, 16},
    {24, "SKH2A0", "Hanging2 Head ", BROWN, 16},
    {25, "SKH3A0", "Hanging3 Head ", BROWN, 16},
    {26, "SKH4A0", "Hanging4 Head ", BROWN, 16},
    {51, "HCORA0", "Hanging Corpse*", BROWN, 20},
    {Header(0x800B), "STGSA0", "Geology", BLACK, 0},
    {37, "STGSA0", "Stalacmite Small", BROWN, 16},
    {38, "STGLA0", "Stalacmite Large", BROWN, 20},
    {39, "STCSA0", "Stalactite Small", BROWN, 16},
    {40, "STCLA0", "Stalactite Large", BROWN, 20},
    {87, "VLCOE0", "Volcano*", BROWN, 16},
    {43, "PPODP0", "Pod Generator", RED, 16},
    {2035, "PPODA0", "Pod (explodes)", RED, 20},
    {Header(0x800C), "FX15A1", "Ambient Sounds", BLACK, 0},
    {1202, "FX05G0", "Drops", LIGHTGRAY, 20},
    {1203, "FX14F0", "SlowFootSteps", LIGHTGRAY, 20},
    {1204, "FX00C0", "HeartBeat", LIGHTGRAY, 20},
    {1205, "FX02E0", "Bells", LIGHTGRAY, 20},
    {1208, "FX15A1", "Laughter", LIGHTGRAY, 20},
    {1209, "FX08D0", "FastFootsteps", LIGHTGRAY, 20},
    {1200, "FX15A2A8", "Scream*", LIGHTGRAY, 20},
    {1201, "IMPXX0", "Squish*", LIGHTGRAY, 20},
    {1206, "PUF4B0", "Growl*", LIGHTGRAY, 20},
    {1207, "FDTHM0", "Magic*", LIGHTGRAY, 20},
    {41, "WLLWTFL1", "Environ-Waterfall*", LIGHTGRAY, 20},
    {42, "FX07E0", "Environ-Wind", LIGHTGRAY, 20},
    {0, nullptr, nullptr, 0, 0},
};

// The first header, 0x8000, stands above "-- Normal", so type 0 counts one header. A null short
// name is filled from the first 16 characters of the description; a row needs its own where that
// cut says too little: 12 and 104 would both read "W1 Light Level =". Type 0 is a real row, so the
// end is marked by the null description of the closing row, not by its number. That row is the + 1
// in the size and must stay last.
constexpr LineDefTypeRow LineDefTypeTable[kLineDefTypeTableRows + 1] = {
    {Header(0x8000), "", nullptr},
    {0, "-- Normal", nullptr},
    {Header(0x8001), "Doors/Key", nullptr},
    {26, "DR OpenBlue   C6 wait 6, close", nullptr},
    {27, "DR OpenYellow C6 wait 6, close", nullptr},
    {28, "DR OpenRedKey C6 wait 6, close", nullptr},
    {32, "D1 OpenBlue     stays open", nullptr},
    {33, "D1 OpenRed      stays open", nullptr},
    {34, "D1 OpenYellow   stays open", nullptr},
    {Header(0x8002), "Doors/Open", nullptr},
    {1, "DR OpenDoor C6  wait 6, close", nullptr},
    {2, "W1 OpenDoor     stays open", nullptr},
    {4, "W1 OpenDoor C6  wait 6, close", nullptr},
    {29, "S1 OpenDoor C6  wait 6, close", nullptr},
    {31, "D1 OpenDoor     stays open", nullptr},
    {46, "G1 OpenDoor S   stays open, when shot", nullptr},
    {50, "S1 CloseDoor", nullptr},
    {61, "SR OpenDoor     stays open", nullptr},
    {63, "SR OpenDoor C6  wait 6, close", nullptr},
    {86, "WR OpenDoor     stays open", nullptr},
    {90, "WR OpenDoor C6  wait 6, close", nullptr},
    {100, "WR OpenDoor F   Fast", nullptr},
    {103, "S1 OpenDoor     stays open ?", nullptr},
    {Header(0x8003), "Doors/Close", nullptr},
    {3, "W1 CloseDoor", nullptr},
    {16, "W1 CloseDoor 30 seconds", nullptr},
    {42, "SR CloseDoor   *", nullptr},
    {75, "WR CloseDoor    ", nullptr},
    {76, "WR CloseDoor 30 seconds", nullptr},
    {Header(0x8004), "Ceilings", nullptr},
    {40, "W1 RaiseCeil ne= neighbor ceiling", nullptr},
    {41, "S1 LowerCeil fl to floor", nullptr},
    {43, "SR LowerCeil fl to floor", nullptr},
    {44, "W1 LowerCeil fl8 8 above floor", nullptr},
    {72, "WR LowerCeil fl8 8 above floor", nullptr},
    {Header(0x8005), "Crushers", nullptr},
    {6, "W1 Fast Crusher ceiling (slow damage)", nullptr},
    {25, "W1 Slow Crusher ceiling (fast damage)", nullptr},
    {49, "S1 Slow Crusher ceiling (fast damage)", nullptr},
    {56, "W1 CrusherFlr 8Ce< 8 below Ceiling", nullptr},
    {57, "W1 Stop Crusher ceiling", nullptr},
    {73, "WR Slow Crusher ceiling (fast damage)", nullptr},
    {74, "WR Stop Crusher ceiling", nullptr},
    {77, "WR Fast Crusher ceiling (slow damage)", nullptr},
    {Header(0x8007), "FloorRaiseCeil", nullptr},
    {5, "W1 RaiseFlr MC = min neighbor ceiling", nullptr},
    {24, "G1 RaiseFlr Ce = neighborCeil", nullptr},
    {55, "S1 RaiseFlr Ce<8 8 below neighbor Ceiling", nullptr},
    {91, "WR RaiseFlr Ce = neighbor Ceiling", nullptr},
    {64, "SR RaiseFlr Ce = neighbor Ceiling", nullptr},
    {65, "SR RaiseFlr Ce<8 8 below neighbor Ceiling", nullptr},
    {94, "WR RaiseFlr Ce<8 8 below neighbor ceiling", nullptr},
    {101, "S1 RaiseFlr NeC = min neighbor ceiling", nullptr},
    {Header(0x8008), "FloorRaiseFlr", nullptr},
    {14, "S1 RaiseFlr 32 T up 32, match neighbor txt/type", nullptr},
    {15, "S1 RaiseFlr 24 T up 24, match neighbor txt/type", nullptr},
    {18, "S1 RaiseFlr Ne = floor", nullptr},
    {20, "S1 RaiseFlr Te = floor, match txt/type", nullptr},
    {22, "W1 RaiseFlr Te =  floor, match txt/type", nullptr},
    {30, "W1 RaiseFlr Ne> 100-128 above ne floor", nullptr},
    {47, "G1 RaiseFlr Te = ne floor, match txt/type", nullptr},
    {58, "W1 RaiseFlr 24  ", nullptr},
    {59, "W1 RaiseFlr 24 Te match neighbor txt/type", nullptr},
    {66, "SR RaiseFlr 24 NeT match neighbor txt/type", nullptr},
    {67, "SR RaiseFlr32 Te up 32, match neighbor txt/type", nullptr},
    {69, "SR RaiseFlr Ne = neighbor Floor", nullptr},
    {92, "WR RaiseFlr 24  ", nullptr},
    {93, "WR RaiseFlr 24T up 24, match neighbor txt/type", nullptr},
    {95, "WR RaiseFlr NeT = neighborFloor, match txt/type", nullptr},
    {96, "WR RaiseFlr72/128", nullptr},
    {Header(0x8009), "FloorLower", nullptr},
    {9, "S1 Lower pillar raise Donut chg donut match txt", "S1 Lwr+Donut NeT"},
    {19, "W1 LowerFlr Ne= neighborFloor", nullptr},
    {21, "S1 LowerFlr Ce= wait 3, raise = neighbor ceiling", nullptr},
    {23, "S1 LowerFloor - min neighbor floor", "S1 LowerFlr Ne-"},
    {36, "W1 LowerFlr Ne>8 above max neighbor floor", nullptr},
    {37, "W1 LowerFlr Ne- min neighbor floor, match txt/type", nullptr},
    {38, "W1 LowerFlr Ne+ min neighbor floor", nullptr},
    {45, "SR LowerFlr Ne+ max neighbor floor*", nullptr},
    {60, "SR LowerFlr Ne- min neighbor floor*", nullptr},
    {68, "S? LowerFlr Te = neighbor floor, match txt/type", nullptr},
    {70, "SR LowerFlr Ne>8 8 above max neighbor floor", nullptr},
    {71, "S1 LowerFlr Ne>8 8 above max neighbor floor", nullptr},
    {82, "WR LowerFlr Ne-  min neighborFloor", nullptr},
    {83, "WR LowerFlr Ne+  max neighborFloor", nullptr},
    {84, "WR LowerFlr Ne-  min neighborFloor, match txt/type", nullptr},
    {85, "WR LowerFlr / Raise Ceiling", nullptr},
    {98, "WR LowerFlr Ne>8 8 above max neighbor floor", nullptr},
    {102, "S1 Lower Flr    ", nullptr},
    {Header(0x8006), "Stairs", nullptr},
    {7, "S1 RaiseStairs (rise 8)", nullptr},
    {107, "S1 RaiseStairs (rise 16)", nullptr},
    {8, "W1 RaiseStairs (rise 8)", nullptr},
    {106, "W1 RaiseStairs (rise 16)", nullptr},
    {Header(0x800A), "Lifts&Moving", nullptr},
    {10, "W1 LowerLift    (wait 3 , raise)", nullptr},
    {53, "W1 StartMovingFloor (up/down every 5 seconds)", nullptr},
    {54, "W1 Stop MovingFloor", nullptr},
    {62, "SR Lower Lift (wait 3, raise)", nullptr},
    {88, "WR Lower Lift (wait 3, raise)", nullptr},
    {87, "WR StartMovingFloor (up/down every 5 seconds)", nullptr},
    {89, "WR Stop MovingFloor", nullptr},
    {Header(0x800B), "Lights", nullptr},
    {12, "W1 Light Level = max neighbor light level", "W1 Lights max Ne"},
    {13, "W1 Lights ON   level goes to 255", nullptr},
    {17, "W1 Blink Light start (every sec)", nullptr},
    {35, "W1 Lights OFF  level goes to 0", nullptr},
    {79, "WR Lights OFF  level goes to 0", nullptr},
    {78, "WR Light Level = min neighbor light level", "WR Lights Min Ne"},
    {80, "WR Light Level = max neighbor light level", "WR Lights Max.Ne"},
    {81, "WR Lights ON   level goes to 255", nullptr},
    {104, "W1 Light Level = min neighbor light level", "W1 Lights Min Ne"},
    {Header(0x800C), "TelePort/End/Special", nullptr},
    {11, "S- End Level", nullptr},
    {105, "W- Secret Exit", nullptr},
    {39, "W1 Teleport (tagged sector unique-to TP thing)", nullptr},
    {48, "-- Animated wall (scroll left)", nullptr},
    {99, "-- Animated wall (scroll right)", nullptr},
    {51, "S- End Level   go to secret level", "S- Secretlevel"},
    {52, "W- End level go to next level", nullptr},
    {97, "WR Teleport (tagged sector unique-to TP thing)", nullptr},
    {0, nullptr, nullptr},
};

// Each type row carries a short name, because GetSectorTypeShortName hands it out with no cut text
// to fall back on; header rows may leave it null, since FindTypeRow never returns them. Rows need
// not be in number order inside a category: 12 and 13 sit beside the other strobe lights, ahead of
// 4. Moving a row across a header changes the category that lists it and its menu position.
constexpr SectorTypeRow SectorTypeTable[kSectorTypeTableRows + 1] = {
    {Header(0x8000), "", nullptr},
    {0, "Normal", "Normal"},
    {Header(0x8001), "Lights/Damage", nullptr},
    {1, "Flickering Light", "Flickering"},
    {2, "Fast Strobe Light", "Fast Strobe"},
    {3, "Slow Strobe Light", "Slow Strobe"},
    {12, "Sync Slow Strobe Light", "S Slow Strobe"},
    {13, "Sync Fast Strobe Light", "S Fast Strobe"},
    {4, "Lava Flow Damage", "Lava Flow"},
    {5, "Wimpy Lava Flow Damage", "Wimpy Lava"},
    {16, "Hefty Lava Flow Damage", "Hefty Lava"},
    {6, "Ceiling Crush & Raise*", "Ceil Crush/Raise"},
    {7, "Sludge Damage", "Sludge"},
    {8, "Glowing Light (between)", "Glowing"},
    {9, "Secret (credit if discovered)", "Secret"},
    {10, "Door Close in 30 *", "Door Close30"},
    {14, "Door Close / Raise in 5 Min*", "DoorRaise5"},
    {15, "Low Friction*", "Low Friction"},
    {Header(0x8002), "Scroll", nullptr},
    {21, "Scroll East Slow", "Scroll EastS"},
    {22, "Scroll East*", "Scroll East"},
    {23, "Scroll East Fast", "Scroll EastF"},
    {26, "Scroll North Slow*", "Scroll NorthS"},
    {27, "Scroll North*", "Scroll North"},
    {28, "Scroll North Fast*", "Scroll NorthF"},
    {31, "Scroll South Slow*", "Scroll SouthS"},
    {32, "Scroll South*", "Scroll South"},
    {33, "Scroll South Fast", "Scroll SouthF"},
    {36, "Scroll West Slow*", "Scroll WestS"},
    {37, "Scroll West*", "Scroll West"},
    {38, "Scroll West Fast", "Scroll WestF"},
    {Header(0x8003), "Winds", nullptr},
    {40, "Wind East Weak", "W East Wk"},
    {41, "Wind East", "W East"},
    {42, "Wind East Strong", "W East Strng"},
    {43, "Wind North Weak*", "W North Wk"},
    {44, "Wind North*", "W North"},
    {45, "Wind North Strong", "W North Strng"},
    {46, "Wind South Weak*", "W South Wk"},
    {47, "Wind South*", "W South"},
    {48, "Wind South Strong", "W South Strng"},
    {49, "Wind West Weak*", "W West Wk"},
    {50, "Wind West*", "W West"},
    {51, "Wind West Strong", "W West Strng"},
    {0, nullptr, nullptr},
};
// In the order of the flags text.
const LineDefFlagRow LineDefFlagTable[kLineDefFlagTableRows] = {
    {0x0100, "Automapped", "Ma"},       {0x0080, "Invisible", "In"},
    {0x0040, "Block Sound", "So"},      {0x0020, "Secret", "Se"},
    {0x0010, "LowerTx Unpegged", "Lo"}, {0x0008, "UpperTx Unpegged", "Up"},
    {0x0004, "Two-sided", "2S"},        {0x0002, "Monster Block", "Mo"},
    {0x0001, "Impassible", "Im"},
};

// The skill bits read as the game's skill levels 1 and 2, level 3, and
// levels 4 and 5.
const ThingOptionRow ThingOptionTable[kThingOptionTableRows] = {
    {0x0001, "12 "}, {0x0002, "3 "}, {0x0004, "45 "}, {0x0008, "Deaf "}, {0x0010, "Net "},
};

const ObjectKindNameRow ObjectKindNames[10] = {
    {1, "Thing"},   {2, "LineDef"}, {3, "SideDef"}, {4, "Vertex"}, {5, "Segment"},
    {6, "SSector"}, {7, "Node"},    {8, "Sector"},  {9, "Reject"}, {10, "Blockmap"},
};

// Has no rows for kinds 9 and 10, so GetObjectKindPluralName gives NoSuchTypeText for them
// although their singular names exist.
const ObjectKindNameRow ObjectKindPluralNames[8] = {
    {1, "Things"},   {2, "LineDefs"},    {3, "SideDefs"}, {4, "Vertices"},
    {5, "Segments"}, {6, "Seg-Sectors"}, {7, "Nodes"},    {8, "Sectors"},
};

namespace {

constexpr int kShortNameLength = 16;

struct ShortNameText {
    // The extra character holds the terminating NUL of a name cut at the full 16.
    char text[kShortNameLength + 1];
};

// The short names of LineDef rows that carry none, cut from their
// descriptions once, so the texts handed out never change.
constexpr std::array<ShortNameText, kLineDefTypeTableRows> BuildShortNames() {
    // The braces fill every text with NULs. The copy below writes at most indexes 0 to 15, so
    // index 16 stays NUL and each text is terminated without a separate step.
    std::array<ShortNameText, kLineDefTypeTableRows> names{};
    // Header rows and rows with their own short name are cut too; that keeps the index here equal
    // to the row index in LineDefTypeTable, on which GetLineDefTypeShortName relies. The closing
    // row, with its null description, lies beyond the count.
    for (int i = 0; i < kLineDefTypeTableRows; i++) {
        const char *d = LineDefTypeTable[i].description;
        // Type 26, "DR OpenBlue   C6 wait 6, close", becomes "DR OpenBlue   C6", exactly 16
        // characters; "S1 CloseDoor" has 12 and ends at its NUL.
        for (int k = 0; k < kShortNameLength && d[k] != '\0'; k++)
            names[i].text[k] = d[k];
    }
    return names;
}

// Computed at compile time and kept for the whole run, so pointers into it stay valid. A null
// description within the counted rows would fail the build, since reading through it is not a
// constant expression.
constexpr std::array<ShortNameText, kLineDefTypeTableRows> kCutShortNames = BuildShortNames();

// Header rows are skipped: a negative type read from a level is no type,
// not a category.
template <typename Row> int FindTypeRow(const Row *table, int16_t type) {
    if (IsCategoryHeader(type))
        return -1;
    // The end is recognised by the null description. Comparing numbers alone would match a Thing
    // type of 0 with the closing row; as it is, 0 is unknown for Things but finds "-- Normal" and
    // "Normal" in the other tables. If a number stood in two rows, the first would win.
    for (int i = 0; table[i].description != nullptr; i++)
        if (table[i].number == type)
            return i;
    return -1;
}

// Returns the index of the first row after the header and the number of rows up to the next
// header. For 0x8006 in ThingTypeTable the header is at index 11, so the result is {12, 3}: types
// 73, 79 and 80. A code that is not found gives {-1, 0}, which PickRow rejects.
template <typename Row> CategoryRows FindCategory(const Row *table, int header) {
    const int16_t number = CategoryHeaderNumber(header);
    // Refuses a code that converts to an ordinary number, which the loop could otherwise match to
    // a type row and then count the rows after it as a category.
    if (!IsCategoryHeader(number))
        return {-1, 0};
    for (int i = 0; table[i].description != nullptr; i++) {
        if (table[i].number != number)
            continue;
        int n = 0;
        // The description is tested first, so the count stops at the closing row; the last
        // category has no header after it to end it. Two headers in a row, such as "Exit" and
        // "Thing#", give n = 0.
        while (table[i + 1 + n].description != nullptr &&
               !IsCategoryHeader(table[i + 1 + n].number))
            n++;
        return {i + 1, n};
    }
    return {-1, 0};
}

// Counts the headers above the type's row, which gives the place of its category, from 1: Thing
// type 73 lies below 0x8001, 0x800E, 0x8002 and 0x8006, so 4. An unknown type has no row to stop
// at and counts all headers, which is the place of the last category: 13 in ThingTypeTable,
// "Ambient Sounds".
template <typename Row> int CategoryPosition(const Row *table, int16_t type) {
    const int row = FindTypeRow(table, type);
    int headers = 0;
    for (int i = 0; table[i].description != nullptr && (row < 0 || i < row); i++)
        if (IsCategoryHeader(table[i].number))
            headers++;
    return headers;
}

// These tables have no closing row, so the caller passes the size. Null for an unknown kind leaves
// each caller to choose its own text.
const char *FindKindName(const ObjectKindNameRow *table, int rows, int kind) {
    for (int i = 0; i < rows; i++)
        if (table[i].kind == kind)
            return table[i].name;
    return nullptr;
}

} // namespace

// Kinds outside 1 to 10 give "<ObjTypeName>", so the result is never null.
const char *GetObjectKindName(int kind) {
    const char *name =
        FindKindName(ObjectKindNames, static_cast<int>(std::size(ObjectKindNames)), kind);
    return name != nullptr ? name : "<ObjTypeName>";
}

const char *GetObjectKindPluralName(int kind) {
    const char *name = FindKindName(ObjectKindPluralNames,
                                    static_cast<int>(std::size(ObjectKindPluralNames)), kind);
    return name != nullptr ? name : NoSuchTypeText;
}

// Header numbers get NoSuchTypeText as well, since FindTypeRow turns them away; the result is
// never null and can be printed directly, as DrawThingDialog does.
const char *GetThingDescription(int16_t type) {
    const int i = FindTypeRow(ThingTypeTable, type);
    return i >= 0 ? ThingTypeTable[i].description : NoSuchTypeText;
}

const char *GetThingSprite(int16_t type) {
    const int i = FindTypeRow(ThingTypeTable, type);
    return i >= 0 ? ThingTypeTable[i].sprite : NoSuchTypeText;
}

// Unknown types are WHITE, which the table also uses for the light sources, so the colour does not
// tell whether a type is known; IsKnownThingType does.
int16_t ThingTypeColour(int16_t type) {
    const int i = FindTypeRow(ThingTypeTable, type);
    return i >= 0 ? ThingTypeTable[i].colour : static_cast<int16_t>(WHITE);
}

int16_t ThingTypeRadius(int16_t type) {
    const int i = FindTypeRow(ThingTypeTable, type);
    return i >= 0 ? ThingTypeTable[i].radius : static_cast<int16_t>(16);
}

bool IsKnownThingType(int16_t type) { return FindTypeRow(ThingTypeTable, type) >= 0; }

// Three outcomes: type 12 has its own short name, "W1 Lights max Ne"; type 26 has none and gets
// the cut "DR OpenBlue   C6"; a type with no row gets NoSuchTypeText.
const char *GetLineDefTypeShortName(int16_t type) {
    const int i = FindTypeRow(LineDefTypeTable, type);
    if (i < 0)
        return NoSuchTypeText;
    if (LineDefTypeTable[i].shortName != nullptr)
        return LineDefTypeTable[i].shortName;
    return kCutShortNames[i].text;
}

bool IsKnownLineDefType(int16_t type) { return FindTypeRow(LineDefTypeTable, type) >= 0; }

const char *GetSectorTypeShortName(int16_t type) {
    const int i = FindTypeRow(SectorTypeTable, type);
    return i >= 0 ? SectorTypeTable[i].shortName : NoSuchTypeText;
}

bool IsKnownSectorType(int16_t type) { return FindTypeRow(SectorTypeTable, type) >= 0; }

// One piece per flag in table order: its two-letter abbreviation when set, a single "-" when
// clear. The uncut text is therefore 9 characters plus one for each set flag, and the places
// shift: 0x0001 gives "--------Im", ten characters.
std::string GetLineDefFlagsText(int16_t flags) {
    std::string text;
    for (const LineDefFlagRow &row : LineDefFlagTable)
        text += (flags & row.mask) != 0 ? row.abbreviation : "-";
    // Four set flags make 13 characters and still fit. Five make 14: 0x001F builds
    // "----LoUp2SMoIm", which becomes "----LoUp2SMoI|". The bar shows that text was cut, and the
    // result never exceeds 14 characters.
    if (text.size() > 13) {
        text.resize(13);
        text += '|';
    }
    return text;
}

// n counts bits from 1, the lowest: 1 is "Impassible" and 9 is "Automapped". Numbers 10 to 16 pass
// the range test but match no row, and get NoSuchTypeText at the end.
const char *GetLineDefFlagName(int n) {
    if (n < 1 || n > 16)
        return NoSuchTypeText;
    for (const LineDefFlagRow &row : LineDefFlagTable)
        if (IsFlagBitSet(row.mask, n))
            return row.name;
    return NoSuchTypeText;
}

bool IsFlagBitSet(int16_t flags, int n) {
    if (n < 1 || n > 16)
        return false;
    // The cast drops the sign first, so a value with bit 16 set is shifted as a positive number:
    // -32768 becomes 0x8000, and shifting by 15 leaves 1. The range test keeps the shift between 0
    // and 15.
    return ((static_cast<uint16_t>(flags) >> (n - 1)) & 1u) != 0;
}

// Clear options add nothing, unlike in GetLineDefFlagsText, and each piece ends in a space: 0x0005
// gives "12 45 ", with the trailing space kept. No option gives an empty string, and bits above
// 0x0010 are ignored.
std::string GetThingOptionsText(int16_t options) {
    std::string text;
    for (const ThingOptionRow &row : ThingOptionTable)
        if ((options & row.mask) != 0)
            text += row.abbreviation;
    return text;
}

// Matches the eight exact angles with no wrapping or rounding, unlike AngleButton: 360, -90 and
// 100 all reach the default.
const char *AngleLabel(int angle) {
    switch (angle) {
    case 0: return "E";
    case 45: return "NE";
    case 90: return "N";
    case 135: return "NW";
    case 180: return "W";
    case 225: return "SW";
    case 270: return "S";
    case 315: return "SE";
    default: return "<?\?>";
    }
}

// Header codes mean something only together with a table: 0x8001 is "Exit" here, "Doors/Key" in
// LineDefTypeTable and "Lights/Damage" in SectorTypeTable.
CategoryRows FindThingCategory(int header) { return FindCategory(ThingTypeTable, header); }

CategoryRows FindLineDefCategory(int header) { return FindCategory(LineDefTypeTable, header); }

CategoryRows FindSectorCategory(int header) { return FindCategory(SectorTypeTable, header); }

// Usable as a menu item as it stands, because "Exit" and "Thing#" have header rows of their own in
// ThingTypeTable: type 1 gives 3, "Player Start/Teleport".
int ThingCategoryPosition(int16_t type) { return CategoryPosition(ThingTypeTable, type); }

// RunTypeMenu adds 1, since this table has a header for "-- Normal" but none for "Exit": type 0
// gives 1 and so item 2.
int LineDefCategoryPosition(int16_t type) { return CategoryPosition(LineDefTypeTable, type); }

// Type 40 gives 4, and the 1 added by RunTypeMenu makes it item 5, "Winds". An unknown type also
// gives 4, so the menu starts there too.
int SectorCategoryPosition(int16_t type) { return CategoryPosition(SectorTypeTable, type); }
