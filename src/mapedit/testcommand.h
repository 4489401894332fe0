// The editor's test command: play the level being edited in the game.
#pragma once

// Refuses a level that is not in a PWAD ("Save as a File first,"); asks
// when the map changed, since the game plays the saved nodes; shows the
// "Testing Bulletin" and the level's file and name, and lets the user edit
// the test options ("HERETIC Options"). An emptied or cancelled field ends
// the command and keeps the old options. Otherwise the options are kept in
// the settings, "Rilk.RSP" is written and the editor hands over to rilkroot:
// the command does not return then.
void TestLevel();
