// The graphics display: opening and closing graphics, the 256-colour driver
// or the 16-colour VGA mode, the picture mode, the game palette, the
// logical colours, the screen metrics and the map viewport.
#pragma once

#include <cstdint>

#include "app/settings.h"
#include "screen/colors.h"

enum GraphModeState : int16_t {
    Closed,     // no graphics open (text screen)
    Vga16,      // built-in VGA driver, 640 x 480, 16 colours
    Driver256,  // the bgi setting's driver in the video setting's mode, 256 colours
    Picture256, // "VGA256" mode 2, while a picture viewer runs on a Vga16 screen
};
extern GraphModeState GraphMode;

// Driver256 or Picture256.
bool Has256Colors();
bool IsPictureMode();

// Screen metrics (UpdateScreenMetrics).
extern int16_t ScreenMaxX; // largest x of the screen
extern int16_t ScreenMaxY; // largest y, less StatusHeight while the map viewport is set
extern int16_t CenterX, CenterY;
extern int16_t CharWidth, CharHeight; // of "W" in the current font
extern int16_t LineHeight;            // CharHeight + 2
extern int16_t StatusHeight;          // CharHeight + CharHeight / 2
// True while the map viewport (with bars) is the current one.
extern bool MapViewportActive;

// Opens graphics: the first call chooses the driver (with its message and
// the fallback to Vga16); later calls re-open the same one. Without a
// display it says why the graphics cannot start and returns false, with
// nothing changed; the caller goes back to the prompt.
bool InitGraphic();
// False when there is no display to show the graphics window on.
bool GraphicsCanStart();
// Restores the mouse speed, resets the mouse and closes graphics; the
// window is hidden at once and what was typed into it is dropped (opening
// graphics drops it too).
void TermGraphic();
// The exit handler: TermGraphic while graphics mode is up.
void LeaveGraphicsAtExit();
// From Vga16 only: into "VGA256" mode 2. True when the mode changed.
bool EnterPictureMode();
// From Picture256 only: back to Vga16. True when the mode changed.
bool LeavePictureMode();

// Forgets the first call's driver choice, a failed "VGA256" and the mouse
// driver's start speed, as at the start of a run (tests).
void ForgetDisplayChoice();

void UpdateScreenMetrics();
// With bars: the area between the menu bar and the status line; without:
// the whole screen. Hides the pointer and leaves it hidden.
void SetMapViewport(bool bars);
// Clears the whole device; no pointer image remains.
void ClearScreen();
// Fills the viewport with BackgroundColor (pointer hidden first).
void ClearMapArea();

// The device colour of a logical colour, and making it current.
int16_t MapColor(int16_t colour);
void UseColor(int16_t colour);
// Palette n (0 to 13) of the main WAD's PLAYPAL; other numbers are ignored.
void LoadGamePalette(int16_t n);
