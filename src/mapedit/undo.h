// Undo and redo of the edits of the level being edited.
//
// Steps are recorded at one place: around every pass of the editing loop,
// which holds one key's command, one dialog or one pointer action. After
// the pass the five object arrays are compared with their copy from the
// pass before; what changed becomes one step (the changed byte range of an
// array whose count stayed, or the whole array when the count changed), with
// the selection, the current object and the edit mode from before it. A
// command added later gets undo without writing any. Undo and redo swap a
// step's bytes with the level's, so one copy serves both directions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The memory the history may hold; the oldest steps go first past it.
inline constexpr size_t kUndoBudgetBytes = 64u << 20;
extern size_t UndoBudget;

// At the start of a level's editing: an empty history, the arrays copied.
void StartUndoHistory();
// Leaving the level: the history and the copy freed.
void EndUndoHistory();

// Before a pass: the state a step of this pass restores.
void BeginUndoPass();
// The command key of the pass, for the step's name ("Move 12 LineDefs").
void NoteUndoCommand(uint16_t key, int16_t shift);
// After a pass: records a step when the level's arrays changed. A pass that
// saved the level (LevelChanged went off) marks the saved state instead;
// one that also changed the arrays (the level was read again) starts the
// history afresh.
void RecordUndoStep();

// Takes back the last step, or does the last step taken back again; false
// when there is none. The change flags follow: back at the saved state the
// level counts as unchanged.
bool UndoStep();
bool RedoStep();

// The names of the steps Ctrl-Z and Ctrl-Y would take ("" when none).
std::string UndoStepName();
std::string RedoStepName();
int UndoStepCount();
int RedoStepCount();
size_t UndoHistoryBytes();

// The editor's commands: Ctrl-Z, Ctrl-Y and Ctrl-Shift-Z.
int UndoCommand(uint16_t key, int16_t shift);
