/*
 * Runs modal menus: measures and draws a box of items, then polls mouse and keyboard until an item
 * is chosen or the menu is left. The public menu functions only prepare arguments for RunMenu,
 * which sizes the box with ComputeMenuBox, paints rows with DrawMenuItem and passes keys first to
 * MenuNavigate, then to MenuHotItem. Item indices are 0-based inside and become 1-based on return,
 * so RunMenu never returns 0 and negative results remain free for the ways of leaving.
 */
#include "dialogs/menus.h"

#include "app/messages.h"
#include "app/settings.h"
#include "dialogs/buttons.h"
#include "dialogs/editfields.h"
#include "dialogs/helpview.h"
#include "dialogs/ui.h"
#include "screen/colors.h"
#include "screen/drawing.h"
#include "screen/graphics.h"
#include "screen/keys.h"
#include "screen/pointer.h"

// Up and Down wrap around the ends, while PgUp and PgDn move by 5 and stop there: with 8 items,
// PgDn from index 6 gives 7, and Down from 7 gives 0.
int MenuNavigate(int highlight, int count, int key) {
    if (count <= 0)
        return -1;
    switch (key) {
    case kKeyHome: return 0;
    case kKeyEnd: return count - 1;
    case kKeyUp: return highlight > 0 ? highlight - 1 : count - 1;
    case kKeyDown: return highlight < count - 1 ? highlight + 1 : 0;
    case kKeyPgUp: return highlight - 5 > 0 ? highlight - 5 : 0;
    case kKeyPgDn: return highlight + 5 < count - 1 ? highlight + 5 : count - 1;
    default: return -1;
    }
}

int MenuHotItem(int key, int count, const int *hotKeys) {
    // Given hot keys replace the number keys altogether: '1' then chooses nothing unless it is
    // itself listed. The first match wins when two items share a key.
    if (hotKeys) {
        for (int i = 0; i < count; ++i)
            if (hotKeys[i] == key)
                return i;
        return -1;
    }
    int i = -1;
    if (key >= '1' && key <= '9')
        i = key - '1';
    else if (key >= 'A' && key <= 'Z')
        i = key - 'A' + 9;
    // The bound rejects labels past the end: with 10 items 'A' gives 9, but 'B' gives 10 and so
    // -1. An unmatched key keeps its -1, which also passes the test.
    return i < count ? i : -1;
}

std::string MenuItemNumber(int i) {
    if (i < 9)
        return std::string(1, static_cast<char>('1' + i));
    return std::string(1, static_cast<char>('A' + i - 9));
}

// Pairs are consumed from left to right and a lone "%" stays, so "50%%" and "50%" both give "50%".
std::string UnescapePercent(const std::string &text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%')
            ++i;
    }
    return out;
}

// UnescapePercent undoes this exactly, so a name escaped here appears unchanged in a menu.
std::string EscapePercent(const std::string &text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '%')
            out += '%';
    }
    return out;
}

namespace {

// What DrawMenuItem needs for one RunMenu call. The pointers borrow the caller's arrays, so a
// MenuRun must not outlive that call.
struct MenuRun {
    int x, itemsTop, width;
    bool numbered;
    const int *hotKeys;
    const std::vector<std::string> *texts;
    const int16_t *const *values;
    const int *hotPos;
};

// Item i in the given text colour; highlighted items sit on a blue bar so
// that their white text reads well.
void DrawMenuItem(const MenuRun &m, int i, int colour, bool highlighted) {
    int y = m.itemsTop + CharHeight + i * LineHeight;
    // The bar is filled even for a plain row, which wipes the previous highlight and text before
    // the row is repainted.
    FillBox(m.x + 3, y - 1, m.x + m.width - 3, y + CharHeight, highlighted ? BLUE : LIGHTGRAY);
    std::string text = UnescapePercent((*m.texts)[i]);
    int left = m.x + CharWidth + 2;
    if (m.hotKeys) {
        // Without hotPos the first letter is marked. Positions count in the unescaped text, where
        // "%%" is one character. hotPos affects only the drawing; MenuHotItem does not consult it.
        int p = m.hotPos ? m.hotPos[i] : 1;
        PutText(left, y, p > 0 ? colour : DARKGRAY, text);
        // The upper bound keeps substr from throwing when the position lies beyond the text.
        if (p > 0 && p <= static_cast<int>(text.size()))
            PutText(left + (p - 1) * CharWidth, y, HighlightColor, text.substr(p - 1, 1));
        return;
    }
    if (!m.numbered) {
        PutText(left, y, colour, text);
        return;
    }
    PutText(left, y, highlighted ? HighlightColor : colour, MenuItemNumber(i));
    if (m.values) {
        char number[16];
        // The value is read through its pointer at each drawing, so a change made meanwhile shows
        // once the row is repainted. Three digits fill columns 3 to 5, ahead of the dash in column
        // 7.
        std::snprintf(number, sizeof number, "%3d", *m.values[i]);
        PutText(m.x + 3 * CharWidth + 2, y, highlighted ? LIGHTCYAN : BLUE, number);
        PutText(m.x + 7 * CharWidth + 2, y, colour, "- " + text);
    } else {
        PutText(m.x + 3 * CharWidth + 2, y, colour, "- " + text);
    }
}

} // namespace

