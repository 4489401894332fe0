#include "dialogs/menus.h"

#include "dialogs/editfields.h"

int MenuNavigate(int highlight, int count, int key) {
    if (count <= 0)
        return -1;
    switch (key) {
    case Key::Home:
        return 0;
    case Key::End:
        return count - 1;
    case Key::Up:
        return highlight > 0 ? highlight - 1 : count - 1;
    case Key::Down:
        return highlight < count - 1 ? highlight + 1 : 0;
    case Key::PgUp:
        return highlight - 5 > 0 ? highlight - 5 : 0;
    case Key::PgDn:
        return highlight + 5 < count - 1 ? highlight + 5 : count - 1;
    default:
        return -1;
    }
}

int MenuHotItem(int key, int count, const int *hotKeys) {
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
    return i < count ? i : -1;
}

std::string MenuItemNumber(int i) {
    if (i < 9)
        return std::string(1, static_cast<char>('1' + i));
    return std::string(1, static_cast<char>('A' + i - 9));
}

std::string UnescapePercent(const std::string &text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%')
            ++i;
    }
    return out;
}
