/*
 * Holds a document in an unnamed temporary file owned by a stdio stream, whose closing also gives
 * back the disk space. Writers fill the stream, then Rewind must run before the content is read
 * from its start.
 */
#include "app/files/spool_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// A file without a name in `folder`: nothing to remove afterwards, whatever ends the program.
int UnnamedFile(const char* folder) {
    return open(folder, O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
}

}  // namespace

SpoolFile::SpoolFile() {
    const char* folder = std::getenv("TMPDIR");
    int fd = folder != nullptr && *folder != '\0' ? UnnamedFile(folder) : -1;
    if (fd < 0) fd = UnnamedFile("/tmp");
    // On success the stream owns fd; it is closed by hand only when fdopen fails.
    if (fd >= 0) file_ = fdopen(fd, "w+");
    if (file_ == nullptr) {
        error_ = std::string("cannot make a temporary file: ") + std::strerror(errno);
        if (fd >= 0) close(fd);
    }
}

SpoolFile::~SpoolFile() {
    if (file_ != nullptr) std::fclose(file_);
}

std::string SpoolFile::Rewind() {
    if (file_ == nullptr) return error_;
    // The error flag stays set, so an earlier failed write is found even when this flush succeeds.
    if (std::fflush(file_) != 0 || std::ferror(file_))
        return std::string("cannot write a temporary file: ") + std::strerror(errno);
    if (std::fseek(file_, 0, SEEK_SET) != 0)
        return std::string("cannot read a temporary file: ") + std::strerror(errno);
    return {};
}

int SpoolFile::Descriptor() const {
    return file_ != nullptr ? fileno(file_) : -1;
}
