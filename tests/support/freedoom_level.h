// Freedoom's levels in the level model for tests that edit real levels,
// and the node builder run on what a test made of one.
#pragma once

#include <filesystem>
#include <string>

// Loads LEVEL ("MAPnn" from freedoom2.wad, "ExMy" from freedoom1.wad) as
// the main WAD's level into the model; false when the IWAD is not
// installed (the caller skips).
bool LoadFreedoomLevel(const char *level);
// The level freed and the WADs closed.
void UnloadFreedoomLevel();

// The level model written as a one-level PWAD into dir and built by
// mavobsp as a user would run it; "" when the build succeeded and its
// output passed the BSP check, otherwise what went wrong.
std::string BuildLevelModelWithMavobsp(const std::filesystem::path &dir);
