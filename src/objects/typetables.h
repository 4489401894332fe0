// The game's constant tables of Thing, LineDef and Sector types, the names of
// the LineDef flag bits and Thing option bits, the object kind names, and the
// lookups through which the rest of the editor reads them.
//
// A type table is an ordered array of rows closed by a terminating row whose
// description is null. A category header row carries 0x8000 + the category
// code (negative as a 16-bit number); the rows after it up to the next header
// belong to that category. Ordinary rows carry the type numbers stored in the
// level's lumps, which are never negative.
#pragma once

#include <cstdint>
#include <string>

// The number of a category header row, from its code as written (0x8001).
constexpr int16_t CategoryHeaderNumber(int code) { return static_cast<int16_t>(code); }

constexpr bool IsCategoryHeader(int16_t number) { return number < 0; }

struct ThingTypeRow {
    int16_t number;
    const char *sprite; // sprite lump shown as the type's picture
    const char *description;
    int16_t colour; // logical colour of the Thing on the map
    int16_t radius; // map units, for drawing and picking
};

struct LineDefTypeRow {
    int16_t number;
    const char *description;
    const char *shortName; // null: the first 16 characters of the description
};

struct SectorTypeRow {
    int16_t number;
    const char *description;
    const char *shortName; // null only in header rows
};

struct LineDefFlagRow {
    int16_t mask;
    const char *name;
    const char *abbreviation;
};

struct ThingOptionRow {
    int16_t mask;
    const char *abbreviation; // ends in one blank
};

struct ObjectKindNameRow {
    int16_t kind; // an ObjectKind value
    const char *name;
};

// Rows of each table, not counting its terminating row.
inline constexpr int kThingTypeTableRows = 13 + 96;
inline constexpr int kLineDefTypeTableRows = 13 + 108;
inline constexpr int kSectorTypeTableRows = 4 + 40;
inline constexpr int kLineDefFlagTableRows = 9;
inline constexpr int kThingOptionTableRows = 5;

extern const ThingTypeRow ThingTypeTable[kThingTypeTableRows + 1];
extern const LineDefTypeRow LineDefTypeTable[kLineDefTypeTableRows + 1];
extern const SectorTypeRow SectorTypeTable[kSectorTypeTableRows + 1];
extern const LineDefFlagRow LineDefFlagTable[kLineDefFlagTableRows];
extern const ThingOptionRow ThingOptionTable[kThingOptionTableRows];
extern const ObjectKindNameRow ObjectKindNames[10];
extern const ObjectKindNameRow ObjectKindPluralNames[8];

// "<?unknown>?": what the description, sprite and short-name lookups give for
// a number that no row carries.
extern const char NoSuchTypeText[];

// Kind names; "<ObjTypeName>" for a kind not in the table.
const char *GetObjectKindName(int kind);
// NoSuchTypeText for Reject, Blockmap and kinds not in the table.
const char *GetObjectKindPluralName(int kind);

// Thing type lookups. A number that no ordinary row carries gives
// NoSuchTypeText, colour WHITE and radius 16.
const char *GetThingDescription(int16_t type);
const char *GetThingSprite(int16_t type);
int16_t ThingTypeColour(int16_t type);
int16_t ThingTypeRadius(int16_t type);
bool IsKnownThingType(int16_t type);

// The row's short name, or its first 16 characters when it has none.
const char *GetLineDefTypeShortName(int16_t type);
bool IsKnownLineDefType(int16_t type);

const char *GetSectorTypeShortName(int16_t type);
bool IsKnownSectorType(int16_t type);

// One abbreviation or "-" per LineDefFlagTable row, cut to 13 characters
// plus "|" when longer.
std::string GetLineDefFlagsText(int16_t flags);
// Name of the first flag row whose mask has bit (n - 1) set, n from 1 to 9.
const char *GetLineDefFlagName(int n);
// Whether bit (n - 1) of a flags word is set; false for n outside 1 to 16.
bool IsFlagBitSet(int16_t flags, int n);
// Bit n of a LineDef's flags in the level model; false for a LineDef
// number outside the level.
bool IsLineDefFlagSet(int16_t lineDef, int n);

// The abbreviations of the set option bits, joined; higher bits not shown.
std::string GetThingOptionsText(int16_t options);
// Bit n of a Thing's options in the level model; false for a Thing number
// outside the level.
bool IsThingOptionSet(int16_t thing, int n);

// Compass name of the eight multiples of 45 degrees from 0 to 315; "<??>"
// for any other angle.
const char *AngleLabel(int angle);

// Where the rows of one category sit in their table: rows first to
// first + count - 1. An absent header gives first -1, count 0.
struct CategoryRows {
    int first;
    int count;
};

// Category lookups by header number as written (0x8002).
CategoryRows FindThingCategory(int header);
CategoryRows FindLineDefCategory(int header);
CategoryRows FindSectorCategory(int header);

// The number of header rows above the first row carrying the type; the
// number of all header rows when no row carries it. The type pickers open
// on this position.
int ThingCategoryPosition(int16_t type);
int LineDefCategoryPosition(int16_t type);
int SectorCategoryPosition(int16_t type);
