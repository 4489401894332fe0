// The LineDef dialog: the LineDef/SideDef menu, the flags dialog, the tag
// and SideDef reference prompts, and the SideDef menu over a SideDef list.
#include <cstdio>
#include <string>
#include <vector>

#include "dialogs/form.h"
#include "dialogs/inputs.h"
#include "dialogs/menus.h"
#include "level/levelmodel.h"
#include "mapedit/editstate.h"
#include "objects/infopanel.h"
#include "objects/objectdialogs.h"
#include "objects/typetables.h"
#include "operations/geometryops.h"
#include "operations/objectlifetime.h"
#include "screen/drawing.h"
#include "screen/graphics.h"
#include "screen/keys.h"
#include "screen/pointer.h"
#include "textures/namelists.h"
#include "textures/pickers.h"
#include "wad/wadformat.h"

namespace {

// The boxes stand for bits 0 to 8 of the flag word: box n, counted from 1 for IsLineDefFlagSet and
// GetLineDefFlagName, is bit n - 1.
constexpr int kFlagBoxes = 9;
constexpr int16_t kTwoSided = 0x0004;

// Reference fields hold -1 for no SideDef, so both ends are checked before a number is used as an
// index.
bool ValidSideDef(int n) { return n >= 0 && n < SideDefCount; }

// Returns a reference into LineDefArray, so an assignment through it changes the level. Every side
// other than 1 means the second field, and the caller must have checked lineDef.
int16_t &SideField(int lineDef, int side) {
    return side == 1 ? LineDefArray[lineDef].sideDef1 : LineDefArray[lineDef].sideDef2;
}

// Ticks are kept in local copies that start from the first LineDef and reach the level only after
// Ok. Types chosen through "Change Type" are written by PickLineDefType at once, so Cancel does
// not take them back.
void FlagsDialog(int x, int y, ObjectSelection list) {
    int first = list->objnum, cw = CharWidth, ch = CharHeight;
    int16_t flag[kFlagBoxes] = {}, changeAll = 0, changeType = 0;
    for (int n = 1; n <= kFlagBoxes; n++)
        flag[n - 1] = IsLineDefFlagSet(int16_t(first), n) ? 1 : 0;
    const int offsets[kFlagBoxes][2] = {{0, 0},   {0, 15},   {0, 30},   {0, 45},  {0, 60},
                                        {160, 0}, {160, 15}, {160, 30}, {160, 45}};
    std::vector<FormItem> items;
    for (int n = 0; n < kFlagBoxes; n++)
        items.push_back(
            {GetLineDefFlagName(n + 1), offsets[n][0], offsets[n][1], &flag[n], kFormCheckBox});
    // The order of the items matters: the nine flags take indexes 0 to 8, this box 9 and the push
    // button 10, which is kChangeType. A new item placed before the button must move that constant
    // too.
    items.push_back({"Change All Flags", 0, 80, &changeAll, kFormCheckBox});
    items.push_back({"Change Type", 0, 124, &changeType, kFormPushButton});
    const int kChangeType = kFlagBoxes + 1;
    int baseX = x + 7 * cw, baseY = y + 4 * ch;
    int okX = x + 50 * cw, okY = y + 14 * ch;
    FormButton ok{"_Ok", kKeyEnter, okX, okY, okX + 10 * cw, okY + 2 * ch + 4};
    FormButton cancel{"_Cancel", kKeyEscape, okX, okY + 3 * ch, okX + 10 * cw, okY + 5 * ch + 4};
    auto draw = [&] {
        HidePointer();
        DrawRaisedPanel(int16_t(x + 4 * cw), int16_t(y), int16_t(x + 68 * cw),
                        int16_t(y + 26 * ch));
        DrawSunkenPanel(int16_t(x + 5 * cw), int16_t(y + 3 * ch), int16_t(x + 67 * cw),
                        int16_t(y + 25 * ch), LIGHTGRAY);
        UseColor(BLUE);
        DrawText(int16_t(x + 6 * cw), int16_t(y + ch), "LineDef %d", first);
        UseColor(BLACK);
        ShowPointer();
    };
    draw();
    int focused = 0;
    for (;;) {
        // -2 leaves with the flags untouched, -1 goes on to store them, and any other result is
        // the index of the activated item. Every index below kChangeType is a check box, so its
        // value is simply flipped.
        int r = RunFormUntilActivated(&focused, ok, cancel, baseX, baseY, items);
        if (r == -2)
            return;
        if (r == -1)
            break;
        if (r < kChangeType) {
            *items[size_t(r)].value = int16_t(!*items[size_t(r)].value);
        } else {
            PickLineDefType(x, y, list);
            draw();
        }
    }
    // The word is built from zero out of the boxes: ticking only the first and third gives 1 | 4 =
    // 5.
    int16_t word = 0;
    for (int n = 0; n < kFlagBoxes; n++)
        if (flag[n])
            word = int16_t(word | (1 << n));
    // The first LineDef always takes the word; the others follow only with "Change All Flags".
    LineDefArray[first].flags = word;
    if (changeAll)
        for (SelectionEntry *e = list; e; e = e->next)
            LineDefArray[e->objnum].flags = word;
    LevelChanged = true;
}

void TagPrompt(ObjectSelection list) {
    char label[32];
    // The free tag appears only in the label as a hint; the field itself starts from the first
    // LineDef's present tag.
    std::snprintf(label, sizeof label, "Tag (%d)", FirstFreeTag());
    int16_t tag = LineDefArray[list->objnum].tag;
    if (!InputNumbers(-1, -1, "Sector", {{label, 0, 999, &tag}}))
        return;
    for (SelectionEntry *e = list; e; e = e->next)
        LineDefArray[e->objnum].tag = tag;
    LevelChanged = true;
}

void ReferencePrompt(ObjectSelection list, int side) {
    int first = list->objnum;
    // Only the first LineDef of the list is changed. -1 is a valid answer here, meaning no
    // SideDef, so the result is compared with kNoNumber (-2) instead of being tested for a
    // negative value.
    int n = AskObjectReference(-1, -1, kSideDef, true, SideField(first, side));
    if (n != kNoNumber)
        SetSideDefReference(first, side, n);
}

// One texture action of the SideDef menu: 1 upper, 2 normal, 3 lower.
void PickSideTexture(int x, int y, ObjectSelection sides, int which) {
    static const char *const kTitles[3] = {"Upper Wall Texture", "Normal Wall Texture",
                                           "Lower Wall Texture"};
    // The pointer leads into SideDefArray itself, so the same helper serves to read the first
    // SideDef's name and to write the chosen one into each SideDef.
    auto field = [which](int n) -> char * {
        SideDef &sd = SideDefArray[n];
        return which == 1 ? sd.upperTexture : which == 2 ? sd.normalTexture : sd.lowerTexture;
    };
    // Room for the 8 characters of a name field, which may fill it without a terminator, and the
    // closing zero.
    char name[9];
    LumpNameString(field(sides->objnum), name);
    // An empty name counts as no choice, so the textures are not overwritten with blanks.
    if (!PickTexture(x, y, kTitles[which - 1], TextureList, TextureCount, name) || !name[0])
        return;
    for (SelectionEntry *e = sides; e; e = e->next)
        CopyLumpName(field(e->objnum), name);
    LevelChanged = true;
}

void SideDefMenu(int x, int y, ObjectSelection sides) {
    int last = 1;
    int pickerX = x + 36 * CharWidth, pickerY = y + 2 * CharHeight;
    for (;;) {
        // Read anew on each round, so the title and item texts show what the previous action
        // wrote. They describe the first SideDef, while the actions write to the whole list.
        const SideDef &head = SideDefArray[sides->objnum];
        char title[32], offsets[48], sector[32];
        std::snprintf(title, sizeof title, "Edit SideDef     %d", sides->objnum);
        std::snprintf(offsets, sizeof offsets, "Texture X,Y off (%d,%d)", head.xOffset,
                      head.yOffset);
        std::snprintf(sector, sizeof sector, "Sector Reference(%3d)", head.sector);
        std::vector<std::string> texts = {NameMenuText("Upper Texture   (%8s)", head.upperTexture),
                                          NameMenuText("Normal Texture  (%8s)", head.normalTexture),
                                          NameMenuText("Lower Texture   (%8s)", head.lowerTexture),
                                          offsets, sector};
        int choice = RunMenu(x, y, true, last, nullptr, title, int(texts.size()), nullptr, texts,
                             nullptr, nullptr, nullptr);
        if (choice < 1)
            return;
        last = choice;
        if (choice <= 3) {
            PickSideTexture(pickerX, pickerY, sides, choice);
        } else if (choice == 4) {
            // The fields edit copies, so a cancelled prompt changes nothing. On acceptance both
            // offsets go to every SideDef, even if only one of them was altered.
            int16_t xo = head.xOffset, yo = head.yOffset;
            if (InputNumbers(-1, -1, "Texture X,Y offsets",
                             {{"Xoffset", -255, 255, &xo}, {"Yoffset", -255, 255, &yo}})) {
                for (SelectionEntry *e = sides; e; e = e->next) {
                    SideDefArray[e->objnum].xOffset = xo;
                    SideDefArray[e->objnum].yOffset = yo;
                }
                LevelChanged = true;
            }
        } else {
            int n = AskObjectReference(-1, -1, kSector, false, head.sector);
            // The prompt does not allow -1 here, so a negative result can only be the cancelled
            // kNoNumber.
            if (n >= 0) {
                for (SelectionEntry *e = sides; e; e = e->next)
                    SideDefArray[e->objnum].sector = int16_t(n);
                LevelChanged = true;
            }
        }
        RepaintMapUnderMenu();
    }
}

// Items 2 and 3: the SideDefs of one side of the LineDefs. A click on the
// info panel (column 1 to 3) runs one texture action instead of the menu.
void EditSides(int x, int y, ObjectSelection list, int side, int column) {
    // The first LineDef alone decides between adding and editing for the whole list. When editing,
    // LineDefs without a SideDef on that side are passed over; when adding, those that already
    // have one are.
    bool adding = !ValidSideDef(SideField(list->objnum, side));
    ObjectSelection sides = BuildSideDefList(list, side, adding);
    if (!sides)
        return;
    // Shown again because BuildSideDefList may just have given the LineDef a new SideDef.
    ShowObjectInfo(list->objnum);
    if (column > 0)
        PickSideTexture(x, y, sides, column);
    else
        SideDefMenu(x, y, sides);
    // The list of SideDefs was made for this call and is released here; the caller keeps its
    // LineDef list.
    ClearSelection(&sides);
}

// The texture column of a click on panel 1 or 2: the left, middle or right
// third of its rectangle.
int ClickedColumn(int x, int panel) {
    PanelRect r = InfoPanelRect(kLineDefsMode, panel);
    int width = r.right - r.left + 1;
    // For a rectangle from 0 to 99, width 100, x = 33 gives 99 / 100 + 1 = 1 and x = 34 gives 102
    // / 100 + 1 = 2. The clamp below keeps an x outside the rectangle within columns 1 to 3.
    int column = width > 0 ? (x - r.left) * 3 / width + 1 : 1;
    return column < 1 ? 1 : column > 3 ? 3 : column;
}

} // namespace

