/*
 * Turns SDL key events into BIOS key words and hands them out in the order the keys went down.
 * HandleKeyEvent either updates the held modifiers and the locks, or looks up the key's word with
 * KeyWordFor and queues it with the shift flags of that moment. KeyReady and ReadKeyWord pump
 * events before they look at the queue, then tell NotePoll whether they found something. These
 * functions share the one state k, which ResetKeyboard starts afresh. The same key table also lets
 * ScancodeForName and ScancodeForChar turn names and characters back into keys.
 */
#include "platform/keyboard.h"

#include <SDL.h>

#include <cstring>
#include <deque>

#include "platform/events.h"
#include "platform/inputscript.h"
#include "platform/sdlinput.h"

namespace {

// One key of the PC keyboard: its words alone and with Shift, Ctrl, Alt
// (0: the BIOS gives nothing). Letters follow Caps Lock; keypad keys give
// their digit word when Num Lock (or Shift) says so.
struct KeyRow {
    SDL_Scancode code;
    // Matched by ScancodeForName ignoring case; in a letter row it also supplies the character
    // codes, see LETTER.
    const char *name;
    // Only the full value 0 means no word: Ctrl+2 is 0x0300, whose character byte is 0, and it is
    // buffered like any other key.
    uint16_t normal, shift, ctrl, alt;
    uint16_t numLock; // keypad: the word with Num Lock on; 0 otherwise
    bool letter;
};

// Packs scan code and character into one word: W(0x1E, 'a') is 0x1E61.
constexpr uint16_t W(uint8_t scan, uint8_t ch) { return uint16_t(scan << 8 | ch); }

// The name must be one lower-case ASCII letter, since the other codes are computed from it. For
// "a" (97) Shift gives 97 - 32 = 65, "A", and Ctrl gives 97 - 96 = 1, so the four words are
// 0x1E61, 0x1E41, 0x1E01 and 0x1E00.
#define LETTER(c, scan, name)                                                                      \
    {                                                                                              \
        SDL_SCANCODE_##c, name, W(scan, name[0]), W(scan, name[0] - 32), W(scan, name[0] - 96),    \
            W(scan, 0), 0, true                                                                    \
    }

// Each scan code has one row, because RowFor stops at the first match. The keypad repeats words of
// the main keys (both Home keys give 0x4700), so a word alone does not tell which key was pressed.
const KeyRow kKeys[] = {
    LETTER(A, 0x1E, "a"),
    LETTER(B, 0x30, "b"),
    LETTER(C, 0x2E, "c"),
    LETTER(D, 0x20, "d"),
    LETTER(E, 0x12, "e"),
    LETTER(F, 0x21, "f"),
    LETTER(G, 0x22, "g"),
    LETTER(H, 0x23, "h"),
    LETTER(I, 0x17, "i"),
    LETTER(J, 0x24, "j"),
    LETTER(K, 0x25, "k"),
    LETTER(L, 0x26, "l"),
    LETTER(M, 0x32, "m"),
    LETTER(N, 0x31, "n"),
    LETTER(O, 0x18, "o"),
    LETTER(P, 0x19, "p"),
    LETTER(Q, 0x10, "q"),
    LETTER(R, 0x13, "r"),
    LETTER(S, 0x1F, "s"),
    LETTER(T, 0x14, "t"),
    LETTER(U, 0x16, "u"),
    LETTER(V, 0x2F, "v"),
    LETTER(W, 0x11, "w"),
    LETTER(X, 0x2D, "x"),
    LETTER(Y, 0x15, "y"),
    LETTER(Z, 0x2C, "z"),
    {SDL_SCANCODE_1, "1", W(0x02, '1'), W(0x02, '!'), 0, 0x7800, 0, false},
    {SDL_SCANCODE_2, "2", W(0x03, '2'), W(0x03, '@'), 0x0300, 0x7900, 0, false},
    {SDL_SCANCODE_3, "3", W(0x04, '3'), W(0x04, '#'), 0, 0x7A00, 0, false},
    {SDL_SCANCODE_4, "4", W(0x05, '4'), W(0x05, '$'), 0, 0x7B00, 0, false},
    {SDL_SCANCODE_5, "5", W(0x06, '5'), W(0x06, '%'), 0, 0x7C00, 0, false},
    {SDL_SCANCODE_6, "6", W(0x07, '6'), W(0x07, '^'), 0x071E, 0x7D00, 0, false},
    {SDL_SCANCODE_7, "7", W(0x08, '7'), W(0x08, '&'), 0, 0x7E00, 0, false},
    {SDL_SCANCODE_8, "8", W(0x09, '8'), W(0x09, '*'), 0, 0x7F00, 0, false},
    {SDL_SCANCODE_9, "9", W(0x0A, '9'), W(0x0A, '('), 0, 0x8000, 0, false},
    {SDL_SCANCODE_0, "0", W(0x0B, '0'), W(0x0B, ')'), 0, 0x8100, 0, false},
    {SDL_SCANCODE_MINUS, "-", W(0x0C, '-'), W(0x0C, '_'), 0x0C1F, 0x8200, 0, false},
    {SDL_SCANCODE_EQUALS, "=", W(0x0D, '='), W(0x0D, '+'), 0, 0x8300, 0, false},
    {SDL_SCANCODE_BACKSPACE, "Backspace", 0x0E08, 0x0E08, 0x0E7F, 0x0E00, 0, false},
    {SDL_SCANCODE_TAB, "Tab", 0x0F09, 0x0F00, 0x9400, 0xA500, 0, false},
    {SDL_SCANCODE_LEFTBRACKET, "[", W(0x1A, '['), W(0x1A, '{'), 0x1A1B, 0x1A00, 0, false},
    {SDL_SCANCODE_RIGHTBRACKET, "]", W(0x1B, ']'), W(0x1B, '}'), 0x1B1D, 0x1B00, 0, false},
    {SDL_SCANCODE_RETURN, "Enter", 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00, 0, false},
    {SDL_SCANCODE_SEMICOLON, ";", W(0x27, ';'), W(0x27, ':'), 0, 0x2700, 0, false},
    {SDL_SCANCODE_APOSTROPHE, "'", W(0x28, '\''), W(0x28, '"'), 0, 0x2800, 0, false},
    {SDL_SCANCODE_GRAVE, "`", W(0x29, '`'), W(0x29, '~'), 0, 0x2900, 0, false},
    {SDL_SCANCODE_BACKSLASH, "\\", W(0x2B, '\\'), W(0x2B, '|'), 0x2B1C, 0x2B00, 0, false},
    {SDL_SCANCODE_COMMA, ",", W(0x33, ','), W(0x33, '<'), 0, 0x3300, 0, false},
    {SDL_SCANCODE_PERIOD, ".", W(0x34, '.'), W(0x34, '>'), 0, 0x3400, 0, false},
    {SDL_SCANCODE_SLASH, "/", W(0x35, '/'), W(0x35, '?'), 0, 0x3500, 0, false},
    {SDL_SCANCODE_SPACE, "Space", 0x3920, 0x3920, 0x3920, 0x3920, 0, false},
    {SDL_SCANCODE_ESCAPE, "Esc", 0x011B, 0x011B, 0x011B, 0x0100, 0, false},
    {SDL_SCANCODE_F1, "F1", 0x3B00, 0x5400, 0x5E00, 0x6800, 0, false},
    {SDL_SCANCODE_F2, "F2", 0x3C00, 0x5500, 0x5F00, 0x6900, 0, false},
    {SDL_SCANCODE_F3, "F3", 0x3D00, 0x5600, 0x6000, 0x6A00, 0, false},
    {SDL_SCANCODE_F4, "F4", 0x3E00, 0x5700, 0x6100, 0x6B00, 0, false},
    {SDL_SCANCODE_F5, "F5", 0x3F00, 0x5800, 0x6200, 0x6C00, 0, false},
    {SDL_SCANCODE_F6, "F6", 0x4000, 0x5900, 0x6300, 0x6D00, 0, false},
    {SDL_SCANCODE_F7, "F7", 0x4100, 0x5A00, 0x6400, 0x6E00, 0, false},
    {SDL_SCANCODE_F8, "F8", 0x4200, 0x5B00, 0x6500, 0x6F00, 0, false},
    {SDL_SCANCODE_F9, "F9", 0x4300, 0x5C00, 0x6600, 0x7000, 0, false},
    {SDL_SCANCODE_F10, "F10", 0x4400, 0x5D00, 0x6700, 0x7100, 0, false},
    {SDL_SCANCODE_F11, "F11", 0x8500, 0x8700, 0x8900, 0x8B00, 0, false},
    {SDL_SCANCODE_F12, "F12", 0x8600, 0x8800, 0x8A00, 0x8C00, 0, false},
    // The cursor block.
    {SDL_SCANCODE_HOME, "Home", 0x4700, 0x4700, 0x7700, 0x9700, 0, false},
    {SDL_SCANCODE_UP, "Up", 0x4800, 0x4800, 0x8D00, 0x9800, 0, false},
    {SDL_SCANCODE_PAGEUP, "PgUp", 0x4900, 0x4900, 0x8400, 0x9900, 0, false},
    {SDL_SCANCODE_LEFT, "Left", 0x4B00, 0x4B00, 0x7300, 0x9B00, 0, false},
    {SDL_SCANCODE_RIGHT, "Right", 0x4D00, 0x4D00, 0x7400, 0x9D00, 0, false},
    {SDL_SCANCODE_END, "End", 0x4F00, 0x4F00, 0x7500, 0x9F00, 0, false},
    {SDL_SCANCODE_DOWN, "Down", 0x5000, 0x5000, 0x9100, 0xA000, 0, false},
    {SDL_SCANCODE_PAGEDOWN, "PgDn", 0x5100, 0x5100, 0x7600, 0xA100, 0, false},
    {SDL_SCANCODE_INSERT, "Ins", 0x5200, 0x5200, 0x9200, 0xA200, 0, false},
    {SDL_SCANCODE_DELETE, "Del", 0x5300, 0x5300, 0x9300, 0xA300, 0, false},
    // The keypad.
    {SDL_SCANCODE_KP_7, "KP7", 0x4700, 0x4700, 0x7700, 0, W(0x47, '7'), false},
    {SDL_SCANCODE_KP_8, "KP8", 0x4800, 0x4800, 0x8D00, 0, W(0x48, '8'), false},
    {SDL_SCANCODE_KP_9, "KP9", 0x4900, 0x4900, 0x8400, 0, W(0x49, '9'), false},
    {SDL_SCANCODE_KP_4, "KP4", 0x4B00, 0x4B00, 0x7300, 0, W(0x4B, '4'), false},
    {SDL_SCANCODE_KP_5, "KP5", 0x4C00, 0x4C00, 0x8F00, 0, W(0x4C, '5'), false},
    {SDL_SCANCODE_KP_6, "KP6", 0x4D00, 0x4D00, 0x7400, 0, W(0x4D, '6'), false},
    {SDL_SCANCODE_KP_1, "KP1", 0x4F00, 0x4F00, 0x7500, 0, W(0x4F, '1'), false},
    {SDL_SCANCODE_KP_2, "KP2", 0x5000, 0x5000, 0x9100, 0, W(0x50, '2'), false},
    {SDL_SCANCODE_KP_3, "KP3", 0x5100, 0x5100, 0x7600, 0, W(0x51, '3'), false},
    {SDL_SCANCODE_KP_0, "KP0", 0x5200, 0x5200, 0x9200, 0, W(0x52, '0'), false},
    {SDL_SCANCODE_KP_PERIOD, "KP.", 0x5300, 0x5300, 0x9300, 0, W(0x53, '.'), false},
    {SDL_SCANCODE_KP_MINUS, "KP-", W(0x4A, '-'), W(0x4A, '-'), 0x8E00, 0x4A00, 0, false},
    {SDL_SCANCODE_KP_PLUS, "KP+", W(0x4E, '+'), W(0x4E, '+'), 0x9000, 0x4E00, 0, false},
    {SDL_SCANCODE_KP_MULTIPLY, "KP*", W(0x37, '*'), W(0x37, '*'), 0x9600, 0x3700, 0, false},
    {SDL_SCANCODE_KP_DIVIDE, "KP/", W(0x35, '/'), W(0x35, '/'), 0x9500, 0xA400, 0, false},
    {SDL_SCANCODE_KP_ENTER, "KPEnter", 0x1C0D, 0x1C0D, 0x1C0A, 0xA600, 0, false},
};

#undef LETTER

// Keys that change the shift state and give no word.
struct ModifierName {
    SDL_Scancode code;
    const char *name;
};
// A plain "Shift", "Ctrl" or "Alt" stands for the left key; the right one has to be named.
const ModifierName kModifiers[] = {
    {SDL_SCANCODE_LSHIFT, "Shift"},
    {SDL_SCANCODE_LSHIFT, "LShift"},
    {SDL_SCANCODE_RSHIFT, "RShift"},
    {SDL_SCANCODE_LCTRL, "Ctrl"},
    {SDL_SCANCODE_RCTRL, "RCtrl"},
    {SDL_SCANCODE_LALT, "Alt"},
    {SDL_SCANCODE_RALT, "RAlt"},
    {SDL_SCANCODE_SCROLLLOCK, "ScrollLock"},
    {SDL_SCANCODE_NUMLOCKCLEAR, "NumLock"},
    {SDL_SCANCODE_CAPSLOCK, "CapsLock"},
};

// Other names the script accepts.
struct AliasName {
    const char *alias;
    const char *name;
};
// The right-hand names must exist in kKeys or kModifiers and must not be aliases themselves, as
// ScancodeForName looks them up there after the exchange.
const AliasName kAliases[] = {
    {"Escape", "Esc"}, {"Return", "Enter"}, {"PageUp", "PgUp"},  {"PageDown", "PgDn"},
    {"Insert", "Ins"}, {"Delete", "Del"},   {"BS", "Backspace"}, {"Control", "Ctrl"},
};

// With 32 words waiting, the next key is dropped until ReadKeyWord takes one.
constexpr size_t kBufferSize = 32;

struct BufferedKey {
    uint16_t word;
    uint8_t flags; // the shift flags when the key went down
};

// Left and right modifiers are kept apart so that letting go of one Shift key while the other is
// held leaves Shift on.
struct KeyboardState {
    std::deque<BufferedKey> buffer;
    uint8_t lastKeyFlags = 0;
    bool leftShift = false, rightShift = false;
    bool leftCtrl = false, rightCtrl = false;
    bool leftAlt = false, rightAlt = false;
    bool scrollLock = false, numLock = false, capsLock = false, insert = false;
    // Set once the locks were taken from SDL; from then on only key events change them.
    bool locksRead = false;
};

KeyboardState k;

// Declared ahead because HandleKeyEvent needs it before its definition at the end.
uint8_t CurrentShiftFlags();

// Null for keys without a row, which includes the modifiers and the locks.
const KeyRow *RowFor(SDL_Scancode code) {
    for (const KeyRow &row : kKeys)
        if (row.code == code)
            return &row;
    return nullptr;
}

// Takes over the locks as they stood before the first key. It must not run again after that, or it
// would overwrite what HandleKeyEvent has tracked, including locks switched by a script.
void ReadLocksOnce() {
    if (k.locksRead)
        return;
    k.locksRead = true;
    SDL_Keymod m = SDL_GetModState();
    k.numLock = m & KMOD_NUM;
    k.capsLock = m & KMOD_CAPS;
    k.scrollLock = m & KMOD_SCROLL;
}

} // namespace

