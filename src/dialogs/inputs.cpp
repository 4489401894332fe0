/*
 * Modal input boxes for numbers, text and file names. InputNumber edits a single field in place,
 * and InputNumbers builds a form from it by drawing all fields inactive and then editing one at a
 * time. InputText runs its own box with Ok and Cancel, and AskFileName repeats it until
 * IsValidFileName accepts the entry or it is empty. Results go straight into the caller's
 * variables and buffers. Each loop remembers what it last drew and repaints a field when its look
 * changes.
 */
#include "dialogs/inputs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/messages.h"
#include "app/settings.h"
#include "dialogs/buttons.h"
#include "dialogs/editfields.h"
#include "dialogs/menus.h"
#include "dialogs/ui.h"
#include "screen/colors.h"
#include "screen/drawing.h"
#include "screen/graphics.h"
#include "screen/keys.h"
#include "screen/pointer.h"
#include "wad/wadfiles.h"

// Checks the form of the last path component, up to 8 characters and an extension of up to 3;
// directories are checked for blanks alone. "C:MAPS/E1M1.WAD" passes with base E1M1 and extension
// WAD, while ".WAD" and "MAPS/" fail on an empty base.
bool FileNameFormValid(const std::string &name) {
    std::string s = name;
    if (s.size() >= 2 && s[1] == ':')
        s = s.substr(2);
    if (s.find(' ') != std::string::npos)
        return false;
    size_t slash = s.find_last_of("/\\");
    std::string file = slash == std::string::npos ? s : s.substr(slash + 1);
    size_t dot = file.find('.');
    // Without a dot, dot is npos and substr takes the whole name.
    std::string base = file.substr(0, dot);
    if (base.empty() || base.size() > 8)
        return false;
    if (dot == std::string::npos)
        return true;
    std::string ext = file.substr(dot + 1);
    // The split is at the first dot, so "A.B.C" leaves "B.C" and is refused for its second dot.
    return ext.size() <= 3 && ext.find('.') == std::string::npos;
}

// True when a click ended the edit as Escape. InputNumber clears it on entry, also when it merely
// draws, so it has to be read right after the editing call.
bool InputEndedByClick = false;

namespace {

void DrawNumberField(int x, int y, const std::string &text, int colour) {
    DrawSunkenPanel(x, y, x + 8 * CharWidth + 5, y + CharHeight + 5, WHITE);
    PutText(x + 3, y + 3, colour, text);
}

} // namespace

// Mode 1 edits and returns the key that ended it. Mode 0 draws the number in grey, others in
// black, and both return 0 at once.
int InputNumber(int x, int y, int16_t *value, int minimum, int maximum, int mode) {
    InputEndedByClick = false;
    if (mode != 1) {
        HidePointer();
        DrawNumberField(x, y, std::to_string(*value), mode == 0 ? DARKGRAY : BLACK);
        ShowPointer();
        return 0;
    }
    NumberEdit e = StartNumberEdit(*value);
    int w = 8 * CharWidth + 5;
    int h = CharHeight + 5;
    int selection = 0;
    TrackListMouse(x, y, w, h, 0, 0, 0, 0, -1, &selection);
    int end = 0;
    std::string drawn;
    int drawnColour = -1;
    while (end == 0) {
        // The added "_" is the cursor; it also makes the text differ from the empty drawn string,
        // so the first pass paints the field.
        std::string text = NumberEditText(e) + "_";
        int colour = NumberEditInRange(e, minimum, maximum) ? BLACK : DARKGRAY;
        if (text != drawn || colour != drawnColour) {
            HidePointer();
            DrawNumberField(x, y, text, colour);
            ShowPointer();
            drawn = text;
            drawnColour = colour;
        }
        int key = 0;
        int mouse = TrackListMouse(-1, -1, -1, -1, 0, 0, 0, 0, 0, &selection);
        if (mouse != 0) {
            // A selection of -2 counts as Enter; another mouse result leaves the field as Escape.
            key = selection == -2 ? kKeyEnter : kKeyEscape;
            InputEndedByClick = key == kKeyEscape;
        } else if (KeyWaiting()) {
            key = ReadKeyCode();
        } else {
            continue;
        }
        end = NumberEditKey(e, key, minimum, maximum);
        // Enter on a value outside the range (shown in DARKGRAY) is refused.
        if (key == kKeyEnter && end == 0)
            ErrorBeep();
    }
    // The test does not look at the key that ended the edit: a number in range is stored,
    // otherwise *value keeps what it had. The limits must fit int16_t because of the cast.
    if (NumberEditInRange(e, minimum, maximum))
        *value = static_cast<int16_t>(NumberEditValue(e));
    return end;
}

