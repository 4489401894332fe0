// The mouse driver: position and buttons in screen pixels of the
// framebuffer, a range the position is kept in, a movement handler and the
// speed settings. Each function stands for one service of the DOS mouse
// driver (interrupt 0x33). The handler runs from the event pump, that is
// inside one of the polling calls (key test, mouse read, delay), never in
// the middle of a drawing. Reading the state pumps the window's events.
#pragma once

#include <cstdint>

inline constexpr int16_t kLeftButton = 1;
inline constexpr int16_t kRightButton = 2;
inline constexpr int16_t kMiddleButton = 4;
inline constexpr uint16_t kMouseMovedEvent = 1;

// Called with the events (kMouseMovedEvent), the buttons and the position.
using MouseHandler = void (*)(uint16_t events, int16_t buttons, int16_t x, int16_t y);

// Function 0: -1 when a mouse is present, otherwise 0. Removes the
// handler, centres the position, sets the range to the whole screen.
int16_t MouseDriverReset();
// Function 3.
void MouseDriverGetState(int16_t *x, int16_t *y, int16_t *buttons);
// Function 4.
void MouseDriverSetPosition(int16_t x, int16_t y);
// Functions 7 and 8.
void MouseDriverSetRangeX(int16_t minX, int16_t maxX);
void MouseDriverSetRangeY(int16_t minY, int16_t maxY);
// Function 12: the handler runs for the events in mask; nullptr removes it.
void MouseDriverSetHandler(uint16_t mask, MouseHandler handler);
// Functions 26 and 27: speed across and down, and the double-speed threshold.
void MouseDriverSetSpeed(int16_t horizontal, int16_t vertical, int16_t threshold);
void MouseDriverGetSpeed(int16_t *horizontal, int16_t *vertical, int16_t *threshold);

// The wheel (no DOS service): steps turned since the last call, positive
// away from the user.
int16_t MouseDriverTakeWheel();

// False while the pointer is outside the window (it went to the terminal
// beside it): the position is where it left, and no edge is being pointed
// at. True without a window.
bool MousePointerInWindow();

// Whether function 0 finds a mouse (MAVO_NOMOUSE=1 starts without one).
void SetMouseDriverPresent(bool present);
