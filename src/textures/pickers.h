// The texture and flat pickers with their live previews, used by the edit
// dialogs and by find and replace.
#pragma once

// True on screens at least 800 pixels wide, where the pickers and viewers
// take their larger layouts.
bool HighResolutionScreen();

// The list picker over count names of list (TextureList or FlatList, 8
// characters each) with a preview, in the 256-colour picture mode. x and y
// place the box on high-resolution screens; elsewhere it is centred. name
// (9 bytes) holds the name to start from and receives the choice. True when
// a name was chosen; on cancel name is left as it was.
bool PickTexture(int x, int y, const char *title, char *const *list, int count, char *name);
bool PickFlat(int x, int y, const char *title, char *const *list, int count, char *name);

// The previews they give the list picker (the picker's preview routine).
void TexturePreview(int x1, int y1, int x2, int y2, const char *name);
void FlatPreview(int x1, int y1, int x2, int y2, const char *name);