// Takes the first 10 fields and ignores the rest. A field whose maximum is below its minimum is
// shown but cannot be edited. Values are stored as each field is left, so a false return does not
// undo fields changed earlier.
bool InputNumbers(int x, int y, const char *title, const std::vector<NumberField> &input) {
    std::vector<NumberField> fields(input.begin(),
                                    input.begin() + std::min<size_t>(input.size(), 10));
    int n = static_cast<int>(fields.size());
    int w1 = 0;
    int longestRange = 0;
    int ranges = 0;
    std::vector<std::string> rangeText(n);
    for (int i = 0; i < n; ++i) {
        w1 = std::max(w1, static_cast<int>(std::strlen(fields[i].label)));
        if (fields[i].maximum >= fields[i].minimum) {
            char buffer[40];
            std::snprintf(buffer, sizeof buffer, "(%d, %d)", fields[i].minimum, fields[i].maximum);
            rangeText[i] = buffer;
            longestRange = std::max(longestRange, static_cast<int>(rangeText[i].size()));
            ++ranges;
        }
    }
    w1 += 2;
    int titleLength = title ? static_cast<int>(std::strlen(title)) : 0;
    // Widths are in characters. A longest label of 6 makes w1 8; with the range "(0, 32000)" of 10
    // and a short title the box is max(21, 20) = 21 wide.
    int W = std::max({titleLength + 4, w1 + 3 + longestRange, w1 + 12});
    // Three rows a field and one more for a range: two fields with ranges need 4 + 6 + 2 = 12. The
    // row steps below must match this sum.
    int H = 4 + 3 * n + ranges;
    int width = W * CharWidth;
    int height = H * LineHeight;
    PlaceBox(&x, &y, width, height);
    HidePointer();
    DrawRaisedPanel(x, y, x + width, y + height);
    DrawSunkenPanel(x + 4, y + 4, x + width - 4, y + height - 4, LIGHTGRAY);
    if (title) {
        FillBox(x + 6, y + 6, x + width - 6, y + LineHeight + CharHeight + 3, BLUE);
        PutText(x + (width - titleLength * CharWidth) / 2, y + LineHeight, HighlightColor, title);
    }
    std::vector<int> fieldY(n);
    int row = 3;
    for (int i = 0; i < n; ++i) {
        fieldY[i] = y + row * LineHeight;
        PutText(x + 2 * CharWidth, fieldY[i] + 3, BLACK, fields[i].label);
        if (!rangeText[i].empty())
            PutText(x + (w1 + 1) * CharWidth, fieldY[i] + CharHeight + 8, BLACK, rangeText[i]);
        row += 3 + (rangeText[i].empty() ? 0 : 1);
    }
    ShowPointer();
    // Grey for the waiting fields lets the black one being edited stand out; when none can be
    // edited, all are drawn black.
    int inactive = ranges > 0 ? 0 : 2;
    // Column w1 + 2, counted from 1 as the labels' column 3 is: the box
    // width leaves two columns after the field and its range as before the
    // labels.
    int fx = x + (w1 + 1) * CharWidth;
    for (int i = 0; i < n; ++i)
        InputNumber(fx, fieldY[i], fields[i].value, fields[i].minimum, fields[i].maximum, inactive);
    std::vector<int> editable;
    for (int i = 0; i < n; ++i)
        if (fields[i].maximum >= fields[i].minimum)
            editable.push_back(i);
    // With nothing to edit the call returns right after drawing, and the box stays on the screen.
    if (editable.empty())
        return false;
    int at = 0;
    int key = 0;
    for (;;) {
        int i = editable[at];
        key = InputNumber(fx, fieldY[i], fields[i].value, fields[i].minimum, fields[i].maximum, 1);
        // Drawn again as inactive to remove the cursor and show the number actually stored.
        InputNumber(fx, fieldY[i], fields[i].value, fields[i].minimum, fields[i].maximum, inactive);
        bool last = at == static_cast<int>(editable.size()) - 1;
        if (key == kKeyEscape)
            break;
        if (key == kKeyEnter && last)
            break;
        // Enter moves on until the last field, where it has already ended the form above. Tab and
        // Down on the last field edit it again.
        if (key == kKeyEnter || key == kKeyTab || key == kKeyDown) {
            if (!last)
                ++at;
        } else if (key == kKeyShiftTab || key == kKeyUp) {
            if (at > 0)
                --at;
        }
    }
    return key == kKeyEnter;
}