// Works from the current state k, so the modifiers must be up to date before the call. It does not
// read the locks itself; HandleKeyEvent does that first. The result is 0 for an unknown key or a
// combination without a word.
uint16_t KeyWordFor(SDL_Scancode code) {
    const KeyRow *row = RowFor(code);
    if (!row)
        return 0;
    bool shift = k.leftShift || k.rightShift;
    // Alt wins over Ctrl, and Ctrl over Shift: with Ctrl and Alt held, F1 gives 0x6800, not
    // 0x5E00.
    if (k.leftAlt || k.rightAlt)
        return row->alt;
    if (k.leftCtrl || k.rightCtrl)
        return row->ctrl;
    // Shift reverses Num Lock: KP7 gives "7" with exactly one of the two on, and Home (0x4700)
    // with both or neither.
    if (row->numLock)
        return (k.numLock != shift) ? row->numLock : row->normal;
    // Caps Lock and Shift cancel out in the same way, but for letters only; with Caps Lock on, the
    // "1" key still gives "1".
    if (row->letter)
        return (shift != k.capsLock) ? row->shift : row->normal;
    return shift ? row->shift : row->normal;
}

// Modifiers and locks return early and leave no word in the buffer. Other keys count when they go
// down, and each automatic repeat of a held key queues its word again.
void HandleKeyEvent(const SDL_KeyboardEvent &event) {
    ReadLocksOnce();
    bool down = event.type == SDL_KEYDOWN;
    // Separates the real press from repeats, so that holding a lock key or Ins does not flip its
    // state over and over.
    bool first = down && !event.repeat;
    switch (event.keysym.scancode) {
    case SDL_SCANCODE_LSHIFT: k.leftShift = down; return;
    case SDL_SCANCODE_RSHIFT: k.rightShift = down; return;
    case SDL_SCANCODE_LCTRL: k.leftCtrl = down; return;
    case SDL_SCANCODE_RCTRL: k.rightCtrl = down; return;
    case SDL_SCANCODE_LALT: k.leftAlt = down; return;
    case SDL_SCANCODE_RALT: k.rightAlt = down; return;
    // On a release or a repeat first is false, and the exclusive or leaves the lock as it is.
    case SDL_SCANCODE_SCROLLLOCK: k.scrollLock ^= first; return;
    case SDL_SCANCODE_NUMLOCKCLEAR: k.numLock ^= first; return;
    case SDL_SCANCODE_CAPSLOCK: k.capsLock ^= first; return;
    default: break;
    }
    if (!down)
        return;
    uint16_t word = KeyWordFor(event.keysym.scancode);
    if (word == 0)
        return;
    // Flipped before the word is queued, so the flags stored with Ins already show the new state.
    // It flips even when the buffer is full. KP0 has its own scan code and does not count here.
    if (event.keysym.scancode == SDL_SCANCODE_INSERT && first)
        k.insert = !k.insert;
    // A full buffer drops the key, as the BIOS does.
    if (k.buffer.size() < kBufferSize)
        k.buffer.push_back({word, CurrentShiftFlags()});
}

