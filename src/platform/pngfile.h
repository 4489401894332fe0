// Writing 8-bit indexed PNG images: the screenshots, the printed map and
// the batch tools' pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Writes width x height colour indices (rows top down, stride bytes apart)
// with a palette of colours entries of 8-bit red, green, blue to the open
// stream. False when the image cannot be written or the stream fails.
bool WriteIndexedPng(std::FILE *stream, int width, int height, const uint8_t *pixels, size_t stride,
                     const uint8_t *palette, int colours);
