/*
 * Applies settings from two sources through one table: ParseOptions takes command-line words,
 * ParseIniFile takes "name = value" lines. Both look up a row by name, and its kind decides how
 * the text is converted and stored through the setting pointer. They differ on errors: a bad
 * argument ends the program, while a bad INI line is reported and reading goes on.
 * FindConfigArgument picks out the config path alone and does not judge the other arguments.
 */
#include "app/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "app/messages.h"
#include "app/settings.h"
#include "level/recovery.h"
#include "platform/console.h"
#include "platform/files.h"

// The parsers cast setting according to kind, so a switch or number row must point to an int16_t
// and a text row to a buffer of size bytes. List rows have no setting because their words go to
// AppendFileList. The first matching row wins.
const OptionRow OptionTable[] = {
    {"n", "noload", kOptionSwitch, &NoLoad, 0},
    {"m", "main", kOptionText, Settings.main, kPathField},
    {"sp", "sprite", kOptionText, Settings.sprite, kPathField},
    {"tx", "texture", kOptionText, Settings.texture, kPathField},
    {"fl", "flat", kOptionText, Settings.flat, kPathField},
    {"p", "patch", kOptionText, Settings.patch, kPathField},
    {"h", "help", kOptionText, Settings.help, kPathField},
    {"f", "file", kOptionList, nullptr, 0},
    {nullptr, "config", kOptionText, Settings.config, kPathField},
    {"v", "video", kOptionNumber, &VideoMode, 0},
    {nullptr, "bgi", kOptionText, BgiDriver, sizeof BgiDriver},
    {"fc", "fakecursor", kOptionSwitch, &FakeCursor, 0},
    {"fm", "fakemouse", kOptionSwitch, &FakeMouse, 0},
    {nullptr, "autosave", kOptionNumber, &AutosaveMinutes, 0},
    {nullptr, nullptr, kOptionSwitch, nullptr, 0},
};

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

// A decimal number as the option takes it: text that is not a number gives
// 0. False when it does not fit 16 bits (never wrapped).
bool ParseNumber(const char *text, int16_t *out) {
    char *end;
    // Parsing stops at the first character that is not a digit: "12abc" gives 12 and "abc" gives
    // 0. For 40000 the function returns false and leaves *out as it was.
    long v = std::strtol(text, &end, 10);
    if (end == text)
        v = 0;
    if (v < -32768 || v > 32767)
        return false;
    *out = static_cast<int16_t>(v);
    return true;
}

// Copies a value into a text field; false when it does not fit (values are
// never cut).
bool SetText(const OptionRow &row, const char *value) {
    // The NUL needs a byte too, so a field of size n takes at most n - 1 characters. A refused
    // value leaves the field untouched.
    size_t length = std::strlen(value);
    if (length >= static_cast<size_t>(row.size))
        return false;
    std::memcpy(row.setting, value, length + 1);
    return true;
}

// A bad line: said, and (where a key can be pressed) waited on, saying so.
void IniReport(const char *format, const char *a, const char *b) {
    char text[kMessageBufferSize];
    std::snprintf(text, sizeof text, format, a, b);
    // The cut to 100 characters keeps the hint visible: 100 plus the 13 of ", press a key" fits
    // the 120-byte message buffer.
    if (ConsoleCanPause())
        ShowMessage(1, 25, 1, "%.100s, press a key", text);
    else
        ShowMessage(1, 25, 1, "%s", text);
    AwaitKey();
}

} // namespace

void FindConfigArgument(int argc, char **argv) {
    const OptionRow config = {nullptr, "config", kOptionText, Settings.config, kPathField};
    // Stopping before the last argument guarantees that argv[i + 1] is a real value. A trailing
    // "-config" is passed over here; ParseOptions reports it as a missing argument.
    for (int i = 1; i < argc - 1; i++)
        if (std::strcmp(argv[i], "-config") == 0) {
            // Too long for the saved field: used for this run only.
            if (!SetText(config, argv[i + 1]))
                LongConfigPath = argv[i + 1];
            return;
        }
}

