// Messages and fatal errors, used by every part of the editor.
#pragma once

// Exit handlers: each module that holds something to release on the way
// out (the graphics window, the level, the name lists, the open files)
// registers its handler once at start-up. FatalError and the hand-over to
// another program run them, the most recently registered first.
using ExitHandler = void (*)();
// A handler registered before is not added again.
void AtExit(ExitHandler handler);
void RunExitHandlers();
// Tests: starts the list afresh.
void ForgetExitHandlers();

// While graphics mode is up, messages become boxes on the screen and key
// waits read the graphics input. The screen and the dialogs are built above
// this module: they fill in their entries when they start. Each may be null.
struct GraphicsMessageRoute {
    // True while graphics mode is up.
    bool (*graphicsActive)();
    // A message box centred on the screen.
    void (*messageBox)(const char *text);
    // One key from the graphics input.
    int (*waitKey)();
};
extern GraphicsMessageRoute GraphicsMessages;

// Tests: called by FatalError with the message instead of cleaning up and
// exiting. It must not return (it throws).
extern void (*FatalTrap)(const char *message);

// Ends the program: sounds the error beep, prints "\nError: " and the
// message on the text screen, runs the exit handlers and exits with code 5.
// True while FatalError cleans up (for exit handlers that save work first).
bool FatalErrorRunning();
[[noreturn]] void FatalError(const char *format, ...) __attribute__((format(printf, 1, 2)));

// A message on the text screen at column, row (from 1), in yellow on blue;
// with clear 1 the line is blanked from the column first. In graphics mode
// it goes to a message box instead. The text is cut to 120 characters.
void ShowMessage(int column, int row, int clear, const char *format, ...)
    __attribute__((format(printf, 4, 5)));
// Sets and remembers the text colours.
void SetTextColors(int foreground, int background);
int TextForeground();
int TextBackground();
// Waits for one key, from the graphics input when graphics mode is up, else
// from the console; -1 at end of input. A text-screen wait that nobody could
// answer (input or output not a terminal) does not wait and returns 0.
int AwaitKey();

// A 1200 Hz tone of 50 ms when "Sound Errors" is on.
void ErrorBeep();
// A tone of the frequency (Hz) and length (ms) when "Sound Selection" is on.
void PlayTone(int frequency, int milliseconds);

inline constexpr int kMessageBufferSize = 120;
inline constexpr int kFatalExitCode = 5;
