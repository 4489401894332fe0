// The level picker's preview: instead of a picture it animates the game's
// monsters, one frame per call.
#pragma once

// A preview routine for PickFromList (the name is not used). Each call draws
// the current frame of IMPXA1, MUMMA1 or KNIGA1 from SpriteWad (scale 2) and
// steps its frame letter A to G; after each cycle the effect frames FX02J0,
// FX02I0, FX02H0 and FX02G0 follow over it on the next calls (offset 4, 4,
// scale 4); after seven cycles the next monster comes with TELEG0 (scale 3).
// Sprites the WAD lacks are not drawn.
void AnimateLevelPreview(int x1, int y1, int x2, int y2, const char *name);
// Starts the animation again from IMPXA1.
void ResetLevelPreview();
