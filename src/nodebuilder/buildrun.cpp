#include "nodebuilder/buildrun.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "nodebuilder/buildfail.h"
#include "nodebuilder/buildscreen.h"
#include "nodebuilder/buildsteps.h"
#include "nodebuilder/levelio.h"
#include "nodebuilder/nodebuild.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/timer.h"
#include "relaunch/relaunch.h"

namespace {

const char *const kUsageRows[] = {
    "",
    "Enter    C:\\> MavobsP name.wad <output.wad>",
    "          Progress Bars are close estimates only. Read Mavo.1st",
    "      The output.wad file always overwrites any existing file with the ",
    "      same name. The file TMP.WAD is created if no name is specified.",
    "      The file ~Mavo.tmp is used for swapping memory, may be deleted.",
};

// The screen as the console shows it, so only changed cells are sent.
struct ShownScreen {
    ScreenCell cells[kScreenRows][kScreenColumns];
    bool valid = false;
};

ShownScreen shown;

const char *CellText(uint8_t ch) {
    static char one[2];
    switch (ch) {
    case 0xB0: return "\u2591"; // light shade
    case 8: return "\u25D8";    // inverse bullet: a filled bar cell
    default:
        one[0] = (ch >= 32 && ch < 127) ? static_cast<char>(ch) : '?';
        one[1] = 0;
        return one;
    }
}

// Sends the screen's changes (a terminal) or its new plain lines.
void PresentScreen(BuildScreen &screen) {
    if (screen.plain) {
        for (const std::string &line : screen.plainLines) {
            ConsoleWrite(line.c_str());
            ConsoleWrite("\n");
        }
        screen.plainLines.clear();
        FlushConsole();
        return;
    }
    int lastColours = -1;
    for (int r = 0; r < kScreenRows; r++) {
        bool placed = false;
        for (int c = 0; c < kScreenColumns; c++) {
            const ScreenCell &cell = screen.cells[r][c];
            ScreenCell &old = shown.cells[r][c];
            if (shown.valid && cell.ch == old.ch && cell.colours == old.colours) {
                placed = false;
                continue;
            }
            if (!placed)
                GotoXY(c + 1, r + 1);
            placed = true;
            if (cell.colours != lastColours) {
                SetConsoleColors(cell.colours & 15, cell.colours >> 4);
                lastColours = cell.colours;
            }
            ConsoleWrite(CellText(cell.ch));
            old = cell;
        }
    }
    shown.valid = true;
    GotoXY(screen.cursorColumn, screen.cursorRow);
    FlushConsole();
    screen.changes = 0;
}

void StatusLine(BuildScreen &screen, const std::string &text) {
    SetTextColours(screen, kTextWhite, kTextRed);
    ClearRow(screen, screen.statusRow);
    MoveCursor(screen, 1, screen.statusRow);
    WriteText(screen, text);
    PlainLine(screen, text);
}

// Opens the input for reading lump by lump; false when it cannot be opened.
bool OpenInput(const char *path, NodeBuild &build) {
    build.inputFile = OpenFile(path, "rb");
    if (!build.inputFile)
        return false;
    build.inputSize = FileLength(build.inputFile);
    return build.inputSize >= 0;
}

// The output goes to the safe write's file straight from the arrays; REJECT
// straight from the input file.
struct OutputFiles {
    std::FILE *input;
    SafeWrite *output;
    size_t unsynced; // bytes written since the disk was last set to work
};

// A large output is sent to the disk in steps as it is written, so that the
// commit's wait overlaps the writing (REJECT alone may be tens of MB).
constexpr size_t kWriteBackStep = 4 << 20;

void Written(OutputFiles &files, size_t size) {
    files.unsynced += size;
    if (files.unsynced >= kWriteBackStep) {
        StartWriteBack(files.output->stream);
        files.unsynced = 0;
    }
}

OutputSink SinkTo(OutputFiles &files) {
    return {&files,
            [](void *context, const WritePiece *pieces, size_t count) {
                auto *f = static_cast<OutputFiles *>(context);
                if (!WritePiecesSafely(f->output, pieces, count))
                    return false;
                for (size_t i = 0; i < count; i++)
                    Written(*f, pieces[i].size);
                return true;
            },
            [](void *context, int64_t offset, size_t size) {
                auto *f = static_cast<OutputFiles *>(context);
                for (size_t done = 0; done < size;) {
                    size_t step = std::min(size - done, kWriteBackStep);
                    if (!CopyFileBytes(f->input, offset + static_cast<int64_t>(done), step,
                                       f->output->stream))
                        return false;
                    Written(*f, step);
                    done += step;
                }
                return true;
            }};
}

// The failure text at column 1 of the error row.
void ShowFailure(BuildScreen &screen, const std::string &message) {
    MoveCursor(screen, 1, kErrorRow);
    std::string text = "Error: " + message + " :";
    WriteText(screen, text + "\n");
    PlainLine(screen, text);
    // Run for the editor, the builder's message also goes back to it.
    ReportToEditor("Mavobsp: " + message);
}

// Shows the final screen and gives the terminal back with its cursor on the
// line below the program's output.
void EndRun(BuildScreen &screen) {
    PresentScreen(screen);
    if (!screen.plain) {
        ShowConsoleCursor(true);
        ConsoleWrite("\n");
    }
    screen.cursorHidden = false;
    FlushConsole();
}

} // namespace

