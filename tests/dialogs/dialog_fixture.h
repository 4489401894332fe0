// Headless graphics for dialog tests: VGA 640 x 480 on the whole screen, a
// scripted keyboard and mouse, and pixel readers on the framebuffer.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "app/settings.h"
#include "platform/display.h"
#include "platform/graph.h"
#include "platform/inputscript.h"
#include "platform/console.h"
#include "platform/mouse.h"
#include "platform/timer.h"
#include "screen/drawing.h"
#include "screen/graphics.h"
#include "screen/pointer.h"
#include "support/fresh_start.h"

class DialogTest : public ::testing::Test {
  public:
    void SetUp() override {
        StartAfresh(&console);
        DelayHook = SkipDelay;
        std::strcpy(BgiDriver, "VGAONLY");
        InitGraphic();
        SetMapViewport(false);
        HidePointer(); // keep the XOR pointer out of pixel checks
    }
    void TearDown() override {
        ClearInputScript();
        TermGraphic();
        SetConsoleCapture(nullptr);
        DelayHook = nullptr;
    }
    static void SkipDelay(int) {}
    std::string console; // what went to the text screen
    // Replaces the input script; the test fails on a malformed script. The
    // script ends with a short wait so that the dialog can finish (release
    // the buttons, redraw) after its last input before the used-up script
    // ends the program; tests that check the script was used up pass false.
    void Script(const std::string &text, bool settle = true) {
        std::string error;
        ASSERT_TRUE(LoadInputScriptText(text + (settle ? "wait 200\n" : ""), error)) << error;
    }
    // The logical colour at a screen pixel (Vga16: device colour = logical).
    static int Pixel(int x, int y) {
        Framebuffer fb = CurrentFramebuffer();
        if (x < 0 || y < 0 || x >= fb.width || y >= fb.height)
            return -1;
        return fb.pixels[y * fb.width + x];
    }
    // How many pixels of the rectangle (inclusive) have the colour.
    static int CountColour(int x1, int y1, int x2, int y2, int colour) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                n += Pixel(x, y) == colour;
        return n;
    }
    // Writes the screen as a PNG into the build directory when
    // MAVO_DIALOG_SHOTS is set (to look at the boxes by eye).
    // The script line that writes such a PNG while a dialog waits, or "".
    static std::string ShotCmd(const char *name) {
        if (!std::getenv("MAVO_DIALOG_SHOTS"))
            return "";
        return "screenshot " + std::string(MAVO_BIN_DIR) + "/" + name + "\n";
    }
    static void Shot(const char *name) {
        if (std::getenv("MAVO_DIALOG_SHOTS"))
            SaveScreenshot((std::string(MAVO_BIN_DIR) + "/" + name).c_str());
    }
};
