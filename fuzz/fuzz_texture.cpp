// Texture composition: a WAD supplying TEXTURE1, TEXTURE2, PNAMES and the
// patches, opened as the texture WAD; the first textures are composed.
#include <cstring>

#include "app/settings.h"
#include "fuzz_common.h"
#include "fuzz_mainwad.h"
#include "memory/farmemory.h"
#include "textures/walltextures.h"
#include "wad/wadfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzConsole();
    FuzzLoadMainWad();
    static char path[kPathField];
    std::snprintf(path, sizeof path, "%s", FuzzInputFile("tex.wad", data, size).c_str());
    try {
        if (OpenResourceWad(path, &TextureWadRecord, 'P')) {
            TextureWad = &TextureWadRecord;
            // The names of the first textures of TEXTURE1 as the lump holds them.
            DirEntry *entry = CheckForEntry(TextureWad, "TEXTURE1");
            int32_t lumpSize = 0;
            uint8_t *lump =
                entry ? static_cast<uint8_t *>(ReadLump(TextureWad, entry, &lumpSize)) : nullptr;
            if (lump && !TextureLumpFault(lump, lumpSize, 32767)) {
                int32_t count;
                std::memcpy(&count, lump, 4);
                for (int32_t i = 0; i < count && i < 4; i++) {
                    int32_t at;
                    std::memcpy(&at, lump + 4 + 4 * i, 4);
                    char name[9] = {};
                    std::memcpy(name, lump + at, 8);
                    int16_t w, h;
                    GetTextureSize(name, &w, &h);
                    ComposeTexture(name);
                }
            }
            if (lump)
                FreeFar(lump);
        }
    } catch (const FuzzRefused &) {
    }
    FreeTextureCache();
    FuzzCloseAll();
    return 0;
}
