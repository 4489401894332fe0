// The option table shared by the command line and the INI file, and the two
// parsers that apply them to the settings.
#pragma once

enum OptionKind { kOptionSwitch, kOptionNumber, kOptionText, kOptionList };

struct OptionRow {
    const char *shortName; // null: the option has only its long name
    const char *longName;
    OptionKind kind;
    void *setting; // int16_t for switches and numbers, char[size] for text
    int size;      // size of a text field in bytes (one for the NUL)
};

// The table in search order; the last row has a null long name.
extern const OptionRow OptionTable[];

// Scanning the arguments from the first to the second-last, the first that is
// exactly "-config" makes the next one the `config` setting.
void FindConfigArgument(int argc, char **argv);
// Applies an INI file; a missing file is fatal, bad lines are reported and
// skipped.
void ParseIniFile(const char *fileName);
// Applies command-line arguments (without the program name); bad ones are
// fatal.
void ParseOptions(int count, char **args);
