// What the editor does about recovery files and abnormal ends: the prompt's
// notice and its RECOVER and DISCARD commands, the end on a signal, and the
// recovery write before a fatal error's clean-up.
#pragma once

// At the prompt: which recovery files wait, and how to use them.
void AnnounceRecoveryFiles();
// RECOVER [N]: the recovery file (the only one, or number N as announced)
// renamed to a PWAD of its own beside "Rilk.cfg" and read in with READ.
void RecoverCommand(const char *word);
// DISCARD [N]: the recovery file deleted.
void DiscardCommand(const char *word);

// The end on SIGTERM, SIGHUP or SIGINT while graphics run: the level to a
// recovery file when it has changes, "Rilk.cfg", the exit handlers, a
// message and exit code 128 + the signal. At the text prompt nothing
// happens here: the console then ends its input and the prompt quits.
void EndOnSignal(int signal);
// The exit handler that writes the recovery file and "Rilk.cfg" when a
// fatal error ends the program while a level is edited.
void SaveWorkOnFatalError();
// The prompt has started: from now on an abnormal end writes "Rilk.cfg".
extern bool SessionStarted;
