/*
 * Turns keys, typed or posted by the editing loop, into editor commands and tells the caller
 * whether editing goes on. A key passes from DispatchKey to RunEditorKey, which settles Alt
 * combinations first, reports the key to the undo code and then looks it up by its character or,
 * for other keys, through RunTableKey. The commands work directly on the shared EditMode,
 * Selection and CurrentObject and mostly raise redraw flags instead of drawing. A menu command
 * hands its result to FollowMenuResult, which may send a chosen key through RunEditorKey again, so
 * dispatching can nest.
 */
#include "mapedit/dispatch.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/messages.h"
#include "app/settings.h"
#include "dialogs/boxes.h"
#include "dialogs/helpview.h"
#include "dialogs/inputs.h"
#include "level/levelmodel.h"
#include "level/leveltest.h"
#include "level/savecommand.h"
#include "mapedit/editbars.h"
#include "mapedit/editloop.h"
#include "mapedit/editmenus.h"
#include "mapedit/editstate.h"
#include "mapedit/mapdraw.h"
#include "mapedit/mapview.h"
#include "mapedit/pointeractions.h"
#include "mapedit/runeditor.h"
#include "mapedit/testcommand.h"
#include "mapedit/undo.h"
#include "objects/infopanel.h"
#include "objects/objectdialogs.h"
#include "objects/typetables.h"
#include "operations/hittests.h"
#include "operations/objectlifetime.h"
#include "platform/keyboard.h"
#include "platform/text.h"
#include "screen/graphics.h"
#include "screen/keys.h"
#include "screen/pointer.h"
#include "screen/repaint.h"
#include "tools/checks.h"
#include "tools/findreplace.h"
#include "tools/miscmenu.h"
#include "tools/predefined.h"
#include "tools/preferences.h"
#include "wad/wadfiles.h"

