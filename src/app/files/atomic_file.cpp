#include "app/files/atomic_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>

#include "app/files/history_files.h"
#include "app/format/printable_text.h"

namespace {

const FileCalls kSystemCalls{::write, ::fsync, ::close};

std::string Failure(const std::string& target, std::string_view why) {
    return "cannot write '" + PrintableText(target) + "': " + std::string(why);
}

std::string Failure(const std::string& target, int error) {
    return Failure(target, std::strerror(error));
}

// "dir" of "dir/name", "." of "name", "/" of "/name".
std::string FolderOf(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return target.substr(0, slash);
}

// What stands at a target decides how it is written: a regular file (or none) is replaced whole,
// anything else (a device, a fifo, a terminal, what /dev/stdout leads to) is written into, since
// renaming over it would put a plain file in its place.
struct Target {
    enum Kind { Replaced, WrittenInto, Refused } kind = Replaced;
    std::string
        path;       // where the file is replaced or written: a symlink's destination, not the link
    int error = 0;  // for Refused
    mode_t mode = 0;  // for WrittenInto
    bool viaLink = false;
};

Target Examine(const std::string& target) {
    if (target.empty() || target.back() == '/') return {Target::Refused, target, EISDIR};
    struct stat status {};
    // Absent, or under something that is no folder: the temporary file's creation says why.
    if (lstat(target.c_str(), &status) != 0) return {Target::Replaced, target};
    const bool link = S_ISLNK(status.st_mode);
    if (link) {
        // Followed, never replaced; one that leads nowhere is refused rather than followed into a
        // file created wherever it points.
        if (stat(target.c_str(), &status) != 0) return {Target::Refused, target, errno};
        if (S_ISREG(status.st_mode)) {
            char* resolved = realpath(target.c_str(), nullptr);
            if (resolved == nullptr) return {Target::Refused, target, errno};
            Target found{Target::Replaced, resolved};
            std::free(resolved);
            return found;
        }
    }
    if (S_ISDIR(status.st_mode)) return {Target::Refused, target, EISDIR};
    if (S_ISREG(status.st_mode)) return {Target::Replaced, target};
    return {Target::WrittenInto, target, 0, status.st_mode, link};
}

std::uint64_t Salt() {
    std::uint64_t salt = 0;
    if (getrandom(&salt, sizeof salt, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof salt))
        return salt;
    static std::uint64_t counter = 0;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (static_cast<std::uint64_t>(now.tv_nsec) << 20) ^
           (static_cast<std::uint64_t>(getpid()) << 40) ^ ++counter;
}

struct Temporary {
    int fd = -1;
    std::string path;
    int error = 0;
};

// A new file beside the target, under a name of fixed length (so that a target name near the
// longest a folder allows still has room for one). O_EXCL: nothing that is already there, a
// planted symlink included, is ever opened.
Temporary CreateTemporary(const std::string& folder) {
    Temporary temporary;
    for (int attempt = 0; attempt < 64; ++attempt) {
        char name[40];
        std::snprintf(name, sizeof name, "/.kestrovia-%012llx.tmp",
                      static_cast<unsigned long long>(Salt() & 0xFFFFFFFFFFFFull));
        temporary.path = folder + name;
        temporary.fd = open(temporary.path.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (temporary.fd >= 0) return temporary;
        if (errno != EEXIST) break;
    }
    temporary.error = errno;
    return temporary;
}

// 0, or the errno of the first write that failed (a short write is followed by one that says why).
int WriteAll(int fd, std::string_view bytes, const FileCalls& calls) {
    while (!bytes.empty()) {
        const ssize_t written = calls.write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// What goes into the file: a body that writes itself into a descriptor and returns 0 or the errno
// of what failed.
using Body = std::function<int(int fd)>;

// 0, or the errno of the first read or write that failed: `source` from its offset to its end.
int CopyAll(int fd, int source, const FileCalls& calls) {
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = read(source, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) return 0;
        if (const int error = WriteAll(fd, {chunk, static_cast<std::size_t>(got)}, calls))
            return error;
    }
}

// The rename is on the disk once the folder is: best effort, since the new file already stands
// under its name and saying "cannot write" now would be wrong.
void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

std::string WriteReplacing(const std::string& target, const std::string& path, const Body& body,
                           const FileCalls& calls) {
    const std::string folder = FolderOf(path);
    const Temporary temporary = CreateTemporary(folder);
    if (temporary.fd < 0) return Failure(target, temporary.error);

    int error = body(temporary.fd);
    if (error == 0 && calls.fsync(temporary.fd) != 0) error = errno;
    // Linux releases the descriptor even when close fails, so it is never closed twice.
    if (calls.close(temporary.fd) != 0 && error == 0) error = errno;
    if (error == 0 && rename(temporary.path.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        unlink(temporary.path.c_str());
        return Failure(target, error);
    }
    SyncFolder(folder);
    return {};
}

// A device, fifo or terminal, opened as it stands: nothing is created, a terminal does not become
// the program's, and no fsync, which most of them refuse.
std::string WriteInto(const std::string& target, const Target& found, const Body& body,
                      const FileCalls& calls) {
    // A name that was no link when examined is not followed now, should one be put there since.
    const int fd = open(found.path.c_str(),
                        O_WRONLY | O_NOCTTY | O_CLOEXEC | (found.viaLink ? 0 : O_NOFOLLOW));
    if (fd < 0) return Failure(target, errno);
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        // A plain file took its place meanwhile: that one is replaced whole, as any.
        close(fd);
        return WriteReplacing(target, found.path, body, calls);
    }
    int error = body(fd);
    if (calls.close(fd) != 0 && error == 0) error = errno;
    return error == 0 ? std::string() : Failure(target, error);
}

// Empty, or why `target` may not be written at all.
std::string Refusal(const std::string& target, const Target& found) {
    if (IsHistoryFile(target)) return Failure(target, "it is a file of the result history");
    if (found.kind == Target::Refused) return Failure(target, found.error);
    return {};
}

std::string WriteBody(const std::string& target, const Body& body, const FileCalls& calls) {
    const Target found = Examine(target);
    if (std::string refused = Refusal(target, found); !refused.empty()) return refused;
    if (found.kind == Target::WrittenInto) return WriteInto(target, found, body, calls);
    return WriteReplacing(target, found.path, body, calls);
}

}  // namespace

const FileCalls& SystemFileCalls() {
    return kSystemCalls;
}

std::string CheckFileWritable(const std::string& target) {
    const Target found = Examine(target);
    if (std::string refused = Refusal(target, found); !refused.empty()) return refused;
    if (found.kind == Target::WrittenInto) {
        // A socket cannot be opened as a file; anything else is tried without opening it, since
        // opening a fifo would wait for its reader.
        if (S_ISSOCK(found.mode)) return Failure(target, ENXIO);
        return access(found.path.c_str(), W_OK) == 0 ? std::string() : Failure(target, errno);
    }
    const Temporary temporary = CreateTemporary(FolderOf(found.path));
    if (temporary.fd < 0) return Failure(target, temporary.error);
    close(temporary.fd);
    unlink(temporary.path.c_str());
    return {};
}

std::string WriteFileAtomically(const std::string& target, std::string_view bytes,
                                const FileCalls& calls) {
    return WriteBody(
        target, [&](int fd) { return WriteAll(fd, bytes, calls); }, calls);
}

std::string WriteFileAtomicallyFrom(const std::string& target, int source, const FileCalls& calls) {
    return WriteBody(
        target, [&](int fd) { return CopyAll(fd, source, calls); }, calls);
}
