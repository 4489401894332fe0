// Wall textures: the TEXTURE1 and TEXTURE2 lumps of TextureWad with PNAMES,
// checked against their lumps once and kept in memory; texture sizes;
// composing a texture from its patches and drawing it.
//
// Composed textures and decoded patches are cached (the pixels are the
// same as composing afresh); the cache follows TextureWad and LevelNaming
// and is emptied by FreeTextureCache.
#pragma once

#include <cstdint>

#include "textures/picture.h"

// TEXTURE1 and TEXTURE2: a 32-bit count, the records' offsets, the records
// (name, width at 12, height at 14, patch count at 20, 10-byte patches from
// 22: X origin, Y origin, PNAMES index).
inline constexpr int32_t kTextureRecordBytes = 22;
inline constexpr int32_t kTexturePatchBytes = 10;
// Null when the lump is sound, else what does not fit. maxCount is the most
// textures it may hold.
const char *TextureLumpFault(const uint8_t *lump, int32_t size, int32_t maxCount);
// Null when a PNAMES lump is sound.
const char *PatchNamesFault(const uint8_t *lump, int32_t size);

// The largest part of a texture that is composed (no screen shows more).
inline constexpr int kMaxComposedSide = 1024;

// A texture composed from its patches, clipped to its own width and height
// as the game draws it.
struct ComposedTexture {
    int16_t width = 0;
    int16_t height = 0;
    char firstPatch[9] = {};
    PictureImage image;                 // the composed pixels; opaque where a patch drew
    PictureStatus failure = kPictureOk; // a patch that is " not image " or "no memory"
    bool badColumn = false;             // a patch with a damaged column ("NotIMAGE")
};

// The texture of that name (8 characters, any case) in TextureWad's
// TEXTURE1, else TEXTURE2 (LevelNaming 1); null when there is none.
const ComposedTexture *ComposeTexture(const char *name);
// Its width and height, or -1 and -1 when no texture has that name.
void GetTextureSize(const char *name, int16_t *width, int16_t *height);

// Draws a composed texture into the box at the scale, then the caption in
// YELLOW at the box's bottom left, or without one "%dx%d" and the first
// patch's name under the box. Returns at once when a key waits.
void DrawTextureScaled(const PictureBox &box, const char *name, const char *caption, int scale);
// DrawTextureScaled at the current PreviewScale.
void DrawTexture(const PictureBox &box, const char *name, const char *caption);
// The framed preview of the info panels: a sunken frame of width + 4 by
// height + 4 from (x, y), inside it the texture with its caption when the
// name is present and does not start with "-", else only the caption.
void DrawTextureBox(int x, int y, int width, int height, const char *name, const char *caption);

// Forgets the lumps, patches and composed textures.
void FreeTextureCache();
// Bytes held by the cache.
int64_t TextureCacheBytes();