namespace {

// What a command sees of its key.
struct KeyContext {
    // The whole key word: the low byte is the character, in the case it was typed, or 0 for a key
    // without one.
    uint16_t key;
    int16_t shift;
    bool shifted() const { return (shift & (kShiftRight | kShiftLeft)) != 0; }
};

using Command = int (*)(const KeyContext &);

struct KeyRow {
    uint16_t key;
    Command run;
};

// Raises the flags only; nothing is drawn before the command returns.
void RepaintAll() {
    RedrawMap = true;
    RedrawMenuBar = true;
    RedrawStatusLine = true;
}

// A key the command cannot serve now.
int Beep() {
    ErrorBeep();
    return kContinueEditing;
}

// Modes in the order of Tab.
const int16_t kTabOrder[4] = {kThingsMode, kVerticesMode, kLineDefsMode, kSectorsMode};

// The old mode has to be noted before EditMode changes, because SwitchEditMode converts the
// selection from PreviousEditMode to EditMode.
int ChangeMode(int16_t mode) {
    PreviousEditMode = EditMode;
    EditMode = mode;
    SwitchEditMode();
    return kContinueEditing;
}

// Going back one place is done as three steps forward, which keeps the index from turning
// negative. From kVerticesMode (i = 1) Tab gives (1 + 1) % 4 = 2, LineDefs, and Shift-Tab (1 + 3)
// % 4 = 0, Things.
int TabKey(const KeyContext &k) {
    int i = 0;
    while (i < 4 && kTabOrder[i] != EditMode)
        i++;
    int step = k.key == kKeyShiftTab ? 3 : 1;
    return ChangeMode(kTabOrder[(i + step) % 4]);
}

// Enter: while LineDefs are drawn it adds a point as a left click does;
// otherwise the dialog of the mode for the selection, or else for the
// current object.
int EnterKey(const KeyContext &) {
    if (InsertingLineDefs) {
        LineDefDrawingStep(kDrawEnter, 0);
        return kContinueEditing;
    }
    if (Selection) {
        EditObjects(0, 0, Selection, 0);
    } else if (CurrentObject >= 0) {
        // A list of one entry lets the dialog treat a single object like a selection. It belongs
        // to this function and is cleared here, while Selection stays empty.
        ObjectSelection one = nullptr;
        SelectObject(&one, CurrentObject);
        EditObjects(0, 0, one, 0);
        ClearSelection(&one);
    }
    RepaintAll();
    EndPointerActions();
    return kContinueEditing;
}

// Steps back one level at a time: a line being drawn, then a drag, then a selection box each use
// up the key, and only with none of them active does it leave the editor. The early returns also
// keep the selection when a drag or a box is given up.
int LeaveKey(const KeyContext &) {
    if (InsertingLineDefs) {
        LineDefDrawingStep(kDrawEsc, 0);
        return kContinueEditing;
    }
    RepaintAll();
    InsertingLineDefs = false;
    ClearWorkLists();
    if (Dragging) {
        Dragging = false;
        DragCopy = false;
        return kContinueEditing;
    }
    if (BoxSelecting) {
        BoxSelecting = false;
        return kContinueEditing;
    }
    // Comes before the question, so a user who decides to stay goes on with nothing selected.
    ClearSelection(&Selection);
    if (LevelChanged &&
        !ConfirmYes(-1, -1, "You have unsaved changes.", "Do you really want to quit?"))
        return kContinueEditing;
    return kBackToPrompt;
}

int HelpKey(const KeyContext &k) {
    if (k.key == kKeyF1)
        ShowHelp("F1EDIT", 0, -1, -1, 0, 0);
    else
        ShowHelp("MAIN", k.key == kKeyCtrlF1 ? 1 : 2, -1, -1, 0, 0);
    RepaintAll();
    return kContinueEditing;
}

int PrintKey(const KeyContext &) {
    PrintMapMenu();
    RepaintAll();
    return kContinueEditing;
}

int OptionsKey(const KeyContext &) {
    OptionsDialog(-1, -1);
    RepaintAll();
    return kContinueEditing;
}

int ColoursKey(const KeyContext &) {
    ColourOptions(-1, -1);
    RepaintAll();
    return kContinueEditing;
}

int PaletteKey(const KeyContext &) {
    PaletteColours(-1, -1);
    RepaintAll();
    return kContinueEditing;
}

int DefaultsKey(const KeyContext &) {
    DefaultPreferences(-1, -1);
    RepaintAll();
    return kContinueEditing;
}

// F2 and Alt-F2: the level under its own name.
int SaveKey(const KeyContext &k) {
    SaveCommand(Settings.Episode, Settings.Mission, k.key == kKeyAltF2);
    RepaintAll();
    return kContinueEditing;
}

// F3 and Alt-F3: under the name of a level picked first. The picker leaves
// the level's file as it is; a save that does not happen puts the level's
// name and warp text back.
int SaveAsKey(const KeyContext &k) {
    WadFile levelWad = CurrentLevelWad;
    char name[sizeof LevelName];
    std::memcpy(name, LevelName, sizeof name);
    std::string warp = WarpArgument;
    // The picker gets copies to change. If either is 0 or less afterwards, no save is tried and
    // the code below puts the name and warp text back.
    int16_t episode = Settings.Episode, mission = Settings.Mission;
    ChooseLevel(&episode, &mission, false);
    CurrentLevelWad = levelWad;
    RepaintAll();
    if (episode > 0 && mission > 0 && SaveCommand(episode, mission, k.key == kKeyAltF3))
        return kContinueEditing;
    std::memcpy(LevelName, name, sizeof name);
    WarpArgument = warp;
    return kContinueEditing;
}

int TestKey(const KeyContext &) {
    TestLevel();
    RepaintAll();
    return kContinueEditing;
}

// F10: the check menu in the middle of the screen; Alt-C: below "Check".
int ChecksKey(const KeyContext &k) {
    EndPointerActions();
    // Both keys open the same menu and differ only in its place; the result is followed as one of
    // the "Check" title either way.
    int result =
        k.key == kKeyAltC ? CheckLevelMenu(MenuTitleX(kMenuCheck), 0) : CheckLevelMenu(-1, -1);
    return FollowMenuResult(kMenuCheck, result);
}

// F4 below "Search" asks what to find; "F" repeats the last search.
int FindKey(const KeyContext &k) {
    EndPointerActions();
    bool ask = k.key == kKeyF4;
    int result = ask ? FindReplace(MenuTitleX(kMenuSearch), 0, true)
                     : FindReplace(16 * CharWidth + 2, 0, false);
    // 27 tells that the map shows a match; it is no key to run.
    return FollowMenuResult(kMenuSearch, result < 0 ? result : 0);
}

// F9 and Alt-O: the pieces below "Object"; the LineDefs a piece adds
// become the selection.
int PredefinedObjectKey(const KeyContext &) {
    EndPointerActions();
    // Objects from this number on are the ones the piece added, which relies on new LineDefs going
    // to the end of the array.
    int before = LineDefCount;
    int result = CreatePredefinedObject(MenuTitleX(kMenuObject), 0);
    if (LineDefCount > before)
        SelectNewLineDefs(before);
    return FollowMenuResult(kMenuObject, result);
}

int LevelKey(const KeyContext &k) {
    RepaintAll();
    return OtherLevelCommand(k.key);
}

// Moves the pointer by ScrollStep and stops it at the edges of the map area. The sums are made in
// int and narrowed only after clamping: from x = 5 a step of 16 to the left gives -11, which
// becomes 0.
int ArrowKey(const KeyContext &k) {
    int16_t bottom = int16_t(ScreenMaxY - 2 * CharHeight);
    int x = MouseMapX, y = MouseMapY;
    switch (k.key) {
    case kKeyUp: y -= ScrollStep; break;
    case kKeyDown: y += ScrollStep; break;
    case kKeyLeft: x -= ScrollStep; break;
    default: x += ScrollStep; break;
    }
    MouseMapX = int16_t(x < 0 ? 0 : x > ScreenMaxX - 2 ? ScreenMaxX - 2 : x);
    MouseMapY = int16_t(y < 0 ? 0 : y > bottom ? bottom : y);
    // MouseMapY counts from the top of the map area, which lies two character heights below the
    // top of the screen; the mouse position needs screen rows, so they are added back.
    MoveMouseTo(MouseMapX, int16_t(MouseMapY + 2 * CharHeight));
    PointerMovedByKeys = true;
    return kContinueEditing;
}

int ScrollKey(const KeyContext &k) {
    ScrollHalfScreen(k.key);
    return kContinueEditing;
}

int InsertKey(const KeyContext &) {
    if (InsertingLineDefs)
        LineDefDrawingStep(kDrawIns, 0);
    else
        InsertObjectAtPointer();
    return kContinueEditing;
}

// F8: the menu below "Misc" on the editor's own selection; with nothing
// selected the current object stands in for the call.
int MiscKey(const KeyContext &) {
    EndPointerActions();
    // Must be settled before the call, since the operation may change Selection. An entry made
    // only for the call is cleared afterwards, so the user does not find an object selected that
    // was not selected before.
    bool temporary = !Selection && CurrentObject >= 0;
    if (temporary)
        SelectObject(&Selection, CurrentObject);
    int result = MiscOperations(MenuTitleX(kMenuMisc), 0, EditMode, &Selection);
    if (temporary)
        ClearSelection(&Selection);
    // The operation may have removed or renumbered objects.
    ForgetStaleObjects();
    return FollowMenuResult(kMenuMisc, result);
}

// Does nothing without a current object, even when there is a selection; with both, the selection
// is what goes. Things are removed without a question, while the other kinds ask first because
// objects bound to them go too.
int DeleteKey(const KeyContext &) {
    if (CurrentObject < 0)
        return kContinueEditing;
    bool go = EditMode == kThingsMode;
    if (!go) {
        char question[64];
        FormatDeleteQuestion(Selection ? SelectionNodeCount : 1, question, sizeof question);
        go = ConfirmDelete(-1, -1, question, "This also deletes the objects bound to them.");
    }
    if (go) {
        if (Selection)
            RemoveObjects(ModeKind(EditMode), &Selection);
        else
            RemoveObject(ModeKind(EditMode), CurrentObject);
        // The old number may now belong to another object or to none.
        CurrentObject = -1;
    }
    EndPointerActions();
    RepaintAll();
    return kContinueEditing;
}

int UndoKey(const KeyContext &k) { return UndoCommand(k.key, k.shift); }

// Searched from the top by RunTableKey. A key that has a character must stand here as that
// character alone, without the high byte of its key word; kKeyShiftTab is the exception and is
// compared whole.
const KeyRow kKeyTable[] = {
    {kKeyTab, TabKey},
    {kKeyShiftTab, TabKey},
    {kKeyEnter, EnterKey},
    {kKeyEscape, LeaveKey},
    {kKeyAltF4, LeaveKey},
    {kKeyF1, HelpKey},
    {kKeyCtrlF1, HelpKey},
    {kKeyCtrlF2, HelpKey},
    {kKeyF2, SaveKey},
    {kKeyAltF2, SaveKey},
    {kKeyF3, SaveAsKey},
    {kKeyAltF3, SaveAsKey},
    {kKeyF5, DefaultsKey},
    {kKeyAltF5, OptionsKey},
    {kKeyAltF6, ColoursKey},
    {kKeyAltF7, PaletteKey},
    {kKeyF6, PrintKey},
    {kKeyF4, FindKey},
    {kKeyF9, PredefinedObjectKey},
    {kKeyF10, ChecksKey},
    {kKeyAltC, ChecksKey},
    {kKeyShiftF1, TestKey},
    {kKeyShiftF2, LevelKey},
    {kKeyShiftF3, LevelKey},
    {kKeyShiftF4, LevelKey},
    {kKeyShiftF5, LevelKey},
    {kKeyUp, ArrowKey},
    {kKeyDown, ArrowKey},
    {kKeyLeft, ArrowKey},
    {kKeyRight, ArrowKey},
    {kKeyHome, ScrollKey},
    {kKeyEnd, ScrollKey},
    {kKeyPgUp, ScrollKey},
    {kKeyPgDn, ScrollKey},
    {kKeyInsert, InsertKey},
    {kKeyDelete, DeleteKey},
    {kKeyF8, MiscKey},
    {kKeyCtrlZ, UndoKey},
    {kKeyCtrlY, UndoKey},
};

// Letter commands.

int SpaceKey(const KeyContext &) {
    ToggleScrollStep();
    return kContinueEditing;
}
int ZoomInKey(const KeyContext &) {
    ZoomIn();
    return kContinueEditing;
}
int ZoomOutKey(const KeyContext &) {
    ZoomOut();
    return kContinueEditing;
}
int DigitKey(const KeyContext &k) {
    // The character becomes its value: '7' gives 7.
    ZoomToDigit((k.key & 0xFF) - '0');
    return kContinueEditing;
}
int SnapKey(const KeyContext &) {
    GridSnapKey();
    return kContinueEditing;
}
int GridStepKey(const KeyContext &k) {
    GridKey(k.shifted());
    return kContinueEditing;
}
int GridShowKey(const KeyContext &k) {
    GridVisibleKey(k.shifted());
    return kContinueEditing;
}
int SlowerKey(const KeyContext &) {
    ChangeScrollDelay(-10);
    return kContinueEditing;
}
int FasterKey(const KeyContext &) {
    ChangeScrollDelay(10);
    return kContinueEditing;
}
int CentreKey(const KeyContext &) {
    CentreOnZoom = int16_t(!CentreOnZoom);
    return kContinueEditing;
}
int ReadoutKey(const KeyContext &) {
    ReadoutInPixels = !ReadoutInPixels;
    // Drawn at once, because PointerReadoutStale compares only the selection count and would not
    // notice that the unit changed.
    DrawPointerReadout();
    return kContinueEditing;
}
int AutoPickKey(const KeyContext &) {
    AutoPick = int16_t(!AutoPick);
    return kContinueEditing;
}

// "I": text only, nothing, text and pictures, and round again.
int InfoKey(const KeyContext &) {
    // Pairs of InfoObjects and InfoPicture. InfoCycle is the row to apply next, not the one in
    // force, and has to stay within 0 to 2: at 2 the key applies {1, 1} and sets it back to 0.
    static const int16_t kCycle[3][2] = {{1, 0}, {0, 0}, {1, 1}};
    InfoObjects = kCycle[InfoCycle][0];
    InfoPicture = kCycle[InfoCycle][1];
    InfoCycle = int16_t((InfoCycle + 1) % 3);
    RedrawMenuBar = true;
    RedrawMap = true;
    return kContinueEditing;
}

// Drops the selection and a line being drawn but stays in the editor, unlike Escape. "C" is not
// among the letters blocked while drawing, so it works then as well.
int ClearKey(const KeyContext &) {
    ClearSelection(&Selection);
    ClearWorkLists();
    InsertingLineDefs = false;
    EndPointerActions();
    RedrawMenuBar = true;
    RedrawMap = true;
    return kContinueEditing;
}

// "M" from the mouse carries no shift state: a Shift-click is read from
// the keyboard's flags.
int SelectKey(const KeyContext &k) {
    ToggleOrBoxSelect(k.shifted() || (ReadShiftFlags() & (kRightShiftFlag | kLeftShiftFlag)));
    return kContinueEditing;
}
int DragKey(const KeyContext &) {
    StartOrEndDrag();
    return kContinueEditing;
}
int CopyKey(const KeyContext &) {
    CopyForDrag();
    return kContinueEditing;
}

// Asks for a number, offering the current object or 0, and goes there. An answer outside 0 to last
// leaves the current object as it was; a mode without objects only beeps.
int JumpKey(const KeyContext &) {
    ObjectKind kind = ModeKind(EditMode);
    int last = LastObjectNumber(kind);
    if (last < 0)
        return Beep();
    int start = CurrentObject >= 0 ? CurrentObject : 0;
    int n = AskObjectNumber(-1, -1, kind, start);
    RepaintAll();
    if (n < 0 || n > last)
        return kContinueEditing;
    CurrentObject = int16_t(n);
    JumpToObject(kind, n, false);
    return kContinueEditing;
}

// Walks through the objects of the mode and wraps at both ends. With three objects (last = 2), "N"
// goes from 2 to 0 and "P" from 0 to 2; from -1, no current object, they give 0 and 2. With no
// objects last is -1, n stays -1 and there is no jump.
int NextPreviousKey(const KeyContext &k) {
    int last = ModeObjectCount(EditMode) - 1;
    int n = CurrentObject;
    if ((k.key & 0xFF) == 'N' || (k.key & 0xFF) == 'n')
        n = n >= last ? (last >= 0 ? 0 : -1) : n + 1;
    else
        n = n <= 0 ? last : n - 1;
    CurrentObject = int16_t(n);
    if (n >= 0)
        JumpToObject(ModeKind(EditMode), n, false);
    return kContinueEditing;
}

int ModeKey(const KeyContext &k) {
    // The table was searched with the upper-case letter, but the command receives the key as
    // typed, so the case is folded again here. The default is "S", the one other letter with this
    // command.
    switch (std::toupper(k.key & 0xFF)) {
    case 'T': return ChangeMode(kThingsMode);
    case 'L': return ChangeMode(kLineDefsMode);
    case 'V': return ChangeMode(kVerticesMode);
    default: return ChangeMode(kSectorsMode);
    }
}

int CrosshairKey(const KeyContext &) {
    // Gets the state from before the switch, so this call has to stay ahead of the next line.
    DrawCrosshair(CrosshairVisible, 1);
    CrosshairVisible = !CrosshairVisible;
    RedrawMap = true;
    return kContinueEditing;
}

// Letters stand here in upper case only, as RunEditorKey folds the key before the search. Folding
// does not change other characters, so both forms of a key, such as '[' and '{', need their own
// rows.
const KeyRow kLetterTable[] = {
    {' ', SpaceKey},        {'+', ZoomInKey},       {'=', ZoomInKey},    {'-', ZoomOutKey},
    {'_', ZoomOutKey},      {'0', DigitKey},        {'1', DigitKey},     {'2', DigitKey},
    {'3', DigitKey},        {'4', DigitKey},        {'5', DigitKey},     {'6', DigitKey},
    {'7', DigitKey},        {'8', DigitKey},        {'9', DigitKey},     {'/', SnapKey},
    {'G', GridStepKey},     {'H', GridShowKey},     {'[', SlowerKey},    {'{', SlowerKey},
    {']', FasterKey},       {'}', FasterKey},       {'\\', CentreKey},   {'@', ReadoutKey},
    {'A', AutoPickKey},     {'I', InfoKey},         {'C', ClearKey},     {'M', SelectKey},
    {'D', DragKey},         {'O', CopyKey},         {'J', JumpKey},      {'F', FindKey},
    {'N', NextPreviousKey}, {'P', NextPreviousKey}, {'T', ModeKey},      {'L', ModeKey},
    {'V', ModeKey},         {'S', ModeKey},         {'R', CrosshairKey},
};

// While LineDefs are drawn these letters do nothing.
bool BlockedWhileDrawing(char letter) { return std::strchr("DFJLMNOPRSTV", letter) != nullptr; }

// Looks at the low byte alone; control characters, 127 and above count as not printable and go to
// kKeyTable.
bool IsPrintable(uint16_t key) { return (key & 0xFF) >= 32 && (key & 0xFF) <= 126; }

// Keys that Alt lets through: Shift-F1..F5 and Alt-F2..F7.
bool AltPassesThrough(uint16_t key) {
    // The ranges compare whole key words, so a word between the two ends could still carry a
    // character; the test for a zero low byte keeps such words out.
    return (key >= kKeyShiftF1 && key <= kKeyShiftF5 && (key & 0xFF) == 0) ||
           (key >= kKeyAltF2 && key <= kKeyAltF7 && (key & 0xFF) == 0);
}

// The shift state of a key read from the keyboard: the flags when it was
// read, and what the key word itself tells (a script or a quick typist may
// have let go of the modifier already).
int16_t ShiftStateOf(uint16_t word) {
    uint8_t flags = ReadShiftFlags() | ShiftFlagsOfLastKey();
    // The keyboard's flag bits are taken over unchanged, so they must have the same values as the
    // kShift bits the commands test. Caps Lock is left out here and used only below.
    int16_t shift = int16_t(flags & (kRightShiftFlag | kLeftShiftFlag | kAltFlag));
    if (IsAltKeyWord(word))
        shift |= kShiftAlt;
    char c = char(word & 0xFF);
    // A letter whose case disagrees with Caps Lock was typed with Shift: 'A' with Caps Lock off or
    // 'a' with it on sets kShiftLeft, 'A' with it on does not.
    bool caps = flags & kCapsLockFlag;
    if (std::isalpha(static_cast<unsigned char>(c)) &&
        (std::isupper(static_cast<unsigned char>(c)) != 0) != caps)
        shift |= kShiftLeft;
    return shift;
}

// A key without a printable character: its row of kKeyTable, matched on
// the character where the key word has one.
int RunTableKey(const KeyContext &k) {
    // Dropping the high byte lets one row serve each way of typing the same character: 0x1C0D is
    // looked up as 0x0D. A word without a character is compared whole.
    uint16_t match = (k.key & 0xFF) ? uint16_t(k.key & 0xFF) : k.key;
    if (k.key == kKeyShiftTab)
        match = kKeyShiftTab;
    // While a line is drawn only the keys that add a point, end the drawing or move the pointer
    // get through. The others are swallowed without a beep, Alt-F4 among them, so the editor
    // cannot be left in the middle of a line.
    if (InsertingLineDefs && match != kKeyEnter && match != kKeyEscape && match != kKeyInsert &&
        match != kKeyUp && match != kKeyDown && match != kKeyLeft && match != kKeyRight)
        return kContinueEditing;
    for (const KeyRow &row : kKeyTable)
        if (row.key == match)
            return row.run(k);
    return Beep();
}

} // namespace

