/*
 * Sends messages, key waits and fatal errors to the graphics screen or the text console, asking
 * the hooks in GraphicsMessages at each call which one is up. Exit handlers collected by AtExit
 * are run by FatalError before the program ends. The current text colours are remembered here so
 * that ShowMessage can switch to its own and put the caller's back.
 */
#include "app/messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/settings.h"
#include "platform/console.h"
#include "platform/sound.h"

GraphicsMessageRoute GraphicsMessages = {};
void (*FatalTrap)(const char *message) = nullptr;

namespace {

int textForeground = kLightGray;
int textBackground = kBlack;
// Set by the first FatalError and not reset: a second one, raised by a handler, then exits at once
// instead of running the handlers again.
bool inFatal = false;

std::vector<ExitHandler> exitHandlers;

bool GraphicsUp() { return GraphicsMessages.graphicsActive && GraphicsMessages.graphicsActive(); }

} // namespace

void AtExit(ExitHandler handler) {
    for (ExitHandler registered : exitHandlers)
        if (registered == handler)
            return;
    exitHandlers.push_back(handler);
}

void RunExitHandlers() {
    // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0 and
    // an empty list runs nothing. The list is kept, so another call would run the handlers again.
    for (size_t i = exitHandlers.size(); i-- > 0;)
        exitHandlers[i]();
}

void ForgetExitHandlers() { exitHandlers.clear(); }

void FatalError(const char *format, ...) {
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // Called before inFatal is set, so a trap that throws leaves the module ready for the next
    // failure.
    if (FatalTrap)
        FatalTrap(message);
    // A failure inside the cleanup must not loop back here.
    if (inFatal) {
        ConsolePrintf("\nError: %s\n", message);
        FlushConsole();
        std::exit(kFatalExitCode);
    }
    inFatal = true;
    ErrorBeep();
    // The message goes out first: a handler that fails cannot lose it.
    ConsolePrintf("\nError: %s\n", message);
    FlushConsole();
    RunExitHandlers();
    std::exit(kFatalExitCode);
}

void SetTextColors(int foreground, int background) {
    textForeground = foreground;
    textBackground = background;
    SetConsoleColors(foreground, background);
}

int TextForeground() { return textForeground; }
int TextBackground() { return textBackground; }

void ShowMessage(int column, int row, int clear, const char *format, ...) {
    char text[kMessageBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (GraphicsUp() && GraphicsMessages.messageBox) {
        GraphicsMessages.messageBox(text);
        return;
    }
    int oldForeground = textForeground, oldBackground = textBackground;
    SetTextColors(kYellow, kBlue);
    if (clear == 1) {
        // Row 25 stops one short of the corner so the screen never scrolls.
        int count = kConsoleColumns - column + 1 - (row == kConsoleRows ? 1 : 0);
        ClearLineFrom(column, row, count);
    }
    GotoXY(column, row);
    ConsoleWrite(text);
    SetTextColors(oldForeground, oldBackground);
    FlushConsole();
}

int AwaitKey() {
    if (GraphicsUp() && GraphicsMessages.waitKey)
        return GraphicsMessages.waitKey();
    if (!ConsoleCanPause())
        return 0;
    return ConsoleWaitKey();
}

void ErrorBeep() {
    if (SoundErrors)
        SpeakerTone(1200, 50);
}

void PlayTone(int frequency, int milliseconds) {
    if (SoundSelection)
        SpeakerTone(frequency, milliseconds);
}

bool FatalErrorRunning() { return inFatal; }