MenuBox ComputeMenuBox(int x, int y, bool numbered, const char *title, int count, bool hotKeys,
                       const std::vector<std::string> &texts, bool values) {
    int longest = 1;
    for (int i = 0; i < count; ++i) {
        // Widths are measured on the unescaped text, as drawn; texts must hold at least count
        // entries.
        int n = static_cast<int>(UnescapePercent(texts[i]).size());
        if (n > longest)
            longest = n;
    }
    // The value column moves the text from column 3 to column 7, hence 4 more characters.
    int chars = longest + (values ? 4 : 0);
    int titleLength = title ? static_cast<int>(UnescapePercent(title).size()) : 0;
    if (titleLength + 1 > chars)
        chars = titleLength + 1;
    int width = chars * CharWidth;
    // A numbered row needs room for the label and "- " before its text. With CharWidth 8 and a
    // longest text of 10, an untitled numbered box is 80 + 53 = 133 pixels wide.
    int extraWidth = (hotKeys || !numbered) ? 2 * CharWidth + 3 : 6 * CharWidth + 5;
    if (chars == 1)
        extraWidth = 3 * CharWidth;
    int extraHeight = title ? 3 * CharHeight + 4 : LineHeight + 2;
    int w = width + extraWidth;
    int h = count * LineHeight + extraHeight;
    // PlaceBox centres negative coordinates and pulls the box into view, so the corners may be
    // derived from x and y only after it.
    PlaceBox(&x, &y, w, h);
    return {x, y, x + w, y + h, y + (title ? 2 * CharHeight : 0)};
}

