// The "Misc. Operations" menu: the geometric operations on the selection,
// one menu per edit mode, with their preconditions and prompts. The
// operations themselves are those of the object operations.
#pragma once

#include <string>
#include <vector>

#include "operations/selection.h"

// Runs the menu of the edit mode at (x, y) and the chosen operation on the
// editor's own selection list (operations that empty or renumber it leave
// it as they say). 0 after an operation or a refused one; the menu's own
// result (-1 .. -4) when the user left the menu without a choice.
int MiscOperations(int x, int y, int editMode, ObjectSelection *selection);

// The items of the menu of an edit mode.
std::vector<std::string> MiscMenuItems(int editMode);
// Runs item (1-based) of the edit mode's menu without the menu.
void RunMiscOperation(int editMode, int item, ObjectSelection *selection);
