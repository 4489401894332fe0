// The mouse and the software pointer: the driver services the editor uses,
// the arrow bitmap drawn in XOR by the movement callback, hiding and
// showing, the "fakecursor" and "fakemouse" settings and the full-screen
// cross-hair. The callback runs from the event pump, so it never interrupts
// a drawing; while the pointer is hidden it only records the position.
#pragma once

#include <cstdint>

// Mouse state.
extern bool MousePresent;
extern bool PointerHidden;
// Pixels of ArrowBitmap: 0 transparent, else the device colour to XOR.
inline constexpr int kArrowRows = 14;
inline constexpr int kArrowColumns = 10;
extern uint8_t ArrowBitmap[kArrowRows][kArrowColumns];
// The pointer position as last read by WaitButtonsReleased, or without a
// mouse the position the editing loop moves with the keyboard.
extern int16_t MouseMapX;
extern int16_t MouseMapY;
// Set while the editing loop runs: MouseMapY then counts from the top of
// the map area, 2 x CharHeight below the top of the screen.
extern bool MouseMapYFromMapArea;

// Function 0 after hiding the pointer; the driver's answer (-1 present).
int16_t ResetMouse();
// Resets the driver, installs PointerMoved, reads the driver's speed once,
// applies the "Mouse Sensitity" preference and recolours ArrowBitmap.
void InitMouse();
// Position and buttons (bit 0 left, bit 1 right); each may be null.
// Without a mouse: MouseMapX and MouseMapY, the buttons left as they were;
// with MouseMapYFromMapArea the y is turned into the screen y a mouse
// would report (plus 2 x CharHeight).
void GetMouse(int16_t *x, int16_t *y, int16_t *buttons);
void MoveMouseTo(int16_t x, int16_t y);
// 0..ScreenMaxX by 0..ScreenMaxY.
void SetMouseRange();
// The "Mouse Sensitity" preference in both directions.
void SetMouseSpeed();
// The driver's speed from the start, the preference unchanged.
void RestoreMouseSpeed();

// Forgets the driver's start speed, to be read again as at the start of
// a run (tests).
void ForgetMouseStartSpeed();

// Hiding is not counted: one ShowPointer undoes any number of HidePointer.
void HidePointer();
void ShowPointer();
// Draws the pointer in XOR at (x, y) on the whole screen: the arrow, or the
// small cross-hair in PointerColor with "fakecursor" or without a mouse.
void PaintPointer(int16_t x, int16_t y);
// The screen was cleared: no pointer or cross-hair image is on it any more.
void ForgetPointerImage();
// The movement callback.
void PointerMoved(int16_t x, int16_t y);
// The full-screen cross-hair. mode -1 draws it at the pointer, 0 draws it
// unless it is shown, 1 erases it if it is shown.
void DrawCrosshair(bool visible, int16_t mode);
