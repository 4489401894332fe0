/*
 * Lets the user choose a texture or flat name from a list with a live preview. PickTexture and
 * PickFlat pass their preview routine, width and scale to RunPicker, which sets PreviewScale and
 * the picture mode around PickFromList and undoes both afterwards. FlatPreview reads PreviewScale
 * on each draw, so it must stay set while the picker runs.
 */
#include "textures/pickers.h"

#include <cstdio>
#include <cstring>

#include "dialogs/picker.h"
#include "screen/graphics.h"
#include "textures/picture.h"
#include "textures/walltextures.h"

namespace {

// The preview scales of the pickers; fixed, the pickers have no zoom keys.
constexpr int kTexturePickerScale = 1;
constexpr int kFlatPickerScale = 2;
constexpr int kPickerRows = 10;
constexpr int kNameLength = 8;

bool RunPicker(int x, int y, const char *title, char *const *list, int count, char *name,
               int previewWidth, int scale, PreviewRoutine preview) {
    if (!HighResolutionScreen())
        x = y = -1;
    int savedScale = PreviewScale;
    PreviewScale = scale;
    char buffer[kNameLength + 1];
    // The picker works on a terminated copy, so the caller's name is untouched until a choice is
    // made.
    std::snprintf(buffer, sizeof buffer, "%.8s", name);
    EnterPictureMode();
    PickFromList(x, y, false, title, count, list, kPickerRows, buffer, kNameLength, previewWidth,
                 128, preview);
    LeavePictureMode();
    PreviewScale = savedScale;
    // An empty buffer after the picker means that nothing was chosen.
    if (!buffer[0])
        return false;
    std::memcpy(name, buffer, kNameLength + 1);
    return true;
}

} // namespace

bool HighResolutionScreen() { return ScreenMaxX >= 799; }

void TexturePreview(int x1, int y1, int x2, int y2, const char *name) {
    DrawTexture({x1, y1, x2, y2}, name, nullptr);
}

void FlatPreview(int x1, int y1, int x2, int y2, const char *name) {
    DrawFlat({x1, y1, x2, y2}, name, PreviewScale);
}

bool PickTexture(int x, int y, const char *title, char *const *list, int count, char *name) {
    return RunPicker(x, y, title, list, count, name, HighResolutionScreen() ? 256 : 220,
                     kTexturePickerScale, TexturePreview);
}

bool PickFlat(int x, int y, const char *title, char *const *list, int count, char *name) {
    return RunPicker(x, y, title, list, count, name, 128, kFlatPickerScale, FlatPreview);
}
