/*
 * Inspects and prepares a store's path with plain POSIX calls, so that problems come back as text
 * for the user instead of exceptions. The checks use lstat, which reports a link itself and not
 * its target. Preparing builds the folders first, then tries to create the file, and falls back on
 * the same check as for an existing store when the name is taken. No state is kept between calls,
 * so each answer holds only for the moment it was made.
 */
#include "history/store_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace history {

namespace {

constexpr mode_t kPrivateBits = S_IRWXG | S_IRWXO;

std::string Errno(int error) {
    return std::strerror(error);
}

// Creates each missing folder of `folder` from the top, private to the user.
std::string MakeFolders(const std::filesystem::path& folder) {
    std::filesystem::path built;
    for (const auto& part : folder) {
        built /= part;
        // EEXIST also covers a plain file in the way: the next mkdir below it then fails with
        // ENOTDIR, or, for the last part, the S_ISDIR test after the loop catches it.
        if (mkdir(built.c_str(), 0700) == 0 || errno == EEXIST) continue;
        return "cannot create its folder " + built.string() + " (" + Errno(errno) + ")";
    }
    // A folder that is a link to a folder is the user's own arrangement: followed.
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0)
        return "cannot create its folder (" + Errno(errno) + ")";
    if (!S_ISDIR(status.st_mode))
        return "cannot create its folder: " + folder.string() + " is not a folder";
    // The folder is this program's own: it keeps the history private even if an earlier version
    // made it readable by everyone.
    if (status.st_uid == geteuid() && (status.st_mode & kPrivateBits) != 0)
        chmod(folder.c_str(), 0700);
    return {};
}

}  // namespace

FileCheck CheckStoreFile(const std::filesystem::path& file) {
    struct stat status {};
    if (lstat(file.c_str(), &status) != 0) {
        // A missing parent folder gives ENOENT too, so it counts as an absent store.
        if (errno == ENOENT) return {FileState::Absent, {}};
        if (errno == ENOTDIR)
            return {FileState::Refused,
                    "its folder " + file.parent_path().string() + " is not a folder", false};
        return {FileState::Refused, Errno(errno), false};
    }
    if (S_ISLNK(status.st_mode))
        return {FileState::Refused, "it is a symbolic link, which is not followed"};
    if (S_ISDIR(status.st_mode)) return {FileState::Refused, "it is a folder, not a file"};
    if (!S_ISREG(status.st_mode)) return {FileState::Refused, "it is not a regular file"};
    if (status.st_uid != geteuid()) return {FileState::Refused, "it belongs to another user"};
    return {FileState::Usable, {}};
}

std::string CheckCompanionFiles(const std::filesystem::path& file) {
    static constexpr struct {
        const char* suffix;
        const char* what;
    } kCompanions[] = {{"-wal", "write-ahead log"}, {"-shm", "log index"}, {"-journal", "journal"}};
    for (const auto& companion : kCompanions) {
        const std::filesystem::path path(file.native() + companion.suffix);
        struct stat status {};
        // An absent companion is normal, as SQLite makes these files when it needs them.
        if (lstat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode)) continue;
        const char* kind = S_ISLNK(status.st_mode)   ? "a symbolic link"
                           : S_ISDIR(status.st_mode) ? "a folder"
                                                     : "not a regular file";
        return "its " + std::string(companion.what) + " " + path.string() + " is " + kind +
               ", which SQLite cannot use";
    }
    return {};
}

std::string PrepareStoreFile(const std::filesystem::path& file) {
    if (std::string failed = MakeFolders(file.parent_path()); !failed.empty()) return failed;
    // O_EXCL makes the test and the creation one step: an existing name, even a dangling link,
    // gives EEXIST and is left untouched. The new file stays empty, which SQLite opens as an empty
    // database.
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        close(fd);
        return {};
    }
    if (errno != EEXIST) return Errno(errno);
    // There already, or just made by another program: the same checks as for any store.
    const FileCheck check = CheckStoreFile(file);
    return check.state == FileState::Usable ? std::string() : check.reason;
}

void MakePrivate(const std::filesystem::path& file) {
    struct stat status {};
    // st_mode also holds the file type, which 07777 strips: 0100644 becomes 0600. The owner's bits
    // stay as they were.
    if (lstat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_uid == geteuid() && (status.st_mode & kPrivateBits) != 0)
        chmod(file.c_str(), status.st_mode & ~kPrivateBits & 07777);
}

bool FolderWritable(const std::filesystem::path& file) {
    // Adding a name to a folder needs both write and search permission.
    return access(file.parent_path().c_str(), W_OK | X_OK) == 0;
}

}  // namespace history
