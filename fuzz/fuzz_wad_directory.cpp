// The WAD directory reader: a PWAD read as READ does, over a small main WAD.
#include <cstring>

#include "app/settings.h"
#include "fuzz_common.h"
#include "fuzz_mainwad.h"
#include "wad/wadfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzConsole();
    FuzzLoadMainWad();
    static char path[kPathField];
    std::snprintf(path, sizeof path, "%s", FuzzInputFile("in.wad", data, size).c_str());
    try {
        int slot = LoadPwad(path);
        if (slot > 0) {
            for (const char *name : {"THINGS", "PLAYPAL", "E1M1", "MAP01"})
                CheckForEntry(&WadTable[slot], name);
        }
    } catch (const FuzzRefused &) {
    }
    FuzzForgetPwads();
    return 0;
}
