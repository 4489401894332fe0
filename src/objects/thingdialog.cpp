// The Thing dialog (angle, skill and option bits, type) and the Thing type
// menu with its category sprites.
#include <cstdio>
#include <string>
#include <vector>

#include "dialogs/form.h"
#include "dialogs/inputs.h"
#include "dialogs/menus.h"
#include "level/levelmodel.h"
#include "objects/infopanel.h"
#include "objects/objectdialogs.h"
#include "objects/typetables.h"
#include "platform/graph.h"
#include "screen/drawing.h"
#include "screen/graphics.h"
#include "screen/keys.h"
#include "screen/pointer.h"

namespace {

// One radio per 45 degrees. They are the form's first items, so an item number below kRadios is
// also the angle index.
constexpr int kRadios = 8;
constexpr int kOptions = 5;

// The Thing type menu's items after "Exit" and "Enter a Thing#", with the
// category each lists and that list's title.
struct ThingCategory {
    const char *item;
    int code;
    const char *title;
};
// The order must be that of the header rows in ThingTypeTable from the third on: the menu position
// and the preview sprite are both found by counting headers, so a swapped row would open on and
// show the wrong category.
const ThingCategory kThingCategories[] = {
    {"Player Start/Teleport", 0x8002, "Player Starts"},
    {"Keys", 0x8006, "Keys"},
    {"Equipment", 0x8007, "Equipment"},
    {"Weapons", 0x8004, "Weapons"},
    {"Ammunition", 0x8005, "Ammunition"},
    {"Enemies", 0x8003, "Enemies"},
    {"Decorations", 0x8008, "Decorations"},
    {"Light Sources", 0x8009, "Light Sources"},
    {"Corpses", 0x800A, "Corpses"},
    {"Geology/Pods", 0x800B, "Geology"},
    {"Ambient Sounds", 0x800C, "Sounds"},
};

// The sprite of the k-th header row of the Thing table.
const char *HeaderSprite(int k) {
    // k goes down on header rows alone, because && skips the decrement elsewhere. With k = 2, the
    // "Exit" and "Thing#" headers use it up and "PLAYA1" of "Starts" is returned.
    for (int i = 0; ThingTypeTable[i].description; i++)
        if (IsCategoryHeader(ThingTypeTable[i].number) && k-- == 0)
            return ThingTypeTable[i].sprite;
    return "";
}

// A highlighted category shows its header's sprite, every time.
void CategoryPreview(int, int, int, int item) {
    int cw = CharWidth, ch = CharHeight;
    // Remembered so that a pointer already hidden before the preview is not shown by it.
    bool hidden = PointerHidden;
    HidePointer();
    DrawSpriteFrame({27 * cw, 33 * cw, 30 * ch, 36 * ch}, HeaderSprite(item), LIGHTGRAY);
    if (!hidden)
        ShowPointer();
}

// Draws everything but the form's own items. The type text and sprite are read from ThingArray at
// each call, so EditThings calls it again after the type menu.
void DrawThingDialog(int x, int y, int t) {
    int cw = CharWidth, ch = CharHeight;
    HidePointer();
    DrawRaisedPanel(int16_t(x + 4 * cw), int16_t(y + ch), int16_t(x + 68 * cw),
                    int16_t(y + 53 * ch));
    DrawSunkenPanel(int16_t(x + 5 * cw), int16_t(y + 2 * ch), int16_t(x + 67 * cw),
                    int16_t(y + 52 * ch), LIGHTGRAY);
    DrawLabel(int16_t(x + 9 * cw), int16_t(y + 3 * ch), "Angle");
    DrawLabel(int16_t(x + 23 * cw), int16_t(y + 3 * ch), "Skill");
    UseColor(BLACK);
    DrawText(int16_t(x + 35 * cw), int16_t(y + 3 * ch), "%s",
             GetThingDescription(ThingArray[t].type));
    UseColor(BLUE);
    DrawText(int16_t(x + 6 * cw), int16_t(y + 50 * ch), "Thing %d", t);
    DrawSpriteFrame({x + 6 * cw, x + 33 * cw, y + 30 * ch, y + 48 * ch},
                    GetThingSprite(ThingArray[t].type), LIGHTGRAY);
    UseColor(BLACK);
    ShowPointer();
}

} // namespace

// Gives 0 to 7 for any angle, rounding down: 100 gives 2 (N), while -90 becomes 270 and gives 6
// (S).
int AngleButton(int angle) {
    int a = angle % 360;
    if (a < 0)
        a += 360;
    return a / 45;
}

// The first Thing takes both values in any case; the rest take options or angle only when the
// matching change-all argument is set. Later entries with numbers past the array are skipped.
void ApplyThingChanges(ObjectSelection list, int button, int16_t options, bool changeAllSkills,
                       bool changeAllAngles) {
    if (!list || list->objnum >= ThingCount)
        return;
    int16_t angle = int16_t(45 * (button & 7));
    // The flags are replaced whole, so bits above the five options are cleared, not kept.
    options = int16_t(options & 0x001F);
    ThingArray[list->objnum].angle = angle;
    ThingArray[list->objnum].flags = options;
    for (SelectionEntry *e = list; e; e = e->next) {
        if (e->objnum >= ThingCount)
            continue;
        if (changeAllSkills)
            ThingArray[e->objnum].flags = options;
        if (changeAllAngles)
            ThingArray[e->objnum].angle = angle;
    }
    LevelChanged = true;
}

