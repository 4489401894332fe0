// The editor's start-up and exit.
#pragma once

// The whole run of mavo: settings, INI file and command line, swap and help
// files, the main, resource and patch WADs, the command prompt, and at the
// end "Rilk.cfg" written and every file closed. Returns the exit code (0).
int MavoMain(int argc, char **argv);
// The first step of MavoMain: every module's exit handler, once.
void RegisterExitHandlers();
// The title screen: the program's name and the main WAD.
void ShowTitleScreen();
