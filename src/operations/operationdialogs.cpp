#include "operations/operationdialogs.h"

#include <cstdarg>
#include <cstdio>

#include "app/messages.h"

namespace {

void MessageAndKey(const char *text1, const char *text2)
{
    ShowMessage(1, 25, 1, "%s %s", text1, text2 ? text2 : "");
    AwaitKey();
}

bool AskYes(const char *text1, const char *text2)
{
    ShowMessage(1, 25, 1, "%s %s (Y/N)", text1, text2 ? text2 : "");
    int key = AwaitKey();
    return key == 'y' || key == 'Y';
}

void NoticeWithOk(const char *title, const std::vector<const char *> &lines)
{
    ShowMessage(1, 25, 1, "%s", title);
    for (const char *line : lines)
        ShowMessage(1, 25, 1, "%s", line);
    AwaitKey();
}

void OneLineBox(const char *text) { ShowMessage(1, 25, 1, "%s", text); }

int NoMenu(const char *, const std::vector<std::string> &) { return -1; }

bool NoOffset(int16_t *, int) { return false; }

int UnknownTexture(const char *) { return -1; }

void NoRepaint() {}

constexpr OperationDialogTable kEditorDialogs = {
    MessageAndKey, AskYes, NoticeWithOk, OneLineBox, OneLineBox,
    NoMenu,        NoOffset, UnknownTexture, NoRepaint,
};

} // namespace

OperationDialogTable OperationDialogs = kEditorDialogs;

void ResetOperationDialogs() { OperationDialogs = kEditorDialogs; }

void TellUser(const char *text2, const char *format, ...)
{
    char line[kMessageBufferSize + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    OperationDialogs.pressAnyKey(line, text2);
}
