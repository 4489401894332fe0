// Graphics lumps built in code: pictures from posts, TEXTURE1/TEXTURE2
// records, PNAMES and flats, and a fixture with a main WAD of them on a
// 256-colour screen.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/messages.h"
#include "platform/graph.h"
#include "platform/inputscript.h"
#include "platform/mouse.h"
#include "screen/graphics.h"
#include "screen/pointer.h"
#include "support/wad_fixture.h"
#include "textures/namelists.h"
#include "textures/walltextures.h"

struct TestPost {
    int top;
    std::vector<uint8_t> pixels;
};
using TestColumn = std::vector<TestPost>;

inline void Put16(std::vector<uint8_t> &out, size_t at, int value) {
    out[at] = uint8_t(value);
    out[at + 1] = uint8_t(value >> 8);
}

// A picture lump: header, column offsets, each column's posts and its end mark.
inline std::vector<uint8_t> BuildPicture(int width, int height,
                                         const std::vector<TestColumn> &columns, int left = 0,
                                         int top = 0) {
    std::vector<uint8_t> out(8 + 4 * columns.size(), 0);
    Put16(out, 0, width);
    Put16(out, 2, height);
    Put16(out, 4, left);
    Put16(out, 6, top);
    for (size_t c = 0; c < columns.size(); c++) {
        PutInt32(out, 8 + 4 * c, int32_t(out.size()));
        for (const TestPost &post : columns[c]) {
            out.push_back(uint8_t(post.top));
            out.push_back(uint8_t(post.pixels.size()));
            out.push_back(0);
            out.insert(out.end(), post.pixels.begin(), post.pixels.end());
            out.push_back(0);
        }
        out.push_back(255);
    }
    return out;
}

// Every pixel set: column c, row r has colour base + c + 16 * r (mod 256).
inline std::vector<uint8_t> SolidPicture(int width, int height, int base = 1) {
    std::vector<TestColumn> columns;
    for (int c = 0; c < width; c++) {
        TestPost post{0, {}};
        for (int r = 0; r < height; r++)
            post.pixels.push_back(uint8_t(base + c + 16 * r));
        columns.push_back({post});
    }
    return BuildPicture(width, height, columns);
}
inline uint8_t SolidPixel(int c, int r, int base = 1) { return uint8_t(base + c + 16 * r); }

struct TestPatch {
    int x, y, patch;
};
struct TestTexture {
    std::string name;
    int width, height;
    std::vector<TestPatch> patches;
};

inline std::vector<uint8_t> BuildTextureLump(const std::vector<TestTexture> &textures) {
    std::vector<uint8_t> out(4 + 4 * textures.size(), 0);
    PutInt32(out, 0, int32_t(textures.size()));
    for (size_t i = 0; i < textures.size(); i++) {
        const TestTexture &t = textures[i];
        PutInt32(out, 4 + 4 * i, int32_t(out.size()));
        size_t at = out.size();
        out.resize(at + 22 + 10 * t.patches.size(), 0);
        std::memcpy(&out[at], t.name.data(), std::min<size_t>(8, t.name.size()));
        Put16(out, at + 12, t.width);
        Put16(out, at + 14, t.height);
        Put16(out, at + 20, int(t.patches.size()));
        for (size_t p = 0; p < t.patches.size(); p++) {
            Put16(out, at + 22 + 10 * p, t.patches[p].x);
            Put16(out, at + 24 + 10 * p, t.patches[p].y);
            Put16(out, at + 26 + 10 * p, t.patches[p].patch);
        }
    }
    return out;
}

inline std::vector<uint8_t> BuildPatchNames(const std::vector<std::string> &names) {
    std::vector<uint8_t> out(4 + 8 * names.size(), 0);
    PutInt32(out, 0, int32_t(names.size()));
    for (size_t i = 0; i < names.size(); i++)
        std::memcpy(&out[4 + 8 * i], names[i].data(), std::min<size_t>(8, names[i].size()));
    return out;
}

