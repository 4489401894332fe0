// The editor's pull-down menus of the menu bar, the print command and the
// commands that leave for another level.
#pragma once

#include <cstdio>

#include <cstdint>

// Results of RunAltMenu besides a key and the menu results -1 to -4.
inline constexpr int kNoAltMenu = -100;    // the Alt key opens no menu
inline constexpr int kAltActsAsKey = -101; // Alt-I and Alt-O: F8 and F9
inline constexpr int kAltCheckMenu = -102; // Alt-C: the check menu

// Opens the menu of an Alt key below its title; *item receives the menu's
// place in the ring of the bar. Returns the key of the chosen item or the
// menu result (-1 cancelled, -2/-3 to the right or left neighbour, -4 a
// click on the menu bar), or one of the values above.
int RunAltMenu(uint16_t key, int *item);
// The texts of the MODE menu for the current mode (its item starts with
// the character 0xFB).
const char *ModeMenuText(int item, char *buffer, int size);

// F6: "Select Print Device", then the map view as a PNG image to a file or
// to the system's print spooler.
void PrintMapMenu();
// Writes the map area of the screen, freshly painted, as a PNG image: to a
// file, safely (the system's error number of a failure in *error when not
// null), or to an open stream.
bool WriteMapImage(const char *path, int *error = nullptr);
bool WriteMapImageTo(std::FILE *stream);

// Shift-F2 edit level, Shift-F3 new level, Shift-F4 reset level, Shift-F5
// read PWAD: after the unsaved-changes question, the level picker (or the
// PWAD name); the editor result, or 0 to go on editing.
int OtherLevelCommand(uint16_t key);
