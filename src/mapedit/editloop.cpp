#include "mapedit/editloop.h"

#include "app/messages.h"
#include "app/settings.h"
#include "level/levelmodel.h"
#include "level/recovery.h"
#include "mapedit/dispatch.h"
#include "mapedit/editstate.h"
#include "mapedit/mapdraw.h"
#include "mapedit/mapview.h"
#include "mapedit/pointeractions.h"
#include "mapedit/undo.h"
#include "objects/infopanel.h"
#include "operations/hittests.h"
#include "platform/display.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/timer.h"
#include "screen/graphics.h"
#include "screen/keys.h"
#include "screen/pointer.h"
#include "screen/repaint.h"

uint16_t PendingKey = 0;
int16_t PendingShift = 0;

namespace {

// One display frame: an edge-scroll frame stays on the screen at least
// this long, so that it is seen and the scrolling speed does not depend on
// how fast the map draws.
constexpr int kFrameMs = 16;
constexpr int kButtonFeedbackMs = 60;
constexpr int kRightButtonWaitMs = 200;

struct LoopState {
    // Menu travel asked for by the last menu.
    int travelItem = -1;
    int travelDirection = 0;
    bool barClickPending = false;
    // The highlight on the screen and whether one is owed.
    bool highlightDrawn = false;
    int16_t highlightMode = 0, highlightObject = -1;
    bool highlightOwed = false;
    int16_t previousObject = -1;
    int16_t lastButtons = 0;
    int16_t mouseX = -1, mouseY = -1;
    int16_t keyMouseX = -1, keyMouseY = -1;
    // Wheel steps not yet served, one zoom key per pass.
    int wheel = 0;
};
LoopState ls;

} // namespace

void WaitEditorButtonsReleased() {
    WaitButtonsReleased(nullptr);
    // The wait reads screen coordinates; the editor counts from the map area.
    if (MousePresent)
        MouseMapY = int16_t(MouseMapY - 2 * CharHeight);
}

