#include "dialogs/inputs.h"

bool FileNameFormValid(const std::string &name) {
    std::string s = name;
    if (s.size() >= 2 && s[1] == ':')
        s = s.substr(2);
    if (s.find(' ') != std::string::npos)
        return false;
    size_t slash = s.find_last_of("/\\");
    std::string file = slash == std::string::npos ? s : s.substr(slash + 1);
    size_t dot = file.find('.');
    std::string base = file.substr(0, dot);
    if (base.empty() || base.size() > 8)
        return false;
    if (dot == std::string::npos)
        return true;
    std::string ext = file.substr(dot + 1);
    return ext.size() <= 3 && ext.find('.') == std::string::npos;
}
