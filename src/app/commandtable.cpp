// The prompt's commands in matching order. A command joins by one row here
// and its handler in its own subsystem. The full order, for placing new rows:
// ?, B BUILD, N NEW, E EDIT, G GROUP, H HELP, I INSERT, DUMPM, DUMPW, DIRA,
// DIRM, DIRS, DIRF, DIRT, DIRW, Q QUIT, P PICTURE, R READ, S SAVE, V VIEW,
// W WADS, X XTRACT, RECOVER, DISCARD.
#include "app/dumps.h"
#include "app/listings.h"
#include "app/prompt.h"
#include "app/recoverycommands.h"
#include "app/wadcommands.h"
#include "mapedit/runeditor.h"
#include "dialogs/helpview.h"
#include "textures/viewers.h"

const PromptCommand CommandTable[] = {
    {"?", "?", HelpCommand},
    {"B", "BUILD", BuildCommand},
    {"N", "NEW", EditCommand},
    {"E", "EDIT", EditCommand},
    {"G", "GROUP", GroupCommand},
    {"H", "HELP", HelpCommand},
    {"I", "INSERT", InsertCommand},
    {nullptr, "DUMPM", DumpmCommand},
    {nullptr, "DUMPW", DumpwCommand},
    {nullptr, "DIRA", DirCommand},
    {nullptr, "DIRM", DirCommand},
    {nullptr, "DIRS", DirCommand},
    {nullptr, "DIRF", DirCommand},
    {nullptr, "DIRT", DirCommand},
    {nullptr, "DIRW", DirwCommand},
    {"Q", "QUIT", QuitCommand},
    {"P", "PICTURE", PictureCommand},
    {"R", "READ", ReadCommand},
    {"S", "SAVE", SaveCommand},
    {"V", "VIEW", ViewCommand},
    {"W", "WADS", WadsCommand},
    {"X", "XTRACT", ExtractCommand},
    {nullptr, "RECOVER", RecoverCommand},
    {nullptr, "DISCARD", DiscardCommand},
    {nullptr, nullptr, nullptr},
};
