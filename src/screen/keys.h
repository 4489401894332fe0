// Key codes and the small keyboard routines the dialogs share. A key word
// from the keyboard (character low, scan code high) becomes a KeyCode: the
// character, 32..126 upper-cased, or the scan code times 256 when the
// character is 0.
#pragma once

#include <cstdint>

#include "platform/keycodes.h"

using KeyCode = uint16_t;

KeyCode ToKeyCode(uint16_t keyWord);

// With a mouse: reads GetMouse into MouseMapX, MouseMapY and buttons until
// no button is down; without: FlushKeys.
void WaitButtonsReleased(int16_t *buttons);
// Reads and discards keys while one waits.
void FlushKeys();
// Without wait: 1 when a key waited (it is consumed) or buttons is not 0,
// else 0 when no button is down. With wait (or a button down): waits for a
// key or a button; -1 for a button (buttons stored, then released),
// otherwise the key word as read.
int32_t WaitKeyOrClick(int16_t *buttons, bool wait);