ObjectSelection BuildSideDefList(ObjectSelection list, int side, bool adding) {
    ObjectSelection sides = nullptr;
    for (SelectionEntry *e = list; e; e = e->next) {
        int l = e->objnum;
        if (l >= LineDefCount)
            continue;
        int one = LineDefArray[l].sideDef1, two = LineDefArray[l].sideDef2;
        if (!adding) {
            int n = side == 1 ? one : two;
            // LineDefs may share a SideDef, which must enter the list only once.
            if (ValidSideDef(n) && !IsInSelection(sides, n))
                SelectObject(&sides, n);
            continue;
        }
        // A first SideDef has to exist before a second, so a LineDef lacking one gets it here even
        // when side 2 was asked for.
        if (side == 1 || !ValidSideDef(one)) {
            if (ValidSideDef(one))
                continue;
            int n = CreateObject(kSideDef, -1);
            // SideDefs created before this point stay linked to their LineDefs and in the list.
            if (n < 0)
                break; // the level is full: the user was told
            LineDefArray[l].sideDef1 = int16_t(n);
            SelectObject(&sides, n);
        } else if (!ValidSideDef(two)) {
            int n = CreateObject(kSideDef, -1);
            if (n < 0)
                break;
            CopyLumpName(SideDefArray[n].normalTexture, "-");
            // The new side starts in the Sector of the first side, so the reference is usable
            // until the user picks another.
            SideDefArray[n].sector = SideDefArray[one].sector;
            LineDefArray[l].sideDef2 = int16_t(n);
            // This replaces the whole flag word: a LineDef with flags 1 ends with 4, not 5.
            LineDefArray[l].flags = kTwoSided;
            SelectObject(&sides, n);
        }
    }
    // The first LineDef's SideDef leads; a LineDef that got only a first
    // SideDef from "Add a 2nd SideDef" has no second one to lead.
    if (list && list->objnum < LineDefCount) {
        int lead = SideField(list->objnum, side);
        if (ValidSideDef(lead) && IsInSelection(sides, lead)) {
            // Selecting it again after taking it out is what moves it to the head, where the menu
            // and the pickers read their starting values.
            UnSelectObject(&sides, lead);
            SelectObject(&sides, lead);
        }
    }
    return sides;
}

