/*
 * Keeps the latest termination signal in one flag, written by the signal handler and read by
 * ordinary code, which passes it to the registered handler.
 */
#include "platform/signals.h"

#include <csignal>
#include <cstring>

#include <signal.h>

namespace {

volatile std::sig_atomic_t noted = 0;
TerminationHandler handler = nullptr;
bool serving = false;

// A second signal before the first is served overwrites it.
void Note(int signal) { noted = signal; }

} // namespace

void CatchTerminationSignals() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a blocked read returns EINTR
    const int caught[] = {SIGTERM, SIGHUP, SIGINT};
    for (int s : caught)
        sigaction(s, &action, nullptr);
}

int PendingTerminationSignal() { return noted; }

void ClearTerminationSignal() { noted = 0; }

void SetTerminationHandler(TerminationHandler h) { handler = h; }

void ServeTerminationSignal() {
    // The serving flag stops a nested call when the handler itself reaches this function again.
    // The note is not cleared here, so if the handler returns, the next call serves it again.
    if (!noted || !handler || serving)
        return;
    serving = true;
    int s = noted;
    handler(s);
    serving = false;
}

const char *TerminationSignalName(int signal) {
    switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    default: return "a signal";
    }
}
