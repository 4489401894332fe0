// mavobsp: rebuilds the nodes and blockmap of a one-level WAD.
#include "nodebuilder/buildrun.h"

int main(int argc, char **argv) { return RunMavobsp(argc, argv); }
