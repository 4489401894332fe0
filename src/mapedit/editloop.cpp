#include "mapedit/editloop.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/messages.h"
#include "app/settings.h"
#include "level/levelmodel.h"
#include "mapedit/dispatch.h"
#include "mapedit/editstate.h"
#include "mapedit/mapdraw.h"
#include "mapedit/mapview.h"
#include "mapedit/pointeractions.h"
#include "memory/farmemory.h"
#include "objects/typetables.h"
#include "operations/hittests.h"
#include "platform/display.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/timer.h"
#include "screen/drawing.h"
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
constexpr int32_t kLowMemory = 50000;
constexpr int32_t kVeryLowMemory = 20000;

struct LoopState {
    int titleX[kMenuCount] = {};
    int buttonX[6] = {};
    int readoutX1 = 0, readoutX2 = 0;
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
    int32_t lastFreeMemory = -1;
    // The object shown in the info panel for each mode (index: mode bit).
    int16_t shownObject[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    int16_t lastNodeCount = -1;
    // Wheel steps not yet served, one zoom key per pass.
    int wheel = 0;
};
LoopState ls;

const uint16_t kAltKeys[kMenuCount] = {0x2100, 0x1200, 0x1F00, 0x3200, 0x1700, 0x1800, 0x2E00, 0x2300};
// Keys of the buttons "+", "-", "c", "#", "h", "s".
const uint16_t kButtonKeys[6] = {'+', '-', 'C', 'G', 'H', '/'};
const char kButtonLabels[6][2] = {"+", "-", "c", "#", "h", "s"};

void ComputeMenuBarPositions() {
    int cw = CharWidth, b = 2 * cw + 4;
    const int titles[kMenuHelp] = {0, 5, 10, 17, 23, 28, 35};
    for (int i = 0; i < kMenuHelp; i++)
        ls.titleX[i] = b + titles[i] * cw;
    for (int i = 0; i < 6; i++)
        ls.buttonX[i] = b + (41 + 2 * i) * cw;
    ls.titleX[kMenuHelp] = ScreenMaxX - 5 * cw - 5;
    ls.readoutX1 = ScreenMaxX - 24 * cw + 4;
    ls.readoutX2 = ScreenMaxX - 8 * cw + 4;
}

void DrawBarButton(int i, bool pressed) {
    int x1 = ls.buttonX[i], x2 = x1 + CharWidth + 6, y1 = 2, y2 = CharHeight + 6;
    if (pressed)
        DrawSunkenPanel(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), LIGHTGRAY);
    else
        DrawRaisedPanel(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2));
    UseColor(BLACK);
    OutTextXY(x1 + 3 + (pressed ? 1 : 0), y1 + 2 + (pressed ? 1 : 0), kButtonLabels[i]);
}

// Draws on the whole screen, then goes back to the map viewport.
template <typename Draw>
void OnWholeScreen(Draw draw) {
    HidePointer();
    SetMapViewport(false);
    draw();
    SetMapViewport(true);
    ShowPointer();
}

} // namespace

void WaitEditorButtonsReleased() {
    WaitButtonsReleased(nullptr);
    // The wait reads screen coordinates; the editor counts from the map area.
    if (MousePresent)
        MouseMapY = int16_t(MouseMapY - 2 * CharHeight);
}

