// The editor's commands: DispatchKey reads a key (or takes the one the loop
// built), opens the Alt menus, and runs the command of the key from two
// tables, one for keys without a printable character and one for letter
// commands. Keys in no table beep.
#pragma once

#include <cstdint>

#include "level/records.h"
#include "operations/selection.h"

// 0 to continue editing, otherwise the editor result (editloop.h).
int DispatchKey();
// Runs one key with its shift state, as DispatchKey does after reading it.
int RunEditorKey(uint16_t key, int16_t shift);

// A click at (x, y) of the map area on picture panel 1 or 2 of the info
// panel: edits the object the panel shows as a one-entry list.
void EditPanelObject(int panel, int x, int y);

// After EditMode was changed and PreviousEditMode set: converts the
// selection to the new mode and picks the new current object.
void SwitchEditMode();

// What follows a menu of the bar (item) that returned result: -2 and -3
// open its right and left neighbour, -4 takes the click on the menu bar
// that closed it, a key (above 0) runs as typed. The map is repainted.
int FollowMenuResult(int item, int result);

// "1,234" style: count right-aligned in 5 characters with thousands commas.
void FormatObjectCount(int count, char *text, int size);
// The line of the delete question for a count.
void FormatDeleteQuestion(int count, char *text, int size);
