// Every test starts with no console input (key waits return at once) so
// that no test waits on the terminal; tests that need keys script them.
#include "platform/console.h"

static const bool kConsoleScripted = (SetConsoleInputText(""), true);
