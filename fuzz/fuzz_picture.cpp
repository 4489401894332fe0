// The picture decoder: a lump in the game's picture format.
#include "fuzz_common.h"
#include "textures/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > 1 << 20)
        return 0;
    PictureImage image;
    DecodePicture(data, static_cast<int32_t>(size), &image);
    if (image.status == kPictureOk || image.status == kPictureBadColumn) {
        CountUsedColours(&image);
        KeyTransparentPixels(&image);
    }
    return 0;
}
