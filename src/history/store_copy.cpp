#include "history/store_copy.h"

#include <fcntl.h>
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

StoreCopy::StoreCopy(const std::filesystem::path& file) {
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary && *temporary == '/' ? temporary : "/tmp") +
                          "/kestrovia-store-XXXXXX";
    if (!mkdtemp(pattern.data())) CannotCopy(pattern, errno);
    folder_ = pattern;
    file_ = folder_ / file.filename();
    try {
        CopyFile(WithSuffix(file, "-wal"), WithSuffix(file_, "-wal"));
        CopyFile(file, file_);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        throw;
    }
}

StoreCopy::~StoreCopy() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace history
