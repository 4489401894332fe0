/*
 * Finds executables without regard to case, and either replaces this process with one or runs one
 * as a child. Each search ends in FindProgram, which handles one directory; the PATH search and
 * the search for own programs feed it directories in order and stop at the first hit.
 * ReplaceProgram and RunProgram take a full path and build their argument vectors the same way.
 * RunProgram depends on its order of steps: flush, ignore the keyboard signals, spawn, wait,
 * restore.
 */
#include "platform/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char **environ;

namespace {

// Folds ASCII letters only, so matching does not vary with the locale.
char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool NamesEqualIgnoringCase(const std::string &a, const char *b) {
    size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; i++)
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    return true;
}

// stat follows symbolic links, so a link to a regular file counts, while a directory is refused
// even though its execute bit is set.
bool IsExecutableFile(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string JoinDir(const std::string &dir, const std::string &name) {
    // The "./" keeps a slash in the path for an empty directory name.
    if (dir.empty())
        return "./" + name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The executable file in `dir` whose name equals `name` ignoring case; the
// exact spelling first, then the first variant in byte order so that the
// choice does not depend on the directory's order.
std::string FindIgnoringCase(const std::string &dir, const std::string &name) {
    std::string exact = JoinDir(dir, name);
    if (IsExecutableFile(exact))
        return exact;
    DIR *d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr)
        return "";
    std::string best;
    while (struct dirent *e = readdir(d)) {
        if (!NamesEqualIgnoringCase(name, e->d_name))
            continue;
        std::string path = JoinDir(dir, e->d_name);
        // Comparing before testing spares the file checks for names that could not win. For
        // "GAME.EXE" with both "Game.exe" and "game.EXE" present, "Game.exe" wins because 'G'
        // sorts before 'g'.
        if ((best.empty() || path < best) && IsExecutableFile(path))
            best = path;
    }
    closedir(d);
    return best;
}

// The vector borrows the character data of path and args, so both must outlive it and stay
// unchanged while it is in use. The two extra slots are argv[0] and the terminating null pointer.
std::vector<char *> ArgumentVector(const std::string &path, const std::vector<std::string> &args) {
    std::vector<char *> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char *>(path.c_str()));
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

} // namespace

std::string FindProgram(const std::string &dir, const std::string &name) {
    // Refusing a slash keeps the search inside dir.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return "";
    std::string found = FindIgnoringCase(dir, name);
    // A dot anywhere counts as an extension: "game" goes on to "game.COM" and "game.EXE", while
    // "game.v2" gets one try only.
    if (!found.empty() || name.find('.') != std::string::npos)
        return found;
    found = FindIgnoringCase(dir, name + ".COM");
    if (found.empty())
        found = FindIgnoringCase(dir, name + ".EXE");
    return found;
}

std::string FindOnSearchPath(const std::string &name) {
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // With "/a::/b" the passes see "/a", an empty entry that is skipped, and "/b"; start then
    // becomes 7, past the size of 6, and the loop ends.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        if (end > start) {
            std::string found = FindProgram(dirs.substr(start, end - start), name);
            if (!found.empty())
                return found;
        }
        start = end + 1;
    }
    return "";
}

int ReplaceProgram(const std::string &path, const std::vector<std::string> &args) {
    std::vector<char *> argv = ArgumentVector(path, args);
    // A successful execv discards this process's stdio buffers, so unwritten text would be lost.
    std::fflush(nullptr);
    execv(path.c_str(), argv.data());
    return errno;
}

ChildResult RunProgram(const std::string &path, const std::vector<std::string> &args,
                       const ChildStreams &streams) {
    ChildResult result;
    std::vector<char *> argv = ArgumentVector(path, args);
    std::fflush(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!streams.input.empty())
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, streams.input.c_str(), O_RDONLY,
                                         0);
    if (!streams.output.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, streams.output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // File actions run in the order they were added, so standard error is duplicated after
        // standard output already points at the file. Both then share one file offset and do not
        // overwrite each other.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }

    // As system() does: the caller ignores the interrupt and quit keys while
    // it waits, the child gets their default actions back.
    struct sigaction ignore = {}, oldInt = {}, oldQuit = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // Set before the spawn, so that a key pressed just as the child starts cannot end the caller.
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    // Ignored signals stay ignored across an exec; without this reset the child would inherit
    // SIG_IGN and not react to Ctrl-C.
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    int rc = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // posix_spawn returns its error number directly instead of setting errno.
        result.error = rc;
    } else {
        result.started = true;
        int status = 0;
        pid_t w;
        struct rusage usage = {};
        // A caught signal, such as those noted in signals.cpp, can interrupt the wait. Retrying
        // keeps the child from being left unreaped.
        do {
            w = wait4(pid, &status, 0, &usage);
        } while (w < 0 && errno == EINTR);
        result.peakKb = usage.ru_maxrss;
        // Whole seconds and microseconds are summed apart: 1.25 s user and 0.5 s system give 1 +
        // 750000 / 1e6 = 1.75.
        result.cpuSeconds =
            static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        if (w < 0) {
            result.error = errno;
        } else if (WIFEXITED(status)) {
            result.exited = true;
            result.exitCode = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            result.signal = WTERMSIG(status);
        }
    }
    // Reached after a failed start too, so the caller gets its earlier signal actions back either
    // way.
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    return result;
}

std::string RunningProgramDirectory() {
    char buf[PATH_MAX];
    // readlink writes no terminating NUL, so the string below is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return "";
    std::string path(buf, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string OwnProgramDirectoryForTests;

std::vector<std::string> OwnProgramDirectories() {
    if (!OwnProgramDirectoryForTests.empty())
        return {OwnProgramDirectoryForTests};
    std::vector<std::string> dirs;
    std::string beside = RunningProgramDirectory();
    if (!beside.empty())
        dirs.push_back(beside);
#ifdef MAVO_INSTALL_BIN_DIR
    std::string installed = std::string(MAVO_INSTALL_BIN_DIR) + "/";
    // Both strings end in "/", so a program running from the installed directory lists it only
    // once.
    if (installed != beside)
        dirs.push_back(installed);
#endif
    return dirs;
}

std::string FindOwnProgram(const std::string &name) {
    for (const std::string &dir : OwnProgramDirectories()) {
        std::string found = FindProgram(dir, name);
        if (!found.empty())
            return found;
    }
    return "";
}

bool InputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

void SetEnvironmentValue(const std::string &name, const std::string &value) {
    if (value.empty())
        unsetenv(name.c_str());
    else
        setenv(name.c_str(), value.c_str(), 1);
}

// A variable set to an empty value cannot be told from an unset one here.
std::string EnvironmentValue(const std::string &name) {
    const char *value = std::getenv(name.c_str());
    return value ? value : "";
}

std::string SystemErrorText(int error) { return std::strerror(error); }
