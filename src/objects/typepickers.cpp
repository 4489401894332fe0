// The type pickers: the rows of one category of a type table, and the
// LineDef and Sector type menus. (The Thing type menu, with its sprites,
// is beside the Thing dialog.)
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "dialogs/inputs.h"
#include "dialogs/menus.h"
#include "level/levelmodel.h"
#include "objects/infopanel.h"
#include "objects/objectdialogs.h"
#include "objects/typetables.h"
#include "screen/graphics.h"
#include "screen/pointer.h"

namespace {

// PickRow cuts a category with more rows than its limit; the rows past it are not listed.
constexpr int kMaxThingRows = 30;
constexpr int kMaxTypeRows = 32;

// The Thing list's sprite preview: the rows listed and the sprite drawn
// last, for the menu's callback.
const ThingTypeRow *listedThings = nullptr;
char listedSprite[9] = "";

// Skips the drawing while the highlighted row has the sprite already shown. PickRow clears
// listedSprite before each Thing menu, so a new list does not inherit the last one's sprite.
void ThingRowPreview(int, int, int, int item) {
    const char *sprite = listedThings[item].sprite;
    if (std::strncmp(listedSprite, sprite, 8) == 0)
        return;
    std::snprintf(listedSprite, sizeof listedSprite, "%.8s", sprite);
    int cw = CharWidth, ch = CharHeight;
    bool hidden = PointerHidden;
    HidePointer();
    DrawSpriteFrame({6 * cw, 33 * cw, 30 * ch, 48 * ch}, sprite, LIGHTGRAY);
    if (!hidden)
        ShowPointer();
}

// Returns the type number of the chosen row, or -1 when the menu is left, the category is not
// found or it has no rows.
template <typename Row>
int PickRow(int x, int y, int current, const Row *table, CategoryRows rows, int most,
            const char *title) {
    int n = rows.count < most ? rows.count : most;
    if (rows.first < 0 || n <= 0)
        return -1;
    std::vector<std::string> texts;
    std::vector<const int16_t *> values;
    int initial = 0;
    for (int i = 0; i < n; i++) {
        const Row &row = table[rows.first + i];
        texts.push_back(EscapePercent(row.description));
        values.push_back(&row.number);
        // Menu items count from 1, leaving 0 to mean that the current type is not among the listed
        // rows; the first match is kept.
        if (initial == 0 && row.number == current)
            initial = i + 1;
    }
    int choice;
    // This must be if constexpr, not a plain if: listedThings accepts only Thing rows, so the
    // branch would not compile for the other tables.
    if constexpr (std::is_same_v<Row, ThingTypeRow>) {
        // Set before the menu opens, because the preview callback indexes listedThings while the
        // menu runs.
        listedThings = &table[rows.first];
        listedSprite[0] = 0;
        choice =
            CallbackMenu(x, y, true, initial ? initial : 1, ThingRowPreview, nullptr, title, texts);
    } else {
        // No row of the category carries the type: asked to start one
        // past the last entry, the menu starts on its first.
        choice = RunMenu(x, y, true, initial ? initial : n + 1, nullptr, title, n, nullptr, texts,
                         values.data(), nullptr, nullptr);
    }
    return choice >= 1 ? table[rows.first + choice - 1].number : -1;
}

// A number box titled title with the one field "Type", 0 to 9999; -1 when
// cancelled.
int AskTypeNumber(const char *title, int start) {
    int16_t value = int16_t(start);
    if (!InputNumbers(-1, -1, title, {{"Type", 0, 9999, &value}}))
        return -1;
    return value;
}

struct Category {
    const char *item;
    // The header code that PickCategoryRow looks up in the type table, not a type number.
    int code;
    const char *title;
};

// Same order as the headers in LineDefTypeTable, with "Stairs" (0x8006) after 0x8009: RunTypeMenu
// finds its starting item by counting headers.
const Category kLineDefCategories[] = {
    {"Door (keys)", 0x8001, "DoorKey"},
    {"Door (open)", 0x8002, "DoorOpen"},
    {"Door (close)", 0x8003, "DoorClose"},
    {"Ceilings", 0x8004, "Ceilings"},
    {"Crushers", 0x8005, "Crushers"},
    {"Floors raise Ceil", 0x8007, "FloorRaiseCeil"},
    {"Floors raise Floor", 0x8008, "FloorRaiseFlr"},
    {"Floors lower", 0x8009, "FloorLower"},
    {"Stairs", 0x8006, "Stairs"},
    {"Lifts & Moving", 0x800A, "Lifts & Moving"},
    {"Lights", 0x800B, "Lights"},
    {"Special", 0x800C, "Teleport/End/Special"},
};

const Category kSectorCategories[] = {
    {"Lights/Damage", 0x8001, "Lights/Damage"},
    {"Scrolls", 0x8002, "Scrolls"},
    {"Winds", 0x8003, "Winds"},
};

// The menu of "Exit", "Normal", the categories and "Decimal value": each
// type chosen goes to every object of the list, until "Exit" or Escape.
template <size_t N>
void RunTypeMenu(int x, int y, ObjectSelection list, const char *title, const char *numberTitle,
                 TypeTableKind table, const Category (&categories)[N], int16_t &(*field)(int),
                 int (*position)(int16_t)) {
    std::vector<std::string> texts = {"Exit", "Normal"};
    for (const Category &c : categories)
        texts.push_back(c.item);
    texts.push_back("Decimal value");
    // Items count from 1, so the size is the number of the last one: 2 + 12 + 1 = 15 for LineDefs,
    // 6 for Sectors.
    const int decimal = int(texts.size());
    while (list) {
        int first = list->objnum;
        int current = field(first);
        // One is added for "Exit", which has no header in these tables. Type 26 has two headers
        // before it, 0x8000 and 0x8001, giving item 3, "Door (keys)".
        int choice = SimpleMenu(x, y, true, position(int16_t(current)) + 1, nullptr, title, texts);
        if (choice <= 1)
            return;
        int type = -1;
        if (choice == 2)
            type = 0;
        else if (choice == decimal)
            type = AskTypeNumber(numberTitle, current);
        else {
            const Category &c = categories[choice - 3];
            type = PickCategoryRow(x + 4 * CharWidth, y + 13 * CharHeight, current, table, c.code,
                                   c.title);
        }
        // Unlike in the Thing menu, 0 is a real choice here, "Normal"; -1 means cancelled, and the
        // menu opens again.
        if (type < 0)
            continue;
        // No range check here: each number must fit the array before the call. EditSectors checks
        // its list with ListFits.
        for (SelectionEntry *e = list; e; e = e->next)
            field(e->objnum) = int16_t(type);
        LevelChanged = true;
        ShowObjectInfo(first);
    }
}

// A reference, so RunTypeMenu both reads and assigns the type through the same function.
int16_t &LineDefType(int n) { return LineDefArray[n].type; }
int16_t &SectorType(int n) { return SectorArray[n].special; }

} // namespace

// Pairs each table with its own category search and row limit; any kind but Things and LineDefs is
// taken as Sectors.
int PickCategoryRow(int x, int y, int current, TypeTableKind table, int category,
                    const char *title) {
    switch (table) {
    case kThingTypes:
        return PickRow(x, y, current, ThingTypeTable, FindThingCategory(category), kMaxThingRows,
                       title);
    case kLineDefTypes:
        return PickRow(x, y, current, LineDefTypeTable, FindLineDefCategory(category), kMaxTypeRows,
                       title);
    default:
        return PickRow(x, y, current, SectorTypeTable, FindSectorCategory(category), kMaxTypeRows,
                       title);
    }
}

void PickLineDefType(int x, int y, ObjectSelection list) {
    RunTypeMenu(x + 41 * CharWidth, y + 2 * CharHeight, list, "LineDef Type", "LineDef",
                kLineDefTypes, kLineDefCategories, LineDefType, LineDefCategoryPosition);
}

void PickSectorType(int x, int y, ObjectSelection list) {
    RunTypeMenu(x + 36 * CharWidth, y + 2 * CharHeight, list, "Sector Type", "Sector", kSectorTypes,
                kSectorCategories, SectorType, SectorCategoryPosition);
}