// The buffer must hold a terminated string and have room for maxLength + 1 bytes. The same pointer
// comes back for Ok and Cancel, so callers judge by the contents.
char *InputText(int x, int y, const char *prompt, int maxLength, char *buffer) {
    int f = std::min(maxLength, 70);
    int promptLength = prompt ? static_cast<int>(std::strlen(prompt)) : 0;
    int g = std::max(f, promptLength) + 3;
    int width = g * CharWidth + 2;
    int height = 8 * LineHeight;
    PlaceBox(&x, &y, width, height);
    size_t used = std::strlen(buffer);
    if (static_cast<int>(used) > maxLength)
        used = maxLength;
    // Clears the tail and cuts a text that is too long: with maxLength 12, "PRN" has 10 bytes
    // zeroed, a full field just its terminator.
    std::memset(buffer + used, 0, maxLength + 1 - used);

    HidePointer();
    DrawRaisedPanel(x, y, x + width, y + height);
    if (prompt)
        DrawLabel(x + CharWidth + 2, y + CharHeight, "%s", prompt);
    int fx1 = x + CharWidth + 2, fy1 = y + 3 * LineHeight - 2;
    int fx2 = x + (f + 2) * CharWidth - 1, fy2 = y + 4 * LineHeight + 2;
    ShowPointer();
    int okWidth = 4 * CharWidth, cancelWidth = 8 * CharWidth;
    int bx = x + (width - okWidth - 4 - cancelWidth) / 2;
    std::vector<ButtonSpec> buttons = {
        {"_Ok", kKeyEnter, bx, y + 5 * LineHeight, bx + okWidth, y + 7 * LineHeight},
        {"C_ancel", kKeyEscape, bx + okWidth + 4, y + 5 * LineHeight,
         bx + okWidth + 4 + cancelWidth, y + 7 * LineHeight},
    };
    TextEdit e{buffer, maxLength};
    int mode = -1;
    // Not an ordinary field text, so the first pass draws the field even when it is empty.
    std::string drawn = "\x01";
    for (;;) {
        std::string shown = TextFieldShown(e.text, f);
        if (shown != drawn) {
            HidePointer();
            DrawSunkenPanel(fx1, fy1, fx2, fy2, WHITE);
            PutText(fx1 + 4, fy1 + (fy2 - fy1 - CharHeight) / 2 + 1, BLACK, shown);
            ShowPointer();
            drawn = shown;
        }
        int key = RunButtons(mode, buttons);
        mode = 0;
        if (key == -1) {
            continue;
        }
        // Buttons carry Enter and Escape as their keys, so clicks and typing end the edit by the
        // same route.
        if (TextEditKey(e, key) != 0)
            break;
    }
    // One byte more is cleared than is copied at most, which keeps the result terminated.
    std::memset(buffer, 0, maxLength + 1);
    std::memcpy(buffer, e.text.data(), std::min<size_t>(e.text.size(), maxLength));
    WaitMouseReleased();
    return buffer;
}

bool IsValidFileName(const std::string &name, int maxLength) {
    if (!FileNameFormValid(name))
        return false;
    char completed[kPathField];
    if (name.size() >= sizeof completed)
        return false;
    std::snprintf(completed, sizeof completed, "%s", name.c_str());
    // 12 is the length of a bare 8.3 name (8 + 1 + 3). Callers with longer fields accept paths,
    // which get the extra check.
    if (maxLength > 12) {
        // The directory must exist and the path must name a file: a new file
        // is fine, so a save can create it.
        if (!NormalizeWadPath(completed))
            return false;
    }
    // Refuses the name held in Settings.main. The comparison uses the local copy after
    // NormalizeWadPath had it, so the caller's name stays as typed.
    return CompareWadNames(completed, Settings.main) != 0;
}

char *AskFileName(int x, int y, const char *prompt, int maxLength, char *buffer) {
    for (;;) {
        InputText(x, y, prompt, maxLength, buffer);
        // An empty entry is accepted as it is, which lets the user leave the loop. A refused name
        // stays in the buffer and is offered again for correction.
        if (buffer[0] == 0 || IsValidFileName(buffer, maxLength))
            return buffer;
        ErrorBeep();
    }
}
