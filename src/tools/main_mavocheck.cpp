// mavocheck: see tools/batchcheck.h and mavocheck --help.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/batchcheck.h"

// Hands the parsed options to RunBatchCheck and exits with its result; bad arguments end with
// kCheckUsage and a message on stderr, and a help request prints the manual and ends with
// kCheckClean.
int main(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    BatchCheckOptions options;
    std::string error;
    if (!ParseBatchCheckArguments(args, &options, &error)) {
        std::fprintf(stderr, "mavocheck: %s\nTry 'mavocheck --help' for more information.\n",
                     error.c_str());
        return kCheckUsage;
    }
    if (options.help) {
        std::fputs(BatchCheckManual(), stdout);
        return kCheckClean;
    }
    return RunBatchCheck(options, stdout, stderr);
}
