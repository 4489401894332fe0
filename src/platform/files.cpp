#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <strings.h>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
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
static bool MatchIgnoringCase(const std::string &dir, const std::string &name, std::string *found) {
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
    // Only regular files: a directory opens for reading here but not on
    // DOS, and its "data" would only fail later, in the middle of a copy; a
    // FIFO or a device named as a file would block the program or never end.
    // The check is made on the file itself, opened without waiting.
    int fd = open(resolved.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st;
        bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        close(fd);
        if (!regular) {
            errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            return nullptr;
        }
    }
    std::FILE *f = std::fopen(resolved.c_str(), mode);
    struct stat st;
    if (f && fstat(fileno(f), &st) == 0 && !S_ISREG(st.st_mode)) {
        std::fclose(f);
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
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

size_t ReadFileAt(std::FILE *stream, int64_t offset, void *buffer, size_t count) {
    size_t done = 0;
    while (offset >= 0 && done < count) {
        ssize_t n = pread(fileno(stream), static_cast<char *>(buffer) + done, count - done,
                          static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

namespace {
// Holes are made of whole blocks of this size (the usual file system block).
constexpr size_t kHoleBlock = 4096;

const char kZeroBlock[kHoleBlock] = {};

bool IsZeroBlock(const char *bytes) { return std::memcmp(bytes, kZeroBlock, kHoleBlock) == 0; }

// Whether skipping bytes at the file's position leaves zeros there: only
// past its end, and only where a write goes to the position (not appending).
bool CanLeaveHoles(int fd, off_t at) {
    struct stat st;
    int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && !(flags & O_APPEND) && fstat(fd, &st) == 0 && at >= st.st_size;
}

bool WriteAll(int fd, const char *bytes, size_t count) {
    while (count > 0) {
        ssize_t n = write(fd, bytes, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}
} // namespace

bool CopyFileBytes(std::FILE *from, int64_t offset, size_t count, std::FILE *to) {
    if (std::fflush(to) != 0)
        return false;
    int in = fileno(from), out = fileno(to);
    off_t start = lseek(out, 0, SEEK_CUR);
    if (start < 0)
        return false;
    // Past the file's end, whole blocks of zeros are not written but left as
    // holes: they read as zeros and cost no disk space and no time to sync.
    // (A large REJECT is often all zeros.)
    bool holes = CanLeaveHoles(out, start);
    const off_t end = start + static_cast<off_t>(count);
    off_t at = start, pending = 0; // pending: bytes of holes not yet passed
    char buffer[65536];
    while (at < end) {
        // Pieces end on block boundaries of the output, so that blocks line up.
        size_t want = std::min(sizeof buffer - static_cast<size_t>(at % kHoleBlock),
                               static_cast<size_t>(end - at));
        ssize_t n = pread(in, buffer, want, static_cast<off_t>(offset) + (at - start));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false; // past the source's end, or unreadable
        for (size_t done = 0; done < static_cast<size_t>(n);) {
            // The run of blocks to write, up to the next hole.
            size_t run = 0;
            while (done + run < static_cast<size_t>(n)) {
                off_t here = at + static_cast<off_t>(done + run);
                size_t block = std::min(kHoleBlock - static_cast<size_t>(here % kHoleBlock),
                                        static_cast<size_t>(n) - done - run);
                if (holes && block == kHoleBlock && IsZeroBlock(buffer + done + run))
                    break;
                run += block;
            }
            if (run == 0) {
                pending += kHoleBlock;
                done += kHoleBlock;
                continue;
            }
            if ((pending > 0 && lseek(out, pending, SEEK_CUR) < 0) ||
                !WriteAll(out, buffer + done, run))
                return false;
            pending = 0;
            done += run;
        }
        at += n;
    }
    // A hole at the end still makes the file that long.
    if (pending > 0 && (ftruncate(out, end) != 0 || lseek(out, end, SEEK_SET) < 0))
        return false;
    // The stream continues where the copy ended. (A seek on a stream that
    // also reads would read the file back into its buffer.)
    return fseeko(to, end, SEEK_SET) == 0;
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
// Named temporaries are ".NAME" + kTempMark + six letters or digits.
constexpr const char *kTempMark = ".mavo-";
constexpr int kTempLetters = 6;
// The target's own temporary name ends so.
constexpr const char *kOwnTempLetters = "000000";

// Temporary files of safe writes still under way. A program that ends in
// the middle of one (a fatal error) removes them on the way out.
std::vector<std::string> pendingTemps;

void RemovePendingTemps() {
    for (const std::string &temp : pendingTemps)
        unlink(temp.c_str());
    pendingTemps.clear();
}

void RememberPendingTemp(const std::string &temp) {
    static const bool registered = (std::atexit(RemovePendingTemps), true);
    (void)registered;
    pendingTemps.push_back(temp);
}

void ForgetPendingTemp(const std::string &temp) {
    for (size_t i = 0; i < pendingTemps.size(); i++)
        if (pendingTemps[i] == temp) {
            pendingTemps.erase(pendingTemps.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

bool IsTempName(const char *name) {
    size_t length = std::strlen(name), mark = std::strlen(kTempMark);
    if (name[0] != '.' || length < 1 + mark + kTempLetters + 1)
        return false;
    const char *tail = name + length - kTempLetters;
    if (std::strncmp(tail - mark, kTempMark, mark) != 0)
        return false;
    for (int i = 0; i < kTempLetters; i++)
        if (!std::isalnum(static_cast<unsigned char>(tail[i])))
            return false;
    return true;
}

// Removes the named temporary when a write left it without finishing: each
// running write holds a lock on its temporary, and the system lets go of it
// when the program ends, however it ends. True when it was removed.
bool RemoveIfStale(const std::string &path) {
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool stale = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
                 flock(fd, LOCK_EX | LOCK_NB) == 0 && unlink(path.c_str()) == 0;
    close(fd);
    return stale;
}

// Removes the left-over temporaries of every target in dir.
void RemoveStaleTemps(const std::string &dir) {
    DIR *d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return;
    while (struct dirent *e = readdir(d))
        if (IsTempName(e->d_name))
            RemoveIfStale(dir + e->d_name);
    closedir(d);
}

// A fresh name of the temporary pattern for the target (not yet created).
std::string TempNameFor(const PathParts &parts) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static uint64_t state = static_cast<uint64_t>(getpid()) * 0x9E3779B97F4A7C15ull ^
                            static_cast<uint64_t>(time(nullptr));
    std::string name = parts.dir + "." + parts.name + parts.ext + kTempMark;
    for (int i = 0; i < kTempLetters; i++) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        name += kLetters[(state >> 33) % (sizeof kLetters - 1)];
    }
    return name;
}

// Gives a temporary of the target a name through make (0, or the system's
// error number): the target's own name first, taken over from a write that
// left it behind, so that no left-over of the target outlives its next write;
// a fresh name while another write holds it. The error of the last try when
// none could be made.
template <typename Make> int NameTemp(const PathParts &parts, Make make, std::string *name) {
    *name = parts.dir + "." + parts.name + parts.ext + kTempMark + kOwnTempLetters;
    int error = make(*name);
    if (error == EEXIST && RemoveIfStale(*name))
        error = make(*name);
    for (int attempt = 0; error == EEXIST && attempt < 100; attempt++) {
        *name = TempNameFor(parts);
        error = make(*name);
    }
    return error;
}

int Failed(SafeWrite *write, int error) {
    if (write->error == 0)
        write->error = error ? error : EIO;
    return write->error;
}

// Gives the unnamed temporary a name beside the target; false on failure.
bool LinkUnnamedTemp(SafeWrite *write) {
    PathParts parts = SplitPath(write->target.c_str());
    char fdPath[64];
    int fd = fileno(write->stream);
    std::snprintf(fdPath, sizeof fdPath, "/proc/self/fd/%d", fd);
    std::string name;
    int error = NameTemp(
        parts,
        [&](const std::string &path) {
            int rc = linkat(AT_FDCWD, fdPath, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
            if (rc != 0 && errno == ENOENT)
                rc = linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH);
            return rc == 0 ? 0 : errno;
        },
        &name);
    if (error != 0) {
        Failed(write, error);
        return false;
    }
    write->temp = name;
    RememberPendingTemp(name);
    return true;
}

void CloseTemp(SafeWrite *write) {
    if (write->stream)
        std::fclose(write->stream);
    write->stream = nullptr;
    write->buffer.reset();
    if (!write->temp.empty()) {
        unlink(write->temp.c_str());
        ForgetPendingTemp(write->temp);
    }
    write->temp.clear();
}
} // namespace

bool BeginSafeWrite(const char *target, SafeWrite *write) {
    write->stream = nullptr;
    write->target = ResolvePath(target);
    write->temp.clear();
    write->buffer.reset();
    write->error = 0;
    if (write->target.empty()) {
        write->error = ENOENT;
        return false;
    }
    // Through a symbolic link the file it names is replaced, not the link.
    struct stat st;
    if (lstat(write->target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char *real = realpath(write->target.c_str(), nullptr);
        if (!real) {
            write->error = errno;
            return false;
        }
        write->target = real;
        std::free(real);
    }
    // Keep the permissions of the file being replaced; a new file gets the
    // usual ones. Only a regular file is replaced: a directory or a device
    // named as the output is a mistake.
    mode_t mode;
    if (stat(write->target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            write->error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            return false;
        }
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    PathParts parts = SplitPath(write->target.c_str());
    if (write->cleanDirectory)
        RemoveStaleTemps(parts.dir);
    int fd =
        open(parts.dir.empty() ? "." : parts.dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd < 0) {
        // No unnamed files here (or an old system): a named one.
        std::string temp;
        int error = NameTemp(
            parts,
            [&](const std::string &path) {
                fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
                return fd >= 0 ? 0 : errno;
            },
            &temp);
        if (error != 0) {
            write->error = error;
            return false;
        }
        write->temp = temp;
        RememberPendingTemp(temp);
    }
    flock(fd, LOCK_EX);
    fchmod(fd, mode);
    // Written only: a seek on a stream that also reads refills its buffer
    // from the file.
    write->stream = fdopen(fd, "wb");
    if (!write->stream) {
        write->error = errno;
        close(fd);
        CloseTemp(write);
        return false;
    }
    // Large writes: lump data arrives in many small pieces. (Without a
    // buffer of its own the stream would keep its default size.)
    // (Not zero-filled: its pages are touched only as far as it is used.)
    write->buffer.reset(new char[kSafeWriteBuffer]);
    setvbuf(write->stream, write->buffer.get(), _IOFBF, kSafeWriteBuffer);
    return true;
}

bool WriteSafely(SafeWrite *write, const void *data, size_t count) {
    if (!write->stream || write->error)
        return false;
    if (count && std::fwrite(data, 1, count, write->stream) != count) {
        Failed(write, errno);
        return false;
    }
    return true;
}

namespace {
// Writes the vectors whole; 0 or the system's error number.
int WriteVectors(int fd, std::vector<iovec> &left) {
    for (size_t next = 0; next < left.size();) {
        int vectors = static_cast<int>(std::min<size_t>(left.size() - next, IOV_MAX));
        ssize_t n = writev(fd, &left[next], vectors);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        // Past the pieces written, into the one written in part.
        for (size_t done = static_cast<size_t>(n); done > 0;) {
            size_t step = std::min(done, left[next].iov_len);
            left[next].iov_base = static_cast<char *>(left[next].iov_base) + step;
            left[next].iov_len -= step;
            done -= step;
            if (left[next].iov_len == 0)
                next++;
        }
    }
    return 0;
}

// Writes count zeros at the position; past the file's end its whole blocks
// are left as holes. 0 or the system's error number.
int WriteZeros(int fd, size_t count) {
    off_t at = lseek(fd, 0, SEEK_CUR);
    if (at < 0)
        return errno;
    size_t head = count, whole = 0;
    if (CanLeaveHoles(fd, at)) {
        head = std::min(count, (kHoleBlock - static_cast<size_t>(at % kHoleBlock)) % kHoleBlock);
        whole = (count - head) / kHoleBlock * kHoleBlock;
    }
    size_t tail = count - head - whole;
    auto zeros = [fd](size_t left) {
        for (; left > 0; left -= std::min(left, kHoleBlock))
            if (!WriteAll(fd, kZeroBlock, std::min(left, kHoleBlock)))
                return false;
        return true;
    };
    if (!zeros(head))
        return errno ? errno : EIO;
    // A hole that ends the file still makes it that long.
    if (whole > 0 && (lseek(fd, static_cast<off_t>(whole), SEEK_CUR) < 0 ||
                      (tail == 0 && ftruncate(fd, at + static_cast<off_t>(count)) != 0)))
        return errno;
    return zeros(tail) ? 0 : (errno ? errno : EIO);
}
} // namespace

bool WritePiecesSafely(SafeWrite *write, const WritePiece *pieces, size_t count) {
    if (!write->stream || write->error)
        return false;
    if (std::fflush(write->stream) != 0) {
        Failed(write, errno);
        return false;
    }
    int fd = fileno(write->stream);
    std::vector<iovec> left;
    left.reserve(count);
    for (size_t i = 0; i <= count; i++) {
        if (i < count && pieces[i].data) {
            if (pieces[i].size > 0)
                left.push_back({const_cast<void *>(pieces[i].data), pieces[i].size});
            continue;
        }
        // Before zeros and at the end: what was gathered.
        int error = WriteVectors(fd, left);
        if (error == 0 && i < count)
            error = WriteZeros(fd, pieces[i].size);
        if (error != 0) {
            Failed(write, error);
            return false;
        }
        left.clear();
    }
    // The stream continues at the end.
    if (fseeko(write->stream, 0, SEEK_END) != 0) {
        Failed(write, errno);
        return false;
    }
    return true;
}

void StartWriteBack(std::FILE *stream) {
    if (!stream || std::fflush(stream) != 0)
        return;
    sync_file_range(fileno(stream), 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool CommitSafeWrite(SafeWrite *write, const char *backup) {
    if (!write->stream) {
        Failed(write, EBADF);
        return false;
    }
    bool ok = write->error == 0;
    if (ok && std::fflush(write->stream) != 0)
        ok = Failed(write, errno) == 0;
    // A write that failed on the stream itself (not through WriteSafely).
    if (ok && std::ferror(write->stream))
        ok = Failed(write, EIO) == 0;
    if (ok && fsync(fileno(write->stream)) != 0)
        ok = Failed(write, errno) == 0;
    if (ok && write->temp.empty())
        ok = LinkUnnamedTemp(write);
    // The file replaced keeps its contents under the backup name.
    std::string kept = backup ? ResolvePath(backup) : std::string();
    bool movedAside = false;
    if (ok && !kept.empty() && PathExists(write->target)) {
        if (std::rename(write->target.c_str(), kept.c_str()) != 0)
            ok = Failed(write, errno) == 0;
        else
            movedAside = true;
    }
    // Renamed while still open (and locked), so that no clean-up of another
    // write takes it for a left-over.
    if (ok && std::rename(write->temp.c_str(), write->target.c_str()) != 0) {
        ok = Failed(write, errno) == 0;
        if (movedAside)
            std::rename(kept.c_str(), write->target.c_str());
    }
    if (!ok) {
        CloseTemp(write);
        return false;
    }
    std::fclose(write->stream);
    write->stream = nullptr;
    write->buffer.reset();
    ForgetPendingTemp(write->temp);
    write->temp.clear();
    // The rename itself is durable once the directory is on disk.
    if (!write->syncDirectory)
        return true;
    std::string dir = SplitPath(write->target.c_str()).dir;
    int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
    return true;
}

void AbortSafeWrite(SafeWrite *write) { CloseTemp(write); }

bool WriteFileSafely(const char *target, const void *data, size_t count, int *error) {
    SafeWrite write;
    bool ok = BeginSafeWrite(target, &write) && WriteSafely(&write, data, count);
    if (ok)
        ok = CommitSafeWrite(&write);
    else
        AbortSafeWrite(&write);
    if (error)
        *error = ok ? 0 : write.error;
    return ok;
}

std::string WriteFailureText(int error, const char *path) {
    std::string reason;
    switch (error) {
    case ENOSPC: reason = "No space left on the device"; break;
    case EDQUOT: reason = "Disk quota exceeded"; break;
    case EINVAL: reason = "Not a regular file"; break;
    case 0: reason = "Input/output error"; break;
    default: reason = std::strerror(error); break;
    }
    return reason + " writing " + (path ? path : "?");
}

std::FILE *CreateFreshFile(const char *path) {
    std::string resolved = ResolvePath(path);
    if (resolved.empty())
        return nullptr;
    struct stat st;
    if (lstat(resolved.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return nullptr;
        }
        unlink(resolved.c_str());
    }
    int fd = open(resolved.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    std::FILE *f = fdopen(fd, "w+b");
    if (!f)
        close(fd);
    return f;
}

std::FILE *CreateUniqueTempFile(const char *prefix, const char *suffix, std::string *path) {
    const char *tmp = std::getenv("TMPDIR");
    std::string dir = tmp && tmp[0] == '/' ? tmp : "/tmp";
    std::string name = WithTrailingSeparator(dir) + prefix + "XXXXXX" + suffix;
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back(0);
    int fd = mkstemps(buffer.data(), static_cast<int>(std::strlen(suffix)));
    if (fd < 0)
        return nullptr;
    std::FILE *f = fdopen(fd, "w+b");
    if (!f) {
        close(fd);
        unlink(buffer.data());
        return nullptr;
    }
    *path = buffer.data();
    return f;
}
