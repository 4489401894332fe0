#include "platform/mouse.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/display.h"
#include "platform/events.h"
#include "platform/graph.h"
#include "platform/inputscript.h"
#include "platform/sdlinput.h"

namespace {

constexpr int kUnreadButtonStates = 16;

struct MouseState {
    bool presentDecided = false;
    bool present = true;
    int16_t x = 0, y = 0;
    int16_t buttons = 0;
    // Button states not yet read, oldest first, each with the position it
    // came at: a press and its release that arrive between two reads (a
    // fast click, a touchpad tap) are seen by two reads in turn, where they
    // happened, as a program polling a DOS driver would have seen them,
    // instead of the press being lost.
    struct ButtonChange {
        int16_t buttons, x, y;
    };
    ButtonChange unread[kUnreadButtonStates] = {};
    int unreadCount = 0;
    int16_t minX = 0, maxX = 639, minY = 0, maxY = 479;
    // A DOS driver's defaults.
    int16_t speedH = 50, speedV = 50, threshold = 64;
    MouseHandler handler = nullptr;
    uint16_t mask = 0;
    int16_t reportedX = 0, reportedY = 0;
    bool readSinceChange = true;
    // What the last function 3 returned, to tell an empty poll.
    int16_t lastReadX = -1, lastReadY = -1, lastReadButtons = -1;
    int32_t wheel = 0;
    bool outside = false; // the window's pointer left the window
};

MouseState m;

void DecidePresence() {
    if (m.presentDecided)
        return;
    m.presentDecided = true;
    const char *v = getenv("MAVO_NOMOUSE");
    m.present = !(v && *v && strcmp(v, "0") != 0);
}

void Clamp() {
    m.x = std::clamp(m.x, m.minX, std::max(m.minX, m.maxX));
    m.y = std::clamp(m.y, m.minY, std::max(m.minY, m.maxY));
}

void MoveTo(int16_t x, int16_t y) {
    int16_t ox = m.x, oy = m.y;
    m.x = x;
    m.y = y;
    Clamp();
    if (m.x != ox || m.y != oy)
        m.readSinceChange = false;
}

int16_t ButtonBit(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return kLeftButton;
    case SDL_BUTTON_RIGHT: return kRightButton;
    case SDL_BUTTON_MIDDLE: return kMiddleButton;
    default: return 0;
    }
}

} // namespace

void HandleMouseEvent(const SDL_Event &e) {
    Uint32 which = e.type == SDL_MOUSEMOTION  ? e.motion.which
                   : e.type == SDL_MOUSEWHEEL ? e.wheel.which
                                              : e.button.which;
    bool scripted = which == kScriptMouseId;
    // While a script drives the mouse, the system pointer does not.
    if (!scripted && (InputScriptActive() || which == SDL_TOUCH_MOUSEID))
        return;
    if (e.type == SDL_MOUSEWHEEL) {
        int32_t steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        m.wheel = std::clamp(m.wheel + steps, int32_t(-1000), int32_t(1000));
        if (steps)
            m.readSinceChange = false;
        return;
    }
    int16_t x, y;
    if (e.type == SDL_MOUSEMOTION) {
        if (scripted) {
            x = int16_t(e.motion.x);
            y = int16_t(e.motion.y);
        } else {
            WindowToScreen(e.motion.x, e.motion.y, &x, &y);
        }
        MoveTo(x, y);
        return;
    }
    int16_t bit = ButtonBit(e.button.button);
    int16_t old = m.buttons;
    if (e.type == SDL_MOUSEBUTTONDOWN)
        m.buttons |= bit;
    else
        m.buttons &= int16_t(~bit);
    if (m.buttons != old) {
        m.readSinceChange = false;
        // A full queue keeps its oldest states and the newest.
        if (m.unreadCount == kUnreadButtonStates)
            m.unreadCount--;
        m.unread[m.unreadCount++] = {m.buttons, m.x, m.y};
    }
}

void RunMouseHandler() {
    if (!m.handler || !(m.mask & kMouseMovedEvent))
        return;
    if (m.x == m.reportedX && m.y == m.reportedY)
        return;
    m.reportedX = m.x;
    m.reportedY = m.y;
    m.handler(kMouseMovedEvent, m.buttons, m.x, m.y);
}

