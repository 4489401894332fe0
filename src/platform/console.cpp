#include "platform/console.h"
#include "platform/lineedit.h"
#include "platform/signals.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct ConsoleState {
    bool started;
    bool outputIsTerminal;
    bool inputIsTerminal;
    bool haveSavedTermios;
    bool rawActive;
    bool coloured;   // escape codes were written since the last reset
    bool lineDirty;  // plain mode: text written since the last newline
    int column, row; // where the next character goes
    int foreground, background;
    struct termios saved;
    std::string *capture;
    const char *script; // scripted input, or null for standard input
    size_t scriptPos;
    bool inputEnded;
    int pushedBack; // one byte read ahead, or -1
};

ConsoleState console = {false,      false,  false, false,   false,   false, false, 1, 1,
                        kLightGray, kBlack, {},    nullptr, nullptr, 0,     false, -1};

// PC colour number to ANSI colour number.
const int kAnsiColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void RawWrite(const char *text, size_t length) {
    while (length > 0) {
        ssize_t n = write(1, text, length);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            return;
        }
        text += n;
        length -= static_cast<size_t>(n);
    }
}

void RestoreAtExit() {
    std::fflush(stdout);
    RestoreConsole();
}

void RestoreOnSignal(int sig) {
    RestoreConsole();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void StartConsole() {
    if (console.started)
        return;
    console.started = true;
    console.outputIsTerminal = isatty(1);
    console.inputIsTerminal = isatty(0);
    if (console.inputIsTerminal && tcgetattr(0, &console.saved) == 0)
        console.haveSavedTermios = true;
    std::atexit(RestoreAtExit);
    const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    for (int sig : signals) {
        struct sigaction old;
        sigaction(sig, nullptr, &old);
        if (old.sa_handler == SIG_DFL)
            std::signal(sig, RestoreOnSignal);
    }
}

bool Terminal() {
    StartConsole();
    return console.outputIsTerminal && !console.capture;
}

void Emit(const char *text, size_t length) {
    if (console.capture)
        console.capture->append(text, length);
    else
        std::fwrite(text, 1, length, stdout);
}

void EmitString(const char *text) { Emit(text, std::strlen(text)); }

void EmitColours() {
    char seq[32];
    int fg = console.foreground & 15, bg = console.background & 15;
    std::snprintf(seq, sizeof seq, "\x1b[0;%d;%dm", (fg >= 8 ? 90 : 30) + kAnsiColor[fg & 7],
                  (bg >= 8 ? 100 : 40) + kAnsiColor[bg & 7]);
    EmitString(seq);
    console.coloured = true;
}

void EnterRaw() {
    if (!console.haveSavedTermios || console.rawActive)
        return;
    struct termios raw = console.saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | IXON));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(0, TCSANOW, &raw) == 0)
        console.rawActive = true;
}

void LeaveRaw() {
    if (console.rawActive) {
        tcsetattr(0, TCSANOW, &console.saved);
        console.rawActive = false;
    }
}

// One byte of input: -1 at end of input, -2 when nothing came within the
// timeout (a negative timeout waits for ever).
int ReadByte(int timeoutMs) {
    if (console.pushedBack >= 0) {
        int c = console.pushedBack;
        console.pushedBack = -1;
        return c;
    }
    if (console.inputEnded)
        return -1;
    if (console.script) {
        unsigned char c = static_cast<unsigned char>(console.script[console.scriptPos]);
        if (!c) {
            console.inputEnded = true;
            return -1;
        }
        console.scriptPos++;
        return c;
    }
    // A request to end the program is served here; when the program goes
    // on, the input ends (the prompt then quits as at the end of a script).
    auto ended = [] {
        ServeTerminationSignal();
        ClearTerminationSignal();
        console.inputEnded = true;
        return -1;
    };
    if (PendingTerminationSignal())
        return ended();
    if (timeoutMs >= 0) {
        struct pollfd p = {0, POLLIN, 0};
        int r = poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR && PendingTerminationSignal())
            return ended();
        if (r == 0)
            return -2;
    }
    for (;;) {
        unsigned char c;
        ssize_t n = read(0, &c, 1);
        if (n == 1)
            return c;
        if (n < 0 && errno == EINTR) {
            if (PendingTerminationSignal())
                return ended();
            continue;
        }
        console.inputEnded = true;
        return -1;
    }
}

