/*
 * Turns a text script into keyboard, mouse and window events pushed into the SDL queue, paced by
 * how fast the program takes them. Parsing flattens each line into small actions; StepInputScript,
 * called with a rising poll number, then starts them in order and holds back while the one in
 * flight is untaken. One shared state carries the action list, the position in it and the flight's
 * details, and the query functions read that same state. The environment variable is looked at
 * once, on the first step or the first question whether a script is active or finished.
 */
#include "platform/inputscript.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/display.h"
#include "platform/events.h"
#include "platform/sdlinput.h"

namespace {

enum class Act { KeyDown, KeyUp, Move, Press, Release, Tap, Wheel, Wait, Screenshot, Leave, Enter };

// One step of the parsed script. A line may give several: "key Shift+F1" becomes four, two downs
// and two ups, which share the line number used in messages.
struct Action {
    Act act;
    int line;
    SDL_Scancode code = SDL_SCANCODE_UNKNOWN;
    int x = 0, y = 0; // Move: position; Press/Release/Tap: SDL button; Wheel: steps; Wait: ms
    std::string file; // Screenshot
};

// Position and pacing of the running script. The flight fields have a meaning only while inFlight
// is true and are written anew for each action that goes into flight.
struct ScriptState {
    bool loaded = false; // MAVO_INPUT_SCRIPT looked at
    bool active = false;
    std::vector<Action> actions;
    // Index of the next action to start, so the one started last is at next - 1.
    size_t next = 0;
    // The command in flight: made, not yet taken by the program.
    bool inFlight = false;
    Act flightAct = Act::KeyDown;
    // Poll number in which the flight was made; FlightTaken needs a later one.
    uint32_t flightPoll = 0;
    uint64_t flightTicks = 0;
    uint64_t waitUntil = 0;
    uint32_t flightIdlePolls = 0; // polls since, with the program waiting
    // Last position moved to, 0, 0 before the first move. Button events take their coordinates
    // from here, so a move must come before a click that is meant to hit something.
    int16_t mouseX = 0, mouseY = 0;
    uint32_t polls = 0; // at the last step
};

// Replaced as a whole on load and on clear, so nothing of an earlier script, such as a
// half-finished flight, carries over.
ScriptState s;

Action Make(Act act, int line, SDL_Scancode code = SDL_SCANCODE_UNKNOWN, int x = 0) {
    Action a;
    a.act = act;
    a.line = line;
    a.code = code;
    a.x = x;
    return a;
}

// A program that leaves a key or a mouse change untaken this long, while
// it polls for input, will not take it.
constexpr uint64_t kStallMs = 5000;
// How long a press lasts at least when the program reads the mouse but does not go idle.
constexpr uint64_t kPressHoldMs = 100;

// Keys that StepInputScript sends without waiting for the key buffer to empty, so the modifiers of
// a chord go out in the same step as its main key.
bool IsModifierKey(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_SCROLLLOCK:
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_CAPSLOCK: return true;
    default: return false;
    }
}

bool ParseButton(const std::string &word, int &button) {
    if (strcasecmp(word.c_str(), "left") == 0)
        button = SDL_BUTTON_LEFT;
    else if (strcasecmp(word.c_str(), "right") == 0)
        button = SDL_BUTTON_RIGHT;
    else if (strcasecmp(word.c_str(), "middle") == 0)
        button = SDL_BUTTON_MIDDLE;
    else
        return false;
    return true;
}

// Accepts a whole decimal word from -100000 to 10000000. strtol saturates on overflow, so huge
// numbers fail the range check, and the result fits an int. The empty word needs its own test
// because its end pointer also stands at a terminating zero. On failure value is unchanged.
bool ParseNumber(const std::string &word, int &value) {
    char *end = nullptr;
    long v = strtol(word.c_str(), &end, 10);
    if (word.empty() || *end || v < -100000 || v > 10000000)
        return false;
    value = int(v);
    return true;
}

