#include "screen/pointer.h"

#include "app/settings.h"
#include "platform/graph.h"
#include "platform/mouse.h"
#include "screen/graphics.h"

bool MousePresent = false;
bool PointerHidden = true;
int16_t MouseMapX = 0;
int16_t MouseMapY = 0;
bool MouseMapYFromMapArea = false;

namespace {

// The arrow: O outline, F fill, . transparent. Its top-left pixel is the hot spot.
constexpr const char *kArrowShape[kArrowRows] = {
    "O.........", "OO........", "OFO.......", "OFFO......", "OFFFO.....",
    "OFFFFO....", "OFFFFFO...", "OFFFFFFO..", "OFFFFFFFO.", "OFFFOOOOOO",
    "OFFO......", "OFO.......", "OO........", "O.........",
};

constexpr uint8_t kInitialFill = 0xFF;
constexpr uint8_t kInitialOutline = 0x1F;

struct PointerState {
    bool drawn = false;
    int16_t drawnX = 0, drawnY = 0;
    int16_t callbackX = 0, callbackY = 0;
    bool speedRead = false;
    int16_t startSpeed = 0;
    int16_t threshold = 0;
    uint8_t fill = kInitialFill;
    uint8_t outline = kInitialOutline;
    bool crosshairShown = false;
    int16_t crosshairX = 0, crosshairY = 0;
};

PointerState ps;

// The arrow's pixels in the given colours.
void PaintArrowBitmap(uint8_t fill, uint8_t outline) {
    for (int r = 0; r < kArrowRows; r++)
        for (int c = 0; c < kArrowColumns; c++) {
            char k = kArrowShape[r][c];
            ArrowBitmap[r][c] = k == 'F' ? fill : k == 'O' ? outline : 0;
        }
}

struct ArrowInit {
    ArrowInit() { PaintArrowBitmap(kInitialFill, kInitialOutline); }
};

// XOR colours must not be 0, which would leave the pointer invisible.
uint8_t VisibleColour(int16_t logical) {
    int16_t c = MapColor(logical);
    return uint8_t(c == 0 ? 1 : c);
}

// Draws the pointer image in XOR in the current viewport; the library
// state it touches is put back.
void XorPointerImage(int16_t x, int16_t y) {
    int16_t mode = GetWriteMode();
    SetWriteMode(kXorPut);
    if (MousePresent && !FakeCursor) {
        for (int r = 0; r < kArrowRows; r++)
            for (int c = 0; c < kArrowColumns; c++)
                if (ArrowBitmap[r][c])
                    PutPixel(x + c, y + r, ArrowBitmap[r][c]);
    } else {
        // Always thin and solid, so that the erasing draw matches.
        int16_t colour = GetColor(), style = GetLineStyle(), thickness = GetLineThickness();
        SetLineStyle(kSolidLine, 0, kNormalWidth);
        UseColor(PointerColor);
        Line(x - 10, y, x + 10, y);
        Line(x, y - 10, x, y + 10);
        SetColor(colour);
        SetLineStyle(style, 0xFFFF, thickness);
    }
    SetWriteMode(mode);
}

// Runs draw with the whole screen as viewport when the map viewport is set.
template <typename Draw> void OnWholeScreen(Draw draw) {
    int16_t x1, y1, x2, y2;
    bool clip;
    bool switched = MapViewportActive;
    if (switched) {
        GetViewport(&x1, &y1, &x2, &y2, &clip);
        SetViewport(0, 0, GetMaxX(), GetMaxY(), true);
    }
    draw();
    if (switched)
        SetViewport(x1, y1, x2, y2, clip);
}

void Callback(uint16_t, int16_t, int16_t x, int16_t y) { PointerMoved(x, y); }

} // namespace

uint8_t ArrowBitmap[kArrowRows][kArrowColumns];
static ArrowInit arrowInit;

int16_t ResetMouse() {
    HidePointer();
    return MouseDriverReset();
}