// Reads the rest of an escape sequence after ESC; 0 for one we do not know.
int ReadEscapeSequence() {
    int c = ReadByte(40);
    if (c == -2 || c == -1)
        return kKeyEscape;
    if (c != '[' && c != 'O')
        return 0;
    char params[16];
    int n = 0;
    int final = 0;
    for (;;) {
        int b = ReadByte(40);
        if (b < 0)
            return 0;
        if (b >= 0x40 && b <= 0x7E) {
            final = b;
            break;
        }
        if (n < 15)
            params[n++] = static_cast<char>(b);
    }
    params[n] = 0;
    switch (final) {
    case 'A': return kKeyUp;
    case 'B': return kKeyDown;
    case 'C': return kKeyRight;
    case 'D': return kKeyLeft;
    case 'H': return kKeyHome;
    case 'F': return kKeyEnd;
    case 'P': return kKeyF1;
    case 'Q': return kKeyF2;
    case 'R': return kKeyF3;
    case 'S': return kKeyF4;
    case '~': break;
    default: return 0;
    }
    switch (std::atoi(params)) {
    case 1:
    case 7: return kKeyHome;
    case 4:
    case 8: return kKeyEnd;
    case 2: return kKeyInsert;
    case 3: return kKeyDelete;
    case 5: return kKeyPgUp;
    case 6: return kKeyPgDn;
    case 11: return kKeyF1;
    case 12: return kKeyF2;
    case 13: return kKeyF3;
    case 14: return kKeyF4;
    case 15: return kKeyF5;
    case 17: return kKeyF6;
    case 18: return kKeyF7;
    case 19: return kKeyF8;
    case 20: return kKeyF9;
    case 21: return kKeyF10;
    default: return 0;
    }
}

bool ReadingTerminal() { return !console.script && console.inputIsTerminal; }

// One key from the terminal in raw mode: a key word, 0 for a sequence we do
// not know (nothing of it is kept), -1 at end of input.
int ReadTerminalKey() {
    int c = ReadByte(-1);
    if (c < 0)
        return -1;
    if (c == 27)
        return ReadEscapeSequence();
    if (c == '\n' || c == '\r')
        return kKeyEnter;
    if (c == 127)
        return kKeyBackspace;
    return c;
}

// The prompt's line editor (lineedit.h) and its history file.
LineEditor lineEditor;
std::string historyPath;
bool historyLoaded = false;

