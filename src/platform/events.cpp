#include "platform/events.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/display.h"
#include "platform/graph.h"
#include "platform/inputscript.h"
#include "platform/keyboard.h"
#include "platform/sdlinput.h"
#include "platform/signals.h"

namespace {

struct PumpState {
    bool started = false;
    bool pumping = false;
    uint32_t polls = 0;
    bool haveEmpty = false;
    uint32_t emptyGeneration = 0;
    uint64_t emptyTicks = 0;
    uint64_t sleptMs = 0;  // in delays since the last poll
    uint32_t quietRun = 0; // quiet polls in a row
};

PumpState p;

// Polls closer together than this, with nothing found and nothing drawn,
// are a program waiting for input.
constexpr uint64_t kIdleGapMs = 3;
constexpr int32_t kIdleSleepMs = 10;
// A loop may poll the mouse more than once before it draws what the last
// input changed; this many quiet polls in a row are a settled screen.
constexpr uint32_t kSettledPolls = 3;

// Keys the window layer keeps for itself.
bool HandleWindowKey(const SDL_KeyboardEvent &key) {
    if (key.type != SDL_KEYDOWN)
        return false;
    SDL_Scancode c = key.keysym.scancode;
    if ((c == SDL_SCANCODE_RETURN || c == SDL_SCANCODE_KP_ENTER) && (key.keysym.mod & KMOD_ALT) &&
        key.windowID != 0) {
        if (!key.repeat)
            ToggleFullscreen();
        return true;
    }
    if (c == SDL_SCANCODE_PRINTSCREEN) {
        if (!key.repeat)
            SaveNumberedScreenshot();
        return true;
    }
    return false;
}

void Dispatch(const SDL_Event &e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (!HandleWindowKey(e.key))
            HandleKeyEvent(e.key);
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: HandleMouseEvent(e); break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_LEAVE || e.window.event == SDL_WINDOWEVENT_ENTER)
            NotePointerInWindow(e.window.event == SDL_WINDOWEVENT_ENTER);
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED)
            NoteDisplayExposed();
        break;
    case SDL_QUIT: {
        // Closing the window asks the program to back out as Esc does;
        // the program itself decides when to end.
        SDL_Event esc{};
        esc.type = SDL_KEYDOWN;
        esc.key.type = SDL_KEYDOWN;
        esc.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        HandleKeyEvent(esc.key);
        break;
    }
    default: break;
    }
}

} // namespace

void StartEventQueue() {
    if (p.started)
        return;
    p.started = true;
    if (InitSdlSubsystem(SDL_INIT_EVENTS) != 0)
        fprintf(stderr, "mavo: no event queue (%s)\n", SDL_GetError());
}

void PumpEvents() {
    // The mouse handler may poll; it must not pump again.
    if (p.pumping)
        return;
    p.pumping = true;
    StartEventQueue();
    StepInputScript(p.polls, false);
    SDL_Event e;
    while (SDL_PollEvent(&e))
        Dispatch(e);
    RunMouseHandler();
    PresentDisplay(false);
    p.pumping = false;
    ServeTerminationSignal();
}

void NotePoll(bool gotInput) {
    p.polls++;
    uint64_t slept = p.sleptMs;
    p.sleptMs = 0;
    if (gotInput) {
        p.haveEmpty = false;
        p.quietRun = 0;
        return;
    }
    uint64_t now = SDL_GetTicks64();
    uint32_t generation = CurrentFramebuffer().generation;
    bool quiet = p.haveEmpty && generation == p.emptyGeneration;
    p.quietRun = quiet ? p.quietRun + 1 : 0;
    if (quiet)
        StepInputScript(p.polls, true);
    // Time slept in delays between two polls is waiting too, not work.
    uint64_t busy = now - p.emptyTicks;
    busy = busy > slept ? busy - slept : 0;
    if (quiet && busy < kIdleGapMs) {
        if (p.quietRun >= kSettledPolls && InputScriptExhausted())
            EndScriptExhausted();
        if (InputScriptStalled()) {
            fflush(stdout);
            fprintf(
                stderr,
                "\nmavo: the input script is stuck at line %d: the program does not take that input\n",
                InputScriptLine());
            std::exit(3);
        }
        int32_t left = InputScriptWaitLeft();
        WaitForEvents(left > 0 && left < kIdleSleepMs ? left : kIdleSleepMs);
        now = SDL_GetTicks64();
    }
    p.haveEmpty = true;
    p.emptyGeneration = CurrentFramebuffer().generation;
    p.emptyTicks = now;
}

bool ScreenSettled() { return p.quietRun >= kSettledPolls; }

void WaitForEvents(int32_t ms) {
    if (ms <= 0) {
        PumpEvents();
        return;
    }
    // Nothing arrives early without a window: the script's events are
    // made by the pump itself.
    if (DisplayHasWindow())
        SDL_WaitEventTimeout(nullptr, ms);
    else
        SDL_Delay(Uint32(ms));
    PumpEvents();
}

void DelayPumping(int32_t ms) {
    uint64_t start = SDL_GetTicks64();
    uint64_t end = start + uint64_t(ms > 0 ? ms : 0);
    PumpEvents();
    for (;;) {
        uint64_t now = SDL_GetTicks64();
        if (now >= end)
            break;
        uint64_t left = end - now;
        WaitForEvents(int32_t(left < uint64_t(kIdleSleepMs) ? left : kIdleSleepMs));
    }
    p.sleptMs += SDL_GetTicks64() - start;
}

void DropWindowInput() {
    if (InputScriptActive())
        return;
    StartEventQueue();
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    ResetKeyboard();
    ReleaseMouseButtons();
}

void HideClosedWindow() {
    PresentDisplay(true);
    DropWindowInput();
}

void EndScriptExhausted() {
    fflush(stdout);
    fprintf(stderr, "\nmavo: the input script is used up and the program is waiting for input\n");
    std::exit(3);
}
