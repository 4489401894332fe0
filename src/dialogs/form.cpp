/*
 * Runs a form of check boxes, push buttons and number fields beside an Ok and a Cancel button.
 * RunForm paints everything, then reads input through InputNumber or by polling RunButtons,
 * depending on the focused item. It returns the index of the item to focus or activate, -1 for Ok,
 * -2 for Cancel, or -3 when a mode other than 1 has nothing to report. It does not toggle check
 * boxes itself: the caller acts on the index and calls again, which repaints the form.
 * RunFormUntilActivated hides the mere focus moves.
 */
#include "dialogs/form.h"

#include <algorithm>
#include <cstring>

#include "dialogs/buttons.h"
#include "dialogs/editfields.h"
#include "dialogs/inputs.h"
#include "dialogs/ui.h"
#include "screen/colors.h"
#include "screen/graphics.h"
#include "screen/drawing.h"
#include "screen/keys.h"
#include "screen/pointer.h"

namespace {

struct ItemBox {
    int x1, y1, x2, y2;
};

// Drawing and hit testing both take their rectangle from here, so a changed size stays clickable
// where it is seen.
ItemBox BoxOf(const FormItem &item, int baseX, int baseY) {
    int x = baseX + item.dx, y = baseY + item.dy;
    if (item.type == kFormCheckBox)
        return {x, y, x + 12, y + 12};
    if (item.type == kFormPushButton)
        return {x, y, x + (static_cast<int>(std::strlen(item.label)) + 1) * CharWidth,
                y + 2 * CharHeight};
    return {x, y, x + 8 * CharWidth + 5, y + CharHeight + 5};
}

void DrawFormItem(const FormItem &item, int baseX, int baseY, bool focused, bool pressed) {
    ItemBox b = BoxOf(item, baseX, baseY);
    if (item.type == kFormCheckBox) {
        DrawSunkenPanel(b.x1, b.y1, b.x2, b.y2, *item.value == 1 ? RED : WHITE);
        if (focused)
            PutText(b.x1 + 2, b.y1 + 1, *item.value == 1 ? WHITE : BLACK, "_");
        PutText(b.x1 + 18, b.y1 + 2, BLACK, item.label);
    } else if (item.type == kFormPushButton) {
        DrawButton(!pressed, item.label, -1, focused ? 1 : 0, b.x1, b.y1, b.x2, b.y2);
    } else {
        InputNumber(b.x1, b.y1, item.value, 0, 32000, 0);
        PutText(b.x2 + 6, b.y1 + 3, BLACK, item.label);
    }
}

bool InBox(const ItemBox &b, int x, int y) {
    return x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2;
}

// The item under the point, or -1.
int ItemAt(const std::vector<FormItem> &items, int n, int baseX, int baseY, int x, int y) {
    // Number fields are skipped, so a click on one hits nothing and they gain the focus through
    // keys or the caller.
    for (int i = 0; i < n; ++i)
        if (items[i].type == kFormCheckBox || items[i].type == kFormPushButton)
            if (InBox(BoxOf(items[i], baseX, baseY), x, y))
                return i;
    return -1;
}

// The button stays sunk until the form is drawn again.
void ShowPressed(const FormItem &item, int baseX, int baseY) {
    if (item.type != kFormPushButton)
        return;
    HidePointer();
    DrawFormItem(item, baseX, baseY, true, true);
    ShowPointer();
}

} // namespace