// Looks without pumping events or calling NotePoll, unlike KeyReady.
bool KeyBufferEmpty() { return k.buffer.empty(); }

// Also clears locksRead, so the locks are read from SDL again at the next key event or request for
// the flags.
void ResetKeyboard() { k = KeyboardState{}; }

// Finds the key only, without a shift state: "a" and "A" both give the A key. For an unknown name
// the result is false and *code is left untouched.
bool ScancodeForName(const char *name, SDL_Scancode *code) {
    // Exchanges an alias for its table name first, so "Control" becomes "Ctrl" and is then found
    // among the modifiers.
    for (const AliasName &a : kAliases)
        if (strcasecmp(a.alias, name) == 0)
            name = a.name;
    for (const KeyRow &row : kKeys)
        if (strcasecmp(row.name, name) == 0) {
            *code = row.code;
            return true;
        }
    for (const ModifierName &m : kModifiers)
        if (strcasecmp(m.name, name) == 0) {
            *code = m.code;
            return true;
        }
    return false;
}

// Finds the main key that types c and whether Shift is needed, taking Caps Lock as off: "a" needs
// no Shift, "A" does. Characters outside the table give false and leave both results untouched.
bool ScancodeForChar(char c, SDL_Scancode *code, bool *shift) {
    for (const KeyRow &row : kKeys) {
        // Passes over the keypad, so "+" comes out as Shift with the "=" key wherever the keypad
        // rows stand in the table.
        if (row.numLock || row.code == SDL_SCANCODE_KP_MINUS || row.code == SDL_SCANCODE_KP_PLUS ||
            row.code == SDL_SCANCODE_KP_MULTIPLY || row.code == SDL_SCANCODE_KP_DIVIDE ||
            row.code == SDL_SCANCODE_KP_ENTER)
            continue;
        // The lower bound keeps out control codes and the 0 byte of keys without a character;
        // otherwise a zero character would match F1 (0x3B00).
        if ((row.normal & 0xFF) == uint8_t(c) && (row.normal & 0xFF) >= 32) {
            *code = row.code;
            *shift = false;
            return true;
        }
        if ((row.shift & 0xFF) == uint8_t(c) && (row.shift & 0xFF) >= 32) {
            *code = row.code;
            *shift = true;
            return true;
        }
    }
    return false;
}

