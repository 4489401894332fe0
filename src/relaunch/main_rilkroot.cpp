// rilkroot: runs a program in a directory, then restarts the editor.
#include <string>
#include <vector>

#include "relaunch/relaunch.h"

int main(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunRelaunch(args);
}
