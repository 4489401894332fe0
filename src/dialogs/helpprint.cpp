/*
 * Prints help to a file or, for "PRN", to a temporary file that is handed to lp. The device is
 * asked for and opened while graphics are still up; then the graphics screen is closed, the lines
 * are written with a running count, and graphics come back before an error box can be drawn. The
 * flag ok gathers write and spooler failures on the way, so there is one report at the end.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/messages.h"
#include "dialogs/boxes.h"
#include "dialogs/helpfile.h"
#include "dialogs/helpview.h"
#include "dialogs/inputs.h"
#include "dialogs/ui.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"
#include "screen/colors.h"
#include "screen/graphics.h"
#include "screen/repaint.h"

namespace {

// The comparison is exact: "prn" in small letters counts as a file name.
bool IsPrinterName(const char *name) { return std::strcmp(name, "PRN") == 0; }

// The error box; a reason, when one is known, under the title.
void PrintFileError(const char *reason = nullptr) {
    std::vector<TextLine> lines;
    if (reason)
        lines.push_back({reason, BLACK});
    NoticeBox(-1, -1, true, "Ok!", 1, nullptr, 0, "Print File Error?", lines);
}

} // namespace

void PrintHelp(const char *topic, int mode) {
    char device[13] = "PRN";
    // 12 characters and the terminator fill device[13] exactly.
    AskFileName(-1, -1, "Print Device", 12, device);
    if (device[0] == 0)
        return;
    bool spool = IsPrinterName(device);
    std::string spooler;
    if (spool) {
        spooler = FindOnSearchPath("lp");
        if (spooler.empty()) {
            PrintFileError("No print spooler (lp) on this system.");
            return;
        }
    }
    // The spooler's copy gets a unique name, made exclusively: a fixed name
    // could be a link planted in the directory.
    std::string spoolFile;
    std::FILE *out =
        spool ? CreateUniqueTempFile("mavo-help-", ".prn", &spoolFile) : OpenFile(device, "w");
    if (!out) {
        PrintFileError();
        return;
    }
    std::vector<std::string> lines = ReadHelpLines();
    // Used here as a test: a missing topic, or one without text lines, ends the job before the
    // screen changes, and the spooler's copy is removed.
    if (CollectHelpLines(lines, topic, mode).empty()) {
        CloseFile(out);
        if (spool)
            DeleteFile(spoolFile.c_str());
        return;
    }
    TermGraphic();
    ShowMessage(33, 12, 0, "Printing Started");
    ShowMessage(32, 14, 0, "Press Esc to Cancel");
    int header = FindHelpTopic(lines, topic);
    int printed = 0;
    bool ok = true;
    // Follows the same walk as FormatHelpForPrint, but line by line, so the count can be shown and
    // a key noticed in between.
    for (size_t i = header; i < lines.size(); ++i) {
        HelpLineKind kind = HelpLineKindOf(lines[i]);
        if (kind == HelpLineKind::Header && static_cast<int>(i) != header && mode == 0)
            break;
        std::string text = HelpPrintLine(lines[i]);
        if (!text.empty() && std::fputs(text.c_str(), out) < 0)
            ok = false;
        if (kind == HelpLineKind::Text) {
            ++printed;
            ShowMessage(32, 16, 0, "Printing %d", printed);
        }
        if (!ok)
            break;
        // The check for a waiting key comes first, since ConsoleWaitKey alone would hold up the
        // printing. Keys other than Esc are swallowed.
        if (ConsoleKeyPressed() && ConsoleWaitKey() == kKeyEscape)
            break;
    }
    if (std::fputs("\f", out) < 0)
        ok = false;
    // Closing flushes the buffered text, so it has to come before lp opens the file by name.
    CloseFile(out);
    if (spool && ok) {
        ChildResult r = RunProgram(spooler, {spoolFile});
        ok = r.started && r.exited && r.exitCode == 0;
    }
    if (spool)
        DeleteFile(spoolFile.c_str());
    InitGraphic();
    RedrawMap = RedrawMenuBar = RedrawStatusLine = true;
    if (!ok)
        PrintFileError();
}