bool KeyReady() {
    PumpEvents();
    bool ready = !k.buffer.empty();
    NotePoll(ready);
    return ready;
}

// Pumps again in each round, because the buffer grows only through HandleKeyEvent; a loop that
// merely looked at it would never end.
uint16_t ReadKeyWord() {
    for (;;) {
        PumpEvents();
        if (!k.buffer.empty()) {
            uint16_t word = k.buffer.front().word;
            // Saved before the pop, which destroys the entry, for ShiftFlagsOfLastKey.
            k.lastKeyFlags = k.buffer.front().flags;
            k.buffer.pop_front();
            NotePoll(true);
            return word;
        }
        // Sleeps once the loop is found idle; ends a used-up script.
        NotePoll(false);
    }
}

// Gives the state of this moment, which may be later than that of the words still waiting in the
// buffer.
uint8_t ReadShiftFlags() {
    PumpEvents();
    return CurrentShiftFlags();
}

// Stays 0 until ReadKeyWord has taken a first key; KeyReady does not change it.
uint8_t ShiftFlagsOfLastKey() { return k.lastKeyFlags; }

namespace {
// Folds left and right Ctrl into one bit, and likewise Alt, while the two Shift keys keep a bit
// each.
uint8_t CurrentShiftFlags() {
    // The flags may be asked for before any key event has read the locks.
    ReadLocksOnce();
    uint8_t f = 0;
    if (k.rightShift)
        f |= kRightShiftFlag;
    if (k.leftShift)
        f |= kLeftShiftFlag;
    if (k.leftCtrl || k.rightCtrl)
        f |= kCtrlFlag;
    if (k.leftAlt || k.rightAlt)
        f |= kAltFlag;
    if (k.scrollLock)
        f |= kScrollLockFlag;
    if (k.numLock)
        f |= kNumLockFlag;
    if (k.capsLock)
        f |= kCapsLockFlag;
    if (k.insert)
        f |= kInsertFlag;
    return f;
}
} // namespace
