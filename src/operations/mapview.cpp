/*
 * Turns screen points into map points and hands out the pointer and the scale, reading through
 * PickView at the moment of each call.
 */
#include "operations/mapview.h"

#include "app/settings.h"

namespace {

const int16_t kZero = 0;

} // namespace

HitTestView PickView = {&kZero, &kZero, &kZero, &kZero, &kZero, &kZero};

void ScreenToMapPoint(int sx, int sy, int *mx, int *my)
{
    float scale = Settings.ViewScale;
    int16_t dx = static_cast<int16_t>(sx - *PickView.centerX);
    // Screen y grows downwards and map y upwards, hence the swapped operands.
    int16_t dy = static_cast<int16_t>(*PickView.centerY - sy);
    *mx = static_cast<int16_t>(static_cast<int32_t>(dx / scale) + *PickView.originX);
    *my = static_cast<int16_t>(static_cast<int32_t>(dy / scale) + *PickView.originY);
}

float MapViewScale() { return Settings.ViewScale; }

int PointerX() { return *PickView.pointerX; }

int PointerY() { return *PickView.pointerY; }
