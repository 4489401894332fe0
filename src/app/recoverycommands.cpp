/*
 * Brings unsaved level work through an abnormal end and back again. EndOnSignal and
 * SaveWorkOnFatalError write a recovery file while the program is ending; at a later start
 * AnnounceRecoveryFiles lists what was found, and the RECOVER and DISCARD handlers act on one file
 * chosen by number. A recovered file is renamed to an ordinary PWAD and loaded through
 * ReadPwadFile like any other.
 */
#include "app/recoverycommands.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/messages.h"
#include "app/prompt.h"
#include "app/settings.h"
#include "level/levelmodel.h"
#include "level/recovery.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/signals.h"
#include "screen/graphics.h"

// While this is false, neither way of ending below saves the settings.
bool SessionStarted = false;

namespace {

// The recovery file a command names: its number among the announced ones
// (from 1), or the only one; null (with the reason shown) otherwise.
bool PickRecoveryFile(RecoveryInfo *chosen) {
    // The files are looked up afresh for each command, so the numbers can shift once a file has
    // been recovered or discarded.
    std::vector<RecoveryInfo> files = FindRecoveryFiles();
    if (files.empty()) {
        ShowMessage(1, 25, 1, "No recovery file in %s",
                    ConsoleSafeText(StartupDirectory.c_str()).c_str());
        return false;
    }
    const char *arg = NextCommandArg();
    // Without an argument a single file is taken as number 1, while several give 0, which is
    // refused below. Text that is not a number also becomes 0.
    int n = arg ? std::atoi(arg) : (files.size() == 1 ? 1 : 0);
    if (n < 1 || n > int(files.size())) {
        ShowMessage(1, 25, 1, "Name the recovery file by its number, 1 to %d", int(files.size()));
        return false;
    }
    *chosen = files[size_t(n) - 1];
    return true;
}

// A free PWAD name beside "Rilk.cfg" for a recovered level.
std::string RecoveredName(const std::string &level) {
    // For E1M1 the names tried are E1M1R.WAD, then E1M1R1.WAD up to E1M1R9.WAD. When all ten exist
    // the result is empty and the caller gives up, so no existing file is replaced.
    for (int n = 0; n < 10; ++n) {
        std::string name = level + (n ? "R" + std::to_string(n) : "R") + ".WAD";
        if (!FileExists((StartupDirectory + name).c_str()))
            return name;
    }
    return "";
}

} // namespace

void AnnounceRecoveryFiles() {
    std::vector<RecoveryInfo> files = FindRecoveryFiles();
    if (files.empty())
        return;
    ConsolePrintf("\n");
    for (size_t i = 0; i < files.size(); ++i) {
        const RecoveryInfo &f = files[i];
        ConsolePrintf("Recovery file %d: %s holds level %s of %s, saved %s.\n", int(i + 1),
                      ConsoleSafeText(f.path.c_str()).c_str(),
                      ConsoleSafeText(f.level.c_str()).c_str(),
                      ConsoleSafeText(f.source.empty() ? "a new level" : f.source.c_str()).c_str(),
                      ConsoleSafeText(f.when.c_str()).c_str());
    }
    ConsolePrintf("Type RECOVER%s to read it in as a PWAD (then save the level where you want),\n"
                  "or DISCARD%s to delete it.\n",
                  files.size() > 1 ? " N" : "", files.size() > 1 ? " N" : "");
}

void RecoverCommand(const char *) {
    RecoveryInfo info;
    if (!PickRecoveryFile(&info))
        return;
    // The level gets a file of its own: the recovery name stays free for
    // the next autosave.
    std::string name = RecoveredName(info.level);
    if (name.empty()) {
        ShowMessage(1, 25, 1, "No free name for the recovered level %s", info.level.c_str());
        return;
    }
    std::string target = StartupDirectory + name;
    if (std::rename(info.path.c_str(), target.c_str()) != 0) {
        ShowMessage(1, 25, 1, "%s", WriteFailureText(errno, target.c_str()).c_str());
        return;
    }
    // ReadPwadFile would cut a path that does not fit kPathField and so name another file; the
    // bare file name is passed instead. If loading fails, the file stays under its new name and is
    // not renamed back.
    if (ReadPwadFile(target.size() < size_t(kPathField) ? target.c_str() : name.c_str()) <= 0)
        return;
    ConsolePrintf(
        "\nLevel %s recovered into %s: edit it with E and save it with F2 where you want.\n",
        ConsoleSafeText(info.level.c_str()).c_str(), ConsoleSafeText(target.c_str()).c_str());
}

void DiscardCommand(const char *) {
    RecoveryInfo info;
    if (!PickRecoveryFile(&info))
        return;
    if (std::remove(info.path.c_str()) != 0) {
        ShowMessage(1, 25, 1, "%s could not be deleted",
                    ConsoleSafeText(info.path.c_str()).c_str());
        return;
    }
    ConsolePrintf("\n%s deleted.\n", ConsoleSafeText(info.path.c_str()).c_str());
}

// The order matters: the level is written before the exit handlers run, because they may release
// it. Exceptions from the write are swallowed so that the settings and the cleanup still get their
// turn; written then stays empty and no file is announced.
void EndOnSignal(int signal) {
    if (!EditingLevel() && GraphMode == Closed)
        return; // the prompt quits when the console sees the end of its input
    std::string written;
    try {
        written = WriteRecoveryFile();
    } catch (...) {
    }
    if (SessionStarted)
        SaveSettings();
    RunExitHandlers();
    ConsolePrintf("\nmavo ended by %s.", TerminationSignalName(signal));
    if (!written.empty())
        ConsolePrintf(" Level %s was written to %s: type RECOVER at the next start.", LevelName,
                      ConsoleSafeText(written.c_str()).c_str());
    ConsolePrintf("\n");
    FlushConsole();
    // The shell convention for a death by signal: SIGTERM, number 15, gives 143.
    std::exit(128 + signal);
}

// Does nothing unless FatalError is running, so the same handler is idle when EndOnSignal or
// another caller runs the list. Handlers run last registered first, so this one must be registered
// after those that release the level.
void SaveWorkOnFatalError() {
    if (!FatalErrorRunning())
        return;
    std::string written;
    try {
        // Written before the settings are saved, because a second FatalError raised in here exits
        // at once and skips whatever is left.
        written = WriteRecoveryFile();
    } catch (...) {
    }
    if (!written.empty())
        ConsolePrintf("Level %s was written to %s: type RECOVER at the next start.\n", LevelName,
                      ConsoleSafeText(written.c_str()).c_str());
    if (SessionStarted)
        SaveSettings();
}
