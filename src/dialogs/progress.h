// The progress box of long operations (saving, consistency checks): a titled
// box with a percentage bar, redrawn only when the percentage changes.
#pragma once

#include <cstdint>

void ShowProgressBox(const char *title);
void UpdateProgressBox(int32_t done, int32_t total);

// The percentage UpdateProgressBox draws for (done, total), or -1 when it
// draws nothing; remembers it as the percentage drawn last.
int ProgressPercentToDraw(int32_t done, int32_t total);
// The percentage drawn last (ShowProgressBox sets it to 0).
extern int16_t ProgressLastPercent;