// A flat whose pixel (c, r) is base + c + r (mod 256).
inline std::vector<uint8_t> BuildFlat(int base) {
    std::vector<uint8_t> out(4096);
    for (int r = 0; r < 64; r++)
        for (int c = 0; c < 64; c++)
            out[size_t(r * 64 + c)] = uint8_t(base + c + r);
    return out;
}

// A main WAD built from lumps, and a 640 x 480 screen of 256 colours with
// the whole screen as viewport and a black background.
// A main WAD for the pickers: textures BRICK and METAL of patches WALL1 and
// WALL2 (solid pictures from 1 and 140), flats FLOOR and CEIL (from 30, 90).
inline std::vector<TestLump> PickerWadLumps() {
    return {{"E1M1", {}},
            {"TEXTURE1",
             BuildTextureLump({{"BRICK", 8, 8, {{0, 0, 0}}}, {"METAL", 8, 8, {{0, 0, 1}}}})},
            {"PNAMES", BuildPatchNames({"WALL1", "WALL2"})},
            {"WALL1", SolidPicture(8, 8, 1)},
            {"WALL2", SolidPicture(8, 8, 140)},
            {"F1_START", {}},
            {"FLOOR", BuildFlat(30)},
            {"CEIL", BuildFlat(90)},
            {"F1_END", {}}};
}

struct TextureFixture : WadFixture {
    GraphicsMessageRoute savedRoute{};
    void SetUp() override {
        WadFixture::SetUp();
        TermGraphic();
        ForgetDisplayChoice();
        ResetInputDevices();
        SetMouseDriverPresent(true);
        FreeNameLists();
        PreviewScale = 1; // the pickers' zoom as at the start of a run
        // Messages go to the captured text screen, also in graphics mode.
        savedRoute = GraphicsMessages;
        GraphicsMessages.messageBox = nullptr;
    }
    void TearDown() override {
        FreeNameLists();
        GraphicsMessages.messageBox = savedRoute.messageBox;
        TermGraphic();
        ClearInputScript();
        WadFixture::TearDown();
    }
    void Open(const std::vector<TestLump> &lumps) {
        LoadMain(lumps);
        std::snprintf(BgiDriver, sizeof BgiDriver, "%s", "VESA");
        VideoMode = 1;
        InitGraphic();
        HidePointer();
        SetViewport(0, 0, GetMaxX(), GetMaxY(), true);
        SetBkColor(0);
        ClearDevice();
    }
    // Keys for the messages (and their key waits) to come.
    static void QueueKeys(const char *keys) {
        std::string error;
        ASSERT_TRUE(LoadInputScriptText(std::string("key ") + keys + "\n", error)) << error;
    }
    static int Pixel(int x, int y) {
        Framebuffer f = CurrentFramebuffer();
        return f.pixels[size_t(y) * f.width + x];
    }
    // The points of the rectangle (inclusive) that are not black.
    static int Painted(int x1, int y1, int x2, int y2) {
        Framebuffer f = CurrentFramebuffer();
        int n = 0;
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++)
                n += f.pixels[size_t(y) * f.width + x] != 0;
        return n;
    }
    // The first point, row by row, of that colour; false when none.
    static bool FindPixel(int colour, int *x, int *y) {
        Framebuffer f = CurrentFramebuffer();
        for (int py = 0; py < f.height; py++)
            for (int px = 0; px < f.width; px++)
                if (f.pixels[size_t(py) * f.width + px] == colour) {
                    *x = px;
                    *y = py;
                    return true;
                }
        return false;
    }
    // The side of the square a picture pixel of that colour was drawn as
    // (0 when it is not on the screen).
    static int SquareSide(int colour) {
        int x = 0, y = 0;
        if (!FindPixel(colour, &x, &y))
            return 0;
        int side = 1;
        while (x + side <= GetMaxX() && y + side <= GetMaxY() && Pixel(x + side, y) == colour &&
               Pixel(x, y + side) == colour)
            side++;
        return side;
    }
    static std::vector<uint8_t> Snapshot() {
        Framebuffer f = CurrentFramebuffer();
        return std::vector<uint8_t>(f.pixels, f.pixels + size_t(f.width) * f.height);
    }
};
