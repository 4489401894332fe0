/*
 * Draws bevelled buttons, runs rows of them and follows the mouse over lists and scroll bars.
 * RunButtons resets the row when asked, then makes passes that read the pointer, then a waiting
 * key, and repaint only the buttons whose look changed. TrackListMouse does the like for one list
 * and its bar. Both keep their state in a single file-level record, Row and Track, so a second row
 * or list started in between replaces the first one's state. A new list must therefore begin with
 * mode -1, and a new row with a mode other than 0 or with ResetButtons.
 */
#include "dialogs/buttons.h"

#include <cctype>
#include <cstring>

#include "dialogs/editfields.h"
#include "dialogs/ui.h"
#include "screen/colors.h"
#include "screen/graphics.h"
#include "screen/drawing.h"
#include "screen/keys.h"
#include "screen/pointer.h"

int ButtonsLastKey = -1;
int ButtonsMouseX = 0, ButtonsMouseY = 0, ButtonsMouseButtons = 0;
int TrackedMouseX = 0, TrackedMouseY = 0;

// Returns 0 for a letter without an Alt code. The cast is needed because toupper is undefined for
// negative char values.
int AltKeyOf(char letter) {
    switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'O': return kKeyAltO;
    case 'P': return kKeyAltP;
    case 'A': return kKeyAltA;
    case 'C': return kKeyAltC;
    case 'Y': return kKeyAltY;
    case 'N': return kKeyAltN;
    default: return 0;
    }
}

// Only the first "_" with a character after it is a mark; later ones and a final one stay as text.
// "Sa_ve_" gives "Save_" with index 2.
std::string StripHotMark(const char *label, int *hotIndex) {
    std::string out;
    int hot = -1;
    for (const char *p = label; *p; ++p) {
        if (*p == '_' && hot < 0 && p[1]) {
            hot = static_cast<int>(out.size());
            continue;
        }
        out += *p;
    }
    if (hotIndex)
        *hotIndex = hot;
    return out;
}

// "_Ok" gives Alt-O, "Yes" gives the key code of Y, and a marked letter unknown to AltKeyOf gives
// 0.
int ButtonHotKey(const char *label) {
    const char *mark = std::strchr(label, '_');
    if (mark && mark[1])
        return AltKeyOf(mark[1]);
    return ToKeyCode(static_cast<unsigned char>(label[0]));
}

void DrawButton(bool up, const char *label, int hotIndex, int style, int x1, int y1, int x2,
                int y2) {
    PutFrame(x1, y1, x2, y2, style == 2 ? DARKGRAY : BLACK);
    PutLine(x2 - 1, y1 + 1, x2 - 1, y2 - 1, DARKGRAY);
    PutLine(x1 + 1, y2 - 1, x2 - 1, y2 - 1, DARKGRAY);
    PutLine(x1 + 1, y1 + 1, x2 - 1, y1 + 1, WHITE);
    PutLine(x1 + 1, y1 + 1, x1 + 1, y2 - 1, WHITE);
    if (up) {
        FillBox(x1 + 2, y1 + 2, x2 - 2, y2 - 2, LIGHTGRAY);
    } else {
        // The pressed face reaches one pixel further right and down, over the dark edges, and the
        // light top and left edges turn dark, so the bevel looks reversed.
        FillBox(x1 + 2, y1 + 2, x2 - 1, y2 - 1, LIGHTGRAY);
        PutLine(x1 + 1, y1 + 1, x2 - 1, y1 + 1, DARKGRAY);
        PutLine(x1 + 1, y1 + 1, x1 + 1, y2 - 1, DARKGRAY);
    }
    int len = static_cast<int>(std::strlen(label));
    int left = x1 + (x2 - x1 - len * CharWidth) / 2;
    int top = y1 + (y2 - y1 - CharHeight) / 2;
    if (len > 0)
        PutText(left, top, BLACK, label);
    if (hotIndex >= 0)
        PutText(left + hotIndex * CharWidth, top + 2, BLACK, "_");
    // Style 0 paints over the two lines that style 1 draws outside the top and left edges; without
    // this an old focus mark would remain. Style 2 leaves the pixels outside the frame alone.
    if (style == 0) {
        PutLine(x1, y1 - 1, x2, y1 - 1, LIGHTGRAY);
        PutLine(x1 - 1, y1, x1 - 1, y2, LIGHTGRAY);
    } else if (style == 1) {
        PutLine(x1, y1 - 1, x2, y1 - 1, DARKGRAY);
        PutLine(x1 - 1, y1, x1 - 1, y2, DARKGRAY);
        PutDottedFrame(x1 + 2, y1 + 2, x2 - 2, y2 - 2, BLACK);
    }
}