// "Shift+Ctrl+F1" into its modifiers and key.
bool ParseChord(const std::string &chord, std::vector<Action> &out, int line, std::string &error) {
    // Collected apart from out, so a chord with an unknown part adds no actions.
    std::vector<SDL_Scancode> codes;
    size_t start = 0;
    while (start <= chord.size()) {
        size_t plus = chord.find('+', start);
        // A "+" at the end (or alone) is the key itself: "Shift++", "KP+".
        if (plus == start && plus + 1 == chord.size())
            plus = std::string::npos;
        else if (plus != std::string::npos && plus + 1 == chord.size())
            plus = std::string::npos;
        std::string part =
            chord.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        SDL_Scancode code;
        if (!ScancodeForName(part.c_str(), &code)) {
            bool shift;
            if (part.size() == 1 && ScancodeForChar(part[0], &code, &shift) && !shift) {
                // an unshifted character names its key
            } else if (part.size() == 1 && ScancodeForChar(part[0], &code, &shift)) {
                // A character that needs shift brings its own shift key, pressed just before it
                // and, by the reversed release order, let go just after it.
                codes.push_back(SDL_SCANCODE_LSHIFT);
            } else {
                error = "line " + std::to_string(line) + ": unknown key \"" + part + "\"";
                return false;
            }
        }
        codes.push_back(code);
        if (plus == std::string::npos)
            break;
        start = plus + 1;
    }
    for (SDL_Scancode c : codes)
        out.push_back(Make(Act::KeyDown, line, c));
    // Releases run backwards, as fingers leave a chord: "Shift+Ctrl+F1" goes down as Shift, Ctrl,
    // F1 and up as F1, Ctrl, Shift.
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        out.push_back(Make(Act::KeyUp, line, *it));
    return true;
}

// Appends the actions of one line to out. Blank lines and lines whose first word starts with #
// succeed and add nothing. On failure out may already hold part of the line, so the caller must
// discard it.
bool ParseLine(const std::string &text, int line, std::vector<Action> &out, std::string &error) {
    std::istringstream in(text);
    std::string command;
    if (!(in >> command) || command[0] == '#')
        return true;
    auto fail = [&](const std::string &why) {
        error = "line " + std::to_string(line) + ": " + why;
        return false;
    };
    std::vector<std::string> args;
    for (std::string w; in >> w;)
        args.push_back(w);
    const char *c = command.c_str();
    if (strcasecmp(c, "key") == 0) {
        if (args.empty())
            return fail("key needs a key name");
        for (const std::string &a : args)
            if (!ParseChord(a, out, line, error))
                return false;
    } else if (strcasecmp(c, "down") == 0 || strcasecmp(c, "up") == 0) {
        SDL_Scancode code;
        if (args.size() != 1 || !ScancodeForName(args[0].c_str(), &code)) {
            // Filled in but not used: a shifted character here names its bare key, and the script
            // has to hold shift itself.
            bool shift;
            if (args.size() != 1 || args[0].size() != 1 ||
                !ScancodeForChar(args[0][0], &code, &shift))
                return fail(command + " needs one key name");
        }
        out.push_back(Make(strcasecmp(c, "down") == 0 ? Act::KeyDown : Act::KeyUp, line, code));
    } else if (strcasecmp(c, "text") == 0) {
        // The text starts after one blank; further blanks are typed.
        size_t at = text.find(command) + command.size() + 1;
        // Cut from the raw line, since the split words have lost their blanks: "text  hi" with two
        // blanks types a blank, h and i. A bare "text" types nothing.
        std::string typed = at < text.size() ? text.substr(at) : "";
        // getline leaves the carriage return of a file with CR LF line ends, which would otherwise
        // be typed as a character.
        while (!typed.empty() && (typed.back() == '\r' || typed.back() == '\n'))
            typed.pop_back();
        for (char ch : typed) {
            SDL_Scancode code;
            bool shift;
            if (!ScancodeForChar(ch, &code, &shift))
                return fail(std::string("cannot type \"") + ch + "\"");
            if (shift)
                out.push_back(Make(Act::KeyDown, line, SDL_SCANCODE_LSHIFT));
            out.push_back(Make(Act::KeyDown, line, code));
            out.push_back(Make(Act::KeyUp, line, code));
            if (shift)
                out.push_back(Make(Act::KeyUp, line, SDL_SCANCODE_LSHIFT));
        }
    } else if (strcasecmp(c, "move") == 0) {
        Action a = Make(Act::Move, line);
        if (args.size() != 2 || !ParseNumber(args[0], a.x) || !ParseNumber(args[1], a.y))
            return fail("move needs x and y");
        out.push_back(a);
    } else if (strcasecmp(c, "press") == 0 || strcasecmp(c, "release") == 0 ||
               strcasecmp(c, "click") == 0 || strcasecmp(c, "tap") == 0) {
        int button;
        if (args.size() != 1 || !ParseButton(args[0], button))
            return fail(command + " needs left, right or middle");
        if (strcasecmp(c, "tap") == 0)
            out.push_back(Make(Act::Tap, line, SDL_SCANCODE_UNKNOWN, button));
        else if (strcasecmp(c, "release") != 0)
            out.push_back(Make(Act::Press, line, SDL_SCANCODE_UNKNOWN, button));
        // So "click" gives a Press and a Release as two separate actions, each waiting to be
        // taken, while "tap" is one action whose two events are queued together.
        if (strcasecmp(c, "press") != 0 && strcasecmp(c, "tap") != 0)
            out.push_back(Make(Act::Release, line, SDL_SCANCODE_UNKNOWN, button));
    } else if (strcasecmp(c, "wheel") == 0) {
        Action a = Make(Act::Wheel, line);
        if (args.size() != 1 || !ParseNumber(args[0], a.x) || a.x < -100 || a.x > 100)
            return fail("wheel needs steps from -100 to 100");
        out.push_back(a);
    } else if (strcasecmp(c, "wait") == 0) {
        Action a = Make(Act::Wait, line);
        if (args.size() != 1 || !ParseNumber(args[0], a.x) || a.x < 0)
            return fail("wait needs milliseconds");
        out.push_back(a);
    } else if (strcasecmp(c, "leave") == 0 || strcasecmp(c, "enter") == 0) {
        if (!args.empty())
            return fail(command + " takes nothing");
        out.push_back(Make(strcasecmp(c, "leave") == 0 ? Act::Leave : Act::Enter, line));
    } else if (strcasecmp(c, "screenshot") == 0) {
        if (args.size() != 1)
            return fail("screenshot needs a file name");
        Action a = Make(Act::Screenshot, line);
        a.file = args[0];
        out.push_back(a);
    } else {
        return fail("unknown command \"" + command + "\"");
    }
    return true;
}

