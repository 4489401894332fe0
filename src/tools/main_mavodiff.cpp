// mavodiff: what changed between two versions of a WAD's levels.
#include <cstdio>

#include "tools/diffcommand.h"

int main(int argc, char **argv) { return RunMavodiff(argc, argv, stdout, stderr); }
