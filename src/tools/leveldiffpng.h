// A picture of a level's changes for a review: the new version drawn as
// the editor draws its map (one-sided LineDefs white, two-sided grey,
// Things as small crosses, on black, in the 16 colours of the VGA screen),
// fitted to about 1200 pixels across, with what was removed drawn in red at
// its old place, what was added in green, what changed in yellow (a moved
// object with a grey trace of where it was), each change ringed so that a
// small one can be found, and a legend.
#pragma once

#include <string>

#include "tools/leveldiff.h"

// The picture's width in pixels; its height follows the level's shape.
inline constexpr int kDiffPictureWidth = 1200;

// Writes the picture as an indexed PNG; false with the reason.
bool WriteDiffPicture(const char *path, const std::string &title, const LevelData &oldLevel,
                      const LevelData &newLevel, const LevelMatch &match, const LevelDiff &diff,
                      std::string &error);
