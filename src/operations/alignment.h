// Texture alignment along selected walls and the even distribution of
// floor or ceiling heights over selected Sectors.
#pragma once

#include "operations/selection.h"

// The reference height of SideDef s for Y alignment: the ceiling of its
// Sector, or of the Sector on the other side when that ceiling lies
// strictly inside this one's height range; 0 when s has no Sector.
int SideDefTopHeight(int s);

// Y offsets from a common reference: the head gets 0, each other SideDef
// the reference minus its own top height, modulo 128 (keeping the sign).
// Consumes the list.
void AlignYOffsets(ObjectSelection *list);

// X offsets so that the texture runs on along contiguous LineDefs, after a
// menu of which sides to align, whether to check that the textures match
// and whether to start at an initial offset. The LineDefs must follow one
// another in list order. Stops with a message at the first SideDef that
// breaks a rule, keeping the offsets written so far. Consumes the list.
void AlignXOffsets(ObjectSelection *list);

// Floor (or ceiling) heights evenly from the head's Sector to the last
// entry's. Lists of fewer than two Sectors change nothing.
void SpreadFloorHeights(ObjectSelection list);
void SpreadCeilingHeights(ObjectSelection list);
