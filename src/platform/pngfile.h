// Writing 8-bit indexed PNG images: the screenshots, the printed map and
// the batch tools' pictures.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes width x height colour indices (rows top down, stride bytes apart)
// with a palette of colours entries of 8-bit red, green, blue. False when
// the file cannot be created or written (a partly written file is removed).
bool WriteIndexedPng(const char *path, int width, int height, const uint8_t *pixels, size_t stride,
                     const uint8_t *palette, int colours);
