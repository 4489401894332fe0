// The consistency checks of a level: the check menu, the fault dialog, and
// the starting-position check that runs before every save.
#pragma once

// The Thing start check before a save: warns when a player start (types 1
// to 4) is missing and when there are fewer than 4 deathmatch starts
// (type 11). 1 when saving may continue, 0 when the user cancelled.
int CheckStartingPositions();
