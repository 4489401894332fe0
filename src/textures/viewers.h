// The prompt's viewers: VIEW, the sprites of SpriteWad, and PICTURE, every
// picture of the main WAD from TEXTURE1 to F_END, each in the list picker
// with a preview whose zoom the "+" and "-" keys change.
#pragma once

// A list of 8-byte names in one far block; FreeFar(names) frees it.
struct ViewerList {
    char **names = nullptr;
    int count = 0;
};
// The names strictly between S_START and S_END of SpriteWad (both fatal when
// missing), sorted.
ViewerList SpriteNames();
// The entries of the main WAD from TEXTURE1 (fatal when missing) up to F_END
// (or the directory's end) with a size above 0 whose first four bytes give
// a width of 1 to 320 and a height of 1 to 200, sorted. In graphics mode a
// box at the centre shows the progress.
ViewerList PictureNames();

// The list picker over the sorted sprite names (the entries between S_START
// and S_END of SpriteWad, both fatal when missing), starting at first (or
// the first name), in the picture mode.
void SpriteViewer(const char *title, const char *first);
// The same over PictureNames, drawn from the main WAD.
void PictureViewer(const char *title, const char *first);

// The prompt commands: VIEW [sprite name] and PICTURE [entry name].
void ViewCommand(const char *word);
void PictureCommand(const char *word);