namespace {

bool PointerInMenuBar(int16_t screenY) { return screenY <= 2 * CharHeight; }

// A click on the menu bar becomes the key of the title or button.
void MenuBarClick(int16_t x) {
    WaitEditorButtonsReleased();
    if (x < MenuTitleX(kMenuFile))
        return;
    if (x >= MenuTitleX(kMenuHelp)) {
        PendingKey = MenuAltKey(kMenuHelp);
        PendingShift = kShiftAlt;
        return;
    }
    // Each range runs from one position to the next: the seven titles, then
    // the six buttons, the last up to "Help".
    for (int i = kMenuFile; i <= kMenuCheck; i++) {
        int next = i < kMenuCheck ? MenuTitleX(i + 1) : MenuButtonX(0);
        if (x < next) {
            PendingKey = MenuAltKey(i);
            PendingShift = kShiftAlt;
            return;
        }
    }
    for (int i = 0; i < kMenuButtonCount; i++) {
        int next = i < kMenuButtonCount - 1 ? MenuButtonX(i + 1) : MenuTitleX(kMenuHelp);
        if (x < next) {
            PendingKey = MenuButtonKey(i);
            PendingShift = 0;
            if (i < 4) {
                DrawPressedBarButton(i);
                PresentDisplay(true);
                DelayMs(kButtonFeedbackMs);
                RedrawMenuBar = true;
            }
            return;
        }
    }
}

void SetPendingKey(uint16_t key, int16_t shift) {
    PendingKey = key;
    PendingShift = shift;
}

// Mouse buttons become "M", "D" or Enter.
void MouseButtonKeys(int16_t &buttons, int16_t previousX, int16_t previousY) {
    if (buttons == ls.lastButtons)
        return;
    if (buttons == kRightButton && !Dragging) {
        int16_t x, y, again = 0;
        DelayMs(kRightButtonWaitMs);
        GetMouse(&x, &y, &again);
        // Only the left button joining it makes both; a right button let
        // go within the wait was a quick right click.
        if (again & kLeftButton)
            buttons = kLeftButton | kRightButton;
        else
            MoveMouseTo(previousX, previousY);
    }
    int16_t b = buttons;
    if (b == (kLeftButton | kMiddleButton))
        b = kLeftButton;
    if (b == kLeftButton && !Dragging)
        SetPendingKey('M', 0);
    else if (b == kRightButton && !Dragging)
        SetPendingKey('D', 0);
    else if (b == (kLeftButton | kRightButton) || (b & kMiddleButton)) {
        SetPendingKey(kKeyEnter, 0);
        WaitEditorButtonsReleased();
        buttons = 0;
    } else if (b == 0) {
        if (BoxSelecting)
            SetPendingKey('M', 0);
        else if (Dragging)
            SetPendingKey('D', 0);
    }
    if (PendingKey == 'M' && OverInfoPanel) {
        // A click on a picture of the info panel is no key: it edits the
        // object the panel shows.
        PendingKey = 0;
        EditPanelObject(InfoPanelAt(ls.mouseX, ls.mouseY), ls.mouseX,
                        int16_t(ls.mouseY - 2 * CharHeight));
    } else if (PendingKey == 'M') {
        ClickedObject = int16_t(PickObjectAtPointer(ModeKind(EditMode), Settings.selectRange));
    }
}

// The wheel zooms about the pointer as "+" (away from the user) and "-".
void WheelKeys() {
    if (!MousePresent)
        return;
    ls.wheel += MouseDriverTakeWheel();
    if (PendingKey || ls.wheel == 0)
        return;
    SetPendingKey(ls.wheel > 0 ? '+' : '-', 0);
    ls.wheel += ls.wheel > 0 ? -1 : 1;
}

// The object under the pointer, or the last click's.
void ChooseCurrentObject() {
    if (Dragging || BoxSelecting || InsertingLineDefs || ls.highlightOwed)
        return;
    if (ReadShiftFlags() & (kRightShiftFlag | kLeftShiftFlag))
        return;
    int found;
    if (AutoPick && !OverInfoPanel) {
        found = PickObjectAtPointer(ModeKind(EditMode), Settings.selectRange);
    } else {
        found = ClickedObject;
        ClickedObject = -1;
    }
    if (found >= 0)
        CurrentObject = int16_t(found);
}

void KeepPointerInMapArea() {
    int16_t bottom = int16_t(ScreenMaxY - 2 * CharHeight);
    if (MouseMapX < 0)
        MouseMapX = 0;
    if (MouseMapX > ScreenMaxX - 2)
        MouseMapX = int16_t(ScreenMaxX - 2);
    if (MouseMapY < 0)
        MouseMapY = 0;
    if (MouseMapY > bottom)
        MouseMapY = bottom;
    MoveMouseTo(MouseMapX, int16_t(MouseMapY + 2 * CharHeight));
}

// The frames of edge scrolling: the LineDefs drawn in XOR, shown, erased.
void RunEdgeScrollFrames() {
    ClearMapArea();
    while (AutoScrolling)
        EdgeScrollFrame(kFrameMs);
    RedrawMap = true;
}

void EraseHighlight() {
    if (ls.highlightDrawn)
        MarkObject(ModeKind(ls.highlightMode), ls.highlightObject, MapHighlightColor);
    ls.highlightDrawn = false;
}

// The highlight of the current object, and the info panel for it.
void ServeHighlight(bool mapRepainted) {
    bool changed = CurrentObject != ls.previousObject;
    if (!mapRepainted && !changed && !ls.highlightOwed)
        return;
    if (!mapRepainted)
        EraseHighlight();
    ls.highlightDrawn = false;
    if (changed)
        PlayTone(50, 10);
    if (CurrentObject >= 0) {
        MarkObject(ModeKind(EditMode), CurrentObject, MapHighlightColor);
        ls.highlightDrawn = true;
        ls.highlightMode = EditMode;
        ls.highlightObject = CurrentObject;
    }
    ls.previousObject = CurrentObject;
    if (KeyReady()) {
        ls.highlightOwed = true;
        return;
    }
    ls.highlightOwed = false;
    ShowObjectInfo(CurrentObject);
}

} // namespace

void EdgeScrollFrame(int minimumMs) {
    int64_t start = MillisecondsNow();
    PaintMap(true);
    DrawCrosshair(CrosshairVisible, -1);
    PresentDisplay(true);
    int wait = Settings.ScrollDelay;
    int64_t spent = MillisecondsNow() - start;
    if (wait < minimumMs - spent)
        wait = int(minimumMs - spent);
    if (wait > 0)
        DelayMs(wait);
    DrawCrosshair(CrosshairVisible, 1);
    PaintMap(true);
    if (MousePresent) {
        GetMouse(&MouseMapX, &MouseMapY, nullptr);
        MouseMapY = int16_t(MouseMapY - 2 * CharHeight);
    }
    DrawPointerReadout();
    AutoScrolling = false;
    ScrollAtEdge(false);
}

void CancelOwedHighlight() { ls.highlightOwed = false; }

void NoteMenuTravel(int item, int direction) {
    if (direction == 0) {
        ls.barClickPending = true;
        return;
    }
    ls.travelItem = (item + (direction > 0 ? 1 : kMenuCount - 1)) % kMenuCount;
    ls.travelDirection = direction;
}

void StartEditLoop() {
    ls = LoopState{};
    ResetInfoPanel();
    SetMapViewport(true);
    MouseMapYFromMapArea = true;
    StartEditBars();
    ScrollStep = MapScrollSpeed;
    ResetEditorState();
    ResetPointerActions();
    PendingKey = 0;
    PendingShift = 0;
    AutoScrolling = false;
    CurrentObject = int16_t(ModeObjectCount(EditMode) > 0 && SelectObject0 ? 0 : -1);
    LevelChanged = false;
    MapChanged = false;
    StartUndoHistory();
    StartRecoveryWatch();
    CentreViewOn(int16_t((LevelMinX + LevelMaxX) / 2), int16_t((LevelMinY + LevelMaxY) / 2));
    VertexMarkColor = MapColor(LIGHTGREEN);
    RedrawMap = RedrawMenuBar = RedrawStatusLine = true;
}

