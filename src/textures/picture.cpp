/*
 * Reads pictures and flats from WAD files and draws them, scaled and cut, into a box. DrawPicture
 * looks up the lump, LoadPicture reads it, and DecodePicture unpacks its columns into a colour and
 * an opacity byte per pixel. KeyTransparentPixels then fills the holes with a colour the picture
 * does not use, which lets DrawPictureImage hand whole blocks to PutImage. DrawPicture and
 * DrawFlat give up at once while a key waits, and keep the pointer hidden as they draw. The static
 * buffers are shared between calls.
 */
#include "textures/picture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "memory/farmemory.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "screen/colors.h"
#include "screen/drawing.h"
#include "screen/graphics.h"
#include "screen/pointer.h"

namespace {

// One pixel of a picture: a square of scale screen pixels.
void PlotSquare(int x, int y, int scale, uint8_t colour) {
    if (scale == 1) {
        PutPixel(x, y, colour);
        return;
    }
    SetFillStyle(kSolidFill, colour);
    // Bar includes both corners, hence the - 1: scale 3 at x = 10 fills 10 to 12.
    Bar(x, y, x + scale - 1, y + scale - 1);
}

} // namespace

bool ReadLumpBytes(WadFile *wad, const DirEntry *entry, int32_t offset, void *destination,
                   int32_t count) {
    // The sum is taken in 64 bits so that a large offset cannot wrap round and pass the test. A
    // request reaching past the entry is refused as a whole, and nothing is read.
    if (!wad->stream || offset < 0 || count < 0 || int64_t(offset) + count > entry->size)
        return false;
    SeekWad(wad->stream, wad->name, entry->offset + offset);
    return ReadBlock(wad->stream, destination, count) == count;
}

bool DrawingInterrupted() { return KeyReady(); }

PictureStatus DecodePicture(const uint8_t *lump, int32_t size, PictureImage *image) {
    *image = PictureImage{};
    if (!lump || size < 8)
        return image->status = kPictureNotImage;
    int16_t width = Read16(lump);
    int16_t height = Read16(lump + 2);
    image->leftOffset = Read16(lump + 4);
    image->topOffset = Read16(lump + 6);
    if (width < 1 || width > kMaxPictureWidth || height < 1 || height > kMaxPictureHeight)
        return image->status = kPictureNotImage;
    // The header is followed by a 4-byte offset for each column, so a picture 64 wide needs at
    // least 8 + 256 = 264 bytes.
    if (8 + 4 * int32_t(width) > size)
        return image->status = kPictureNotImage;
    image->width = width;
    image->height = height;
    image->pixels.assign(size_t(width) * size_t(height), 0);
    image->opaque.assign(size_t(width) * size_t(height), 0);
    for (int c = 0; c < width; c++) {
        int32_t offset = Read32(lump + 8 + 4 * c);
        // Set only by the end mark 255. A column that starts outside the lump, or runs into the
        // end of its data first, counts as bad.
        bool ended = false;
        if (offset >= 0 && offset < size) {
            int32_t end = std::min<int64_t>(int64_t(offset) + kColumnBytes, size);
            int32_t p = offset;
            while (p < end) {
                int top = lump[p];
                if (top == 255) {
                    ended = true;
                    break;
                }
                if (p + 1 >= end)
                    break;
                int length = lump[p + 1];
                // A run is its top row, its length, one skipped byte, the pixels and another
                // skipped byte. With p = 100 and length 16 the pixels are at 103 to 118 and the
                // next run starts at 120. The test covers the pixels but not the byte after them.
                if (p + 3 + length > end)
                    break;
                const uint8_t *source = lump + p + 3;
                // Rows past the picture's height are junk: they are dropped.
                for (int i = 0; i < length && top + i < height; i++) {
                    size_t at = size_t(top + i) * size_t(width) + size_t(c);
                    image->pixels[at] = source[i];
                    // Kept apart from the colour, since 0 is a valid colour and cannot stand for a
                    // hole.
                    image->opaque[at] = 1;
                    // One bit per colour in 64-bit words: colour 200 is bit 8 of word 3.
                    image->usedColours[source[i] >> 6] |= uint64_t(1) << (source[i] & 63);
                }
                p += 4 + length;
            }
        }
        if (!ended) {
            // Decoding stops at the first bad column, and the ones before it stay drawable: if
            // column 5 is bad, goodColumns is 5 and columns 0 to 4 are shown. The key is still
            // needed for those.
            image->goodColumns = int16_t(c);
            KeyTransparentPixels(image);
            return image->status = kPictureBadColumn;
        }
    }
    image->goodColumns = width;
    KeyTransparentPixels(image);
    return image->status = kPictureOk;
}