int RunEditorKey(uint16_t key, int16_t shift) {
    // Comes before everything else, because the commands use CurrentObject and Selection without
    // checking that those objects still exist.
    ForgetStaleObjects();
    // Without shift state no Alt menu can open over an unfinished line.
    if (InsertingLineDefs)
        shift = 0;
    if (shift & kShiftAlt) {
        if (!AltPassesThrough(key)) {
            int item = -1;
            int result = RunAltMenu(key, &item);
            // A menu can be closed with the mouse; waiting here keeps that press from also acting
            // on the map.
            WaitEditorButtonsReleased();
            RedrawMap = true;
            if (result == kNoAltMenu) {
                ErrorBeep();
                return kContinueEditing;
            }
            // Alt with the letter of "Misc" or "Object" runs as F8 or F9. The shift state is 0 in
            // the nested call, so the Alt branch is not entered again.
            if (result == kAltActsAsKey)
                return RunEditorKey(item == kMenuMisc ? kKeyF8 : kKeyF9, 0);
            // Goes straight to the table with the original key, from which ChecksKey learns where
            // to open its menu.
            if (result == kAltCheckMenu)
                return RunTableKey({key, shift});
            // The menu closed without a command. -2 travels to the right neighbour and -3 to the
            // left one; lower values pass 0 for the click on the bar, and -1 only repaints.
            if (result < 0) {
                RepaintAll();
                if (result <= -2)
                    NoteMenuTravel(item, result == -2 ? 1 : result == -3 ? -1 : 0);
                return kContinueEditing;
            }
            // The menu's choice replaces the typed key and runs as if typed without Alt; a 0 ends
            // at the next test.
            key = uint16_t(result);
            shift = 0;
        }
    }
    if (key == 0 || key == 0xFFFF)
        return kContinueEditing;
    // Told before the command runs, so the undo code hears of the key while the level is still
    // unchanged.
    NoteUndoCommand(key, shift);
    KeyContext k{key, shift};
    if (IsPrintable(key)) {
        char letter = char(std::toupper(key & 0xFF));
        if (InsertingLineDefs && BlockedWhileDrawing(letter))
            return kContinueEditing;
        for (const KeyRow &row : kLetterTable)
            if (row.key == uint16_t(uint8_t(letter))) {
                // Many letter commands change a value the status line shows, so it is marked here
                // once for them all.
                RedrawStatusLine = true;
                return row.run(k);
            }
        return Beep();
    }
    return RunTableKey(k);
}

