// The editing loop: one pass per turn that reads the pointer, turns mouse
// buttons and menu bar clicks into keys, picks the current object, scrolls
// at the edge, serves the repaint requests and hands every key to
// DispatchKey.
#pragma once

#include <cstdint>

#include "mapedit/editbars.h"
#include "platform/keycodes.h"

// Editor results (RunEditor, EditLoop, DispatchKey).
enum EditorResult : int {
    kContinueEditing = 0,
    kBackToPrompt = 1,
    kEditAnotherLevel = 2,
    kStartNewLevel = 3,
    kResetLevels = 4,
    kReadPwadFirst = 5,
};

// A key the loop built from the mouse or the menu bar (0 none), with its
// shift state; DispatchKey reads the keyboard when there is none.
extern uint16_t PendingKey;
extern int16_t PendingShift;

// Asks the next pass to open the neighbour of the menu that a move to the
// right (direction 1) or left (-1) closed; or, with direction 0, to take a
// click on the menu bar that closed it as a new click.
void NoteMenuTravel(int item, int direction);

// Waits until no mouse button is down; MouseMapX/Y stay map-area pixels.
void WaitEditorButtonsReleased();

// Runs the editor on the loaded level until the user leaves; the result.
int EditLoop();
// The parts of EditLoop, for callers that drive it pass by pass.
void StartEditLoop();
int EditLoopPass();
void FinishEditLoop();

// One frame of edge scrolling on a map area cleared before: the LineDefs
// in XOR shown for ScrollDelay (at least minimumMs), erased, the readout,
// and the next edge test.
void EdgeScrollFrame(int minimumMs);

// The next highlight is drawn by the next map repaint, not owed.
void CancelOwedHighlight();
