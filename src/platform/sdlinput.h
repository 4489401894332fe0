// Inside the platform layer: how the event pump, the keyboard, the mouse
// driver and the input script hand SDL events to each other.
#pragma once

#include <SDL.h>

#include <cstdint>

// Mouse events the input script makes carry this device number; their
// positions are screen pixels, not window coordinates.
inline constexpr Uint32 kScriptMouseId = 0x5C41;

// Starts SDL's event queue (once; no other subsystem).
void StartEventQueue();
// Starts SDL subsystems without SDL's SIGINT and SIGTERM handlers, which
// would turn the signals into a quit event read as Esc: Ctrl+C, kill and
// timeout keep ending the program.
inline int InitSdlSubsystem(Uint32 flags) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(flags);
}

// Keyboard (keyboard.cpp).
void HandleKeyEvent(const SDL_KeyboardEvent &event);
bool KeyBufferEmpty();
// An empty buffer, no key held, the locks read again.
void ResetKeyboard();
// The key word a key gives with the current shift state; 0 when none.
uint16_t KeyWordFor(SDL_Scancode code);
// Script look-ups: a key by name, and the key and shift that type a character.
bool ScancodeForName(const char *name, SDL_Scancode *code);
bool ScancodeForChar(char c, SDL_Scancode *code, bool *shift);

// Mouse driver (mouse.cpp).
void HandleMouseEvent(const SDL_Event &event);
void RunMouseHandler();
bool MouseReadSinceChange();
int16_t MouseButtons();
// No button down, the wheel at rest.
void ReleaseMouseButtons();
void MousePosition(int16_t *x, int16_t *y);
// The window's pointer left (false) or entered (true) the window.
void NotePointerInWindow(bool inside);

// Input script (inputscript.cpp): pushes the next command's events when
// the previous one was taken; called at the start of every pump, and with
// idle set when the program polls with nothing drawn since its last empty
// poll (screenshots wait for a few such polls in a row).
void StepInputScript(uint32_t pollCount, bool idle);
// A command has waited too long for the program to take it.
bool InputScriptStalled();
// The script line of the last command made.
int InputScriptLine();
