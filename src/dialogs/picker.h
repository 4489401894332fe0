// The name picker: a name field over a scrolling list of names with a scroll
// bar, and an optional preview area beside it (textures, flats, sprites).
// The names must be sorted; typing moves to the first name not less than
// the typed text.
#pragma once

// Draws a preview of `name` into the rectangle (x1, y1)-(x2, y2).
using PreviewRoutine = void (*)(int x1, int y1, int x2, int y2, const char *name);

// names: count pointers to name fields of nameLength characters (NUL padded
// or not); buffer: room for nameLength + 1 characters. Returns the buffer,
// holding a name of the list, or empty when cancelled.
char *PickFromList(int x, int y, bool zoomKeys, const char *title, int count, char *const *names,
                   int rows, char *buffer, int nameLength, int previewWidth, int previewHeight,
                   PreviewRoutine preview);
// PickFromList with 10 rows, no preview and no zoom keys.
char *PickName(int x, int y, const char *title, int count, char *const *names, char *buffer,
               int nameLength);

// The preview zoom step, 1 to 10, shared with the picture viewers.
extern int PreviewZoom;

// The current position for the buffer: the first name not less than it over
// nameLength characters (the last name when all are less). When that name and
// the next are equal over nameLength, the next one's eighth character (its
// last for a name length below 8, its terminating NUL for a name that ends
// sooner) is raised by one, so equal names become different.
int PickerPosition(char *const *names, int count, const char *buffer, int nameLength);
// True when the buffer equals the name over nameLength characters.
bool PickerExactMatch(const char *name, const char *buffer, int nameLength);
