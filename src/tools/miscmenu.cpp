/*
 * Builds the menu of miscellaneous operations for an edit mode and carries out the chosen item on
 * the selection. MiscMenuItems lists the texts, and RunMiscOperation passes the item number to the
 * handler of the mode. Items 1 and 2 are shared by all modes, and from 3 on the numbers in the
 * handlers' cases follow the order of the texts, so the two must be changed together. The
 * selection travels as a pointer because some operations clear or change it.
 */
#include "tools/miscmenu.h"

#include <cstdio>

#include "dialogs/boxes.h"
#include "dialogs/inputs.h"
#include "dialogs/menus.h"
#include "dialogs/ui.h"
#include "level/levelmodel.h"
#include "mapedit/editstate.h"
#include "objects/typetables.h"
#include "operations/alignment.h"
#include "operations/doorslifts.h"
#include "operations/geometryops.h"
#include "operations/operationdialogs.h"
#include "operations/sectorops.h"

namespace {

// The members of a list in list order (head first).
std::vector<int> Members(ObjectSelection list) {
    // A copy of the numbers, which stays usable after the list itself is changed or freed; a null
    // list gives none.
    std::vector<int> numbers;
    for (ObjectSelection e = list; e; e = e->next)
        numbers.push_back(e->objnum);
    return numbers;
}

// The text goes through "%s" so that a percent sign in it is not taken as a format.
void Refuse(const char *text) { TellUser("", "%s", text); }

void RotateAndScale(int editMode, ObjectSelection list) {
    // Only these two modes insist on a selection; in the others a null list is passed on to
    // TurnAndScaleObjects.
    if ((editMode == kThingsMode || editMode == kVerticesMode) && !list) {
        TellUser("", "You must select more than one %s", GetObjectKindName(editMode));
        return;
    }
    // The starting values stand for no turn and full size, so accepting the box unchanged asks for
    // neither.
    int16_t angle = 0, scale = 100;
    if (!InputNumbers(-1, -1, "Rotate and Scale",
                      {{"Rotation Angle (\370)", 0, 360, &angle}, {"Scale (%)", 0, 1000, &scale}}))
        return;
    // Degrees become radians and percent a factor: 90 is passed as about 1.5708, and 150 % as 1.5.
    TurnAndScaleObjects(ModeKind(int16_t(editMode)), list, angle * 0.0174533, scale * 0.01);
}

// A display-only box that stays until a key or a button.
void ShowFirstFreeTag() {
    char line[32];
    std::snprintf(line, sizeof line, "Number   %d", FirstFreeTag());
    NoticeBox(-1, -1, true, nullptr, 0, nullptr, 0, "First free Tag", {{line}});
    for (;;) {
        if (KeyWaiting()) {
            // The key is taken out of the queue so that the next reader of keys does not act on
            // it.
            ReadKeyCode();
            return;
        }
        int x, y, buttons;
        ReadPointer(&x, &y, &buttons);
        if (buttons) {
            // Waits for the release, or the same press could be taken as a click by whatever runs
            // next.
            WaitMouseReleased();
            return;
        }
        PauseForRepeat();
    }
}

// The SideDefs of the LineDefs, first then second of each, in list order.
ObjectSelection SideDefsOf(ObjectSelection lineDefs) {
    std::vector<int> sides;
    for (int l : Members(lineDefs)) {
        // Numbers outside the LineDef array are skipped before they are used as an index.
        if (l < 0 || l >= LineDefCount)
            continue;
        if (LineDefArray[l].sideDef1 >= 0)
            sides.push_back(LineDefArray[l].sideDef1);
        if (LineDefArray[l].sideDef2 >= 0)
            sides.push_back(LineDefArray[l].sideDef2);
    }
    ObjectSelection list = nullptr;
    // Goes backwards because entries are put in at the head, so the first side ends up first. The
    // caller owns the new list and has to clear it.
    for (auto it = sides.rbegin(); it != sides.rend(); ++it)
        SelectObject(&list, *it);
    return list;
}

// Works on a list of its own, passed by pointer so that the alignment may change it and cleared at
// the end; the LineDef selection is left alone.
void AlignTextures(ObjectSelection lineDefs, bool xOffsets) {
    ObjectSelection sides = SideDefsOf(lineDefs);
    if (xOffsets)
        AlignXOffsets(&sides);
    else
        AlignYOffsets(&sides);
    ClearSelection(&sides);
}

// Operations that get the pointer can change the caller's selection; those given *selection
// receive only the list. A refusal leaves the selection as it was.
void LineDefOperation(int item, ObjectSelection *selection) {
    std::vector<int> members = Members(*selection);
    switch (item) {
    case 3: HalveLineDefs(*selection); break;
    case 4:
        if (members.size() != 2)
            return Refuse("Select exactly two LineDefs");
        // The two LineDefs are passed in list order, not in order of number.
        HalveLineDefsAndDivideSector(members[0], members[1]);
        break;
    case 5: RemoveLineDefsUniteSectors(selection); break;
    case 6: ReverseLineDefs(*selection, true); break;
    case 7:
        // Uses the same function as item 6 with the flag turned off, and only after the user has
        // confirmed.
        if (OperationDialogs.confirmYes(
                "WARNING: the Sector references are also swapped.  You may",
                "get strange results if you don't know what you are doing ?"))
            ReverseLineDefs(*selection, false);
        break;
    case 8: AlignTextures(*selection, false); break;
    case 9: AlignTextures(*selection, true); break;
    case 10: BuildDoor(*selection); break;
    default: break;
    }
}

void VertexOperation(int item, ObjectSelection *selection) {
    std::vector<int> members = Members(*selection);
    switch (item) {
    case 3:
        DissolveVertices(*selection);
        // DissolveVertices gets the list and not the pointer, so the selection is cleared here;
        // FuseVertices below is given the pointer instead.
        ClearSelection(selection);
        break;
    case 4: FuseVertices(selection); break;
    case 5:
        if (members.size() != 2)
            return Refuse("Select exactly two Vertices");
        DivideSector(members[0], members[1]);
        // Reached only after the count check, so a wrong number of Vertices keeps its selection
        // and the user can correct it.
        ClearSelection(selection);
        break;
    default: break;
    }
}

void SectorOperation(int item, ObjectSelection *selection) {
    std::vector<int> members = Members(*selection);
    switch (item) {
    case 3:
        if (members.size() != 1)
            return Refuse("Select only one Sector");
        BuildLift(members[0]);
        break;
    // Both items share the count check and part ways only in which height they spread.
    case 4:
    case 5:
        if (members.size() < 3)
            return Refuse("Select three or more Sectors");
        if (item == 4)
            SpreadFloorHeights(*selection);
        else
            SpreadCeilingHeights(*selection);
        break;
    default: break;
    }
}

} // namespace

