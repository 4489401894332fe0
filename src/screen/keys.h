// Key codes and the small keyboard routines the dialogs share. A key word
// from the keyboard (character low, scan code high) becomes a KeyCode: the
// character, 32..126 upper-cased, or the scan code times 256 when the
// character is 0.
#pragma once

#include <cstdint>

#include "platform/console.h"

using KeyCode = uint16_t;

// Enter, Esc, Backspace, Tab, F1 to F10 and the cursor block: kKeyEnter
// and the others of the console's key list.
inline constexpr KeyCode kKeyShiftTab = 0x0F00;
inline constexpr KeyCode kKeyAltO = 0x1800;
inline constexpr KeyCode kKeyAltP = 0x1900;
inline constexpr KeyCode kKeyAltA = 0x1E00;
inline constexpr KeyCode kKeyAltC = 0x2E00;
inline constexpr KeyCode kKeyAltY = 0x1500;
inline constexpr KeyCode kKeyAltN = 0x3100;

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
