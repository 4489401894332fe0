/*
 * Builds the ordered list of data directories from the environment and the program's own location,
 * then probes it for a file. The search and the message text both take the list from the same
 * function, so what is reported is what was tried. The list is rebuilt on each call, so the first
 * directory holding the file wins under the current environment.
 */
#include "platform/datafiles.h"

#include <cstdlib>

#include "platform/files.h"
#include "platform/process.h"

std::vector<std::string> DataFileDirectories() {
    std::vector<std::string> dirs = {"./"};
    const char *config = std::getenv("XDG_CONFIG_HOME");
    const char *home = std::getenv("HOME");
    // A relative XDG_CONFIG_HOME is to be ignored.
    if (config && config[0] == '/')
        dirs.push_back(WithTrailingSeparator(config) + "mavo/");
    else if (home && home[0])
        dirs.push_back(WithTrailingSeparator(home) + ".config/mavo/");
    // PREFIX/share/mavo/ for a program in PREFIX/bin/, wherever PREFIX is.
    std::string program = RunningProgramDirectory();
    std::string beside;
    if (program.size() > 1) {
        // Starting at size - 2 skips the trailing slash: "/usr/local/bin/" gives "/usr/local/" and
        // so "/usr/local/share/mavo/". The size check above keeps that subtraction from wrapping.
        size_t slash = program.rfind('/', program.size() - 2);
        if (slash != std::string::npos)
            beside = program.substr(0, slash + 1) + "share/mavo/";
    }
    if (!beside.empty())
        dirs.push_back(beside);
#ifdef MAVO_INSTALL_DATA_DIR
    std::string installed = WithTrailingSeparator(MAVO_INSTALL_DATA_DIR);
    // The same directory is not listed twice when the program runs from its installed place.
    if (installed != beside)
        dirs.push_back(installed);
#endif
    return dirs;
}

std::string FindDataFile(const char *name) {
    std::string native = NativePath(name);
    if (native.find('/') != std::string::npos)
        return FileExists(native.c_str()) ? native : "";
    for (const std::string &dir : DataFileDirectories()) {
        // A hit in the current directory is looked up without the "./" prefix.
        std::string path = dir == "./" ? native : dir + native;
        std::string resolved = ResolvePath(path.c_str());
        if (FileExists(resolved.c_str()))
            return resolved;
    }
    return "";
}

std::string DataFileSearchText() {
    std::string text;
    for (const std::string &dir : DataFileDirectories())
        text += (text.empty() ? "" : ", ") + dir;
    return text;
}
