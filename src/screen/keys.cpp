/*
 * Turns key words into key codes and waits for keys or mouse buttons by polling. WaitKeyOrClick
 * ends a click through WaitButtonsReleased, so its caller goes on after the buttons are up.
 */
#include "screen/keys.h"

#include "platform/keyboard.h"
#include "screen/pointer.h"

KeyCode ToKeyCode(uint16_t keyWord) {
    uint8_t ch = uint8_t(keyWord & 0xFF);
    if (ch == 0)
        return KeyCode(keyWord & 0xFF00);
    if (ch >= 'a' && ch <= 'z')
        return KeyCode(ch - 'a' + 'A');
    return ch;
}

void WaitButtonsReleased(int16_t *buttons) {
    // GetMouse leaves the buttons as they were when there is no mouse, so the loop below would
    // never see the 1 become 0.
    if (!MousePresent) {
        FlushKeys();
        return;
    }
    int16_t local = 0;
    int16_t *b = buttons ? buttons : &local;
    *b = 1;
    while (*b != 0)
        GetMouse(&MouseMapX, &MouseMapY, b);
}

void FlushKeys() {
    while (KeyReady())
        ReadKeyWord();
}

int32_t WaitKeyOrClick(int16_t *buttons, bool wait) {
    int16_t local = 0;
    int16_t *given = buttons ? buttons : &local;
    int32_t key = 0;
    bool gotKey = false;
    if (KeyReady()) {
        key = ReadKeyWord();
        gotKey = true;
    }
    int16_t pressed = 0;
    if (!wait) {
        if (gotKey || *given != 0)
            return 1;
        GetMouse(nullptr, nullptr, &pressed);
        if (pressed == 0)
            return 0;
    }
    while (!gotKey && pressed == 0) {
        if (KeyReady()) {
            key = ReadKeyWord();
            gotKey = true;
        }
        GetMouse(nullptr, nullptr, &pressed);
    }
    if (pressed != 0) {
        *given = pressed;
        // A copy, because WaitButtonsReleased brings its argument to 0 while *given must keep the
        // buttons that were pressed.
        int16_t released = pressed;
        WaitButtonsReleased(&released);
        return -1;
    }
    return key;
}
