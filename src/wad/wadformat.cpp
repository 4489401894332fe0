/*
 * Compares, stores and prints lump names kept in eight-byte fields, which have no terminator when
 * full, so no loop here reads a ninth character.
 */
#include "wad/wadformat.h"

#include <cctype>
#include <cstring>

bool LumpNamesEqual(const char *a, const char *b) {
    for (int i = 0; i < 8; i++) {
        int ca = std::toupper(static_cast<unsigned char>(a[i]));
        int cb = std::toupper(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return false;
        // Both names end here, so bytes after the NUL do not matter.
        if (ca == 0)
            return true;
    }
    return true;
}

void CopyLumpName(char dst[8], const char *src) {
    int i = 0;
    for (; i < 8 && src[i]; i++)
        dst[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(src[i])));
    for (; i < 8; i++)
        dst[i] = 0;
}

void LumpNameString(const char name[8], char out[9]) {
    std::memcpy(out, name, 8);
    out[8] = 0;
}
