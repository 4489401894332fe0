// The edit dialogs of Things, LineDefs with their SideDefs, and Sectors; the
// Thing, LineDef and Sector type pickers; the prompts for object numbers.
// Every change goes straight into the level model and sets LevelChanged;
// changes of a LineDef's SideDef references also set MapChanged. Positions
// are in the current viewport (the map area while editing).
#pragma once

#include <cstdint>
#include <string>

#include "level/records.h"
#include "operations/selection.h"

// Runs the dialog of the current EditMode on the list (its head is the
// first object): Vertices have none, and an empty list returns at once.
// entry 0 opens the whole dialog; 1 and 2 come from a click on panel 1 or 2
// of the info panel at (x, y) and run one action: the first or second
// SideDef's texture in the clicked column, the floor or ceiling flat; the
// Thing dialog opens as usual.
void EditObjects(int x, int y, ObjectSelection list, int entry);

// The Thing dialog, the LineDef/SideDef menu and the Sector menu, as
// EditObjects runs them.
void EditThings(int x, int y, ObjectSelection list);
void EditLineDefs(int x, int y, ObjectSelection list, int entry);
void EditSectors(int x, int y, ObjectSelection list, int entry);

// The type menus: each chosen type is written to every object of the list
// until the user leaves with "Exit" or Escape.
void PickThingType(int x, int y, ObjectSelection list, int entry);
void PickLineDefType(int x, int y, ObjectSelection list);
void PickSectorType(int x, int y, ObjectSelection list);

enum TypeTableKind { kThingTypes, kLineDefTypes, kSectorTypes };
// The rows of one category of a type table (at most 30 Thing rows, 32
// LineDef or Sector rows), opened on the row carrying current (the first
// row when none does); the chosen row's type number, or -1 when the user
// leaves without choosing.
int PickCategoryRow(int x, int y, int current, TypeTableKind table, int category,
                    const char *title);

// What the object number prompts give back when they are cancelled.
inline constexpr int kNoNumber = -2;

// "Enter %s number": one field from 0 to the kind's count - 1; the number,
// or kNoNumber when cancelled or when the kind has no objects.
int AskObjectNumber(int x, int y, ObjectKind kind, int start);
// The cross-reference prompt: a number of the kind from 0 (or -1 with
// allowNone) to the count - 1, under a warning; the number, or kNoNumber
// when cancelled. Centred where x or y is negative.
int AskObjectReference(int x, int y, ObjectKind kind, bool allowNone, int start);

// The steps of the dialogs that change the level, apart from their boxes.

// The radio button (0 E to 7 SE) of an angle: the angle modulo 360 (also
// for negative angles) divided by 45.
int AngleButton(int angle);
// "Ok" of the Thing dialog: the first Thing of the list gets the angle
// (45 x the button) and the option word (bits 0 to 4 only); every Thing of
// the list gets the options with changeAllSkills and the angle with
// changeAllAngles.
void ApplyThingChanges(ObjectSelection list, int button, int16_t options, bool changeAllSkills,
                       bool changeAllAngles);

// The SideDef list of "Add"/"Edit the 1st/2nd SideDef" (side 1 or 2) for
// the LineDefs of list; adding creates the missing SideDefs. The first
// LineDef's SideDef of that side is moved to the head when it is a real
// SideDef of the list. A new list for the caller to clear.
ObjectSelection BuildSideDefList(ObjectSelection list, int side, bool adding);

// Sets a SideDef reference field (side 1 or 2) of a LineDef; -1 removes
// the reference and deletes the SideDef when no LineDef uses it any more in
// either field. Sets MapChanged and LevelChanged.
void SetSideDefReference(int lineDef, int side, int sideDef);

// A menu text of a format with one "%s" (such as "(%8s)") for a name
// field of 8 characters, read through a bounded copy; "%" doubled for the
// menu.
std::string NameMenuText(const char *format, const char field[8]);

// The map painted again over the boxes that a menu action left on it, before
// the menu shows once more (the info panel is drawn afresh after it).
void RepaintMapUnderMenu();
