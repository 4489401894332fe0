// The Sector dialog, and EditObjects, which opens the dialog of the mode.
#include <cstdio>
#include <string>
#include <vector>

#include "dialogs/inputs.h"
#include "dialogs/menus.h"
#include "level/levelmodel.h"
#include "mapedit/editstate.h"
#include "mapedit/mapdraw.h"
#include "objects/infopanel.h"
#include "objects/objectdialogs.h"
#include "operations/geometryops.h"
#include "screen/graphics.h"
#include "textures/namelists.h"
#include "textures/pickers.h"
#include "wad/wadformat.h"

namespace {

// Items 2 and 3: a flat for every Sector of the list.
void PickSectorFlat(int x, int y, ObjectSelection list, bool ceiling) {
    // Returns a pointer into SectorArray, not a copy, so the same lambda reads the first Sector's
    // flat and later receives the chosen one.
    auto field = [ceiling](int s) -> char * {
        return ceiling ? SectorArray[s].ceilingTexture : SectorArray[s].floorTexture;
    };
    char name[9];
    LumpNameString(field(list->objnum), name);
    // name goes in as the first Sector's flat and comes back as the choice; a cancelled picker or
    // an empty name leaves the list and LevelChanged alone.
    if (!PickFlat(x, y, ceiling ? "Ceiling Texture" : "Floor Texture", FlatList, FlatCount, name) ||
        !name[0])
        return;
    for (SelectionEntry *e = list; e; e = e->next)
        CopyLumpName(field(e->objnum), name);
    LevelChanged = true;
}

// A number box over one or two fields of every Sector of the list.
void AskSectorNumbers(ObjectSelection list, const char *title,
                      const std::vector<NumberField> &fields, int16_t Sector::*first,
                      int16_t Sector::*second) {
    // The fields point at the caller's variables, so no Sector changes until the box is accepted.
    if (!InputNumbers(-1, -1, title, fields))
        return;
    for (SelectionEntry *e = list; e; e = e->next) {
        SectorArray[e->objnum].*first = *fields[0].value;
        // A caller that passes second must give two fields; with a null second, fields[1] is not
        // read.
        if (second)
            SectorArray[e->objnum].*second = *fields[1].value;
    }
    LevelChanged = true;
}

// An empty list skips the loop and fails on the last line. Numbers start at 0, so with count 10
// the number 9 fits and 10 does not.
bool ListFits(ObjectSelection list, int count) {
    for (SelectionEntry *e = list; e; e = e->next)
        if (e->objnum >= count)
            return false;
    return list != nullptr;
}

} // namespace

// Entries 1 and 2 go straight to the floor or ceiling picker and return; any other entry opens the
// menu, which comes back after each choice until it returns less than 1.
void EditSectors(int x, int y, ObjectSelection list, int entry) {
    if (!ListFits(list, SectorCount))
        return;
    ShowObjectInfo(list->objnum);
    int pickerX = x + 36 * CharWidth, pickerY = y + 2 * CharHeight;
    if (entry == 1 || entry == 2) {
        PickSectorFlat(pickerX, pickerY, list, entry == 2);
        return;
    }
    int last = 1;
    for (;;) {
        int first = list->objnum;
        // Taken afresh on each pass together with the texts, so the reopened menu shows the values
        // just written.
        const Sector &s = SectorArray[first];
        char title[32], type[32], light[32], heights[40], tag[32];
        std::snprintf(title, sizeof title, "Edit Sector     %d", first);
        std::snprintf(type, sizeof type, "Type           (%4d)", s.special);
        std::snprintf(light, sizeof light, "Light Level    (%4d)", s.lightLevel);
        std::snprintf(heights, sizeof heights, "Flr/Ceil Height(%4d,%4d)", s.floorHeight,
                      s.ceilingHeight);
        std::snprintf(tag, sizeof tag, "LineDef Tag    (%4d)", s.tag);
        std::vector<std::string> texts = {type,
                                          NameMenuText("Floor Texture  (%8s)", s.floorTexture),
                                          NameMenuText("CeilingTexture (%8s)", s.ceilingTexture),
                                          light,
                                          heights,
                                          tag};
        int choice = RunMenu(x, y, true, last, "SECTORS", title, int(texts.size()), nullptr, texts,
                             nullptr, nullptr, nullptr);
        if (choice < 1)
            return;
        last = choice;
        // Working copies for the number boxes; they must outlive the call, since the fields hold
        // their addresses.
        int16_t a = 0, b = 0;
        switch (choice) {
        case 1: PickSectorType(x, y, list); break;
        case 2: PickSectorFlat(pickerX, pickerY, list, false); break;
        case 3: PickSectorFlat(pickerX, pickerY, list, true); break;
        case 4:
            a = s.lightLevel;
            AskSectorNumbers(list, "Sector", {{"LightLevel", 0, 255, &a}}, &Sector::lightLevel,
                             nullptr);
            break;
        // Both heights go to the whole list even if one was edited: with ceilings 128 and 200 and
        // the first Sector's floor set to 16, both Sectors end with floor 16 and ceiling 128.
        case 5:
            a = s.floorHeight;
            b = s.ceilingHeight;
            AskSectorNumbers(list, "Sector Heights",
                             {{"Floor", -1024, 1024, &a}, {"Ceiling", -1024, 1024, &b}},
                             &Sector::floorHeight, &Sector::ceilingHeight);
            break;
        // Item 6. The free tag is shown in the label alone; the field starts from the first
        // Sector's own tag.
        default: {
            char label[32];
            std::snprintf(label, sizeof label, "Tag (%d)", FirstFreeTag());
            a = s.tag;
            AskSectorNumbers(list, "LineDef Sector", {{label, 0, 999, &a}}, &Sector::tag, nullptr);
            break;
        }
        }
        RepaintMapUnderMenu();
        ShowObjectInfo(first);
    }
}

// The layers go bottom up: the map, the selection marks, then the current object, whose highlight
// could be painted over if it were drawn earlier.
void RepaintMapUnderMenu() {
    PaintMap(false);
    MarkSelection(ModeKind(EditMode), Selection);
    // The object being edited stays highlighted; the editor repaints all
    // once the dialog ends.
    MarkObject(ModeKind(EditMode), CurrentObject, MapHighlightColor);
}

// Things and LineDefs are range-checked here, Sectors in EditSectors; a list that does not fit
// opens nothing. The Thing dialog takes no entry.
void EditObjects(int x, int y, ObjectSelection list, int entry) {
    switch (EditMode) {
    case kThingsMode:
        if (ListFits(list, ThingCount))
            EditThings(x, y, list);
        break;
    case kLineDefsMode:
        if (ListFits(list, LineDefCount))
            EditLineDefs(x, y, list, entry);
        break;
    case kSectorsMode: EditSectors(x, y, list, entry); break;
    default: break; // Vertices have no dialog
    }
}
