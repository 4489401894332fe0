// "Rilk.cfg": the settings record read over the built-in one, then every
// value the editor computes from it at start.
#include "app/settings.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzConsole();
    ResetSettings();
    LoadSettingsFrom(FuzzInputFile("Rilk.cfg", data, size).c_str());
    // What the map view and the status line make of the scale.
    volatile int scale =
        Settings.ViewScale < 1 ? int(1 / Settings.ViewScale + 0.5f) : int(Settings.ViewScale);
    (void)scale;
    return 0;
}
