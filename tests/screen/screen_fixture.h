// A graphics screen for the screen tests: built-in settings, the console
// captured, delays recorded instead of slept, no input script, a mouse.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/settings.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/inputscript.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/timer.h"
#include "screen/graphics.h"
#include "screen/pointer.h"
#include "support/fresh_start.h"

inline std::vector<int> RecordedDelays;
inline void RecordDelay(int ms) { RecordedDelays.push_back(ms); }

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartAfresh(&console);
        MouseDriverSetSpeed(50, 50, 64);
        RecordedDelays.clear();
        DelayHook = RecordDelay;
    }
    void TearDown() override {
        TermGraphic();
        ClearInputScript();
        SetConsoleCapture(nullptr);
        DelayHook = nullptr;
    }
    // InitGraphic with these bgi and video settings.
    static void Start(const char *bgi, int16_t video) {
        std::snprintf(BgiDriver, sizeof BgiDriver, "%s", bgi);
        VideoMode = video;
        InitGraphic();
    }
    static void Script(const std::string &text) {
        std::string error;
        ASSERT_TRUE(LoadInputScriptText(text, error)) << error;
    }
    static std::vector<uint8_t> Snapshot() {
        Framebuffer f = CurrentFramebuffer();
        return std::vector<uint8_t>(f.pixels, f.pixels + size_t(f.width) * f.height);
    }
    // Screen points where two snapshots differ.
    static int Differences(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b) {
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); i++)
            n += a[i] != b[i];
        return n;
    }
    // A pixel of the whole screen, whatever the viewport.
    static int ScreenPixel(int x, int y) {
        Framebuffer f = CurrentFramebuffer();
        return f.pixels[size_t(y) * f.width + x];
    }

    std::string console;
};

inline const char *kFreedoom = "/usr/share/games/doom/freedoom1.wad";
