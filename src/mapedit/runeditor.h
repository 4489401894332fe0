// Into the editor and out again: the prompt's EDIT and NEW, RunEditor with
// the level picker, and the pieces other subsystems lend it.
#pragma once

#include <cstdint>

#include "dialogs/picker.h"

// Graphics, the level picker, the level loaded with its texture and flat
// name lists, EditLoop, and back; the editor result (editloop.h), 1 when
// no level was chosen.
int RunEditor(int16_t episode, int16_t mission, bool newLevel, bool levelGiven);
// The level picker "Select Mission" (skipped with skipDialog): episode and
// mission receive the chosen level, or both 0. Sets CurrentLevelWad to the
// file that supplies it, LevelName and the warp text of a test run.
void ChooseLevel(int16_t *episode, int16_t *mission, bool skipDialog);

// The prompt's EDIT and NEW (one handler).
void EditCommand(const char *word);

// What RunEditor borrows: the name lists of the texture and flat pickers
// (built when a level is entered, freed by AppHooks.freeNameLists), the
// level picker's preview, and the picture board of the first entry. Null
// entries are skipped.
struct RunEditorHookTable {
    void (*buildNameLists)();
    PreviewRoutine levelPreview;
    void (*pictureBoard)(int entry);
};
extern RunEditorHookTable RunEditorHooks;
