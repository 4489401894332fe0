/*
 * Fits the editor's boxes to the plain signatures of the table through which the object operations
 * speak to the user. The adapters fix position, buttons and labels. The live table starts as a
 * copy of a constant one and can be restored from it, so replacing an entry never loses the
 * editor's own dialog.
 */
#include "operations/operationdialogs.h"

#include <cstdarg>
#include <cstdio>

#include "app/messages.h"
#include "dialogs/boxes.h"
#include "dialogs/inputs.h"
#include "dialogs/menus.h"
#include "screen/graphics.h"
#include "screen/repaint.h"
#include "textures/walltextures.h"

namespace {

void PressAnyKeyCentred(const char *text1, const char *text2) { PressAnyKey(-1, -1, text1, text2); }

bool ConfirmYesCentred(const char *text1, const char *text2) {
    return ConfirmYes(-1, -1, text1, text2);
}

void NoticeWithOk(const char *title, const std::vector<const char *> &lines) {
    std::vector<TextLine> shown;
    for (const char *line : lines)
        shown.push_back(TextLine{line});
    NoticeBox(-1, -1, true, "Ok!", 1, nullptr, 0, title, shown);
}

// Passed through "%s" so that a percent sign in the text is not read as a format.
void MessageBoxAtCorner(const char *text) { MessageBox(0, 0, "%s", text); }

void TitleMessageOverMenuBar(const char *text) { TitleMessage(text); }

int AlignXMenu(const char *title, const std::vector<std::string> &items) {
    return SimpleMenu(31 * CharWidth + 2, 14 * CharHeight - 2, true, 1, nullptr, title, items);
}

bool InitialOffsetBox(int16_t *value, int maximum) {
    // The box edits a copy, which is written back just on acceptance.
    int16_t offset = *value;
    if (!InputNumbers(-1, -1, "Initial offset", {NumberField{"Offset", 0, maximum, &offset}}))
        return false;
    *value = offset;
    return true;
}

int TextureWidthFromList(const char *name) {
    int16_t width, height;
    GetTextureSize(name, &width, &height);
    return width;
}

void RepaintMap() { RedrawMap = true; }

// Entries go by position and must follow the struct's order; swapping two of equal signature would
// still compile.
constexpr OperationDialogTable kEditorDialogs = {
    PressAnyKeyCentred, ConfirmYesCentred,       NoticeWithOk,
    MessageBoxAtCorner, TitleMessageOverMenuBar, AlignXMenu,
    InitialOffsetBox,   TextureWidthFromList,    RepaintMap,
};

} // namespace

OperationDialogTable OperationDialogs = kEditorDialogs;

void ResetOperationDialogs() { OperationDialogs = kEditorDialogs; }

void TellUser(const char *text2, const char *format, ...) {
    char line[kMessageBufferSize + 1];
    va_list args;
    va_start(args, format);
    // Longer text is cut to the buffer.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    OperationDialogs.pressAnyKey(line, text2);
}
