// The BIOS keyboard: a buffer of 16-bit key words, the character code in
// the low byte and the PC scan code in the high byte (0 for keys without a
// character: F1 is 0x3B00, Shift-F1 0x5400, Ctrl-F1 0x5E00, Alt-F1 0x6800),
// laid out as the US keyboard of a PC. Every call pumps the window's events.
#pragma once

#include <cstdint>

// Bits of the shift flags.
inline constexpr uint8_t kRightShiftFlag = 0x01;
inline constexpr uint8_t kLeftShiftFlag = 0x02;
inline constexpr uint8_t kCtrlFlag = 0x04;
inline constexpr uint8_t kAltFlag = 0x08;
inline constexpr uint8_t kScrollLockFlag = 0x10;
inline constexpr uint8_t kNumLockFlag = 0x20;
inline constexpr uint8_t kCapsLockFlag = 0x40;
inline constexpr uint8_t kInsertFlag = 0x80;

// True when a key word waits in the buffer (it stays there).
bool KeyReady();
// Takes the next key word, sleeping until one arrives.
uint16_t ReadKeyWord();
// The shift flags: which of Shift, Ctrl and Alt are held, and the locks.
uint8_t ReadShiftFlags();
