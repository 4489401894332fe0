// The key words and shift flags of the PC's BIOS, as the keyboard and the
// console produce them and every part of the editor compares them: the
// character code in the low byte, the scan code in the high byte. Keys with
// a character are compared on the character (Enter 13, Esc 27); keys
// without one on the scan code times 256 (F1 0x3B00).
#pragma once

#include <cstdint>

enum BiosKey : int {
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyEnter = 13,
    kKeyEscape = 27,
    // Ctrl with a letter gives the letter's control character.
    kKeyCtrlY = 25,
    kKeyCtrlZ = 26,

    // Function keys, alone and with Shift, Ctrl and Alt.
    kKeyF1 = 0x3B00,
    kKeyF2 = 0x3C00,
    kKeyF3 = 0x3D00,
    kKeyF4 = 0x3E00,
    kKeyF5 = 0x3F00,
    kKeyF6 = 0x4000,
    kKeyF7 = 0x4100,
    kKeyF8 = 0x4200,
    kKeyF9 = 0x4300,
    kKeyF10 = 0x4400,
    kKeyShiftF1 = 0x5400,
    kKeyShiftF2 = 0x5500,
    kKeyShiftF3 = 0x5600,
    kKeyShiftF4 = 0x5700,
    kKeyShiftF5 = 0x5800,
    kKeyCtrlF1 = 0x5E00,
    kKeyCtrlF2 = 0x5F00,
    kKeyAltF1 = 0x6800,
    kKeyAltF2 = 0x6900,
    kKeyAltF3 = 0x6A00,
    kKeyAltF4 = 0x6B00,
    kKeyAltF5 = 0x6C00,
    kKeyAltF6 = 0x6D00,
    kKeyAltF7 = 0x6E00,
    kKeyAltF10 = 0x7100,

    // The cursor block.
    kKeyHome = 0x4700,
    kKeyUp = 0x4800,
    kKeyPgUp = 0x4900,
    kKeyLeft = 0x4B00,
    kKeyRight = 0x4D00,
    kKeyEnd = 0x4F00,
    kKeyDown = 0x5000,
    kKeyPgDn = 0x5100,
    kKeyInsert = 0x5200,
    kKeyDelete = 0x5300,

    kKeyShiftTab = 0x0F00,

    // Alt with a letter gives its scan code alone; the rows of the keyboard
    // run Q..P, A..L and Z..M.
    kKeyAltQ = 0x1000,
    kKeyAltE = 0x1200,
    kKeyAltY = 0x1500,
    kKeyAltI = 0x1700,
    kKeyAltO = 0x1800,
    kKeyAltP = 0x1900,
    kKeyAltA = 0x1E00,
    kKeyAltS = 0x1F00,
    kKeyAltF = 0x2100,
    kKeyAltH = 0x2300,
    kKeyAltL = 0x2600,
    kKeyAltZ = 0x2C00,
    kKeyAltC = 0x2E00,
    kKeyAltN = 0x3100,
    kKeyAltM = 0x3200,
    // Alt with the digits and "-", "=" of the top row.
    kKeyAlt1 = 0x7800,
    kKeyAltEquals = 0x8300,
};

// Bits of the BIOS shift flags (ReadShiftFlags).
inline constexpr uint8_t kRightShiftFlag = 0x01;
inline constexpr uint8_t kLeftShiftFlag = 0x02;
inline constexpr uint8_t kCtrlFlag = 0x04;
inline constexpr uint8_t kAltFlag = 0x08;
inline constexpr uint8_t kScrollLockFlag = 0x10;
inline constexpr uint8_t kNumLockFlag = 0x20;
inline constexpr uint8_t kCapsLockFlag = 0x40;
inline constexpr uint8_t kInsertFlag = 0x80;

// The shift state the editor passes with a key: the same bits as the
// flags, for Shift and Alt only.
inline constexpr int16_t kShiftRight = kRightShiftFlag;
inline constexpr int16_t kShiftLeft = kLeftShiftFlag;
inline constexpr int16_t kShiftAlt = kAltFlag;

// A key word of Alt with a letter, a digit or a function key: the scan code
// alone, in one of the ranges above.
inline bool IsAltKeyWord(uint16_t word) {
    if (word & 0xFF)
        return false;
    return (word >= kKeyAltQ && word <= kKeyAltP) || (word >= kKeyAltA && word <= kKeyAltL) ||
           (word >= kKeyAltZ && word <= kKeyAltM) || (word >= kKeyAltF1 && word <= kKeyAltF10) ||
           (word >= kKeyAlt1 && word <= kKeyAltEquals);
}
