// "Create Predefined Object" (F9): the menu of ready-made pieces, the
// insertion point shown with the pointer, the boxes of their sizes, and
// what the editor does with the LineDefs a piece added. The pieces
// themselves are in tools/predefinedshapes.h.
#pragma once

// The menu at x, y, then the chosen piece at the pointer (snapped to the
// grid). 0 after building or after an error; the menu's own result (-1 to
// -4) when the user left it.
int CreatePredefinedObject(int x, int y);

// After a command that added the LineDefs from firstNew on: LineDef mode,
// the new LineDefs selected and checked for overlaps (with questions), the
// last LineDef current. The overlap check may remove LineDefs: the
// selection and the current object are brought within the counts after it.
void SelectNewLineDefs(int firstNew);