namespace {

// State of the running row. The drawn fields record what is on the screen and the others what
// should be, and RedrawChanged compares the two. The arrays hold three buttons and Press does not
// check its index, so a row must not be longer.
struct ButtonRowState {
    int focus = 0;
    bool up[3] = {true, true, true};
    bool showFocus = true;
    int pressed = -1; // button held down by the mouse
    bool drawn[3] = {false, false, false};
    bool drawnUp[3] = {true, true, true};
    bool drawnFocus[3] = {false, false, false};
};
ButtonRowState Row;

// The frame itself does not count as inside, unlike the edges in In below.
bool Inside(const ButtonSpec &b, int x, int y) {
    return x > b.x1 && x < b.x2 && y > b.y1 && y < b.y2;
}

void RedrawChanged(const std::vector<ButtonSpec> &buttons) {
    bool hidden = false;
    for (size_t i = 0; i < buttons.size() && i < 3; ++i) {
        bool focused = Row.showFocus && Row.focus == static_cast<int>(i);
        // A sunk button is drawn focused too, unless the row runs without a focus mark.
        if (!Row.up[i])
            focused = Row.showFocus;
        if (Row.drawn[i] && Row.drawnUp[i] == Row.up[i] && Row.drawnFocus[i] == focused)
            continue;
        // The pointer is hidden at the first button that needs drawing, so an idle poll does not
        // make it flicker.
        if (!hidden)
            HidePointer();
        hidden = true;
        int hot;
        std::string label = StripHotMark(buttons[i].label, &hot);
        const ButtonSpec &b = buttons[i];
        DrawButton(Row.up[i], label.c_str(), hot, focused ? 1 : 0, b.x1, b.y1, b.x2, b.y2);
        Row.drawn[i] = true;
        Row.drawnUp[i] = Row.up[i];
        Row.drawnFocus[i] = focused;
    }
    if (hidden)
        ShowPointer();
}

void Press(int i) {
    Row.up[i] = false;
    Row.focus = i;
}

// One pass; returns the result (-1 nothing) and sets *moved when the focus moved.
int ButtonPass(const std::vector<ButtonSpec> &buttons, bool *moved) {
    int n = static_cast<int>(buttons.size());
    int result = -1;
    *moved = false;
    // A button pressed by the last result (a key, or a click already
    // released) comes up again, so that a polled row does not stay sunk.
    if (Row.pressed < 0)
        for (bool &up : Row.up)
            up = true;
    int mx, my, mb;
    ReadPointer(&mx, &my, &mb);
    ButtonsMouseX = mx;
    ButtonsMouseY = my;
    ButtonsMouseButtons = mb;
    // The first button found under a held left button is captured in Row.pressed. Sliding off
    // raises it and sliding back sinks it again, while other buttons stay unaffected until the
    // release.
    if (mb & 1) {
        if (Row.pressed < 0) {
            for (int i = 0; i < n; ++i)
                if (Inside(buttons[i], mx, my)) {
                    Row.pressed = i;
                    break;
                }
        }
        if (Row.pressed >= 0) {
            if (Inside(buttons[Row.pressed], mx, my))
                Press(Row.pressed);
            else
                Row.up[Row.pressed] = true;
        }
    } else if (Row.pressed >= 0) {
        // Only a release inside the captured button chooses it; releasing outside cancels. A
        // chosen button stays sunk until the next pass raises it.
        if (Inside(buttons[Row.pressed], mx, my))
            result = buttons[Row.pressed].key;
        else
            Row.up[Row.pressed] = true;
        Row.pressed = -1;
    }
    // The right button acts as Esc and replaces a result found above. Waiting for the release
    // makes one press count once.
    if (mb & 2) {
        WaitMouseReleased();
        result = 27;
    }
    bool keyRead = false;
    // A click already decided this pass; a key waiting now is left for the
    // next one.
    if (result == -1 && KeyWaiting()) {
        keyRead = true;
        result = ReadKeyCode();
        // A hot key becomes its button's key before the tests below. N on a "No" button with the
        // Esc key thus turns into Esc and takes the Esc branch.
        for (int i = 0; i < n; ++i)
            if (result == ButtonHotKey(buttons[i].label)) {
                result = buttons[i].key;
                break;
            }
        // Key 257 on the first button marks a form, which moves its own focus and so needs Tab and
        // Enter returned to it.
        bool formKeys = n > 0 && buttons[0].key == 257;
        if ((result == kKeyTab || result == kKeyShiftTab) && !formKeys && n > 0) {
            Row.focus = (Row.focus + 1) % n;
            *moved = true;
            result = -1;
        } else if (result == kKeyEnter && !formKeys && n > 0) {
            // A focused button with key 0 cannot be chosen by Enter; the key is swallowed.
            if (buttons[Row.focus].key == 0) {
                result = -1;
            } else {
                Press(Row.focus);
                result = buttons[Row.focus].key;
            }
        } else if (result == kKeyEscape && n > 0) {
            // The second button is taken as the cancelling one; a single button is sunk itself.
            Press(n > 1 ? 1 : 0);
            result = 27;
        }
    }
    // With key 1 on the first button, whatever key was read sinks it, but the result stays that
    // key's own code rather than 1.
    if (n > 0 && result != -1 && (result == buttons[0].key || (buttons[0].key == 1 && keyRead)))
        Press(0);
    // Sinks a later button whose key was typed directly, not through its hot key or a click.
    for (int i = 0; i < n; ++i)
        if (result != -1 && result == buttons[i].key && Row.up[i] && i != 0)
            Press(i);
    RedrawChanged(buttons);
    return result;
}

} // namespace

