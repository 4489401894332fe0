// Taking single levels out of a multi-level WAD (an IWAD) as one-level
// PWADs in the layout the editor writes: marker and ten lumps. Used to feed
// real levels to the node builder's tests and benchmark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Names of the level markers of a WAD: entries followed by the ten level
// lumps in order. Empty when the WAD is damaged.
std::vector<std::string> LevelNamesInWad(const std::vector<uint8_t> &wad);
// The one-level PWAD of the named level; false when it is not in the WAD or
// its entries do not fit the file.
bool ExtractLevelWad(const std::vector<uint8_t> &wad, const std::string &level,
                     std::vector<uint8_t> &out);
