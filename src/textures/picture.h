// The game's picture format and 64 x 64 flats: decoding a picture lump into
// a pixel image (every offset and post checked against the lump), drawing
// it into a box at a scale, the failure display, and flats. Pixel values
// are palette indices and are drawn as they are.
//
// Every drawing routine returns at once, drawing nothing, when a key waits,
// so that previews keep up with a user scrolling through a long list.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogs/picker.h"
#include "wad/wadfiles.h"

// The magnification of the picture routines, 1 to 10: each picture pixel
// is a square of that many screen pixels. The viewers' zoom keys change it;
// each viewer and picker keeps its own value between uses.
inline int &PreviewScale = PreviewZoom;

// A box on the screen, inclusive, in viewport coordinates.
struct PictureBox {
    int left, top, right, bottom;
};

// The limits of a picture the editor shows (the screen of the game).
inline constexpr int kMaxPictureWidth = 320;
inline constexpr int kMaxPictureHeight = 200;
// A column's posts must end within this many bytes of its start.
inline constexpr int32_t kColumnBytes = 512;
// The large read of a picture and the memory kept back from it.
inline constexpr int32_t kPictureBufferBytes = 49152;
inline constexpr int32_t kPictureReserveBytes = 492;
// DrawPicture's X offset that asks for the size under the box.
inline constexpr int kSizeRequest = 32767;

enum PictureStatus : int16_t {
    kPictureOk = 0,
    kPictureNotImage,  // header, size or column table does not fit: " not image "
    kPictureBadColumn, // a column runs outside the lump or past 512 bytes: "NotIMAGE"
    kPictureNoMemory,  // the far heap cannot hold the read: "no memory"
};

// A decoded picture: width x height pixels, with a mask of the pixels that a
// post sets (the others are transparent). When a column is damaged, only
// the columns before it are decoded (goodColumns) and status says so.
struct PictureImage {
    int16_t width = 0;
    int16_t height = 0;
    int16_t leftOffset = 0;
    int16_t topOffset = 0;
    int16_t goodColumns = 0;
    PictureStatus status = kPictureNotImage;
    std::vector<uint8_t> pixels;  // row by row; transparent ones hold transparentKey
    std::vector<uint8_t> opaque;  // 1 where a pixel is set
    int16_t transparentKey = -1;  // a colour no set pixel has, -1 when all 256 are used
    uint64_t usedColours[4] = {}; // bit c: some set pixel may have colour c
};

// Picks as transparentKey the lowest colour that usedColours leaves out and
// writes it into every pixel that is not set, so that the image can be
// drawn in one piece.
void KeyTransparentPixels(PictureImage *image);
// Makes usedColours exactly the colours of the set pixels.
void CountUsedColours(PictureImage *image);

// Decodes a whole picture lump of size bytes.
PictureStatus DecodePicture(const uint8_t *lump, int32_t size, PictureImage *image);
// The read buffer DrawPicture would use for a lump of this size and width
// with this much far memory free, or -1 when it does not fit ("no memory").
int32_t PictureBufferSize(int32_t lumpSize, int32_t width, int32_t freeBytes);
// Reads the lump from wad with the memory rule and decodes it.
PictureStatus LoadPicture(WadFile *wad, const DirEntry *entry, PictureImage *image);

// Draws the decoded columns at (xOffset, yOffset) picture pixels from the
// box's top left, each pixel a scale x scale square. A column is drawn when
// its screen x lies from left to right - 2 x scale + 2; its pixels stop
// before bottom - 2 x scale + 2.
void DrawPictureImage(const PictureBox &box, const PictureImage &image, int xOffset, int yOffset,
                      int scale);
// Two red diagonals 8 pixels in from the box's corners and the text one
// character cell in.
void DrawPictureFailure(const PictureBox &box, const char *text);
// The text shown for a failed picture, or null when it drew.
const char *PictureFailureText(PictureStatus status);
// Shows a text below the box (on the picker's LIGHTGRAY, in BLACK).
void DrawUnderBox(const PictureBox &box, const char *text);

// Draws the picture lump `name` of wad into the box. Negative offsets count
// as 0 (both); xOffset kSizeRequest draws at offset 0 and shows "%dx%d"
// under the box. A missing lump draws nothing.
void DrawPicture(const PictureBox &box, const char *name, WadFile *wad, int xOffset, int yOffset,
                 int scale);
// DrawPicture from SpriteWad.
void DrawSprite(const PictureBox &box, const char *name, int xOffset, int yOffset, int scale);

inline constexpr int kFlatSide = 64;
inline constexpr int32_t kFlatBytes = kFlatSide * kFlatSide;
// The flat `name` of FlatWad from the box's top left, each pixel a square
// clipped to the box; a missing (or short) flat shows two DARKGRAY
// diagonals 2 pixels in from the corners.
void DrawFlat(const PictureBox &box, const char *name, int scale);

// Reads count bytes at offset within the lump; false when they are not all
// there.
bool ReadLumpBytes(WadFile *wad, const DirEntry *entry, int32_t offset, void *destination,
                   int32_t count);

// True when a key waits: drawing gives up.
bool DrawingInterrupted();