int DispatchKey() {
    uint16_t key = PendingKey;
    int16_t shift = PendingShift;
    // Cleared before the command runs, so the posted key is not taken twice and a key the command
    // itself posts is not lost. A posted key brings its own shift state; the keyboard's flags are
    // consulted only for a key read below.
    PendingKey = 0;
    PendingShift = 0;
    if (!key) {
        key = ReadKeyWord();
        shift = ShiftStateOf(key);
    }
    return RunEditorKey(key, shift);
}

void EditPanelObject(int panel, int x, int y) {
    // Can be negative or past the last object of the mode, so it is checked before a list is built
    // from it.
    int shown = InfoPanelObject(EditMode);
    if (panel < 1 || shown < 0 || shown >= ModeObjectCount(EditMode))
        return;
    ObjectSelection one = nullptr;
    SelectObject(&one, shown);
    EditObjects(x, y, one, panel);
    ClearSelection(&one);
    RepaintAll();
    EndPointerActions();
}

void SwitchEditMode() {
    // The new list is made while the old one still exists; only then is the old one cleared and
    // replaced, which leaves Selection the owner of the converted list.
    ObjectSelection converted =
        ConvertSelection(ModeKind(PreviousEditMode), ModeKind(EditMode), Selection);
    ClearSelection(&Selection);
    Selection = converted;
    // A number that does not exist in the new mode is dropped: 40 with 12 objects becomes -1, and
    // then 0 if SelectObject0 is set. In a mode without objects it stays -1.
    int shown = InfoPanelObject(EditMode);
    if (shown >= ModeObjectCount(EditMode))
        shown = -1;
    if (shown < 0 && ModeObjectCount(EditMode) > 0 && SelectObject0)
        shown = 0;
    CurrentObject = int16_t(shown);
    EndPointerActions();
    RedrawMap = true;
    RedrawStatusLine = true;
    CancelOwedHighlight();
}

// 0 and -1 need no more than the repaint. A key runs without shift state, and its result is passed
// on, so a command chosen from a menu can end the editor too.
int FollowMenuResult(int item, int result) {
    RepaintAll();
    if (result == -2 || result == -3)
        NoteMenuTravel(item, result == -2 ? 1 : -1);
    else if (result == -4)
        NoteMenuTravel(item, 0);
    else if (result > 0)
        return RunEditorKey(uint16_t(result), 0);
    return kContinueEditing;
}

// Five characters are the least width, not the most: 7 gives "    7" and 1234 gives "1,234", but
// 12345 takes six. Longer text than size allows is cut.
void FormatObjectCount(int count, char *text, int size) {
    std::snprintf(text, size_t(size), "%5s", WithThousandsCommas(count).c_str());
}

void FormatDeleteQuestion(int count, char *text, int size) {
    char number[16];
    FormatObjectCount(count, number, sizeof number);
    std::snprintf(text, size_t(size), "Do you really want to delete%s objects?", number);
}
