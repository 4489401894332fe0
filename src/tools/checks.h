// The consistency checks in the editor: the check menu, the fault dialog,
// the statistics, and the starting-position check that runs before every
// save. The checks themselves are in tools/checkrun.h.
#pragma once

#include "level/records.h"
#include "tools/checkrun.h"

// The check menu ("Check Level Consistency") at x, y (negative: centred),
// and the checks chosen. 0 after a check, else the menu's own result when
// the user left it (-1 to -4).
int CheckLevelMenu(int x, int y);

// The fault dialog: beeps and shows the lines with "_Continue" and
// "C_ancel" (Esc). style 0 plain, 1 fatal (a warning that the game will
// crash), 2 a search result. On "C_ancel" the view jumps to the object, the
// edit mode becomes its kind's (a SideDef's is the LineDefs mode; the
// selection is cleared when the mode changes), the current object is the
// one under the pointer, and 27 returns; on "_Continue" 0 returns.
int ReportCheckProblem(int x, int y, const char *line1, const char *line2, ObjectKind kind,
                       int object, int style);

// The two boxes of object counts and sizes; they stay until a key or click.
void ShowLevelStatistics();

// The checks' user in the editor: the progress box, the fault dialog, the
// repair questions (Esc ends the run) and the repairs' message boxes.
const CheckUi &EditorCheckUi();

// The Thing start check before a save: warns when a player start (types 1
// to 4) is missing and when there are fewer than 4 deathmatch starts
// (type 11). 1 when saving may continue, 0 when the user cancelled.
int CheckStartingPositions();