void LoadFromEnvironment() {
    if (s.loaded)
        return;
    // Set before the file is opened, so the lookup happens once even when the variable is unset or
    // empty. A file that cannot be read or parsed ends the process with code 2.
    s.loaded = true;
    const char *path = getenv("MAVO_INPUT_SCRIPT");
    if (!path || !*path)
        return;
    std::ifstream f(path);
    if (!f) {
        fprintf(stderr, "mavo: cannot open the input script %s\n", path);
        std::exit(2);
    }
    std::stringstream text;
    text << f.rdbuf();
    std::string error;
    if (!LoadInputScriptText(text.str(), error)) {
        fprintf(stderr, "mavo: input script %s, %s\n", path, error.c_str());
        std::exit(2);
    }
}

// Tells whether the next action may start. Each kind has its own test: a wait ends by the clock, a
// key when the key buffer is empty, mouse actions when the program has read the mouse or idled.
// Example: a move made in poll 7 with idle polls 8 and 9 counts as taken in poll 9, even if the
// mouse was never read.
bool FlightTaken(uint32_t polls) {
    if (!s.inFlight)
        return true;
    if (s.flightAct == Act::Wait)
        return SDL_GetTicks64() >= s.waitUntil;
    // Made in this poll: the pump has not handed it over yet.
    if (polls <= s.flightPoll)
        return false;
    if (s.flightAct == Act::KeyDown)
        return KeyBufferEmpty();
    // A press is held as a hand holds it: until the program has gone back
    // to waiting with the button down, or, in a loop that never waits (a
    // drag), for a moment after it was first read. Releasing it at the
    // first read would let a routine that reads the buttons twice miss it.
    if (s.flightAct == Act::Press)
        return s.flightIdlePolls >= 2 ||
               (MouseReadSinceChange() && SDL_GetTicks64() - s.flightTicks >= kPressHoldMs);
    // Anything else is taken once the program looked at the mouse, or went
    // on waiting for keys without looking.
    return MouseReadSinceChange() || s.flightIdlePolls >= 2;
}

// Builds the SDL event for one action and queues it; SDL copies the event, so the local one may go
// out of scope. Wait and Screenshot have no event and fall to the default.
void Push(const Action &a) {
    SDL_Event e{};
    switch (a.act) {
    case Act::Tap: {
        // Both in the queue at once: the program sees them in one pump.
        Action half = a;
        // The copy keeps the button in x and changes just the kind, so the recursion goes one
        // level deep.
        half.act = Act::Press;
        Push(half);
        half.act = Act::Release;
        Push(half);
        return;
    }
    case Act::KeyDown:
    case Act::KeyUp:
        e.type = a.act == Act::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.type = e.type;
        e.key.state = a.act == Act::KeyDown ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = a.code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(a.code);
        break;
    case Act::Move:
        s.mouseX = int16_t(a.x);
        s.mouseY = int16_t(a.y);
        e.type = SDL_MOUSEMOTION;
        e.motion.type = SDL_MOUSEMOTION;
        e.motion.which = kScriptMouseId;
        e.motion.x = a.x;
        e.motion.y = a.y;
        break;
    case Act::Press:
    case Act::Release:
        e.type = a.act == Act::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.type = e.type;
        e.button.which = kScriptMouseId;
        e.button.button = uint8_t(a.x);
        e.button.state = a.act == Act::Press ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = s.mouseX;
        e.button.y = s.mouseY;
        break;
    case Act::Leave:
    case Act::Enter:
        e.type = SDL_WINDOWEVENT;
        e.window.type = SDL_WINDOWEVENT;
        e.window.event = a.act == Act::Leave ? SDL_WINDOWEVENT_LEAVE : SDL_WINDOWEVENT_ENTER;
        break;
    case Act::Wheel:
        e.type = SDL_MOUSEWHEEL;
        e.wheel.type = SDL_MOUSEWHEEL;
        e.wheel.which = kScriptMouseId;
        // Positive steps turn the wheel away from the user, negative ones towards the user.
        e.wheel.y = a.x;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        break;
    default: return;
    }
    SDL_PushEvent(&e);
}

} // namespace

