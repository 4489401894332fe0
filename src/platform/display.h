// Presentation of the framebuffer: an SDL window titled "mavo" that shows
// the screen scaled by the largest integer factor that fits, aspect kept,
// or no window at all (headless: MAVO_HEADLESS=1 or SDL_VIDEODRIVER=dummy).
// The window layer handles two keys itself: Alt+Enter toggles fullscreen,
// Print Screen writes a screenshot.
#pragma once

#include <cstdint>
#include <cstdio>

// Opens (or resizes and shows) the presentation for a screen of this size.
// False, with DisplayFailure() saying why, when a window was wanted and no
// display can show one: nothing could be seen or typed there.
bool OpenDisplay(int16_t width, int16_t height);
const char *DisplayFailure();
// False, with DisplayFailure() saying why, when a window is wanted and no
// display is there to show it (known before any window is made).
bool DisplayAvailable();
// Hides the window while graphics are closed (at the next presentation,
// unless they are opened again before).
void HideDisplay();
bool DisplayIsHeadless();
bool DisplayHasWindow(); // a window exists and is shown
// The window's size in its own coordinates (0 x 0 without one).
void GetDisplayWindowSize(int32_t *width, int32_t *height);

// Shows the framebuffer when it changed since the last presentation, at
// most about 60 times a second unless forced.
void PresentDisplay(bool force);
void ToggleFullscreen();
// The window was uncovered or resized: repaint it at the next presentation.
void NoteDisplayExposed();

// Maps a window position to a framebuffer pixel (clamped to the screen),
// and back (the centre of the pixel).
void WindowToScreen(int32_t wx, int32_t wy, int16_t *x, int16_t *y);
void ScreenToWindow(int16_t x, int16_t y, int32_t *wx, int32_t *wy);
// Puts the system pointer over a framebuffer pixel (window only).
void WarpDisplayPointer(int16_t x, int16_t y);

// Writes the framebuffer with its palette as an indexed PNG. False with a
// message on standard error when graphics are closed or the file fails.
bool SaveScreenshot(const char *path);
// The same for the rectangle of width x height pixels at (x, y) of the
// screen (cut to the screen; false when nothing of it is on the screen).
// The file is written safely: a failure leaves an old file as it was, with
// the system's error number in *error when not null (0 when the cause was
// not the file).
bool SaveScreenshotRegion(const char *path, int16_t x, int16_t y, int16_t width, int16_t height,
                          int *error = nullptr);
// The rectangle as a PNG into an open stream, at its current position.
bool WriteScreenshotRegion(std::FILE *stream, int16_t x, int16_t y, int16_t width, int16_t height);
// Writes the next free "mavoNNNN.png" in the current directory.
bool SaveNumberedScreenshot();
