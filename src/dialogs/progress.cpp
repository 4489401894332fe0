#include "dialogs/progress.h"

int16_t ProgressLastPercent = 0;

int ProgressPercentToDraw(int32_t done, int32_t total) {
    if (total == 0)
        return -1;
    // 64-bit product: done x 100 would pass 32 bits for counts above 21 million.
    int64_t p = static_cast<int64_t>(done) * 100 / total;
    if (p > 32767)
        p = 32767;
    if (p < -32768)
        p = -32768;
    if (p == ProgressLastPercent && done != total)
        return -1;
    ProgressLastPercent = static_cast<int16_t>(p);
    if (done >= total)
        return 100;
    return static_cast<int>(p);
}
