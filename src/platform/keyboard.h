// The BIOS keyboard: a buffer of 16-bit key words, the character code in
// the low byte and the PC scan code in the high byte (0 for keys without a
// character, see platform/keycodes.h), laid out as the US keyboard of a PC. Every call pumps the window's events.
#pragma once

#include <cstdint>

#include "platform/keycodes.h"

// True when a key word waits in the buffer (it stays there).
bool KeyReady();
// Takes the next key word, sleeping until one arrives.
uint16_t ReadKeyWord();
// The shift flags: which of Shift, Ctrl and Alt are held, and the locks.
uint8_t ReadShiftFlags();
// The shift flags as they were when the key last taken by ReadKeyWord went
// down: a quick typist (or a script) may have let go of Ctrl-Shift by the
// time the key is read.
uint8_t ShiftFlagsOfLastKey();
