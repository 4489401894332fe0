/*
 * Lets the user pick a name from a sorted list by typing, moving or clicking. The text buffer is
 * the real state: each pass of PickFromList's loop derives the list position and the exact-match
 * flag from it, and input handlers mostly just rewrite the buffer and ask for a redraw. Accepting
 * requires an exact match, and cancelling empties the buffer, so the result is a listed name or an
 * empty string. The name fields must be writable, because PickerPosition alters duplicates.
 */
#include "dialogs/picker.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dialogs/buttons.h"
#include "dialogs/editfields.h"
#include "dialogs/ui.h"
#include "screen/colors.h"
#include "screen/drawing.h"
#include "screen/graphics.h"
#include "screen/keys.h"
#include "screen/pointer.h"

// Keeps its value from one picker to the next. Preview routines receive no zoom argument and have
// to read it here.
int PreviewZoom = 1;

namespace {

// strncmp over nameLength characters, a NUL ending either name.
int CompareNames(const char *a, const char *b, int nameLength) {
    // Bytes compare as unsigned, so codes above 127 sort after ASCII. A shorter name sorts first:
    // "AB" against "ABC" meets NUL against 'C' and gives -1. Nothing past nameLength is read, so a
    // full field needs no NUL.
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
    // An empty buffer never matches, not even an empty name, because empty means cancelled to the
    // caller.
    return buffer[0] != 0 && CompareNames(name, buffer, nameLength) == 0;
}

int PickerPosition(char *const *names, int count, const char *buffer, int nameLength) {
    if (count <= 0)
        return 0;
    int pos = 0;
    // With DOOR1, DOOR2 and STEP, typing "DOOR2" stops at 1 and "E" at 2; "Z" runs off the end and
    // is set back to 2.
    while (pos < count && CompareNames(names[pos], buffer, nameLength) < 0)
        ++pos;
    if (pos == count)
        pos = count - 1;
    // The buffer holds only text, so a second equal name could never become current: moving down
    // to it would find the first again. Once raised the two differ, and later calls leave them
    // alone.
    if (pos + 1 < count && CompareNames(names[pos], names[pos + 1], nameLength) == 0) {
        int bump = nameLength >= 8 ? 7 : nameLength - 1;
        // A shorter name ends before that character, where the comparison
        // stops: raise its end instead, so that the two do differ.
        int length = static_cast<int>(strnlen(names[pos + 1], nameLength));
        if (length < bump)
            bump = length;
        // For two names "AB" in 8-character fields, bump falls from 7 to 2 and the second name's
        // NUL becomes 1. A nameLength of 0 gives -1 and changes nothing.
        if (bump >= 0)
            ++names[pos + 1][bump];
    }
    return pos;
}

namespace {

struct PickerLayout {
    int x1, y1, x2, y2; // the box
    int fieldX1, fieldY1, fieldX2, fieldY2;
    int listX1, listY1, listX2, listY2;
    int barX, barY, barH;
    int previewX1, previewY1, previewX2, previewY2; // 0 width: none
    int titleX, titleY;
};

PickerLayout LayOutPicker(int x, int y, const char *title, int rows, int nameLength,
                          int previewWidth, int previewHeight) {
    PickerLayout p{};
    int m = CharWidth;
    int titleLength = title ? static_cast<int>(std::strlen(title)) : 0;
    int listWidth = std::max(nameLength, 8) * CharWidth + 8;
    int fieldWidth = std::max(10, nameLength + 1) * CharWidth + 8;
    // The 14 extra pixels leave room for the scroll bar, which starts 2 pixels right of the list.
    int columnWidth = std::max(listWidth + 14, fieldWidth);
    int listHeight = rows * LineHeight + 4;
    int width = m + columnWidth + m;
    int previewH = 0;
    if (previewWidth > 0) {
        width += previewWidth + m + 4;
        previewH = previewHeight + 4;
    }
    width = std::max(width, (titleLength + 4) * CharWidth);
    int titleH = LineHeight + 6;
    int fieldH = CharHeight + 8;
    // The preview starts level with the field, so only its part below the field and gap competes
    // with the list. If CharHeight is 8 and LineHeight 10, 10 rows need 104 and a 128-pixel
    // preview 132 - 16 - 6 = 110, so 110 counts.
    int height = 6 + titleH + fieldH + 6 + std::max(listHeight, previewH - fieldH - 6) + m;
    PlaceBox(&x, &y, width, height);
    p.x1 = x;
    p.y1 = y;
    p.x2 = x + width;
    p.y2 = y + height;
    p.titleX = x + m;
    p.titleY = y + 8;
    p.fieldX1 = x + m;
    p.fieldY1 = y + 6 + titleH;
    p.fieldX2 = p.fieldX1 + fieldWidth;
    p.fieldY2 = p.fieldY1 + fieldH;
    p.listX1 = x + m;
    p.listY1 = p.fieldY2 + 6;
    p.listX2 = p.listX1 + listWidth;
    p.listY2 = p.listY1 + listHeight;
    p.barX = p.listX2 + 2;
    p.barY = p.listY1;
    p.barH = listHeight;
    if (previewWidth > 0) {
        p.previewX1 = x + m + columnWidth + m;
        p.previewY1 = p.fieldY1;
        // The preview is drawn 2 pixels inside this frame with inclusive corners: for a width of
        // 64 it runs from X1 + 2 to X1 + 65, exactly 64 pixels.
        p.previewX2 = p.previewX1 + previewWidth + 3;
        p.previewY2 = p.previewY1 + previewHeight + 3;
    }
    return p;
}

std::string NameText(const char *name, int nameLength) {
    std::string s(name, strnlen(name, nameLength));
    return s;
}

void SetBuffer(char *buffer, const char *name, int nameLength) {
    // Clearing all nameLength + 1 bytes first guarantees the terminator, even for a name that
    // fills its field. It also means name must not point into buffer.
    std::memset(buffer, 0, nameLength + 1);
    std::memcpy(buffer, name, strnlen(name, nameLength));
}

void DrawPickerRows(const PickerLayout &p, char *const *names, int count, int rows, int top,
                    bool exact, int nameLength) {
    DrawSunkenPanel(p.listX1, p.listY1, p.listX2, p.listY2, WHITE);
    for (int r = 0; r < rows && top + r < count; ++r) {
        int ty = p.listY1 + 3 + r * LineHeight;
        // The current name is always the top row, so the list scrolls rather than the bar. Blue
        // marks an exact match, grey merely the nearest name.
        bool current = r == 0;
        if (current)
            FillBox(p.listX1 + 2, ty - 1, p.listX2 - 2, ty + CharHeight, exact ? BLUE : LIGHTGRAY);
        PutText(p.listX1 + 4, ty, current && exact ? WHITE : BLACK,
                NameText(names[top + r], nameLength));
    }
}

void DrawPickerField(const PickerLayout &p, const char *buffer, bool exact, int fill) {
    DrawSunkenPanel(p.fieldX1, p.fieldY1, p.fieldX2, p.fieldY2, fill);
    PutText(p.fieldX1 + 4, p.fieldY1 + 4, fill == DARKGRAY ? LIGHTGRAY : (exact ? BLACK : DARKGRAY),
            buffer);
}

} // namespace

char *PickFromList(int x, int y, bool zoomKeys, const char *title, int count, char *const *names,
                   int rows, char *buffer, int nameLength, int previewWidth, int previewHeight,
                   PreviewRoutine preview) {
    // Comes before the layout because it refreshes the character metrics that LayOutPicker
    // measures with.
    UsePickerFont(true);
    if (rows < 1)
        rows = 1;
    PickerLayout p = LayOutPicker(x, y, title, rows, nameLength, previewWidth, previewHeight);
    HidePointer();
    DrawRaisedPanel(p.x1, p.y1, p.x2, p.y2);
    if (title)
        DrawLabel(p.titleX, p.titleY, "%s", title);
    if (p.previewX2 > p.previewX1)
        DrawSunkenPanel(p.previewX1, p.previewY1, p.previewX2, p.previewY2, BLACK);
    ShowPointer();
    // The caller's text serves as the starting position; this bounds it for the strlen calls
    // below.
    buffer[nameLength] = 0;
    int selection = 0;
    TrackListMouse(p.fieldX1, p.fieldY1, p.fieldX2 - p.fieldX1, p.fieldY2 - p.fieldY1, 0, 0, 0, 0,
                   -1, &selection);
    bool touched = false;
    bool done = false;
    bool redraw = true;
    int listH = rows * LineHeight;
    while (!done) {
        // Recomputed on each pass, so no handler has to keep pos in step with the buffer.
        int pos = count > 0 ? PickerPosition(names, count, buffer, nameLength) : 0;
        bool exact = count > 0 && PickerExactMatch(names[pos], buffer, nameLength);
        if (redraw) {
            HidePointer();
            DrawPickerRows(p, names, count, rows, pos, exact, nameLength);
            DrawPickerField(p, buffer, exact, LIGHTGRAY);
            if (preview && p.previewX2 > p.previewX1) {
                FillBox(p.previewX1 + 2, p.previewY1 + 2, p.previewX2 - 2, p.previewY2 - 2, BLACK);
                // The preview gets the typed text, not the nearest name, so it must cope with
                // empty and partial names.
                preview(p.previewX1 + 2, p.previewY1 + 2, p.previewX2 - 2, p.previewY2 - 2, buffer);
            }
            ShowPointer();
            redraw = false;
        }
        int mouse = TrackListMouse(p.listX1, p.listY1 + 2, p.listX2 - p.listX1, listH, p.barX,
                                   p.barY, count, pos, 0, &selection);
        // Clamping lets callers pass positions beyond either end, such as pos - 1 at the top. An
        // empty list leaves the buffer alone.
        auto pick = [&](int i) {
            if (count > 0) {
                i = std::clamp(i, 0, count - 1);
                SetBuffer(buffer, names[i], nameLength);
            }
            redraw = true;
        };
        if (mouse == 1 && selection == -2) {
            if (exact)
                done = true;
            continue;
        }
        if (mouse == 1 && selection >= 0) {
            // Rows count from the top one, which is pos. A click on a row only selects the name;
            // accepting is a separate step.
            if (pos + selection < count)
                pick(pos + selection);
            continue;
        }
        if (mouse == -3) {
            // Here selection is a signed distance from the current position.
            pick(pos + selection);
            continue;
        }
        if (mouse != 0) {
            bool inside = TrackedMouseX >= p.x1 && TrackedMouseX <= p.x2 && TrackedMouseY >= p.y1 &&
                          TrackedMouseY <= p.y2;
            if (mouse == 2 || !inside) {
                buffer[0] = 0;
                done = true;
            }
            continue;
        }
        if (!KeyWaiting()) {
            continue;
        }
        int key = ReadKeyCode();
        redraw = true;
        // Tested before the printable keys, so with zoomKeys set "+" and "-" cannot be typed into
        // a name.
        if (zoomKeys && (key == '+' || key == '-')) {
            PreviewZoom = std::clamp(PreviewZoom + (key == '+' ? 1 : -1), 1, 10);
            continue;
        }
        if (IsPrintableKey(key)) {
            // The first typed character replaces the initial text and later ones append. A space
            // does not replace it.
            if (key != ' ' && !touched) {
                touched = true;
                buffer[0] = 0;
            }
            size_t len = std::strlen(buffer);
            // Leaves room for the NUL, which lands at index nameLength at the latest.
            if (static_cast<int>(len) < nameLength) {
                buffer[len] = static_cast<char>(key);
                buffer[len + 1] = 0;
            }
            continue;
        }
        switch (key) {
        case kKeyBackspace: {
            size_t len = std::strlen(buffer);
            if (len > 0)
                buffer[len - 1] = 0;
            break;
        }
        case kKeyTab:
        case kKeyDown: pick(pos + 1); break;
        case kKeyShiftTab:
        case kKeyUp: pick(pos - 1); break;
        case kKeyHome: pick(0); break;
        case kKeyEnd: pick(count - 1); break;
        case kKeyPgUp: pick(pos - rows); break;
        case kKeyPgDn:
            // Unlike PgUp, which clamps, this stays put when less than a page remains: with 25
            // names and 10 rows, 12 moves to 22 and 22 stays.
            if (pos + rows < count)
                pick(pos + rows);
            break;
        case kKeyEnter:
            if (exact)
                done = true;
            break;
        case kKeyEscape:
            buffer[0] = 0;
            done = true;
            break;
        // Undoes the redraw requested above, since an unknown key changed nothing.
        default: redraw = false; break;
        }
    }
    HidePointer();
    DrawPickerField(p, buffer, false, DARKGRAY);
    ShowPointer();
    UsePickerFont(false);
    // Keeps a button still held from the closing click from acting on whatever runs next.
    WaitMouseReleased();
    return buffer;
}

char *PickName(int x, int y, const char *title, int count, char *const *names, char *buffer,
               int nameLength) {
    // A preview width of 0 drops the preview area from the layout.
    return PickFromList(x, y, false, title, count, names, 10, buffer, nameLength, 0, 0, nullptr);
}