int RunForm(int mode, int focused, int *lastKey, const FormButton &ok, const FormButton &cancel,
            int baseX, int baseY, const std::vector<FormItem> &items) {
    // Items past kMaxFormItems are neither drawn nor reachable. The clamp needs n > 0, since its
    // upper bound would otherwise lie below the lower one.
    int n = std::min<int>(static_cast<int>(items.size()), kMaxFormItems);
    if (n > 0)
        focused = std::clamp(focused, 0, n - 1);
    // 257 in place of the Ok key: Tab and Enter come through to the form.
    std::vector<ButtonSpec> polled = {
        {ok.label, 257, ok.x1, ok.y1, ok.x2, ok.y2},
        {cancel.label, cancel.key, cancel.x1, cancel.y1, cancel.x2, cancel.y2}};
    HidePointer();
    for (int i = 0; i < n; ++i)
        DrawFormItem(items[i], baseX, baseY, i == focused, false);
    ShowPointer();
    // Paints Ok and Cancel without a focus mark and sets up the state that the mode 0 polls below
    // rely on. A focused number field does not poll the row, so the buttons would otherwise stay
    // undrawn.
    ResetButtons(-2, polled);
    ItemBox okBox{ok.x1, ok.y1, ok.x2, ok.y2},
        cancelBox{cancel.x1, cancel.y1, cancel.x2, cancel.y2};
    *lastKey = -1;
    for (;;) {
        int key = -1;
        if (n > 0 && items[focused].type != kFormCheckBox &&
            items[focused].type != kFormPushButton) {
            ItemBox b = BoxOf(items[focused], baseX, baseY);
            key = InputNumber(b.x1, b.y1, items[focused].value, 0, 32000, 1);
            InputNumber(b.x1, b.y1, items[focused].value, 0, 32000, 0);
            // The click that ended the field is matched against the items first, then Ok and
            // Cancel; elsewhere the same field is edited again. A lastKey of 0 tells the caller
            // that the mouse was used.
            if (InputEndedByClick) {
                int hit = ItemAt(items, n, baseX, baseY, TrackedMouseX, TrackedMouseY);
                *lastKey = 0;
                if (hit >= 0) {
                    ShowPressed(items[hit], baseX, baseY);
                    return hit;
                }
                if (InBox(okBox, TrackedMouseX, TrackedMouseY))
                    return -1;
                if (InBox(cancelBox, TrackedMouseX, TrackedMouseY))
                    return -2;
                continue;
            }
        } else {
            key = RunButtons(0, polled);
            // -1 also comes back for a press outside both buttons, so the pointer as that same
            // pass read it is checked against the items.
            if (key == -1) {
                int mx = ButtonsMouseX, my = ButtonsMouseY, mb = ButtonsMouseButtons;
                if (mb & 1) {
                    int hit = ItemAt(items, n, baseX, baseY, mx, my);
                    if (hit >= 0) {
                        ShowPressed(items[hit], baseX, baseY);
                        // Without this wait the next RunForm call would see the same press and
                        // activate the item twice.
                        WaitMouseReleased();
                        *lastKey = 0;
                        return hit;
                    }
                }
                if (mode != 1)
                    return -3;
                continue;
            }
        }
        *lastKey = key;
        // Enter activates the focused item, number fields included, and not Ok.
        if (key == kKeyEnter && n > 0) {
            ShowPressed(items[focused], baseX, baseY);
            return focused;
        }
        // Both directions wrap: with three items, 2 goes on to 0, and back from 0 gives (0 + 3 -
        // 1) % 3 = 2. Adding n avoids a negative remainder.
        if ((key == kKeyTab || key == kKeyDown) && n > 0)
            return (focused + 1) % n;
        if ((key == kKeyShiftTab || key == kKeyUp) && n > 0)
            return (focused + n - 1) % n;
        // 257 is Ok chosen by click or hot key; ok.key is the same choice typed directly.
        if (key == 257 || key == ok.key)
            return -1;
        if (key == cancel.key || key == kKeyEscape)
            return -2;
        if (mode != 1)
            return -3;
    }
}

int RunFormUntilActivated(int *focused, const FormButton &ok, const FormButton &cancel, int baseX,
                          int baseY, const std::vector<FormItem> &items) {
    for (;;) {
        int lastKey = 0;
        int r = RunForm(1, *focused, &lastKey, ok, cancel, baseX, baseY, items);
        if (r < 0)
            return r;
        *focused = r;
        // Only a click or Enter activates. After Tab or an arrow the loop runs the form again with
        // the new focus.
        if (lastKey == 0 || lastKey == kKeyEnter)
            return r;
    }
}
