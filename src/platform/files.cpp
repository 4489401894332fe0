#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string NativePath(const char *path) {
    std::string out = path ? path : "";
    std::replace(out.begin(), out.end(), '\\', '/');
    if (out.size() >= 2 && out[1] == ':' && std::isalpha(static_cast<unsigned char>(out[0])))
        out.erase(0, 2);
    return out;
}

static bool PathExists(const std::string &path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The entry of dir whose name equals name ignoring case; the smallest such
// name when several differ only in case, so the choice is repeatable.
static bool MatchIgnoringCase(const std::string &dir, const std::string &name,
                              std::string *found) {
    DIR *d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return false;
    bool any = false;
    while (struct dirent *e = readdir(d)) {
        if (strcasecmp(e->d_name, name.c_str()) != 0)
            continue;
        if (!any || std::strcmp(e->d_name, found->c_str()) < 0)
            *found = e->d_name;
        any = true;
    }
    closedir(d);
    return any;
}

std::string ResolvePath(const char *path) {
    std::string native = NativePath(path);
    if (native.empty() || PathExists(native))
        return native;
    std::string out;
    size_t pos = 0;
    if (native[0] == '/') {
        out = "/";
        pos = 1;
    }
    bool matching = true;
    while (pos <= native.size()) {
        size_t end = native.find('/', pos);
        if (end == std::string::npos)
            end = native.size();
        std::string part = native.substr(pos, end - pos);
        bool last = end == native.size();
        if (!part.empty()) {
            std::string here = out;
            std::string candidate = out + part;
            if (matching && !PathExists(candidate)) {
                std::string found;
                if (part != "." && part != ".." && MatchIgnoringCase(here, part, &found))
                    candidate = out + found;
                else
                    matching = false;
            }
            out = candidate;
            if (!last)
                out += '/';
        } else if (!last && !out.empty() && out.back() != '/') {
            out += '/';
        }
        pos = end + 1;
    }
    return out;
}

std::FILE *OpenFile(const char *path, const char *mode) {
    std::string resolved = ResolvePath(path);
    if (resolved.empty())
        return nullptr;
    std::FILE *f = std::fopen(resolved.c_str(), mode);
    // A directory opens for reading here but not on DOS; its "data" would
    // only fail later, in the middle of a copy.
    struct stat st;
    if (f && fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(f);
        errno = EISDIR;
        return nullptr;
    }
    return f;
}

void CloseFile(std::FILE *stream) {
    if (stream)
        std::fclose(stream);
}

size_t ReadFile(std::FILE *stream, void *buffer, size_t count) {
    return count ? std::fread(buffer, 1, count, stream) : 0;
}

size_t WriteFile(std::FILE *stream, const void *buffer, size_t count) {
    return count ? std::fwrite(buffer, 1, count, stream) : 0;
}

bool CopyFileBytes(std::FILE *from, int64_t offset, size_t count, std::FILE *to) {
    if (std::fflush(to) != 0)
        return false;
    int in = fileno(from), out = fileno(to);
    off_t at = static_cast<off_t>(offset);
    size_t left = count;
    while (left > 0) {
        ssize_t n = copy_file_range(in, &at, out, nullptr, left, 0);
        if (n <= 0)
            break; // not between these files: through a buffer below
        left -= static_cast<size_t>(n);
    }
    // The stream continues where the copy ended.
    if (fseeko(to, 0, SEEK_END) != 0)
        return false;
    char buffer[65536];
    while (left > 0) {
        ssize_t n = pread(in, buffer, std::min(left, sizeof buffer), at);
        if (n <= 0 || std::fwrite(buffer, 1, static_cast<size_t>(n), to) != static_cast<size_t>(n))
            return false;
        at += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool SeekFile(std::FILE *stream, int64_t offset) {
    if (offset < 0)
        return false;
    return fseeko(stream, static_cast<off_t>(offset), SEEK_SET) == 0;
}

int64_t TellFile(std::FILE *stream) { return ftello(stream); }

int64_t FileLength(std::FILE *stream) {
    struct stat st;
    std::fflush(stream);
    if (fstat(fileno(stream), &st) != 0)
        return -1;
    return st.st_size;
}

bool FileExists(const char *path) {
    struct stat st;
    std::string resolved = ResolvePath(path);
    return !resolved.empty() && stat(resolved.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const char *path) {
    struct stat st;
    std::string resolved = ResolvePath(path);
    if (resolved.empty())
        return false;
    return stat(resolved.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SameFile(const char *a, const char *b) {
    struct stat sa, sb;
    std::string ra = ResolvePath(a), rb = ResolvePath(b);
    return !ra.empty() && !rb.empty() && stat(ra.c_str(), &sa) == 0 && stat(rb.c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool RenameFile(const char *from, const char *to) {
    std::string src = ResolvePath(from);
    std::string dst = ResolvePath(to);
    return std::rename(src.c_str(), dst.c_str()) == 0;
}

bool DeleteFile(const char *path) {
    std::string resolved = ResolvePath(path);
    return !resolved.empty() && unlink(resolved.c_str()) == 0;
}

std::string CurrentDirectory() {
    std::vector<char> buf(4096);
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE)
            return ".";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

bool ChangeDirectory(const char *path) {
    std::string resolved = ResolvePath(path);
    return !resolved.empty() && chdir(resolved.c_str()) == 0;
}

PathParts SplitPath(const char *path) {
    PathParts parts;
    std::string native = NativePath(path);
    size_t slash = native.rfind('/');
    std::string file = native;
    if (slash != std::string::npos) {
        parts.dir = native.substr(0, slash + 1);
        file = native.substr(slash + 1);
    }
    size_t dot = file.rfind('.');
    // "." and ".." are names, not extensions.
    if (dot != std::string::npos && file != "." && file != "..") {
        parts.name = file.substr(0, dot);
        parts.ext = file.substr(dot);
    } else {
        parts.name = file;
    }
    return parts;
}

std::string JoinPath(const PathParts &parts) {
    std::string out = parts.drive;
    out += parts.dir;
    if (!parts.dir.empty() && parts.dir.back() != '/' && !(parts.name.empty() && parts.ext.empty()))
        out += '/';
    out += parts.name;
    out += parts.ext;
    return out;
}

std::string PathFileName(const char *path) {
    PathParts parts = SplitPath(path);
    return parts.name + parts.ext;
}

std::string WithTrailingSeparator(const std::string &dir) {
    if (dir.empty() || dir.back() == '/' || dir.back() == '\\')
        return dir;
    return dir + "/";
}

namespace {
constexpr size_t kSafeWriteBuffer = 1 << 20;

// Temporary files of safe writes still under way. A program that ends in
// the middle of one (a fatal error) removes them on the way out.
std::vector<std::string> pendingTemps;

void RemovePendingTemps() {
    for (const std::string &temp : pendingTemps)
        unlink(temp.c_str());
    pendingTemps.clear();
}

void ForgetPendingTemp(const std::string &temp) {
    for (size_t i = 0; i < pendingTemps.size(); i++)
        if (pendingTemps[i] == temp) {
            pendingTemps.erase(pendingTemps.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}
} // namespace

bool BeginSafeWrite(const char *target, SafeWrite *write) {
    write->stream = nullptr;
    write->target = ResolvePath(target);
    write->temp.clear();
    if (write->target.empty())
        return false;
    // Through a symbolic link the file it names is replaced, not the link.
    struct stat link;
    if (lstat(write->target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char *real = realpath(write->target.c_str(), nullptr);
        if (!real)
            return false;
        write->target = real;
        std::free(real);
    }
    PathParts parts = SplitPath(write->target.c_str());
    std::string temp = parts.dir + "." + parts.name + parts.ext + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back(0);
    int fd = mkstemp(name.data());
    if (fd < 0)
        return false;
    // Keep the permissions of the file being replaced; a new file gets the
    // usual ones.
    struct stat st;
    mode_t mode = 0644;
    if (stat(write->target.c_str(), &st) == 0)
        mode = st.st_mode & 07777;
    else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);
    write->stream = fdopen(fd, "w+b");
    if (!write->stream) {
        close(fd);
        unlink(name.data());
        return false;
    }
    // Large writes: lump data arrives in many small pieces. (Without a
    // buffer of its own the stream would keep its default size.)
    write->buffer.resize(kSafeWriteBuffer);
    setvbuf(write->stream, write->buffer.data(), _IOFBF, write->buffer.size());
    write->temp = name.data();
    static const bool registered = (std::atexit(RemovePendingTemps), true);
    (void)registered;
    pendingTemps.push_back(write->temp);
    return true;
}

void StartWriteBack(std::FILE *stream) {
    if (!stream || std::fflush(stream) != 0)
        return;
    sync_file_range(fileno(stream), 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool CommitSafeWrite(SafeWrite *write) {
    if (!write->stream)
        return false;
    bool ok = std::fflush(write->stream) == 0 && !std::ferror(write->stream);
    ok = ok && fsync(fileno(write->stream)) == 0;
    ok = (std::fclose(write->stream) == 0) && ok;
    write->stream = nullptr;
    write->buffer = std::vector<char>();
    ok = ok && std::rename(write->temp.c_str(), write->target.c_str()) == 0;
    if (!ok)
        unlink(write->temp.c_str());
    ForgetPendingTemp(write->temp);
    if (ok) {
        // The rename itself is durable once the directory is on disk.
        std::string dir = SplitPath(write->target.c_str()).dir;
        int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd >= 0) {
            fsync(fd);
            close(fd);
        }
    }
    write->temp.clear();
    return ok;
}

void AbortSafeWrite(SafeWrite *write) {
    if (write->stream)
        std::fclose(write->stream);
    write->stream = nullptr;
    write->buffer = std::vector<char>();
    if (!write->temp.empty()) {
        unlink(write->temp.c_str());
        ForgetPendingTemp(write->temp);
    }
    write->temp.clear();
}

bool WriteFileSafely(const char *target, const void *data, size_t count) {
    SafeWrite write;
    if (!BeginSafeWrite(target, &write))
        return false;
    if (WriteFile(write.stream, data, count) != count) {
        AbortSafeWrite(&write);
        return false;
    }
    return CommitSafeWrite(&write);
}
