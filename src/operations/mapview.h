// The map view as the hit tests see it: where the view's centre is on the
// screen, the map point shown there and the pointer; the scale is the
// settings' ViewScale. The screen and the map editor point these at their
// own state when they start; until then the view is centred on the map
// origin at the screen's (0, 0).
#pragma once

#include <cstdint>

struct HitTestView {
    const int16_t *centerX; // screen point of the view's centre
    const int16_t *centerY;
    const int16_t *originX; // map point shown at the centre
    const int16_t *originY;
    const int16_t *pointerX; // the pointer, screen point of the map area
    const int16_t *pointerY;
};
extern HitTestView PickView;

// Screen point of the map area to map point: trunc((s - centre) / ViewScale)
// + origin, the differences formed as 16-bit values.
void ScreenToMapPoint(int sx, int sy, int *mx, int *my);
float MapViewScale();
int PointerX();
int PointerY();
