#include "app/files/atomic_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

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

bool NamesAFolder(const std::string& target) {
    if (target.empty() || target.back() == '/') return true;
    struct stat status {};
    return lstat(target.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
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

// The rename is on the disk once the folder is: best effort, since the new file already stands
// under its name and saying "cannot write" now would be wrong.
void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

const FileCalls& SystemFileCalls() {
    return kSystemCalls;
}

std::string CheckFileWritable(const std::string& target) {
    if (NamesAFolder(target)) return Failure(target, std::strerror(EISDIR));
    const Temporary temporary = CreateTemporary(FolderOf(target));
    if (temporary.fd < 0) return Failure(target, temporary.error);
    close(temporary.fd);
    unlink(temporary.path.c_str());
    return {};
}

std::string WriteFileAtomically(const std::string& target, std::string_view bytes,
                                const FileCalls& calls) {
    if (NamesAFolder(target)) return Failure(target, std::strerror(EISDIR));
    const std::string folder = FolderOf(target);
    const Temporary temporary = CreateTemporary(folder);
    if (temporary.fd < 0) return Failure(target, temporary.error);

    int error = WriteAll(temporary.fd, bytes, calls);
    if (error == 0 && calls.fsync(temporary.fd) != 0) error = errno;
    // Linux releases the descriptor even when close fails, so it is never closed twice.
    if (calls.close(temporary.fd) != 0 && error == 0) error = errno;
    if (error == 0 && rename(temporary.path.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        unlink(temporary.path.c_str());
        return Failure(target, error);
    }
    SyncFolder(folder);
    return {};
}