int EditLoopPass() {
    BeginUndoPass();
    bool levelChangedBefore = LevelChanged;
    // The pointer.
    ForgetStaleObjects();
    PendingKey = 0;
    PendingShift = 0;
    int16_t x = MouseMapX, y = int16_t(MouseMapY + 2 * CharHeight), buttons = ls.lastButtons;
    GetMouse(&x, &y, &buttons);
    bool keyMoved = PointerMovedByKeys;
    PointerMovedByKeys = false;
    bool moved =
        keyMoved || (MousePresent ? (x != ls.mouseX || y != ls.mouseY)
                                  : (MouseMapX != ls.keyMouseX || MouseMapY != ls.keyMouseY));
    if (MousePresent) {
        MouseMapX = x;
        MouseMapY = int16_t(y - 2 * CharHeight);
    }
    if (moved) {
        DrawCrosshair(CrosshairVisible, 1);
        DrawCrosshair(CrosshairVisible, 0);
    }
    int16_t previousMouseX = ls.mouseX, previousMouseY = ls.mouseY;
    ls.mouseX = MousePresent ? x : MouseMapX;
    ls.mouseY = MousePresent ? y : int16_t(MouseMapY + 2 * CharHeight);
    ls.keyMouseX = MouseMapX;
    ls.keyMouseY = MouseMapY;

    // Menu travel.
    bool barClick = false;
    if (ls.travelItem >= 0) {
        SetPendingKey(MenuAltKey(ls.travelItem), kShiftAlt);
        ls.travelItem = -1;
    } else if (ls.barClickPending) {
        ls.barClickPending = false;
        barClick = true;
    }

    // The info panel's pictures under the pointer.
    OverInfoPanel = InfoPicture && InfoPanelAt(ls.mouseX, ls.mouseY) > 0;

    // Menu bar clicks.
    if (!PendingKey && MousePresent && !InsertingLineDefs && PointerInMenuBar(ls.mouseY) &&
        ((buttons & kLeftButton) || barClick || (ReadShiftFlags() & kScrollLockFlag))) {
        MenuBarClick(ls.mouseX);
        GetMouse(nullptr, nullptr, &buttons);
    } else if (!PendingKey) {
        // Mouse buttons.
        MouseButtonKeys(buttons, previousMouseX >= 0 ? previousMouseX : ls.mouseX,
                        previousMouseY >= 0 ? previousMouseY : ls.mouseY);
    }
    ls.lastButtons = buttons;
    WheelKeys();

    // The running pointer action.
    ServePointerAction(buttons);

    // The current object, at the head of the selection.
    ChooseCurrentObject();
    if (CurrentObject >= 0 && Selection && Selection->objnum != CurrentObject &&
        IsInSelection(Selection, CurrentObject)) {
        UnSelectObject(&Selection, CurrentObject);
        SelectObject(&Selection, CurrentObject);
    }

    // Edge scrolling and the map.
    AutoScrolling = false;
    ScrollAtEdge(keyMoved);
    if (AutoScrolling && !keyMoved)
        RunEdgeScrollFrames();
    bool mapRepainted = false;
    if (RedrawMap) {
        RedrawMap = false;
        PaintMap(false);
        MarkSelection(ModeKind(EditMode), Selection);
        if (!MousePresent)
            KeepPointerInMapArea();
        DrawCrosshair(CrosshairVisible, -1);
        mapRepainted = true;
        PointerFeedbackRepainted();
        ForgetInfoPictures();
    }

    // The highlight.
    ServeHighlight(mapRepainted);

    // Menu bar, status line, pointer readout.
    if (RedrawMenuBar && !InsertingLineDefs) {
        RedrawMenuBar = false;
        DrawMenuBar();
    }
    if (RedrawStatusLine || StatusLineStale()) {
        RedrawStatusLine = false;
        DrawStatusLine();
    }
    // While LineDefs are drawn the rubber line's length stands there.
    if ((moved || PointerReadoutStale()) && !RubberLineShown())
        DrawPointerReadout();

    // The key.
    int result = kContinueEditing;
    if (PendingKey || KeyReady())
        result = DispatchKey();
    DropTemporarySelection();
    // Whatever the pass changed in the level is one step of the history.
    RecordUndoStep();
    ServeRecovery(levelChangedBefore);
    return result;
}

void FinishEditLoop() {
    EndRecoveryWatch();
    EndUndoHistory();
    ClearSelection(&Selection);
    ClearWorkLists();
    MouseMapYFromMapArea = false;
}

int EditLoop() {
    StartEditLoop();
    int result;
    while ((result = EditLoopPass()) == kContinueEditing) {
    }
    FinishEditLoop();
    return result;
}
