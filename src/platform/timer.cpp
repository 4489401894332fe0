/*
 * Sleeps, and reads the wall clock for the time of day and the monotonic clock for intervals.
 */
#include "platform/timer.h"

#include <cerrno>
#include <ctime>

void (*DelayHook)(int milliseconds) = nullptr;

void DelayMs(int milliseconds) {
    // The hook replaces the sleep entirely and also receives zero or negative lengths.
    if (DelayHook) {
        DelayHook(milliseconds);
        return;
    }
    if (milliseconds <= 0)
        return;
    struct timespec want = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    // An interrupted nanosleep stores the remaining time in want, so the retry does not lengthen
    // the delay.
    while (nanosleep(&want, &want) != 0 && errno == EINTR) {
    }
}

int32_t TimeOfDayHundredths() {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    std::time_t seconds = now.tv_sec;
    std::tm local;
    localtime_r(&seconds, &local);
    return ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100 +
           static_cast<int32_t>(now.tv_nsec / 10000000L);
}

int64_t MillisecondsNow() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
