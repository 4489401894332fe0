// The prompt's commands in matching order. A command joins by one row here
// and its handler in its own subsystem. The full order, for placing new rows:
// ?, B BUILD, N NEW, E EDIT, G GROUP, H HELP, I INSERT, DUMPM, DUMPW, DIRA,
// DIRM, DIRS, DIRF, DIRT, DIRW, Q QUIT, P PICTURE, R READ, S SAVE, V VIEW,
// W WADS, X XTRACT.
#include "app/prompt.h"
#include "dialogs/helpview.h"

const PromptCommand CommandTable[] = {
    {"?", "?", HelpCommand},
    {"H", "HELP", HelpCommand},
    {"Q", "QUIT", QuitCommand},
    {"R", "READ", ReadCommand},
    {nullptr, nullptr, nullptr},
};
