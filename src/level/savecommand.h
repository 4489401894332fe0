// The editor's save commands: F2 saves the level under its own name, F3
// under another level's name; with Alt both also rebuild the nodes.
#pragma once

#include <cstdint>

// The starting-position check, then the save under the level of (episode,
// mission): the target file is settled and the level written. True when
// the level was saved (a node build does not return).
bool SaveCommand(int16_t episode, int16_t mission, bool buildNodes);

// Back from a node build that failed: shows what the node builder or the
// stub reported, once; the level is then the one saved without new nodes.
void ShowBuildReport();
