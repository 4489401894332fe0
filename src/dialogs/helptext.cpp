/*
 * Writes a help topic as plain text to the console, without graphics. The whole text is built
 * first by FormatHelpForPrint with no line limit and no indent, then sent line by line, stopping
 * after each full page when the console can pause.
 */
#include "dialogs/helpview.h"

#include <string>

#include "app/messages.h"
#include "platform/console.h"

namespace {

// A page of the terminal less the line of the pause.
constexpr int kPageLines = kConsoleRows - 2;

} // namespace

void PrintHelpText(const char *topic, int mode) {
    std::vector<std::string> lines = ReadHelpLines();
    std::string text = FormatHelpForPrint(lines, topic, mode, -1, 0);
    if (text.empty()) {
        ShowMessage(1, 25, 1, "No help topic %s in the help file", topic);
        return;
    }
    // The text starts with the rule of its first header.
    size_t start = text.find_first_not_of('\n');
    bool pauses = ConsoleCanPause();
    ConsoleWrite("\n");
    int shown = 0;
    for (size_t at = start; at < text.size();) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        ConsoleWrite(text.substr(at, end - at).c_str());
        at = end;
        // The last test avoids a prompt after the final line. Without pausing, shown is not
        // counted at all.
        if (pauses && ++shown == kPageLines && at < text.size()) {
            shown = 0;
            ConsoleWrite("-- More -- (a key for the next page, Esc to stop) ");
            // The prompt has no line end, so it is flushed before the wait.
            FlushConsole();
            int key = ConsoleWaitKey();
            ConsoleWrite("\r                                                  \r");
            if (key == kKeyEscape || key < 0)
                break;
        }
    }
    FlushConsole();
}