bool MouseReadSinceChange() { return m.readSinceChange; }
int16_t MouseButtons() { return m.buttons; }
void ReleaseMouseButtons() {
    m.buttons = 0;
    m.unreadCount = 0;
    m.wheel = 0;
    m.lastReadButtons = -1;
    m.readSinceChange = true;
}
void NotePointerInWindow(bool inside) { m.outside = !inside; }
bool MousePointerInWindow() { return !m.outside; }
void MousePosition(int16_t *x, int16_t *y) {
    *x = m.x;
    *y = m.y;
}

int16_t MouseDriverReset() {
    DecidePresence();
    m.handler = nullptr;
    m.mask = 0;
    Framebuffer fb = CurrentFramebuffer();
    int16_t w = fb.width > 0 ? fb.width : 640, h = fb.height > 0 ? fb.height : 480;
    m.minX = 0;
    m.maxX = int16_t(w - 1);
    m.minY = 0;
    m.maxY = int16_t(h - 1);
    m.x = int16_t(w / 2);
    m.y = int16_t(h / 2);
    m.reportedX = m.x;
    m.reportedY = m.y;
    return m.present ? -1 : 0;
}

void MouseDriverGetState(int16_t *x, int16_t *y, int16_t *buttons) {
    PumpEvents();
    // Only a reader of the buttons takes a state from the queue, with its
    // position (the pointer's own drawing reads the live position alone).
    int16_t reported = m.unreadCount > 0 ? m.unread[0].buttons : m.buttons;
    int16_t px = m.x, py = m.y;
    if (buttons && m.unreadCount > 0) {
        px = m.unread[0].x;
        py = m.unread[0].y;
        for (int i = 1; i < m.unreadCount; i++)
            m.unread[i - 1] = m.unread[i];
        m.unreadCount--;
    }
    if (x)
        *x = px;
    if (y)
        *y = py;
    if (buttons)
        *buttons = reported;
    bool changed = px != m.lastReadX || py != m.lastReadY || reported != m.lastReadButtons;
    m.lastReadX = px;
    m.lastReadY = py;
    m.lastReadButtons = reported;
    m.readSinceChange = m.unreadCount == 0;
    NotePoll(changed);
}

void MouseDriverSetPosition(int16_t x, int16_t y) {
    m.x = x;
    m.y = y;
    Clamp();
    // Moving by program is no movement event.
    m.reportedX = m.x;
    m.reportedY = m.y;
    if (!InputScriptActive())
        WarpDisplayPointer(m.x, m.y);
}

void MouseDriverSetRangeX(int16_t minX, int16_t maxX) {
    m.minX = std::min(minX, maxX);
    m.maxX = std::max(minX, maxX);
    Clamp();
}

void MouseDriverSetRangeY(int16_t minY, int16_t maxY) {
    m.minY = std::min(minY, maxY);
    m.maxY = std::max(minY, maxY);
    Clamp();
}

void MouseDriverSetHandler(uint16_t mask, MouseHandler handler) {
    m.mask = handler ? mask : 0;
    m.handler = handler;
    m.reportedX = m.x;
    m.reportedY = m.y;
}

void MouseDriverSetSpeed(int16_t horizontal, int16_t vertical, int16_t threshold) {
    m.speedH = horizontal;
    m.speedV = vertical;
    m.threshold = threshold;
}

void MouseDriverGetSpeed(int16_t *horizontal, int16_t *vertical, int16_t *threshold) {
    if (horizontal)
        *horizontal = m.speedH;
    if (vertical)
        *vertical = m.speedV;
    if (threshold)
        *threshold = m.threshold;
}

int16_t MouseDriverTakeWheel() {
    PumpEvents();
    int16_t steps = int16_t(m.wheel);
    m.wheel = 0;
    m.readSinceChange = m.unreadCount == 0;
    return steps;
}

void SetMouseDriverPresent(bool present) {
    m.presentDecided = true;
    m.present = present;
}
