// The messages and questions of the object operations. The operations ask
// through this table, so that the editor's boxes answer them on the screen
// and a test can script the answers. Every entry is set; the initial ones
// are the editor's dialogs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct OperationDialogTable {
    // A two-line message that waits for a key (PressAnyKey, centred).
    void (*pressAnyKey)(const char *text1, const char *text2);
    // A yes/no question (ConfirmYes, centred); true for yes.
    bool (*confirmYes)(const char *text1, const char *text2);
    // A centred notice box with one "Ok!" button that waits for it.
    void (*noticeOk)(const char *title, const std::vector<const char *> &lines);
    // A one-line box at the top left that stays until the next repaint.
    void (*messageBox)(const char *text);
    // A panel over the menu bar telling what runs now.
    void (*titleMessage)(const char *text);
    // The numbered menu of the X alignment: the 1-based choice, or a
    // negative value when left without one.
    int (*alignMenu)(const char *title, const std::vector<std::string> &items);
    // The "Initial offset" box with its one field "Offset" (0 to maximum);
    // false when cancelled, the value unchanged then.
    bool (*initialOffset)(int16_t *value, int maximum);
    // The width of a wall texture, -1 when no texture has that name.
    int (*textureWidth)(const char *name);
    // Asks the editor to repaint the map on its next pass.
    void (*requestMapRepaint)();
};
extern OperationDialogTable OperationDialogs;

// Puts the editor's dialogs back into the table.
void ResetOperationDialogs();

// PressAnyKey through the table with printf-style first line.
void TellUser(const char *text2, const char *format, ...) __attribute__((format(printf, 2, 3)));
