// The event pump behind every poll: window events and the input script
// become key words and mouse state, the mouse handler runs, and the
// framebuffer is presented when it changed. A program that keeps polling
// with nothing arriving and nothing drawn sleeps between polls.
#pragma once

#include <cstdint>

// Handles everything pending, runs the mouse handler, presents.
void PumpEvents();
// Bookkeeping of one poll; gotInput is false when it found nothing. A run
// of empty polls with no drawing in between sleeps; when the input script
// is exhausted it ends the program instead (exit code 3).
void NotePoll(bool gotInput);
// The program has polled for input a few times in a row with nothing
// arriving and nothing drawn: what it drew for the last input is done.
bool ScreenSettled();
// Sleeps up to ms, waking early for a window event, pumping.
void WaitForEvents(int32_t ms);
// A delay that keeps the window alive: pumps and sleeps until ms passed.
void DelayPumping(int32_t ms);
// Ends the program because input is needed but the script has none left.
[[noreturn]] void EndScriptExhausted();

// Drops the input that the window has queued (keys, buttons, the wheel):
// what was typed into the window while no graphics command ran, or after
// the key that ended the last one, must not act in the next. Keys and
// buttons start released. Nothing is dropped while an input script runs:
// its next command is already made for the step that follows.
void DropWindowInput();
// Graphics closed: the window goes at once instead of at the next
// presentation (the prompt presents nothing), and its input is dropped.
void HideClosedWindow();
