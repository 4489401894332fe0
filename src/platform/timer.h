// Time: delays (which sleep, never busy-wait) and the clock.
#pragma once

#include <cstdint>

void DelayMs(int milliseconds);
// While graphics are up, the window layer routes delays through this so the
// window keeps being served (null: a plain sleep).
extern void (*DelayHook)(int milliseconds);
// Time of day in hundredths of a second since midnight (local time).
int32_t TimeOfDayHundredths();
// A steady clock in milliseconds, for measuring intervals.
int64_t MillisecondsNow();