// A fresh state has nothing marked as drawn, so the whole row is painted here.
void ResetButtons(int mode, const std::vector<ButtonSpec> &buttons) {
    Row = ButtonRowState();
    Row.showFocus = mode != -2;
    RedrawChanged(buttons);
}

int RunButtons(int mode, const std::vector<ButtonSpec> &buttons) {
    if (buttons.empty())
        return -1;
    if (mode != 0)
        ResetButtons(mode, buttons); // the row shows before any input is read
    int result;
    for (;;) {
        bool moved;
        result = ButtonPass(buttons, &moved);
        // A focus move gives -1, so a second pass loses no result and can already take the next
        // key.
        if (moved)
            result = ButtonPass(buttons, &moved);
        if (mode != 1 || result != -1)
            break;
    }
    ButtonsLastKey = result;
    return result;
}

// ---- list tracking ----

namespace {

struct ListTrackState {
    int x = 0, y = 0, w = 0, h = 0; // outer area
    int lastButtons = 0;
    int thumbPos = -1;
    int direction = 1;
    int drawnPosition = -1;
    int drawnArrow = -2;
    bool fullRedraw = true;
};
ListTrackState Track;

bool In(int px, int py, int x, int y, int w, int h) {
    return px >= x && px <= x + w && py >= y && py <= y + h;
}

// Places the thumb in proportion: h 200, total 50 and position 10 give barY + 40. It is then kept
// between the arrow buttons. The lower limit is applied last, so it wins when the bar is too short
// for both, and it also holds for a total of 0.
int ThumbTop(int barY, int h, int total, int position) {
    int top = barY + (total > 0 ? static_cast<int>(static_cast<long>(h) * position / total) : 0);
    int lo = barY + LineHeight + 2;
    int hi = barY + h - LineHeight - 2 - CharHeight;
    if (top > hi)
        top = hi;
    if (top < lo)
        top = lo;
    return top;
}

} // namespace

