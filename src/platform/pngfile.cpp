/*
 * Encodes an indexed image through libpng in a single call: header, palette, rows from the top,
 * then a flush whose result decides success.
 */
#include "platform/pngfile.h"

#include <csetjmp>

#include <png.h>

bool WriteIndexedPng(std::FILE *stream, int width, int height, const uint8_t *pixels, size_t stride,
                     const uint8_t *palette, int colours) {
    if (width <= 0 || height <= 0 || colours < 1 || colours > 256)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A libpng error in any later call jumps back here, and setjmp then returns nonzero, so this
    // one branch frees both structs for setup and write failures alike. Neither pointer may be
    // changed after this line, or its value would be undefined after the jump.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, stream);
    png_set_IHDR(png, info, uint32_t(width), uint32_t(height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color entries[256];
    for (int i = 0; i < colours; i++)
        entries[i] = {palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]};
    png_set_PLTE(png, info, entries, colours);
    png_write_info(png, info);
    for (int row = 0; row < height; row++)
        png_write_row(png, const_cast<png_bytep>(pixels + size_t(row) * stride));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fflush(stream) == 0 && !std::ferror(stream);
}