void ShowUsage(BuildScreen &screen) {
    SetTextColours(screen, kTextBlack, kTextLightGrey);
    for (int i = 0; i < 6; i++) {
        int row = screen.statusRow + i;
        ClearRow(screen, row);
        MoveCursor(screen, 3, row);
        WriteText(screen, kUsageRows[i]);
        PlainLine(screen, kUsageRows[i]);
    }
}

int32_t StopWatch(int mode) {
    static int64_t lapStart = 0;
    static int32_t total = 0;
    int64_t now = MillisecondsNow() / 10;
    switch (mode) {
    case 0: total = 0; break;
    case 1: lapStart = now; break;
    case 2: total += static_cast<int32_t>(now - lapStart); break;
    default: break;
    }
    return total;
}

std::string FormatElapsed(int32_t hundredths) {
    char text[32];
    std::snprintf(text, sizeof text, "%ld.%02ld", static_cast<long>(hundredths / 100),
                  static_cast<long>(hundredths % 100));
    return text;
}

int RunMavobsp(int argc, char **argv) {
    static BuildScreen screen; // large; one per run
    screen = BuildScreen{};
    shown.valid = false;
    screen.plain = !ConsoleIsTerminal();
    screen.present = PresentScreen;
    NodeBuild build;
    build.screen = &screen;
    SafeWrite output{};
    bool writing = false;
    int code = 0;

    SetTextColours(screen, kTextWhite, kTextBlack);
    ClearScreen(screen);
    if (!screen.plain)
        ClearTextScreen();
    SetTextColours(screen, kTextYellow, kTextBlue);
    ShowBuildMemory(build);
    try {
        if (argc < 2 || argc > 4) {
            ShowUsage(screen);
            EndRun(screen);
            return 0;
        }
        const char *inputName = argv[1];
        const char *outputName = argc >= 3 ? argv[2] : "tmp.wad";
        if (std::strcmp(inputName, outputName) == 0)
            AbortBuild("filenames are duplicated %s", outputName);

        build.inputName = inputName;
        if (!OpenInput(inputName, build))
            AbortBuild("WAD file %s not found", inputName);
        ReadWadDirectory(build);
        char line[200];
        std::snprintf(line, sizeof line, "Loading        %s %s : %s", build.levelName,
                      build.wadType, inputName);
        StatusLine(screen, line);
        screen.statusRow += 2;

        // The result goes to a temporary file beside the output, renamed over
        // it only once complete: a failed run leaves an existing file alone.
        // One wait for the disk, not two: the file's contents are on disk
        // before it takes the output's name, so after a crash the output is
        // the old file or the complete new one, never a torn one. Only the
        // replacement itself may be undone by a crash just after the run;
        // the input stays and the build can be run again.
        output.syncDirectory = false;
        // A run killed just before the rename leaves the output's own
        // temporary, which the next run to it removes; the directory is not
        // read on every run.
        output.cleanDirectory = false;
        if (!BeginSafeWrite(outputName, &output))
            AbortBuild("Output PWAD file %s", outputName);
        writing = true;
        // Memory here is plentiful: the arrays grow in place, and no swap
        // file is made.
        screen.cursorHidden = true;
        if (!screen.plain)
            ShowConsoleCursor(false);
        PresentScreen(screen);

        StopWatch(0);
        StopWatch(1);
        BuildLevel(build);
        int32_t elapsed = StopWatch(2);

        screen.statusRow++;
        std::snprintf(line, sizeof line, "Saved          %s %s : %s          %s elapsed",
                      build.levelName, build.wadType, outputName, FormatElapsed(elapsed).c_str());
        StatusLine(screen, line);
        screen.statusRow++;
        SetTextColours(screen, kTextWhite, kTextBlack);
        ShowBuildMemory(build);
        MoveCursor(screen, 1, kOverallRow);

        OutputFiles files{build.inputFile, &output, 0};
        OutputSink sink = SinkTo(files);
        if (!WriteOutputWad(build, sink)) {
            AbortSafeWrite(&output);
            writing = false;
            AbortBuild("Output PWAD file %s", outputName);
        }
        writing = false;
        if (!CommitSafeWrite(&output))
            AbortBuild("Output PWAD file %s", outputName);
    } catch (const BuildAbort &failure) {
        if (writing)
            AbortSafeWrite(&output);
        ShowFailure(screen, failure.message);
        code = kExitBuildFailed;
    } catch (const std::bad_alloc &) {
        // An allocation whose size the builder did not check itself.
        if (writing)
            AbortSafeWrite(&output);
        ShowFailure(screen, "cannot allocate memory");
        code = kExitBuildFailed;
    }
    if (build.inputFile)
        CloseFile(build.inputFile);
    EndRun(screen);
    return code;
}