void DrawScrollBar(int barX, int barY, int h, int total, int position, int pressedArrow) {
    DrawSunkenPanel(barX, barY, barX + 11, barY + h, DARKGRAY);
    int top = ThumbTop(barY, h, total, position);
    DrawButton(true, "", -1, 2, barX + 1, top, barX + 10, top + CharHeight);
    // pressedArrow 0 sinks the top arrow and 1 the bottom one; another value leaves both raised.
    DrawButton(pressedArrow != 0, "", -1, 2, barX + 1, barY + 1, barX + 10, barY + CharHeight);
    DrawButton(pressedArrow != 1, "", -1, 2, barX + 1, barY + h - CharHeight, barX + 10,
               barY + h - 1);
    // Small arrow heads so the ends read as buttons.
    int cx = barX + 5;
    for (int i = 0; i < 3; ++i) {
        PutLine(cx - i, barY + 3 + i, cx + i, barY + 3 + i, BLACK);
        PutLine(cx - i, barY + h - 3 - i, cx + i, barY + h - 3 - i, BLACK);
    }
}

int TrackListMouse(int x, int y, int w, int h, int barX, int barY, int total, int position,
                   int mode, int *selection) {
    // Starting over also forgets what was drawn, so the next call paints the bar. Waiting keeps
    // the click that opened the list from choosing a row in it.
    if (mode == -1) {
        Track = ListTrackState();
        Track.x = x;
        Track.y = y;
        Track.w = w;
        Track.h = h;
        WaitMouseReleased();
        return 0;
    }
    int mx, my, mb;
    ReadPointer(&mx, &my, &mb);
    bool hasBar = barX != 0 && barY != 0;
    int arrow = -1;
    // The sensitive strip is wider than the drawn bar, from one pixel left of it to two characters
    // right of barX.
    bool onBar =
        hasBar && mx >= barX - 1 && mx <= barX + 2 * CharWidth && my >= barY && my <= barY + h;
    if (mb && onBar && my <= barY + CharHeight)
        arrow = 0;
    else if (mb && onBar && my >= barY + h - CharHeight)
        arrow = 1;
    // Presses off the arrows count where the button is released, so the position and onBar are
    // taken again, while held keeps which button it was. Arrows are left out so that holding one
    // repeats.
    if (mb && arrow < 0) {
        int held = mb;
        WaitMouseReleased();
        ReadPointer(&mx, &my, &mb);
        mb = held;
        onBar =
            hasBar && mx >= barX - 1 && mx <= barX + 2 * CharWidth && my >= barY && my <= barY + h;
    }
    TrackedMouseX = mx;
    TrackedMouseY = my;
    int result = 0;
    if (mb) {
        if (Track.y != 0 && In(mx, my, Track.x, Track.y, Track.w, Track.h)) {
            result = (mb & 1) ? 1 : 2;
            *selection = (mb & 1) ? -2 : -1;
        } else if (w > 0 && h > 0 && In(mx, my, x, y, w, h)) {
            result = (mb & 1) ? 1 : 2;
            *selection = (mb & 1) ? (my - y) / LineHeight : -1;
        } else if (onBar && (mb & 1)) {
            result = -3;
            // Arrows need no case of their own, since ThumbTop keeps the thumb between them. On
            // the thumb the last direction goes on.
            int top = ThumbTop(barY, h, total, position);
            if (my > top + CharHeight)
                Track.direction = 1;
            else if (my < top)
                Track.direction = -1;
            *selection = Track.direction;
            if (arrow >= 0)
                PauseForRepeat(); // a held arrow repeats at a readable pace
        } else {
            // Adding PointerOffsetY turns the viewport row into a screen row, as the menu bar lies
            // in the top two character heights of the screen.
            result = mb;
            *selection = my + PointerOffsetY() < 2 * CharHeight ? -4 : -1;
        }
    }
    Track.lastButtons = mb;
    // Comparing the arrow as well raises it again after the release. The total is not compared, so
    // a changed length alone does not repaint the thumb.
    if (hasBar &&
        (Track.fullRedraw || position != Track.drawnPosition || arrow != Track.drawnArrow)) {
        HidePointer();
        DrawScrollBar(barX, barY, h, total, position, arrow);
        ShowPointer();
        Track.fullRedraw = false;
        Track.drawnPosition = position;
        Track.drawnArrow = arrow;
    }
    return result;
}
