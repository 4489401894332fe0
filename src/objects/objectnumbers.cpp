// The two prompts for object numbers (the jump box and the cross-reference
// prompt of the SideDef and Sector references) and the menu text of a name.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/messages.h"
#include "dialogs/inputs.h"
#include "dialogs/menus.h"
#include "dialogs/ui.h"
#include "objects/objectdialogs.h"
#include "objects/typetables.h"
#include "operations/hittests.h"
#include "platform/graph.h"
#include "screen/drawing.h"
#include "screen/graphics.h"
#include "screen/keys.h"
#include "screen/pointer.h"
#include "wad/wadformat.h"

// The doubling comes after the formatting, so the "%s" of the format still works while a "%"
// within the name reaches the menu as "%%".
std::string NameMenuText(const char *format, const char field[8]) {
    char name[9], text[48];
    LumpNameString(field, name);
    std::snprintf(text, sizeof text, format, name);
    return EscapePercent(text);
}

int AskObjectNumber(int x, int y, ObjectKind kind, int start) {
    int last = LastObjectNumber(kind);
    // A last number of -1 means that the kind has no objects, so no box is opened.
    if (last < 0)
        return kNoNumber;
    char title[48], label[32];
    std::snprintf(title, sizeof title, "Enter %s number", GetObjectKindName(kind));
    std::snprintf(label, sizeof label, "%s", GetObjectKindName(kind));
    // Clamping first keeps the narrowing from wrapping: 40000 becomes 32767 instead of -25536.
    int16_t value = int16_t(std::clamp(start, -32768, 32767));
    if (!InputNumbers(x, y, title, {{label, 0, last, &value}}))
        return kNoNumber;
    return value;
}

int AskObjectReference(int x, int y, ObjectKind kind, bool allowNone, int start) {
    int last = LastObjectNumber(kind);
    int lowest = allowNone ? -1 : 0;
    // With allowNone and no objects both numbers are -1, so the prompt still opens and accepts
    // just -1.
    if (last < lowest) { // nothing to refer to
        ErrorBeep();
        return kNoNumber;
    }
    char prompt[80];
    std::snprintf(prompt, sizeof prompt, "Enter a %s number between 0 and %d%c",
                  GetObjectKindName(kind), last, allowNone ? ',' : ':');
    int cw = CharWidth, lh = LineHeight;
    // 40 is the length of the longer warning line below, so the box holds it even when the prompt
    // is shorter. The 3 extra columns are the side margins, one and a half each.
    int columns = std::max(int(std::strlen(prompt)), 40) + 3;
    int width = columns * cw;
    int rows = allowNone ? 7 : 6;
    int height = rows * lh + CharHeight + 5 + CharHeight;
    // Must run before any coordinate is derived, since it may replace x and y.
    PlaceBox(&x, &y, width, height);
    HidePointer();
    DrawRaisedPanel(int16_t(x), int16_t(y), int16_t(x + width), int16_t(y + height));
    int left = x + cw + cw / 2, row = y + CharHeight;
    // The prompt in the menus' highlight colour, on their blue.
    FillBox(int16_t(x + 4), int16_t(row - 3), int16_t(x + width - 4),
            int16_t(row + (allowNone ? lh : 0) + CharHeight + 1), BLUE);
    PutText(left, row, HighlightColor, prompt);
    row += lh;
    if (allowNone) {
        PutText(left, row, HighlightColor, "or -1 for none:");
        row += lh;
    }
    // The field's row depends on whether the "-1 for none" line was drawn, and the warning is
    // placed from it in turn. A change in these steps needs the matching change in rows and height
    // above.
    int fieldY = row + 2;
    row = fieldY + CharHeight + 5 + lh;
    PutText(left, row, BLUE, "Warning: modifying the cross-references");
    PutText(left, row + lh, BLUE, "between some objects may crash the game.");
    ShowPointer();
    int16_t value = int16_t(std::clamp(start, -32768, 32767));
    // Any key other than Enter and Escape returns to the field with the value typed so far.
    for (;;) {
        int key = InputNumber(left, fieldY, &value, lowest, last, 1);
        if (key == kKeyEscape)
            return kNoNumber;
        if (key == kKeyEnter)
            return value;
    }
}