// Shows the line after the prompt at column, row; a line wider than the
// room left scrolls sideways to keep the cursor in view.
void ShowEditLine(const LineEditor &e, int column, int row) {
    int room = kConsoleColumns - column; // the last column stays free
    std::vector<size_t> starts;          // byte offset of each character
    for (size_t i = 0; i < e.text.size(); i++)
        if ((static_cast<unsigned char>(e.text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    int cursorChar = 0;
    while (cursorChar < int(starts.size()) && starts[size_t(cursorChar)] < e.cursor)
        cursorChar++;
    int first = cursorChar > room - 1 ? cursorChar - (room - 1) : 0;
    size_t from = first < int(starts.size()) ? starts[size_t(first)] : e.text.size();
    int last = first + room;
    size_t to = last < int(starts.size()) ? starts[size_t(last)] : e.text.size();
    char seq[32];
    std::snprintf(seq, sizeof seq, "\x1b[%d;%dH", row, column);
    std::string out = seq;
    out += ConsoleSafeText(e.text.substr(from, to - from).c_str());
    out += "\x1b[K";
    if (!e.candidates.empty()) {
        std::snprintf(seq, sizeof seq, "\x1b[%d;1H\x1b[K", kConsoleRows);
        out += seq;
        out += ConsoleSafeText(e.candidates.substr(0, kConsoleColumns - 1).c_str());
    }
    if (e.bell)
        out += "\a";
    std::snprintf(seq, sizeof seq, "\x1b[%d;%dH", row, column + cursorChar - first);
    out += seq;
    Emit(out.data(), out.size());
    FlushConsole();
}

// ConsoleReadLine at a terminal: the line editor in raw mode.
bool EditTerminalLine(char *buffer, int size) {
    if (!historyLoaded) {
        historyLoaded = true;
        if (!historyPath.empty())
            lineEditor.history = LoadHistoryFile(historyPath.c_str(), kHistoryLines);
    }
    int column = console.column, row = console.row;
    StartLineEdit(&lineEditor);
    EnterRaw();
    LineEditResult result = LineEditResult::Editing;
    while (result == LineEditResult::Editing) {
        int key = ReadTerminalKey();
        if (key < 0) {
            result = LineEditResult::EndOfInput;
            break;
        }
        result = LineEditKey(&lineEditor, key);
        if (result == LineEditResult::Editing)
            ShowEditLine(lineEditor, column, row);
    }
    LeaveRaw();
    if (result == LineEditResult::EndOfInput)
        return false;
    std::string line = lineEditor.text;
    RememberLine(&lineEditor, line);
    if (!historyPath.empty() && !lineEditor.history.empty() && lineEditor.history.back() == line)
        SaveHistoryFile(historyPath.c_str(), lineEditor.history);
    std::snprintf(buffer, size_t(size), "%s", line.c_str());
    Emit("\r\n", 2);
    return true;
}

} // namespace

bool ConsoleIsTerminal() { return Terminal(); }

void GotoXY(int column, int row) {
    if (Terminal()) {
        char seq[24];
        std::snprintf(seq, sizeof seq, "\x1b[%d;%dH", row, column);
        EmitString(seq);
    } else if (console.lineDirty && (column != console.column || row != console.row)) {
        // Plain text: a write somewhere else starts a line of its own; one
        // that goes on where the text stands (the cursor after a prompt)
        // stays on it.
        Emit("\n", 1);
        console.lineDirty = false;
    }
    console.column = column;
    console.row = row;
}

int WhereX() { return console.column; }
int WhereY() { return console.row; }

void SetConsoleColors(int foreground, int background) {
    console.foreground = foreground & 15;
    console.background = background & 15;
    if (Terminal())
        EmitColours();
}

void ClearTextScreen() {
    if (Terminal()) {
        EmitColours();
        EmitString("\x1b[2J\x1b[H");
    } else if (console.lineDirty) {
        Emit("\n", 1);
        console.lineDirty = false;
    }
    console.column = 1;
    console.row = 1;
}

void ClearLineFrom(int column, int row, int count) {
    if (!Terminal() || count <= 0)
        return;
    GotoXY(column, row);
    std::string blanks(static_cast<size_t>(count), ' ');
    Emit(blanks.data(), blanks.size());
    GotoXY(column, row);
}

namespace {

// Text from files (entry names, file names, dumps) reaches the console
// through ConsoleWrite; a control byte in it would reach the terminal as a
// command (ESC sequences set the window title or clear the screen). Each
// shows as "?": the layout's own line ends, returns, tabs and backspaces
// stay, and so do the escape sequences the console itself sends, which do
// not pass here. C1 controls written in UTF-8 (C2 80 to C2 9F) count too.
bool IsUnsafeControl(const unsigned char *p) {
    unsigned char c = p[0];
    if (c == '\n' || c == '\r' || c == '\t' || c == '\b')
        return false;
    return c < 0x20 || c == 0x7F || (c == 0xC2 && p[1] >= 0x80 && p[1] <= 0x9F);
}

} // namespace

std::string ConsoleSafeText(const char *text) {
    std::string out;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    for (; *p; p++) {
        if (!IsUnsafeControl(p)) {
            out += static_cast<char>(*p);
            continue;
        }
        out += '?';
        if (*p == 0xC2)
            p++;
    }
    return out;
}

void ConsoleWrite(const char *text) {
    Terminal();
    std::string safe;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; p++)
        if (IsUnsafeControl(p)) {
            safe = ConsoleSafeText(text);
            text = safe.c_str();
            break;
        }
    size_t length = std::strlen(text);
    Emit(text, length);
    for (size_t i = 0; i < length; i++) {
        if (text[i] == '\n') {
            console.column = 1;
            if (console.row < kConsoleRows)
                console.row++;
            console.lineDirty = false;
        } else if (text[i] == '\r') {
            console.column = 1;
        } else {
            console.column++;
            console.lineDirty = true;
        }
    }
}

void ConsolePrintf(const char *format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < static_cast<int>(sizeof buffer)) {
        ConsoleWrite(buffer);
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(big.data(), big.size(), format, args);
    va_end(args);
    ConsoleWrite(big.c_str());
}

void ShowConsoleCursor(bool visible) {
    if (Terminal())
        EmitString(visible ? "\x1b[?25h" : "\x1b[?25l");
}

void FlushConsole() {
    if (!console.capture)
        std::fflush(stdout);
}

int ConsoleWaitKey() {
    StartConsole();
    FlushConsole();
    if (!ReadingTerminal()) {
        int c = ReadByte(-1);
        if (c < 0)
            return -1;
        return c == '\n' ? kKeyEnter : c;
    }
    EnterRaw();
    int key = 0;
    while (key == 0)
        key = ReadTerminalKey();
    LeaveRaw();
    return key;
}

bool ConsoleKeyPressed() {
    StartConsole();
    if (console.pushedBack >= 0)
        return true;
    if (console.inputEnded)
        return false;
    if (console.script)
        return console.script[console.scriptPos] != 0;
    if (ReadingTerminal())
        EnterRaw();
    struct pollfd p = {0, POLLIN, 0};
    bool ready = poll(&p, 1, 0) > 0;
    if (ready) {
        int c = ReadByte(0);
        if (c >= 0)
            console.pushedBack = c;
        else
            ready = false;
    }
    LeaveRaw();
    return ready;
}

bool ConsoleReadLine(char *buffer, int size) {
    StartConsole();
    FlushConsole();
    if (ReadingTerminal() && Terminal()) {
        if (!EditTerminalLine(buffer, size))
            return false;
        console.column = 1;
        if (console.row < kConsoleRows)
            console.row++;
        console.lineDirty = false;
        return true;
    }
    int length = 0;
    bool any = false;
    for (;;) {
        int c = ReadByte(-1);
        if (c < 0) {
            if (!any)
                return false;
            break;
        }
        any = true;
        if (c == '\n')
            break;
        if (c == '\r')
            continue;
        if (c == 27) {
            // An escape sequence (an arrow typed where no editor runs) is
            // dropped whole: none of it reaches a command.
            int next = ReadByte(-1);
            if (next == '[' || next == 'O') {
                while ((next = ReadByte(-1)) >= 0 && !(next >= 0x40 && next <= 0x7E) &&
                       next != '\n') {
                }
            }
            if (next == '\n')
                break;
            continue;
        }
        if (c < 32 && c != '\t')
            continue;
        if (length < size - 1)
            buffer[length++] = static_cast<char>(c);
    }
    buffer[length] = 0;
    // Input that is not typed is not echoed by the terminal: show it, so a
    // transcript of a scripted run reads like a typed one.
    if (!ReadingTerminal())
        ConsoleWrite(buffer);
    // On a terminal the user's Enter moved the cursor to the next line; in
    // plain output the prompt line is still open and the next positioned
    // write starts a new one.
    if (Terminal()) {
        console.column = 1;
        if (console.row < kConsoleRows)
            console.row++;
        console.lineDirty = false;
    }
    return true;
}

bool ConsoleInputEnded() { return console.inputEnded && console.pushedBack < 0; }

bool ConsoleCanPause() {
    StartConsole();
    if (console.script)
        return true;
    return console.inputIsTerminal && console.outputIsTerminal && !console.capture;
}

void RestoreConsole() {
    if (console.rawActive) {
        tcsetattr(0, TCSANOW, &console.saved);
        console.rawActive = false;
    }
    if (console.coloured && console.outputIsTerminal) {
        static const char reset[] = "\x1b[0m\x1b[?25h";
        RawWrite(reset, sizeof reset - 1);
        console.coloured = false;
    }
}

void SetConsoleHistoryFile(const char *path) {
    historyPath = path ? path : "";
    historyLoaded = false;
    lineEditor = LineEditor{};
}

void SetConsoleInputText(const char *text) {
    console.script = text;
    console.scriptPos = 0;
    console.inputEnded = false;
    console.pushedBack = -1;
}

void SetConsoleCapture(std::string *sink) {
    console.capture = sink;
    console.lineDirty = false;
    console.column = 1;
    console.row = 1;
}