// Angle and options are edited in locals and written by ApplyThingChanges after Ok; Cancel drops
// them. A type picked through "Change Type" is written at once and stays after Cancel.
void EditThings(int x, int y, ObjectSelection list) {
    if (!list || list->objnum >= ThingCount)
        return;
    int t = list->objnum;
    ShowObjectInfo(t);
    int cw = CharWidth, ch = CharHeight;
    int16_t radio[kRadios] = {}, option[kOptions] = {}, allSkills = 0, allAngles = 0,
            changeType = 0;
    // An angle off the eight directions is snapped on Ok: 100 lights N, and 90 is written back.
    radio[AngleButton(ThingArray[t].angle)] = 1;
    for (int n = 1; n <= kOptions; n++)
        option[n - 1] = IsThingOptionSet(int16_t(t), n) ? 1 : 0;
    // The loop below tells items apart by position: the eight angles first, then the on/off boxes,
    // with "Change Type" last. The values point at the locals above.
    std::vector<FormItem> items = {
        {"E ", 80, 40, &radio[0], kFormCheckBox},
        {"NE", 70, 10, &radio[1], kFormCheckBox},
        {"N ", 40, 0, &radio[2], kFormCheckBox},
        {"NW", 10, 10, &radio[3], kFormCheckBox},
        {"W ", 0, 40, &radio[4], kFormCheckBox},
        {"SW", 10, 70, &radio[5], kFormCheckBox},
        {"S ", 40, 80, &radio[6], kFormCheckBox},
        {"SE", 70, 70, &radio[7], kFormCheckBox},
        {"Easy", 140, 0, &option[0], kFormCheckBox},
        {"Medium", 140, 20, &option[1], kFormCheckBox},
        {"Hard", 140, 40, &option[2], kFormCheckBox},
        {"Deaf", 140, 60, &option[3], kFormCheckBox},
        {"Net", 140, 80, &option[4], kFormCheckBox},
        {"Change All Skills", 0, 104, &allSkills, kFormCheckBox},
        {"Change All Angles", 0, 122, &allAngles, kFormCheckBox},
        {"Change Type", 0, 164, &changeType, kFormPushButton},
    };
    const int kChangeType = int(items.size()) - 1;
    int okX = x + 20 * cw, okY = y + 24 * ch;
    FormButton ok{"_Ok", kKeyEnter, okX, okY, okX + 8 * cw, okY + 2 * ch + 4};
    FormButton cancel{"_Cancel", kKeyEscape, okX, okY + 3 * ch, okX + 8 * cw, okY + 5 * ch + 4};
    int baseX = x + 6 * cw, baseY = y + 6 * ch;
    DrawThingDialog(x, y, t);
    int focused = 0;
    for (;;) {
        int r = RunFormUntilActivated(&focused, ok, cancel, baseX, baseY, items);
        if (r == -2)
            return;
        if (r == -1)
            break;
        if (r < kRadios) {
            for (int16_t &b : radio)
                b = 0;
            radio[r] = 1;
        } else if (r < kChangeType) {
            *items[size_t(r)].value = int16_t(!*items[size_t(r)].value);
        } else {
            PickThingType(x + 35 * cw, y + 6 * ch, list, 0);
            DrawThingDialog(x, y, t);
        }
    }
    // Stops at 7 even with no radio set, so button stays a valid index.
    int button = 0;
    while (button < kRadios - 1 && !radio[button])
        button++;
    int16_t options = 0;
    // Box n is bit n: Easy and Hard together give 1 + 4 = 5.
    for (int n = 0; n < kOptions; n++)
        if (option[n])
            options = int16_t(options | (1 << n));
    ApplyThingChanges(list, button, options, allSkills != 0, allAngles != 0);
}

void PickThingType(int x, int y, ObjectSelection list, int) {
    std::vector<std::string> texts = {"Exit", "Enter a Thing#"};
    for (const ThingCategory &c : kThingCategories)
        texts.push_back(c.item);
    while (list && list->objnum < ThingCount) {
        int first = list->objnum;
        int current = ThingArray[first].type;
        // The count of headers up to the type is also the menu item: type 73 has four, and item 4
        // is "Keys".
        int choice = CallbackMenu(x, y, true, ThingCategoryPosition(int16_t(current)),
                                  CategoryPreview, nullptr, "Category", texts);
        if (choice <= 1)
            return;
        int type = -1;
        if (choice == 2) {
            int16_t value = int16_t(current);
            if (InputNumbers(-1, -1, "Thing", {{"Type", 0, 9999, &value}}))
                type = value;
        } else {
            // Items 1 and 2 are not categories, so item 3 is index 0.
            const ThingCategory &c = kThingCategories[choice - 3];
            type = PickCategoryRow(x + 4 * CharWidth, y + 13 * CharHeight, current, kThingTypes,
                                   c.code, c.title);
        }
        // Covers a cancelled box or list (-1) and a typed 0, which the box allows; the menu opens
        // again with nothing changed.
        if (type < 1)
            continue;
        for (SelectionEntry *e = list; e; e = e->next)
            if (e->objnum < ThingCount)
                ThingArray[e->objnum].type = int16_t(type);
        LevelChanged = true;
        ShowObjectInfo(first);
    }
}
