// The preference dialogs: switches and speeds, the editor's colours, the
// palette entries of the 16 logical colours, and the default textures and
// heights. Everything they change lives in the settings record and so is
// saved in "Rilk.cfg". A negative x or y centres the dialog.
#pragma once

// "Options": the 14 switches (written on "Ok" only) and "Speed Options"
// (written at once, kept even when the dialog is cancelled).
void OptionsDialog(int x, int y);
// "Color Options": which of the 16 logical colours each screen element uses.
void ColourOptions(int x, int y);
// "Palette Colors": the palette entry (0 to 255) of each logical colour.
void PaletteColours(int x, int y);
// "Default Preferences": the default textures, flats and heights.
void DefaultPreferences(int x, int y);

// The palette entry that a key makes of value in the interactive swatch,
// or -1 when the key does not change it (Enter and Esc end the edit).
int PaletteStep(int value, int key);
// The colour "Color %d" is written in over the swatch of entry.
int PaletteLabelColour(int entry);
