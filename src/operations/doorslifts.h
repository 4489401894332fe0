// Doors and lifts: a closed door Sector between four selected LineDefs, and
// a lift made of one Sector, with the LineDef types, flags, tags and
// textures the game needs (the textures from the settings' defaults).
#pragma once

#include "operations/selection.h"

// The list must hold exactly four LineDefs: two door faces running
// counter-clockwise and two edges (tracks) running clockwise, each face
// ending where an edge ends. The list is rewritten as edge, face, edge,
// face. Returns the door Sector, or -1 when refused with a message.
int BuildDoor(ObjectSelection list);

// Turns Sector a into a lift tagged with a free tag: raised to the highest
// neighbour floor, its two-sided LineDefs made switches (62) or, towards
// neighbours at least as high, walk-over lines (88) facing the lift. False
// when refused with a message.
bool BuildLift(int a);
