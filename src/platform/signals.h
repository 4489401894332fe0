// Requests to end the program from outside: SIGTERM (kill, a shutdown),
// SIGHUP (the terminal closed) and SIGINT (Ctrl-C). The signal handler
// only notes the signal; the program serves the note where it is safe to
// write files: in every pump of the window's events and at every read of
// the console, which then sees the end of its input.
#pragma once

// Installs the handlers (without restarting interrupted reads, so that a
// prompt blocked on the terminal wakes up).
void CatchTerminationSignals();
// The signal noted and not served yet, 0 for none.
int PendingTerminationSignal();
// Forgets a noted signal (tests, and a signal that the prompt took as the
// end of its input).
void ClearTerminationSignal();

// What serving a signal does; it is not expected to return. Null (the
// default) leaves the signal noted for the console to see.
using TerminationHandler = void (*)(int signal);
void SetTerminationHandler(TerminationHandler handler);
// Calls the handler when a signal is noted and a handler is set.
void ServeTerminationSignal();
// The signal's name ("SIGTERM").
const char *TerminationSignalName(int signal);