namespace {

bool PointerInMenuBar(int16_t screenY) { return screenY <= 2 * CharHeight; }

// Step 4: a click on the menu bar becomes the key of the title or button.
void MenuBarClick(int16_t x) {
    WaitEditorButtonsReleased();
    if (x < ls.titleX[kMenuFile])
        return;
    if (x >= ls.titleX[kMenuHelp]) {
        PendingKey = kAltKeys[kMenuHelp];
        PendingShift = kShiftAlt;
        return;
    }
    // Each range runs from one position to the next: the seven titles, then
    // the six buttons, the last up to "Help".
    for (int i = kMenuFile; i <= kMenuCheck; i++) {
        int next = i < kMenuCheck ? ls.titleX[i + 1] : ls.buttonX[0];
        if (x < next) {
            PendingKey = kAltKeys[i];
            PendingShift = kShiftAlt;
            return;
        }
    }
    for (int i = 0; i < 6; i++) {
        int next = i < 5 ? ls.buttonX[i + 1] : ls.titleX[kMenuHelp];
        if (x < next) {
            PendingKey = kButtonKeys[i];
            PendingShift = 0;
            if (i < 4) {
                OnWholeScreen([&] { DrawBarButton(i, true); });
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

// Step 5: mouse buttons become "M", "D" or Enter.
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
    if (PendingKey == 'M') {
        if (OverInfoPanel) {
            PendingKey = 0;
            int panel = EditorHooks.infoPanelAt ? EditorHooks.infoPanelAt(ls.mouseX, ls.mouseY) : 0;
            if (panel > 0)
                EditPanelObject(panel);
        } else {
            ClickedObject = int16_t(PickObjectAtPointer(ModeKind(EditMode), Settings.selectRange));
        }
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

// Step 7: the object under the pointer, or the last click's.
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

// Step 10.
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
    if (EditMode >= 0 && EditMode <= 8)
        ls.shownObject[EditMode] = CurrentObject;
    if (EditorHooks.showObjectInfo)
        EditorHooks.showObjectInfo(CurrentObject);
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

int PointerReadoutX() { return ls.readoutX1; }
int MenuTitleX(int item) { return item >= 0 && item < kMenuCount ? ls.titleX[item] : 0; }
int MenuButtonX(int button) { return button >= 0 && button < 6 ? ls.buttonX[button] : 0; }
uint16_t MenuAltKey(int item) { return item >= 0 && item < kMenuCount ? kAltKeys[item] : 0; }

int LastInfoObject(int16_t mode) {
    if (EditorHooks.infoPanelObject)
        return EditorHooks.infoPanelObject(mode);
    return mode >= 0 && mode <= 8 ? ls.shownObject[mode] : -1;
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

void DrawMenuBar() {
    OnWholeScreen([] {
        int cw = CharWidth, ch = CharHeight;
        DrawRaisedPanel(0, 0, ScreenMaxX, int16_t(2 * ch));
        UseColor(BLACK);
        int b = ls.titleX[kMenuFile];
        OutTextXY(b, ch / 2, "File Edit Search Modes Misc Object Check");
        OutTextXY(b, ch / 2 + 1, "_    _    _      _      _   _      _    ");
        OutTextXY(ls.titleX[kMenuHelp], ch / 2, "Help");
        OutTextXY(ls.titleX[kMenuHelp], ch / 2 + 2, "_   ");
        for (int i = 0; i < 6; i++)
            DrawBarButton(i, (i == 4 && Settings.GridVisible) || (i == 5 && Settings.GridSnap));
        (void)cw;
    });
    ls.lastNodeCount = -1;
    DrawPointerReadout();
}

void FormatFlagsText(char *text, int size) {
    std::snprintf(text, size_t(size), "#AC Delay %d", Settings.ScrollDelay);
    if (size < 4)
        return;
    text[0] = MapChanged ? '\x04' : LevelChanged ? '\x01' : ' ';
    text[1] = AutoPick ? '\x0a' : ' ';
    text[2] = CentreOnZoom ? '\x0f' : ' ';
}

void FormatScaleText(char *text, int size) {
    float scale = Settings.ViewScale;
    if (scale < 1.0f)
        std::snprintf(text, size_t(size), "Scale: 1/%d  Grid: %d", int(1.0 / double(scale) + 0.5), Settings.GridStep);
    else
        std::snprintf(text, size_t(size), "Scale: %d/1  Grid: %d", int(scale), Settings.GridStep);
}

void DrawStatusLine() {
    OnWholeScreen([] {
        int cw = CharWidth, ch = CharHeight;
        int16_t maxX = ScreenMaxX, maxY = ScreenMaxY;
        int y = maxY - ch - 1;
        DrawRaisedPanel(0, int16_t(maxY - StatusHeight), maxX, maxY);
        UseColor(BLACK);
        DrawText(int16_t(cw / 2 + 1), int16_t(y), "Edit %s %s", GetObjectKindPluralName(EditMode), LevelName);
        char text[64];
        DrawSunkenPanel(int16_t(23 * cw), int16_t(maxY - ch - 2), int16_t(37 * cw), int16_t(maxY - 1), LIGHTGRAY);
        FormatFlagsText(text, sizeof text);
        UseColor(BLUE);
        OutTextXY(23 * cw + 4, y, text);
        DrawSunkenPanel(int16_t(maxX - 24 * cw), int16_t(maxY - ch - 2), int16_t(maxX - cw), int16_t(maxY - 1), LIGHTGRAY);
        FormatScaleText(text, sizeof text);
        UseColor(BLUE);
        OutTextXY(maxX - 22 * cw, y, text);
        int32_t free = FarFreeBytes();
        UseColor(free < kVeryLowMemory ? LIGHTRED : free < kLowMemory ? RED : BLACK);
        std::snprintf(text, sizeof text, "Free mem: %lu", static_cast<unsigned long>(free));
        // A long figure on a narrow screen moves left rather than run into
        // the scale box.
        int freeX = std::min(CenterX - cw + 2, maxX - 24 * cw - int(std::strlen(text)) * cw - cw / 2);
        DrawText(int16_t(freeX), int16_t(y), "%s", text);
        UseColor(BLACK);
        ls.lastFreeMemory = free;
    });
}

void DrawPointerReadout() {
    OnWholeScreen([] {
        int ch = CharHeight;
        DrawSunkenPanel(int16_t(ls.readoutX1), 2, int16_t(ls.readoutX2), int16_t(ch + 6), LIGHTGRAY);
        UseColor(BLUE);
        int x = ReadoutInPixels ? MouseMapX : PointerMapX();
        int y = ReadoutInPixels ? MouseMapY + 2 * CharHeight : PointerMapY();
        char text[48];
        std::snprintf(text, sizeof text, "%2d  %d,%d", SelectionNodeCount, x, y);
        OutTextXY(ls.readoutX1 + CharWidth, ch / 2, text);
        UseColor(BLACK);
    });
    ls.lastNodeCount = SelectionNodeCount;
}

void StartEditLoop() {
    ls = LoopState{};
    SetMapViewport(true);
    MouseMapYFromMapArea = true;
    ComputeMenuBarPositions();
    ScrollStep = MapScrollSpeed;
    ResetEditorState();
    ResetPointerActions();
    PendingKey = 0;
    PendingShift = 0;
    AutoScrolling = false;
    CurrentObject = int16_t(ModeObjectCount(EditMode) > 0 && SelectObject0 ? 0 : -1);
    LevelChanged = false;
    MapChanged = false;
    CentreViewOn(int16_t((LevelMinX + LevelMaxX) / 2), int16_t((LevelMinY + LevelMaxY) / 2));
    VertexMarkColor = MapColor(LIGHTGREEN);
    RedrawMap = RedrawMenuBar = RedrawStatusLine = true;
}

int EditLoopPass() {
    // 1. The pointer.
    ForgetStaleObjects();
    PendingKey = 0;
    PendingShift = 0;
    int16_t x = MouseMapX, y = int16_t(MouseMapY + 2 * CharHeight), buttons = ls.lastButtons;
    GetMouse(&x, &y, &buttons);
    bool keyMoved = PointerMovedByKeys;
    PointerMovedByKeys = false;
    bool moved = keyMoved || (MousePresent ? (x != ls.mouseX || y != ls.mouseY)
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

    // 2. Menu travel.
    bool barClick = false;
    if (ls.travelItem >= 0) {
        SetPendingKey(kAltKeys[ls.travelItem], kShiftAlt);
        ls.travelItem = -1;
    } else if (ls.barClickPending) {
        ls.barClickPending = false;
        barClick = true;
    }

    // 3. The info panel's pictures.
    OverInfoPanel = InfoPicture && EditorHooks.infoPanelAt && EditorHooks.infoPanelAt(ls.mouseX, ls.mouseY) > 0;

    // 4. Menu bar clicks.
    if (!PendingKey && MousePresent && !InsertingLineDefs && PointerInMenuBar(ls.mouseY) &&
        ((buttons & kLeftButton) || barClick || (ReadShiftFlags() & kScrollLockFlag))) {
        MenuBarClick(ls.mouseX);
        GetMouse(nullptr, nullptr, &buttons);
    } else if (!PendingKey) {
        // 5. Mouse buttons.
        MouseButtonKeys(buttons, previousMouseX >= 0 ? previousMouseX : ls.mouseX,
                        previousMouseY >= 0 ? previousMouseY : ls.mouseY);
    }
    ls.lastButtons = buttons;
    WheelKeys();

    // 6. The running pointer action.
    ServePointerAction(buttons);

    // 7, 8. The current object, at the head of the selection.
    ChooseCurrentObject();
    if (CurrentObject >= 0 && Selection && Selection->objnum != CurrentObject &&
        IsInSelection(Selection, CurrentObject)) {
        UnSelectObject(&Selection, CurrentObject);
        SelectObject(&Selection, CurrentObject);
    }

    // 9. Edge scrolling and the map.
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
        if (EditorHooks.forgetInfoPictures)
            EditorHooks.forgetInfoPictures();
    }

    // 10. The highlight.
    ServeHighlight(mapRepainted);

    // 11 to 13. Menu bar, status line, pointer readout.
    if (RedrawMenuBar && !InsertingLineDefs) {
        RedrawMenuBar = false;
        DrawMenuBar();
    }
    if (RedrawStatusLine || FarFreeBytes() != ls.lastFreeMemory) {
        RedrawStatusLine = false;
        DrawStatusLine();
    }
    // While LineDefs are drawn the rubber line's length stands there.
    if ((moved || SelectionNodeCount != ls.lastNodeCount) && !RubberLineShown())
        DrawPointerReadout();

    // 14. The key.
    int result = kContinueEditing;
    if (PendingKey || KeyReady())
        result = DispatchKey();

    // 15.
    DropTemporarySelection();
    return result;
}

void FinishEditLoop() {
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
