// The command prompt "Rilk [?=help] > ": one text line per command, matched
// against the command table, until QUIT (or the end of input, which acts as
// QUIT so that scripted runs always end and still save their settings).
#pragma once

// One command: a short name (null when there is none), a long name and the
// handler, which gets the command word as typed (upper case). Commands take
// their arguments with NextCommandArg and GetNameArg.
struct PromptCommand {
    const char *shortName;
    const char *longName;
    void (*run)(const char *word);
};

// The command table, in matching order (commandtable.cpp); ends with a row
// whose long name is null.
extern const PromptCommand CommandTable[];

inline constexpr int kCommandLineSize = 88;
// The line being run (its command word upper case); EDIT leaves a PWAD
// name here for READ.
extern char CommandLine[kCommandLineSize];
// Set by QUIT; the prompt loop ends when it is 1.
extern int QuitFlag;

// Runs the prompt until QUIT.
void CommandPrompt();
// Splits line into the command word and its arguments and runs the first
// matching command. An unknown word gets "Unknown command %s; type ? for
// the list"; an empty line does nothing. Returns true when a command ran.
bool RunCommandLine(const char *line);
// The "E" line that auto-start runs for the last level edited.
void BuildAutoStartLine(char *line, int size);

// Makes text the argument list of the current command, positioned at its
// start (as EDIT does before READ).
void SetCommandArguments(const char *text);
// The next argument of the current command (split at spaces), or null.
const char *NextCommandArg();
// Takes the next argument into destination (at least 44 bytes). Missing:
// "%s name missing" with the label. With maxLength 8 (object names) more
// than 8 characters or a "." are refused and the name is upper-cased; a
// file name keeps the case it was typed in. Returns 1 when taken, else 0.
int GetNameArg(char *destination, int maxLength, const char *label);
// The first empty PwadList slot; fatal "Max 32 files exceeded" when none.
int FreePwadListSlot();
// READ: loads the PWAD named by the next argument and makes its first level
// the current Episode and Mission.
void ReadPwad();
// READ of a named file: the file into a free PwadList slot and loaded, its
// level made the last one edited; the WadTable slot, 0 when it failed.
int ReadPwadFile(const char *name);
// Forgets every PWAD: closes them, empties the PwadList and the levels they
// supplied go back to the main WAD (levels only they supplied are dropped).
void ForgetPwads();

// The built-in commands.
void ReadCommand(const char *word);
void QuitCommand(const char *word);
