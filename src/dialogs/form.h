// Forms: check boxes, push-button items and numeric fields with Ok and
// Cancel buttons. The form reports which item was activated or newly
// focused; the caller acts on it (toggles the box, runs the action) and
// calls RunForm again with the new focus.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int kMaxFormItems = 30;
enum FormItemType { kFormPushButton = 0, kFormCheckBox = 1, kFormNumber = 2 };

struct FormItem {
    const char *label;
    int dx, dy;     // offset from the form's base point
    int16_t *value; // check box 1 ticked; numeric field 0 to 32000
    int type;       // 1 check box, 0 push-button item, any other a numeric field
};

struct FormButton {
    const char *label;
    int key;
    int x1, y1, x2, y2;
};

// mode 1 runs until an ending; other modes poll once (-3 when nothing
// happened). Returns the index of the activated or newly focused item, -1
// for Ok, -2 for Cancel. lastKey receives the key that ended the run (0 for
// a click on an item).
int RunForm(int mode, int focused, int *lastKey, const FormButton &ok, const FormButton &cancel,
            int baseX, int baseY, const std::vector<FormItem> &items);
// RunForm until an item is activated (Enter on it, or a click) or the form
// ends: the item's index, -1 for Ok, -2 for Cancel. Tab and the arrows only
// move the focus, which *focused follows.
int RunFormUntilActivated(int *focused, const FormButton &ok, const FormButton &cancel, int baseX,
                          int baseY, const std::vector<FormItem> &items);
