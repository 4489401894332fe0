// mavobsp's input: a one-level WAD read, checked, built into nodes and laid
// out as the output WAD.
#include "fuzz_common.h"
#include "nodebuilder/buildfail.h"
#include "nodebuilder/buildsteps.h"
#include "nodebuilder/levelio.h"
#include "nodebuilder/nodebuild.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzConsole();
    if (size > 1 << 18)
        return 0;
    NodeBuild build; // no screen: silent
    build.inputName = "in.wad";
    build.input.assign(data, data + size);
    try {
        ReadWadDirectory(build);
        BuildLevel(build);
        std::vector<uint8_t> out = BuildOutputWad(build);
        (void)out;
    } catch (const BuildAbort &) {
    } catch (const std::bad_alloc &) {
    }
    return 0;
}