// Takes the lowest colour that no opaque pixel uses: with 0 to 9 in use the key is 10. When all
// 256 are used the key stays -1 and the pixels are not changed, so drawing has to consult the
// opacity bytes instead.
void KeyTransparentPixels(PictureImage *image) {
    image->transparentKey = -1;
    for (int colour = 0; colour < 256 && image->transparentKey < 0; colour++)
        if (!(image->usedColours[colour >> 6] >> (colour & 63) & 1))
            image->transparentKey = int16_t(colour);
    if (image->transparentKey < 0)
        return;
    uint8_t key = uint8_t(image->transparentKey);
    uint8_t *__restrict pixels = image->pixels.data();
    const uint8_t *__restrict opaque = image->opaque.data();
    for (size_t i = 0, count = image->pixels.size(); i < count; i++)
        pixels[i] = opaque[i] ? pixels[i] : key;
}

// Recounts from the pixels as they are now, both setting and clearing bits, and ignores
// transparent ones. The key is not chosen again here; KeyTransparentPixels does that from the new
// bits.
void CountUsedColours(PictureImage *image) {
    uint8_t used[256] = {};
    for (size_t i = 0; i < image->pixels.size(); i++)
        used[image->pixels[i]] |= image->opaque[i];
    for (int colour = 0; colour < 256; colour++)
        if (used[colour])
            image->usedColours[colour >> 6] |= uint64_t(1) << (colour & 63);
        else
            image->usedColours[colour >> 6] &= ~(uint64_t(1) << (colour & 63));
}

int32_t PictureBufferSize(int32_t lumpSize, int32_t width, int32_t freeBytes) {
    // The budget is what remains after the reserve and 4 bytes per column. A small lump gets the
    // full kPictureBufferBytes if the budget exceeds that, otherwise a buffer of its own size; -1
    // means that the buffer does not fit. LoadPicture looks only at the sign.
    int64_t budget = int64_t(freeBytes) - kPictureReserveBytes - 4 * int64_t(width);
    int64_t buffer = (lumpSize >= kPictureBufferBytes || budget <= kPictureBufferBytes)
                         ? lumpSize
                         : kPictureBufferBytes;
    return buffer > budget ? -1 : int32_t(buffer);
}

PictureStatus LoadPicture(WadFile *wad, const DirEntry *entry, PictureImage *image) {
    *image = PictureImage{};
    uint8_t header[8];
    if (!ReadLumpBytes(wad, entry, 0, header, 8))
        return image->status = kPictureNotImage;
    int16_t width = Read16(header);
    // Memory is judged from the 8 header bytes, before the lump is read. As this comes ahead of
    // the size check, a lump too large for memory reports kPictureNoMemory even when it is no
    // picture.
    if (PictureBufferSize(entry->size, width, FarFreeBytes()) < 0)
        return image->status = kPictureNoMemory;
    int16_t height = Read16(header + 2);
    if (width < 1 || width > kMaxPictureWidth || height < 1 || height > kMaxPictureHeight)
        return image->status = kPictureNotImage;
    int32_t size = 0;
    uint8_t *data = static_cast<uint8_t *>(ReadLump(wad, entry, &size));
    if (!data)
        return image->status = kPictureNotImage;
    PictureStatus status = DecodePicture(data, size, image);
    // The image holds its own copy of the pixels, so the lump can go whatever the status is.
    FreeFar(data);
    return status;
}

