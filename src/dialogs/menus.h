// Menus: pull-down menus with hot letters, numbered simple menus and menus
// with a preview callback. All run modally and return the choice.
//
// Results: a choice (a result key for PullDownMenu, a 1-based item number for
// the others), -1 cancelled (Esc, right click, click outside), -2 Tab or
// Right, -3 Shift-Tab or Left, -4 a click in the menu bar.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kMaxMenuItems = 32;

struct MenuItem {
    const char *text;
    int resultKey; // key code returned when chosen
    int hotKey;    // upper-case letter that chooses the item
    int hotPos;    // 1-based index of the hot letter in text; <= 0 draws DARKGRAY
};

// Called with phase 0 once before the loop (initial item - 1) and phase 1
// whenever the highlight moves (new 0-based index).
using MenuCallback = void (*)(int x, int y, int phase, int item);

int PullDownMenu(int x, int y, bool numbered, int initial, const char *topic, const char *title,
                 const std::vector<MenuItem> &items);
int SimpleMenu(int x, int y, bool numbered, int initial, const char *topic, const char *title,
               const std::vector<std::string> &texts);
int CallbackMenu(int x, int y, bool numbered, int initial, MenuCallback callback, const char *topic,
                 const char *title, const std::vector<std::string> &texts);
// The engine. hotKeys, values and hotPos may be null; values are shown as
// "%3d" in BLUE before each text.
int RunMenu(int x, int y, bool numbered, int initial, const char *topic, const char *title,
            int count, const int *hotKeys, const std::vector<std::string> &texts,
            const int16_t *const *values, const int *hotPos, MenuCallback callback);

// Layout of a menu box, in pixels.
struct MenuBox {
    int x1, y1, x2, y2;
    int itemsTop; // y of the item area (the y DrawMenuItem's rows count from)
};
MenuBox ComputeMenuBox(int x, int y, bool numbered, const char *title, int count, bool hotKeys,
                       const std::vector<std::string> &texts, bool values);

// The highlight after a navigation key (Home, End, Up, Down, PgUp, PgDn), or
// -1 when the key is not one.
int MenuNavigate(int highlight, int count, int key);
// The 0-based item a key chooses: by hot key when hotKeys is given, else
// '1'..'9' and 'A'..'Z' for items 1 to 35; -1 for none.
int MenuHotItem(int key, int count, const int *hotKeys);
// The label of item i (0-based) of a numbered menu: "1".."9", then "A".."Z".
std::string MenuItemNumber(int i);
// A text meant as a format without arguments: "%%" becomes "%".
std::string UnescapePercent(const std::string &text);
// A text to be shown as it stands (a name that may hold "%"): "%" doubled.
std::string EscapePercent(const std::string &text);
