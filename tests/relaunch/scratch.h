// Scratch directories and small fake programs for the tests of program
// execution, the relaunch stub and the hand-over.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace scratch {

// A fresh, empty directory of its own under the system's temporary
// directory, removed again when the value goes away.
struct Dir {
    std::filesystem::path path;
    explicit Dir(const std::string &tag) {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() /
               ("mavo-" + tag + "-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
        path = std::filesystem::canonical(path);
    }
    ~Dir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    Dir(const Dir &) = delete;
    Dir &operator=(const Dir &) = delete;
    std::string operator/(const std::string &name) const { return (path / name).string(); }
    std::string str() const { return path.string(); }
};

inline void WriteFile(const std::string &path, const std::string &text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
}

inline std::string ReadFile(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline bool Exists(const std::string &path) { return std::filesystem::exists(path); }

// Writes a /bin/sh script and makes it executable.
inline void WriteScript(const std::string &path, const std::string &body) {
    WriteFile(path, "#!/bin/sh\n" + body);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
}

// A script that records where it ran and what it got: "<record>.cwd" holds
// its working directory, "<record>.args" its arguments one per line; with
// `copyResponse` the file named by an "@file" first argument is copied to
// "<record>.rsp". It then ends with `exitCode`.
inline void WriteRecorder(const std::string &path, const std::string &record, int exitCode = 0,
                          bool copyResponse = false) {
    std::string body = "pwd -P > '" + record +
                       ".cwd'\n"
                       "printf '%s\\n' \"$#\" > '" +
                       record +
                       ".args'\n"
                       "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                       record + ".args'; done\n";
    if (copyResponse)
        body +=
            "case \"$1\" in @*) [ -f \"${1#@}\" ] && cp \"${1#@}\" '" + record + ".rsp';; esac\n";
    body += "exit " + std::to_string(exitCode) + "\n";
    WriteScript(path, body);
}

// The lines of a recorder's ".args" file: the count, then each argument.
inline std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);)
        lines.push_back(line);
    return lines;
}

} // namespace scratch
