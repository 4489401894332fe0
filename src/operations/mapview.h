// The map view as the hit tests see it: where the view's centre is on the
// screen, the map point shown there, the scale and the pointer. The map
// editor points these at its own state when it starts; until then they
// hold a view of scale 1 centred on the map origin.
#pragma once

#include <cstdint>

struct HitTestView {
    const int16_t *centerX; // screen point of the view's centre
    const int16_t *centerY;
    const int16_t *originX; // map point shown at the centre
    const int16_t *originY;
    const float *scale;     // screen pixels per map unit
    const int16_t *pointerX; // the pointer, screen point of the map area
    const int16_t *pointerY;
};
extern HitTestView PickView;

// Screen point of the map area to map point: trunc((s - centre) / scale) +
// origin, the differences formed as 16-bit values.
void ScreenToMapPoint(int sx, int sy, int *mx, int *my);
float MapViewScale();
int PointerX();
int PointerY();
