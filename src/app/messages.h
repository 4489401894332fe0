// Messages and fatal errors, used by every part of the editor.
#pragma once

// Subsystems built above this one plug their pieces in here, so that the
// message routines do not depend on them. Each hook may be null.
struct AppHookTable {
    // Screen: true while graphics mode is up; and leaving it (TermGraphic).
    bool (*graphicsActive)();
    void (*termGraphic)();
    // Dialogs: a message box centred on the screen (graphics mode).
    void (*messageBox)(const char *text);
    // Input: one key in graphics mode.
    int (*waitKeyGraphics)();
    // Level model: DiscardLevel.
    void (*discardLevel)();
    // Textures: frees the texture and flat name lists.
    void (*freeNameLists)();
    // Tests: called by FatalError with the message instead of cleaning up
    // and exiting. It must not return (it throws).
    void (*fatalTrap)(const char *message);
};
extern AppHookTable AppHooks;

// Ends the program: leaves graphics mode, sounds the error beep, prints
// "\nError: " and the message on the text screen, frees the level and the
// name lists, closes every file and exits with code 5.
[[noreturn]] void FatalError(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The cleanup steps of FatalError after the message, in order: the level,
// the name lists, every file.
void RunFatalCleanup();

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
// from the console; -1 at end of input.
int AwaitKey();

// A 1200 Hz tone of 50 ms when "Sound Errors" is on.
void ErrorBeep();
// A tone of the frequency (Hz) and length (ms) when "Sound Selection" is on.
void PlayTone(int frequency, int milliseconds);

inline constexpr int kMessageBufferSize = 120;
inline constexpr int kFatalExitCode = 5;
