/*
 * Shows a titled percentage bar and repaints it only when the whole percentage changes.
 * ShowProgressBox must run first: it stores the bar's place and resets the last percentage,
 * file-wide state that UpdateProgressBox relies on, so one box can be active at a time.
 */
#include "dialogs/progress.h"

#include <cstring>

#include "dialogs/ui.h"
#include "screen/colors.h"
#include "screen/drawing.h"
#include "screen/graphics.h"
#include "screen/keys.h"
#include "screen/pointer.h"

int16_t ProgressLastPercent = 0;

int ProgressPercentToDraw(int32_t done, int32_t total) {
    if (total == 0)
        return -1;
    // 64-bit product: done x 100 would pass 32 bits for counts above 21 million.
    int64_t p = static_cast<int64_t>(done) * 100 / total;
    // Limits the value to what ProgressLastPercent can store.
    if (p > 32767)
        p = 32767;
    if (p < -32768)
        p = -32768;
    // Of 300 steps, step 3 gives 1 and is drawn, while step 4 gives 1 again and is skipped. The
    // last step is drawn regardless.
    if (p == ProgressLastPercent && done != total)
        return -1;
    ProgressLastPercent = static_cast<int16_t>(p);
    // An overrun draws as a full bar, though the larger value is remembered.
    if (done >= total)
        return 100;
    return static_cast<int>(p);
}

namespace {

struct BarPlace {
    int x1, y1, x2, y2;
};
BarPlace Bar;

} // namespace

void ShowProgressBox(const char *title) {
    // Matches the empty bar drawn below, so an update still at 0 percent paints nothing.
    ProgressLastPercent = 0;
    int x1 = (ScreenMaxX - 43 * CharWidth) / 2;
    int y1 = ScreenMaxY - 12 * CharHeight;
    int x2 = x1 + 43 * CharWidth;
    int y2 = y1 + 6 * CharHeight + 6;
    HidePointer();
    DrawRaisedPanel(x1, y1, x2, y2);
    int bx1 = x1 + CharWidth, by1 = y1 + CharHeight + 2;
    int bx2 = x1 + 42 * CharWidth, by2 = y1 + 2 * CharHeight + 4;
    FillBox(bx1, by1, bx2, by2, WHITE);
    PutFrame(bx1, by1, bx2, by2, DARKGRAY);
    std::string t = title ? title : "";
    PutText(bx1 + (bx2 - bx1 - TextPixels(t)) / 2, by1 + (by2 - by1 - CharHeight) / 2 + 1, BLACK,
            t);
    Bar = {x1 + CharWidth, y1 + 4 * CharHeight, x1 + 42 * CharWidth, y1 + 5 * CharHeight + 4};
    DrawPercentBar(Bar.x1, Bar.y1, Bar.x2, Bar.y2, 0);
    ShowPointer();
}

void UpdateProgressBox(int32_t done, int32_t total) {
    int p = ProgressPercentToDraw(done, total);
    if (p < 0)
        return;
    HidePointer();
    DrawPercentBar(Bar.x1, Bar.y1, Bar.x2, Bar.y2, p);
    ShowPointer();
}