void SetSideDefReference(int lineDef, int side, int sideDef) {
    if (lineDef < 0 || lineDef >= LineDefCount)
        return;
    int16_t &field = SideField(lineDef, side);
    // Kept before the field is overwritten, since the count below must find the users that remain
    // after the change.
    int old = field;
    field = int16_t(sideDef);
    // Only removing a reference can delete a SideDef; pointing the field at another one leaves the
    // old one in place.
    if (sideDef < 0 && ValidSideDef(old)) {
        // Still used by any LineDef, in either field: kept.
        int users = 0;
        for (int l = 0; l < LineDefCount; l++)
            users += (LineDefArray[l].sideDef1 == old) + (LineDefArray[l].sideDef2 == old);
        if (users == 0)
            RemoveObject(kSideDef, old);
    }
    MapChanged = true;
    LevelChanged = true;
}

void EditLineDefs(int x, int y, ObjectSelection list, int entry) {
    if (!list || list->objnum >= LineDefCount)
        return;
    ShowObjectInfo(list->objnum);
    if (entry == 1 || entry == 2) {
        // A click on the panel runs a single texture action and never opens the menu.
        EditSides(x, y, list, entry, ClickedColumn(x, entry));
        return;
    }
    int last = 1;
    for (;;) {
        const LineDef &ld = LineDefArray[list->objnum];
        char tag[32], ref1[32], ref2[32];
        std::snprintf(tag, sizeof tag, "Sector Tag      (%d)", ld.tag);
        std::snprintf(ref1, sizeof ref1, "1st SideDef ref (%d)", ld.sideDef1);
        std::snprintf(ref2, sizeof ref2, "2nd SideDef ref (%d)", ld.sideDef2);
        std::vector<std::string> texts = {
            "Edit the LineDef",
            ValidSideDef(ld.sideDef1) ? "Edit the 1st SideDef" : "Add a 1st SideDef",
            ValidSideDef(ld.sideDef2) ? "Edit the 2nd SideDef" : "Add a 2nd SideDef",
            tag,
            ref1,
            ref2,
        };
        int choice = SimpleMenu(x, y, true, last, "LINEDEFS", "LineDef/SideDef", texts);
        if (choice < 1)
            return;
        last = choice;
        switch (choice) {
        case 1: FlagsDialog(x, y, list); break;
        // Both side items end the dialog once the SideDef menu closes, while the other items come
        // back to this menu.
        case 2: EditSides(x, y, list, 1, 0); return;
        case 3: EditSides(x, y, list, 2, 0); return;
        case 4: TagPrompt(list); break;
        // Choices 5 and 6 become sides 1 and 2.
        default: ReferencePrompt(list, choice - 4); break;
        }
        // The repaint has to come first, as it would otherwise paint over the panel and leave its
        // remembered pictures out of step with the screen.
        RepaintMapUnderMenu();
        ShowObjectInfo(list->objnum);
    }
}