void DrawPictureImage(const PictureBox &box, const PictureImage &image, int xOffset, int yOffset,
                      int scale) {
    if (scale < 1)
        scale = 1;
    // A column is drawn when its x lies from left to right - 2 x scale + 2,
    // a pixel when its y lies from top to before bottom - 2 x scale + 2: the
    // visible part is a rectangle of picture pixels.
    int limitX = box.right - 2 * scale + 2;
    int limitY = box.bottom - 2 * scale + 2;
    // A negative offset skips what lies left of or above the box: with xOffset -10 drawing starts
    // at column 10, which lands on box.left.
    int firstColumn = std::max(0, -xOffset);
    int firstRow = std::max(0, -yOffset);
    // For a box from 0 to 127 at scale 1 the last column is 127 but the last row 126, because the
    // bottom limit itself is excluded. At scale 2 both limits are 125 and both directions end at
    // 62. goodColumns keeps undecoded columns out.
    int64_t lastColumn =
        std::min<int64_t>(image.goodColumns - 1, (int64_t(limitX) - box.left) / scale - xOffset);
    int64_t lastRow =
        std::min<int64_t>(image.height - 1, (int64_t(limitY) - box.top - 1) / scale - yOffset);
    // The limits are tested as well as the ranges because the division rounds towards 0: a limitX
    // one below box.left would at scale 2 still give column 0.
    if (limitX < box.left || limitY <= box.top || lastColumn < firstColumn || lastRow < firstRow)
        return;
    int columns = int(lastColumn) - firstColumn + 1;
    int rows = int(lastRow) - firstRow + 1;
    int x0 = box.left + scale * (xOffset + firstColumn);
    int y0 = box.top + scale * (yOffset + firstRow);
    if (image.transparentKey < 0) {
        // Every colour is used: no key for the transparent pixels.
        for (int c = firstColumn; c < firstColumn + columns; c++)
            for (int row = firstRow; row < firstRow + rows; row++) {
                size_t at = size_t(row) * size_t(image.width) + size_t(c);
                if (image.opaque[at])
                    PlotSquare(box.left + scale * (xOffset + c), box.top + scale * (yOffset + row),
                               scale, image.pixels[at]);
            }
        return;
    }
    // PutImage is given no row length apart from the width, so the rows must lie back to back.
    // That holds for a picture cut at most above or below; one cut at the side is copied first.
    if (scale == 1 && columns == image.width) {
        PutImage(x0, y0, int16_t(columns), int16_t(rows),
                 image.pixels.data() + size_t(firstRow) * size_t(image.width),
                 image.transparentKey);
        return;
    }
    static std::vector<uint8_t> scaled;
    size_t scaledWidth = size_t(columns) * size_t(scale);
    scaled.resize(scaledWidth * size_t(rows) * size_t(scale));
    uint8_t *out = scaled.data();
    for (int row = firstRow; row < firstRow + rows; row++) {
        const uint8_t *source = image.pixels.data() + size_t(row) * size_t(image.width);
        uint8_t *line = out;
        for (int c = firstColumn; c < firstColumn + columns; c++)
            for (int i = 0; i < scale; i++)
                *out++ = source[c];
        // The first screen line of a picture row is copied for the others: at scale 3, 10 columns
        // make a line of 30 bytes that is repeated twice.
        for (int i = 1; i < scale; i++, out += scaledWidth)
            std::memcpy(out, line, scaledWidth);
    }
    PutImage(x0, y0, int16_t(scaledWidth), int16_t(rows * scale), scaled.data(),
             image.transparentKey);
}

void DrawPictureFailure(const PictureBox &box, const char *text) {
    int16_t style = GetLineStyle();
    int16_t thickness = GetLineThickness();
    SetLineStyle(kSolidLine, 0, kNormalWidth);
    UseColor(RED);
    Line(box.left + 8, box.top + 8, box.right - 8, box.bottom - 8);
    Line(box.right - 8, box.top + 8, box.left + 8, box.bottom - 8);
    DrawText(int16_t(box.left + CharWidth), int16_t(box.top + CharHeight), "%s", text);
    SetLineStyle(style, 0xFFFF, thickness);
}

// Gives null for a status that has no text, such as kPictureOk, so the result must be tested
// unless the status is known to be a failure.
const char *PictureFailureText(PictureStatus status) {
    switch (status) {
    case kPictureNotImage: return " not image ";
    case kPictureNoMemory: return "no memory";
    case kPictureBadColumn: return "NotIMAGE";
    default: return nullptr;
    }
}

