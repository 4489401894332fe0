// Reads back the 8-bit palette PNGs that screenshots are written as.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <png.h>

// Size, palette length, palette and the pixel indices; false when the file
// cannot be read as such a PNG.
inline bool ReadPng(const char *path, int &w, int &h, int &paletteSize,
                    std::vector<uint8_t> &pixels, std::vector<png_color> &palette) {
    FILE *f = fopen(path, "rb");
    if (!f)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    w = int(png_get_image_width(png, info));
    h = int(png_get_image_height(png, info));
    png_colorp colours = nullptr;
    paletteSize = 0;
    png_get_PLTE(png, info, &colours, &paletteSize);
    palette.assign(colours, colours + paletteSize);
    pixels.resize(size_t(w) * h);
    for (int y = 0; y < h; y++)
        png_read_row(png, pixels.data() + size_t(y) * w, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(f);
    return true;
}
