#include "dialogs/picker.h"

int PreviewZoom = 1;

namespace {

// strncmp over nameLength characters, a NUL ending either name.
int CompareNames(const char *a, const char *b, int nameLength) {
    for (int i = 0; i < nameLength; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
    return 0;
}

} // namespace

bool PickerExactMatch(const char *name, const char *buffer, int nameLength) {
    return buffer[0] != 0 && CompareNames(name, buffer, nameLength) == 0;
}

int PickerPosition(char *const *names, int count, const char *buffer, int nameLength) {
    if (count <= 0)
        return 0;
    int pos = 0;
    while (pos < count && CompareNames(names[pos], buffer, nameLength) < 0)
        ++pos;
    if (pos == count)
        pos = count - 1;
    if (pos + 1 < count && CompareNames(names[pos], names[pos + 1], nameLength) == 0) {
        int bump = nameLength >= 8 ? 7 : nameLength - 1;
        if (bump >= 0)
            ++names[pos + 1][bump];
    }
    return pos;
}