void DrawUnderBox(const PictureBox &box, const char *text) {
    int y = box.bottom + 4;
    // The strip is filled first so that a longer text from before does not show beside the new
    // one.
    FillBox(int16_t(box.left), int16_t(y), int16_t(box.right), int16_t(y + CharHeight), LIGHTGRAY);
    UseColor(BLACK);
    DrawText(int16_t(box.left), int16_t(y), "%s", text);
}

void DrawPicture(const PictureBox &box, const char *name, WadFile *wad, int xOffset, int yOffset,
                 int scale) {
    if (DrawingInterrupted())
        return;
    DirEntry *entry = CheckForEntry(wad, name);
    if (!entry)
        return;
    // xOffset doubles as a flag: kSizeRequest asks for the width and height under the box and then
    // counts as offset 0.
    bool sizeRequest = xOffset == kSizeRequest;
    if (sizeRequest)
        xOffset = 0;
    // A negative offset puts the picture at the box's corner.
    if (xOffset < 0 || yOffset < 0)
        xOffset = yOffset = 0;
    // The pointer is drawn in XOR, so it has to be erased before the pixels under it change.
    // Hiding is not counted, so it is shown again only if it was visible on entry.
    bool wasHidden = PointerHidden;
    HidePointer();
    PictureImage image;
    PictureStatus status = LoadPicture(wad, entry, &image);
    if (status == kPictureNotImage || status == kPictureNoMemory) {
        DrawPictureFailure(box, PictureFailureText(status));
    } else {
        if (sizeRequest) {
            char size[24];
            std::snprintf(size, sizeof size, "%dx%d", image.width, image.height);
            DrawUnderBox(box, size);
        }
        DrawPictureImage(box, image, xOffset, yOffset, scale);
        // The good columns are already drawn at this point, and the text goes over them.
        if (status == kPictureBadColumn) {
            UseColor(RED);
            DrawText(int16_t(box.left + 4), int16_t(box.top + 4), "NotIMAGE");
        }
    }
    if (!wasHidden)
        ShowPointer();
}

void DrawSprite(const PictureBox &box, const char *name, int xOffset, int yOffset, int scale) {
    DrawPicture(box, name, SpriteWad, xOffset, yOffset, scale);
}

void DrawFlat(const PictureBox &box, const char *name, int scale) {
    if (DrawingInterrupted())
        return;
    if (scale < 1)
        scale = 1;
    bool wasHidden = PointerHidden;
    HidePointer();
    DirEntry *entry = CheckForEntry(FlatWad, name);
    static uint8_t flat[kFlatBytes];
    // A flat shorter than 64 x 64 is as good as missing: never read past it.
    if (!entry || !ReadLumpBytes(FlatWad, entry, 0, flat, kFlatBytes)) {
        int16_t style = GetLineStyle();
        int16_t thickness = GetLineThickness();
        SetLineStyle(kSolidLine, 0, kNormalWidth);
        UseColor(DARKGRAY);
        Line(box.left + 2, box.top + 2, box.right - 2, box.bottom - 2);
        Line(box.right - 2, box.top + 2, box.left + 2, box.bottom - 2);
        SetLineStyle(style, 0xFFFF, thickness);
    } else if (box.right >= box.left && box.bottom >= box.top) {
        // Squares are cut at the box.
        int width = std::min(kFlatSide * scale, box.right - box.left + 1);
        // Both edges belong to the box: at scale 2 a flat wants 128 pixels, but a box from 0 to 99
        // takes 100, which shows flat pixels 0 to 49 in that direction.
        int height = std::min(kFlatSide * scale, box.bottom - box.top + 1);
        static std::vector<uint8_t> scaled;
        scaled.resize(size_t(width) * size_t(height));
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                scaled[size_t(y) * size_t(width) + size_t(x)] =
                    flat[(y / scale) * kFlatSide + x / scale];
        // The key -1 means no transparent colour, as all 256 values are ordinary pixels in a flat.
        PutImage(box.left, box.top, int16_t(width), int16_t(height), scaled.data(), -1);
    }
    if (!wasHidden)
        ShowPointer();
}