int RunMenu(int x, int y, bool numbered, int initial, const char *topic, const char *title,
            int count, const int *hotKeys, const std::vector<std::string> &texts,
            const int16_t *const *values, const int *hotPos, MenuCallback callback) {
    // Both limits come before any layout or drawing, since the rows index texts directly.
    if (count > static_cast<int>(texts.size()))
        count = static_cast<int>(texts.size());
    if (count > kMaxMenuItems)
        count = kMaxMenuItems;
    if (count <= 0)
        return -1;
    MenuBox box =
        ComputeMenuBox(x, y, numbered, title, count, hotKeys != nullptr, texts, values != nullptr);
    MenuRun m{box.x1, box.itemsTop, box.x2 - box.x1, numbered, hotKeys, &texts, values, hotPos};
    HidePointer();
    DrawRaisedPanel(box.x1, box.y1, box.x2, box.y2);
    // The title goes through "%s" so that a "%" left after unescaping is not read as a format.
    if (title)
        DrawLabel(box.x1 + 4, box.y1 + CharHeight, "%s", UnescapePercent(title).c_str());
    // initial is 1-based; 0 or a number past the end starts on the first item.
    int highlight = initial - 1;
    if (highlight < 0 || highlight >= count)
        highlight = 0;
    for (int i = 0; i < count; ++i)
        DrawMenuItem(m, i, BLACK, false);
    DrawMenuItem(m, highlight, WHITE, true);
    ShowPointer();
    if (callback)
        callback(box.x1, box.y1, 0, highlight);
    // One pixel above the first row's text, where DrawMenuItem starts its bar, so the mouse rows
    // and the painted rows coincide.
    int areaTop = box.itemsTop + CharHeight - 1;
    int areaHeight = count * LineHeight;
    int dummy = 0;
    // No outer area: a click on an item chooses it.
    TrackListMouse(0, 0, 0, 0, 0, 0, count, 0, -1, &dummy);
    int chosen = -1;
    int result = 0;
    while (chosen < 0 && result == 0) {
        int selection = 0;
        int mouse =
            TrackListMouse(box.x1, areaTop, m.width, areaHeight, 0, 0, count, 0, 0, &selection);
        int next = highlight;
        if (mouse == 1 && selection >= 0) {
            // A hit below the last item is ignored and the menu stays open.
            if (selection < count)
                chosen = selection;
        } else if (mouse == 2) {
            result = -1;
        } else if (mouse != 0 && selection == -4) {
            result = -4;
        } else if (mouse != 0) {
            // A click on the title or border leaves the menu open; only one outside the box
            // cancels.
            bool insideBox = TrackedMouseX >= box.x1 && TrackedMouseX <= box.x2 &&
                             TrackedMouseY >= box.y1 && TrackedMouseY <= box.y2;
            if (!insideBox)
                result = -1;
        }
        // Keys are read only while the mouse has decided nothing, so a key waiting at that moment
        // stays queued.
        if (chosen < 0 && result == 0 && KeyWaiting()) {
            int key = ReadKeyCode();
            if (key == kKeyEnter) {
                chosen = highlight;
            } else if (key == kKeyEscape) {
                result = -1;
            } else if (key == kKeyTab || key == kKeyRight) {
                result = -2;
            } else if (key == kKeyShiftTab || key == kKeyLeft) {
                result = -3;
            } else if (key == kKeyF1) {
                if (topic && *topic)
                    ShowHelp(topic, 0, 0, 0, 48 * CharWidth, 41 * LineHeight);
                // F1 ends the menu as cancelled, whether or not there was a topic to show.
                result = -1;
            } else if (int moved = MenuNavigate(highlight, count, key); moved >= 0) {
                next = moved;
            } else if (int hot = MenuHotItem(key, count, hotKeys); hot >= 0) {
                chosen = hot;
            }
        }
        // A choice by mouse or hot key first moves the highlight, so the callback sees the chosen
        // item before the menu ends.
        if (chosen >= 0)
            next = chosen;
        if (next != highlight) {
            HidePointer();
            DrawMenuItem(m, highlight, BLACK, false);
            DrawMenuItem(m, next, WHITE, true);
            ShowPointer();
            highlight = next;
            if (callback)
                callback(box.x1, box.y1, 1, highlight);
        }
    }
    if (chosen >= 0) {
        HidePointer();
        // The chosen row loses its bar and turns grey, leaving a trace of the choice on screen.
        DrawMenuItem(m, chosen, DARKGRAY, false);
        ShowPointer();
        return chosen + 1;
    }
    return result;
}

int PullDownMenu(int x, int y, bool numbered, int initial, const char *topic, const char *title,
                 const std::vector<MenuItem> &items) {
    std::vector<std::string> texts;
    std::vector<int> hotKeys, hotPos;
    for (const MenuItem &item : items) {
        // A null text ends the list early, so a table may carry a terminating entry.
        if (!item.text)
            break;
        // Zero is refused in all three fields, so an item to be drawn grey needs a negative
        // hotPos.
        if (item.resultKey == 0 || item.hotKey == 0 || item.hotPos == 0)
            FatalError("PullDownMenu invalid args");
        if (static_cast<int>(texts.size()) == kMaxMenuItems)
            break;
        texts.push_back(item.text);
        hotKeys.push_back(item.hotKey);
        hotPos.push_back(item.hotPos);
    }
    int n = static_cast<int>(texts.size());
    int choice = RunMenu(x, y, numbered, initial, topic, title, n, hotKeys.data(), texts, nullptr,
                         hotPos.data(), nullptr);
    // The loop above stops at an entry but never skips one, so choice - 1 indexes items as well as
    // texts. Result keys should be positive to stay distinct from the negative results.
    if (choice > 0)
        return items[choice - 1].resultKey;
    return choice;
}

int SimpleMenu(int x, int y, bool numbered, int initial, const char *topic, const char *title,
               const std::vector<std::string> &texts) {
    return CallbackMenu(x, y, numbered, initial, nullptr, topic, title, texts);
}

int CallbackMenu(int x, int y, bool numbered, int initial, MenuCallback callback, const char *topic,
                 const char *title, const std::vector<std::string> &texts) {
    int n = static_cast<int>(texts.size());
    if (n > kMaxMenuItems)
        n = kMaxMenuItems;
    // With null hotKeys the digits and letters choose items even when numbered is false and no
    // labels are drawn.
    return RunMenu(x, y, numbered, initial, topic, title, n, nullptr, texts, nullptr, nullptr,
                   callback);
}