void InitMouse() {
    if (ResetMouse() == -1) {
        MousePresent = true;
        MouseDriverSetHandler(kMouseMovedEvent, Callback);
        if (!ps.speedRead) {
            int16_t vertical;
            MouseDriverGetSpeed(&ps.startSpeed, &vertical, &ps.threshold);
            ps.speedRead = true;
            if (MouseSensitivity == 0)
                MouseSensitivity = ps.startSpeed;
        }
        SetMouseSpeed();
    } else {
        MousePresent = false;
    }
    // Repainted from the shape rather than by swapping colours, so that a
    // fill and outline of one colour do not merge for good.
    ps.fill = VisibleColour(PointerColor);
    ps.outline = VisibleColour(PointerOutlineColor);
    PaintArrowBitmap(ps.fill, ps.outline);
}

void GetMouse(int16_t *x, int16_t *y, int16_t *buttons) {
    if (MousePresent) {
        // The buttons are asked for only by a caller that wants them: that
        // read takes a click made since the last one.
        int16_t mx, my;
        MouseDriverGetState(&mx, &my, buttons);
        if (x)
            *x = mx;
        if (y)
            *y = my;
        return;
    }
    // The result is a screen position, also while the editor counts
    // MouseMapY from the top of the map area.
    if (x)
        *x = MouseMapX;
    if (y)
        *y = MouseMapYFromMapArea ? int16_t(MouseMapY + 2 * CharHeight) : MouseMapY;
}

void MoveMouseTo(int16_t x, int16_t y) {
    if (MousePresent)
        MouseDriverSetPosition(x, y);
}

void SetMouseRange() {
    if (!MousePresent)
        return;
    MouseDriverSetRangeX(0, ScreenMaxX);
    MouseDriverSetRangeY(0, ScreenMaxY);
}

void SetMouseSpeed() {
    if (!MousePresent)
        return;
    int16_t speed = MouseSensitivity;
    MouseDriverSetSpeed(speed, speed, ps.threshold);
}

void RestoreMouseSpeed() {
    if (!MousePresent || !ps.speedRead)
        return;
    MouseDriverSetSpeed(ps.startSpeed, ps.startSpeed, ps.threshold);
}

void ForgetMouseStartSpeed() { ps.speedRead = false; }

void HidePointer() {
    PointerHidden = true;
    if (ps.drawn) {
        PaintPointer(ps.drawnX, ps.drawnY);
        ps.drawn = false;
    }
}

void ShowPointer() {
    if (PointerHidden) {
        int16_t x = 0, y = 0;
        GetMouse(&x, &y, nullptr);
        PaintPointer(x, y);
        ps.drawn = true;
        ps.drawnX = x;
        ps.drawnY = y;
    }
    PointerHidden = false;
}

void PaintPointer(int16_t x, int16_t y) {
    if (!GraphIsOpen())
        return;
    OnWholeScreen([&] { XorPointerImage(x, y); });
}

void ForgetPointerImage() {
    ps.drawn = false;
    // Erasing a cross-hair that is no longer there would draw one.
    ps.crosshairShown = false;
}

void PointerMoved(int16_t x, int16_t y) {
    ps.callbackX = x;
    ps.callbackY = y;
    if (PointerHidden || !GraphIsOpen())
        return;
    OnWholeScreen([&] {
        if (ps.drawn)
            XorPointerImage(ps.drawnX, ps.drawnY);
        XorPointerImage(x, y);
    });
    ps.drawn = true;
    ps.drawnX = x;
    ps.drawnY = y;
}

void DrawCrosshair(bool visible, int16_t mode) {
    if (!FakeCursor && !FakeMouse && !visible)
        return;
    int16_t x, y;
    if (mode == -1 || mode == 0) {
        if (mode == 0 && ps.crosshairShown)
            return;
        ps.crosshairShown = true;
        x = ps.crosshairX = MouseMapX;
        y = ps.crosshairY = MouseMapY;
    } else if (mode == 1) {
        if (!ps.crosshairShown)
            return;
        x = ps.crosshairX;
        y = ps.crosshairY;
        ps.crosshairShown = false;
    } else {
        return;
    }
    HidePointer();
    if (visible) {
        int16_t colour = GetColor(), writeMode = GetWriteMode();
        SetWriteMode(kXorPut);
        UseColor(CrosshairColor);
        Line(1, y, ScreenMaxX - 1, y);
        Line(x, 1, x, ScreenMaxY - 2);
        SetWriteMode(writeMode);
        SetColor(colour);
    }
    ShowPointer();
}
