#include "history/store_copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace history {

namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    return std::filesystem::path(file.native() + suffix);
}

[[noreturn]] void CannotCopy(const std::string& which, int error) {
    throw std::runtime_error(
        "its newest runs are in its write-ahead log, which a read-only folder keeps from "
        "being read, and a copy to read them from cannot be made (" +
        which + ": " + std::strerror(error) + ")");
}

// Byte for byte, every read and write checked; the copy is private (0600).
void CopyFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    const int in = open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) CannotCopy(from, errno);
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    int error = out < 0 ? errno : 0;
    std::filesystem::path failed = to;
    char buffer[1 << 16];
    while (error == 0) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno != EINTR) {
                error = errno;
                failed = from;
            }
            continue;
        }
        for (ssize_t done = 0; done < got && error == 0;) {
            const ssize_t put = write(out, buffer + done, std::size_t(got - done));
            if (put > 0)
                done += put;
            else if (put == 0 || errno != EINTR)
                error = put == 0 ? EIO : errno;
        }
    }
    close(in);
    if (out >= 0 && close(out) != 0 && error == 0) error = errno;
    if (error != 0) CannotCopy(failed, error);
}

}  // namespace

bool HasWriteAheadLog(const std::filesystem::path& file) {
    struct stat status {};
    return lstat(WithSuffix(file, "-wal").c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           status.st_size > 0;
}

// SQLite's longest file name (the copy's folder resolved, its name and "-journal" must fit).
constexpr std::size_t kLongestSqliteName = 512;
constexpr std::size_t kRoomForTheCopy = 128;
constexpr const char* kCopyPrefix = "kestrovia-store-";

// $TMPDIR where it is a folder SQLite can name files in, else /tmp: a TMPDIR set to a folder that
// is gone, or one too deep for SQLite, should not keep the history from being read.
std::string TemporaryFolder() {
    const char* temporary = std::getenv("TMPDIR");
    char resolved[PATH_MAX];
    struct stat status {};
    if (temporary && *temporary == '/' && realpath(temporary, resolved) &&
        stat(resolved, &status) == 0 && S_ISDIR(status.st_mode) &&
        std::strlen(resolved) + kRoomForTheCopy < kLongestSqliteName)
        return resolved;
    return "/tmp";
}

// The process a copy's folder was made by, from its name (kestrovia-store-<pid>-XXXXXX); 0 for
// a name of another form.
pid_t MakerOf(const std::string& name) {
    if (name.rfind(kCopyPrefix, 0) != 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(name.c_str() + std::strlen(kCopyPrefix), &end, 10);
    return end && *end == '-' && pid > 0 ? pid_t(pid) : 0;
}

// A signal ends the program without its destructors, and SIGKILL cannot be caught: the copies of
// this user's programs that ended so are removed here. A copy in use is locked by its program
// (the lock goes with the process), and one just made but not locked yet has a living maker.
void RemoveLeftCopies(const std::string& temporary) {
    DIR* folder = opendir(temporary.c_str());
    if (!folder) return;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        const pid_t maker = MakerOf(name);
        if (maker == 0 || maker == getpid() || kill(maker, 0) == 0 || errno != ESRCH) continue;
        const std::filesystem::path left = std::filesystem::path(temporary) / name;
        struct stat status {};
        if (lstat(left.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
            status.st_uid != geteuid())
            continue;
        const int lock = open(left.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (lock < 0) continue;
        if (flock(lock, LOCK_EX | LOCK_NB) == 0) {
            std::error_code ignored;
            std::filesystem::remove_all(left, ignored);
        }
        close(lock);
    }
    closedir(folder);
}

StoreCopy::StoreCopy(const std::filesystem::path& file) {
    const std::string temporary = TemporaryFolder();
    RemoveLeftCopies(temporary);
    std::string pattern = temporary + "/" + kCopyPrefix + std::to_string(getpid()) + "-XXXXXX";
    if (!mkdtemp(pattern.data())) CannotCopy(pattern, errno);
    folder_ = pattern;
    file_ = folder_ / file.filename();
    // Held while the copy is in use; the system lets it go when the process ends, however.
    lock_ = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (lock_ >= 0) flock(lock_, LOCK_EX);
    try {
        CopyFile(WithSuffix(file, "-wal"), WithSuffix(file_, "-wal"));
        CopyFile(file, file_);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        if (lock_ >= 0) close(lock_);
        throw;
    }
}

StoreCopy::~StoreCopy() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    if (lock_ >= 0) close(lock_);
}

}  // namespace history