// The place in the list, counted from 1, is the item number that RunMiscOperation expects, so a
// new text goes at the end of its mode's list or the later cases shift. Modes without a case here,
// such as Things, get just the two shared items.
std::vector<std::string> MiscMenuItems(int editMode) {
    char first[64];
    std::snprintf(first, sizeof first, "Rotate and scale %s", GetObjectKindPluralName(editMode));
    std::vector<std::string> items = {first, "Find first free tag number"};
    switch (editMode) {
    case kLineDefsMode:
        items.insert(items.end(), {"Split LineDef (add new Vertex)", "Split LineDefs and Sector",
                                   "Delete LineDefs and join Sectors", "Flip LineDef",
                                   "Swap SideDefs", "Align textures (Y offset)",
                                   "Align textures (X offset)", "Make Door from 4 LineDefs"});
        break;
    case kVerticesMode:
        items.insert(items.end(),
                     {"Delete Vertex and join LineDefs", "Merge several Vertices into one",
                      "Add a LineDef and split Sector"});
        break;
    case kSectorsMode:
        items.insert(items.end(), {"Make lift from Sector", "Distribute Sector floor heights",
                                   "Distribute Sector ceiling heights"});
        break;
    default: break;
    }
    return items;
}

void RunMiscOperation(int editMode, int item, ObjectSelection *selection) {
    // Comes before the test for an empty selection because RotateAndScale makes its own, which
    // depends on the mode.
    if (item == 1)
        return RotateAndScale(editMode, *selection);
    if (!*selection) {
        TellUser("", "You must select at least one %s", GetObjectKindName(editMode));
        return;
    }
    if (item == 2)
        return ShowFirstFreeTag();
    // An item above 2 in a mode not named here does nothing.
    if (editMode == kLineDefsMode)
        LineDefOperation(item, selection);
    else if (editMode == kVerticesMode)
        VertexOperation(item, selection);
    else if (editMode == kSectorsMode)
        SectorOperation(item, selection);
}

// A result of zero or less from the menu goes back to the caller unchanged with nothing run; a
// chosen item is carried out and reported as 0.
int MiscOperations(int x, int y, int editMode, ObjectSelection *selection) {
    int item = SimpleMenu(x, y, true, 1, "MISC", "Misc. Operations", MiscMenuItems(editMode));
    if (item <= 0)
        return item;
    RunMiscOperation(editMode, item, selection);
    return 0;
}