// Parses into a local list first, so a bad line leaves the running script as it was. Lines count
// from 1, blank and comment lines included. Success starts the new script from its first action.
bool LoadInputScriptText(const std::string &text, std::string &error) {
    std::vector<Action> actions;
    std::istringstream in(text);
    int line = 0;
    for (std::string l; std::getline(in, l);)
        if (!ParseLine(l, ++line, actions, error))
            return false;
    s = ScriptState{};
    s.loaded = true;
    s.active = true;
    s.actions = std::move(actions);
    return true;
}

void ClearInputScript() {
    s = ScriptState{};
    // Keeps the environment script from being loaded by a later call.
    s.loaded = true;
}

void ResetInputDevices() {
    ClearInputScript();
    ResetKeyboard();
    ReleaseMouseButtons();
    NotePointerInWindow(true);
}

bool InputScriptActive() {
    LoadFromEnvironment();
    return s.active;
}

bool InputScriptExhausted() {
    LoadFromEnvironment();
    // Having started the last action is not enough: it must also be taken, and its keys read. The
    // poll number of the last step is used, so an action made in that very step still counts as
    // untaken.
    return s.active && s.next >= s.actions.size() && FlightTaken(s.polls) && KeyBufferEmpty();
}

// Milliseconds left of a "wait" in flight, otherwise 0. A wait of 500 begun at tick 1200 gives 250
// at tick 1450. The largest number the parser accepts fits the 32-bit result.
int32_t InputScriptWaitLeft() {
    if (!s.active || !s.inFlight || s.flightAct != Act::Wait)
        return 0;
    uint64_t now = SDL_GetTicks64();
    return now >= s.waitUntil ? 0 : int32_t(s.waitUntil - now);
}

// Waits are left out, as a long one is intended and ends by itself.
bool InputScriptStalled() {
    return s.active && s.inFlight && s.flightAct != Act::Wait &&
           SDL_GetTicks64() - s.flightTicks > kStallMs;
}

// Line of the action started last, or 0 before the first one.
int InputScriptLine() {
    return s.next > 0 && s.next <= s.actions.size() ? s.actions[s.next - 1].line : 0;
}

// Runs as many actions as can go out in this poll. For "key Shift+F1", Shift goes down and is not
// waited for, F1 goes down, both releases follow, and the function returns with F1 in flight. The
// idle flag says that the program is waiting for input; it drives both the idle count and the
// screenshots.
void StepInputScript(uint32_t polls, bool idle) {
    LoadFromEnvironment();
    if (!s.active)
        return;
    s.polls = polls;
    // Counted before the loop tests the flight, so this poll already counts for an action made in
    // an earlier one.
    if (s.inFlight && idle)
        s.flightIdlePolls++;
    while (s.next < s.actions.size()) {
        if (!FlightTaken(polls))
            return;
        s.inFlight = false;
        const Action &a = s.actions[s.next];
        if (a.act == Act::Screenshot) {
            // Taken when the program waits, so the screen is complete.
            if (!idle || !ScreenSettled())
                return;
            // Advanced only once the picture can be taken; until then each step comes back to the
            // same action. The loop then goes on, since a screenshot leaves nothing in flight.
            s.next++;
            SaveScreenshot(a.file.c_str());
            continue;
        }
        s.next++;
        s.inFlight = true;
        s.flightAct = a.act;
        s.flightPoll = polls;
        s.flightIdlePolls = 0;
        s.flightTicks = SDL_GetTicks64();
        if (a.act == Act::Wait) {
            s.waitUntil = s.flightTicks + uint64_t(a.x);
            return;
        }
        Push(a);
        // Modifiers and releases need no taking; a key that gives a word
        // goes out with the releases of its chord, so nothing stays held.
        if (a.act == Act::KeyUp || a.act == Act::Leave || a.act == Act::Enter ||
            (a.act == Act::KeyDown && IsModifierKey(a.code))) {
            s.inFlight = false;
            continue;
        }
        if (a.act == Act::KeyDown)
            while (s.next < s.actions.size() && s.actions[s.next].act == Act::KeyUp)
                Push(s.actions[s.next++]);
        return;
    }
}
