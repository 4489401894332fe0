// "Rilk.Ini": the option lines of the INI file.
#include "app/options.h"
#include "app/settings.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzConsole();
    ResetSettings();
    ResetOptions();
    try {
        ParseIniFile(FuzzInputFile("Rilk.Ini", data, size).c_str());
    } catch (const FuzzRefused &) {
    }
    ResetOptions();
    return 0;
}
