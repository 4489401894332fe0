// The input script: a text file named by MAVO_INPUT_SCRIPT that drives the
// keyboard and the mouse, in a window or headless alike. One command a
// line; blank lines and lines starting with "#" are skipped:
//   key NAME...        press and release each key; NAME is a letter, digit,
//                      punctuation character or key name (F1, Enter, Esc,
//                      Tab, Backspace, Space, Up, Down, Left, Right, Home,
//                      End, PgUp, PgDn, Ins, Del, KP0..KP9, KP+, KP-, KP*,
//                      KP/, KP., KPEnter, ScrollLock, NumLock, CapsLock),
//                      with prefixes Shift+, RShift+, Ctrl+, Alt+
//   down NAME, up NAME hold or release one key (a modifier across clicks)
//   text TEXT          types the rest of the line
//   move X Y           moves the mouse to screen pixel (X, Y)
//   press BUTTON, release BUTTON, click BUTTON   left, right or middle
//   tap BUTTON         press and release arriving together, between two
//                      reads of the mouse (a fast click, a touchpad tap)
//   wheel STEPS        turns the mouse wheel; positive away from the user
//   leave, enter       the pointer leaves the window (to the terminal
//                      beside it) or comes back
//   wait MS            lets MS milliseconds pass before the next command
//   screenshot FILE    writes the screen as a PNG
// Each command waits until the program has taken the previous one (read
// the key, looked at the mouse). When the script is used up and the program
// waits for input, the program ends with exit code 3 and a message.
#pragma once

#include <cstdint>
#include <string>

// Replaces the script by this text; false with "line N: reason" on error.
bool LoadInputScriptText(const std::string &text, std::string &error);
// Drops the script (input comes from the window only); what it held, a
// key or a button, stays held.
void ClearInputScript();
// Drops the script and starts the keyboard and the mouse buttons afresh, as
// at the start of the program: nothing held or waiting, the locks off (or
// as the window system has them), the wheel at rest.
void ResetInputDevices();
bool InputScriptActive();
// Active, every command done and taken.
bool InputScriptExhausted();
// Milliseconds left of a running "wait" command, 0 when none.
int32_t InputScriptWaitLeft();