void ParseOptions(int count, char **args) {
    for (int i = 0; i < count; i++) {
        const char *arg = args[i];
        if (arg[0] != '-' && arg[0] != '+')
            FatalError("options start with '-' or '+'");
        const char *name = arg + 1;
        const OptionRow *row = nullptr;
        for (const OptionRow *r = OptionTable; r->longName; r++)
            if ((r->shortName && strcasecmp(name, r->shortName) == 0) ||
                strcasecmp(name, r->longName) == 0) {
                row = r;
                break;
            }
        if (!row)
            FatalError("invalid argument: \"%s\"", arg);
        // Only switches give the sign a meaning: "-n" stores 1 and "+n" stores 0. For the other
        // kinds either sign introduces a value.
        if (row->kind == kOptionSwitch) {
            *static_cast<int16_t *>(row->setting) = arg[0] == '-' ? 1 : 0;
            continue;
        }
        if (i + 1 >= count)
            FatalError("missing argument after %s", arg);
        switch (row->kind) {
        case kOptionNumber:
            // The value is taken whatever it starts with, so "-5" is read as a number here and not
            // as an option. The increment leaves i on the value, which the error message then
            // prints.
            if (!ParseNumber(args[++i], static_cast<int16_t *>(row->setting)))
                FatalError("number after %s out of range: %s", arg, args[i]);
            break;
        case kOptionText:
            if (SetText(*row, args[++i]))
                break;
            // A help file or INI file anywhere: its path need not fit the
            // saved field.
            if (row->setting == Settings.help)
                LongHelpPath = args[i];
            else if (row->setting == Settings.config)
                LongConfigPath = args[i];
            else
                FatalError("value of %s longer than %d characters: %s", arg, row->size - 1,
                           args[i]);
            break;
        case kOptionList:
            // Takes words up to the next one starting with '-' or '+', and leaves i on the last
            // word taken so that the outer loop moves on to the next option. The list may be empty
            // when an option follows directly.
            while (i + 1 < count && args[i + 1][0] != '-' && args[i + 1][0] != '+')
                AppendFileList(args[++i]);
            break;
        case kOptionSwitch: break;
        }
    }
}

void ParseIniFile(const char *fileName) {
    std::FILE *f = OpenFile(fileName, "rt");
    if (!f)
        FatalError("Rilk.INI File %s not found", fileName);
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        size_t length = std::strlen(line);
        bool complete = length > 0 && line[length - 1] == '\n';
        if (!complete && !std::feof(f)) {
            // The rest of an overlong line is not another line.
            int c;
            while ((c = std::fgetc(f)) != EOF && c != '\n') {
            }
        }
        // Text mode as on DOS: a CR before the newline is not part of the
        // line, so an empty line of a CRLF file is skipped like any other.
        if (length >= 2 && line[length - 2] == '\r' && line[length - 1] == '\n') {
            line[length - 2] = '\n';
            line[--length] = 0;
        }
        // A length below 2 is an empty line or a lone last character. The comment signs count only
        // in the first column; after a leading blank they are read as part of a name.
        if (length < 2 || std::strchr("#*/;", line[0]))
            continue;
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
            line[--length] = 0;
        char *p = line;
        while (Blank(*p))
            p++;
        char *name = p;
        while (*p && *p != '=' && !Blank(*p))
            p++;
        // The line ended right after the name, as in "autosave". With a blank behind it, the name
        // passes this test and the missing '=' is reported instead.
        if (!*p) {
            IniReport("no option ? (%s) %s", fileName, line);
            continue;
        }
        char *nameEnd = p;
        while (Blank(*p))
            p++;
        if (*p != '=') {
            IniReport("missing '=' (%s) %s", fileName, line);
            continue;
        }
        p++;
        while (Blank(*p))
            p++;
        char *value = p;
        // The name is ended in place for the comparison, often on the '=' itself. The character is
        // put back afterwards so that an error message can show the whole line.
        char saved = *nameEnd;
        *nameEnd = 0;
        const OptionRow *row = nullptr;
        // Only long names count here; the short ones work on the command line alone.
        for (const OptionRow *r = OptionTable; r->longName; r++)
            if (strcasecmp(name, r->longName) == 0) {
                row = r;
                break;
            }
        *nameEnd = saved;
        if (!row) {
            IniReport("invalid option in %s, %s", fileName, line);
            continue;
        }
        if (row->kind == kOptionList) {
            // Every word of the rest of the line.
            char *word = value;
            while (*word) {
                char *end = word;
                while (*end && !Blank(*end))
                    end++;
                char keep = *end;
                *end = 0;
                AppendFileList(word);
                *end = keep;
                word = end;
                while (Blank(*word))
                    word++;
            }
            continue;
        }
        // The value ends at the first blank and the rest of the line is ignored. An empty value
        // clears a text field and sets a number to 0, but is reported for a switch.
        char *end = value;
        while (*end && !Blank(*end))
            end++;
        *end = 0;
        switch (row->kind) {
        case kOptionSwitch: {
            int16_t *sw = static_cast<int16_t *>(row->setting);
            if (!strcasecmp(value, "yes") || !strcasecmp(value, "true") ||
                !strcasecmp(value, "on") || !std::strcmp(value, "1"))
                *sw = 1;
            else if (!strcasecmp(value, "no") || !strcasecmp(value, "false") ||
                     !strcasecmp(value, "off") || !std::strcmp(value, "0"))
                *sw = 0;
            else
                IniReport("invalid value for option %s: %s", row->longName, value);
            break;
        }
        case kOptionNumber:
            if (!ParseNumber(value, static_cast<int16_t *>(row->setting)))
                IniReport("invalid value for option %s: %s", row->longName, value);
            break;
        case kOptionText:
            // An overlong help or config path is reported here and the old setting stays; the
            // long-path variables are filled from the command line only.
            if (!SetText(*row, value))
                IniReport("value too long for option %s: %s", row->longName, value);
            break;
        case kOptionList: break;
        }
    }
    CloseFile(f);
}
