#pragma once
// What may stand at an output file's name, made for a test in its own temporary folder: stand-in
// null and full devices (never the real /dev), a fifo, a socket, a folder and links to them.
// `make(target, aside)` makes it at `target`; a link's destination goes at `aside`.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

namespace stand_in {

namespace fs = std::filesystem;

inline void CharDevice(const fs::path& at, dev_t device) {
    ASSERT_EQ(mknod(at.c_str(), S_IFCHR | 0666, device), 0) << std::strerror(errno);
}
inline void NullDevice(const fs::path& target, const fs::path&) {
    CharDevice(target, makedev(1, 3));
}
inline void FullDevice(const fs::path& target, const fs::path&) {
    CharDevice(target, makedev(1, 7));
}
inline void Fifo(const fs::path& target, const fs::path&) {
    ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
}
inline void Folder(const fs::path& target, const fs::path&) {
    fs::create_directory(target);
}
inline void Socket(const fs::path& target, const fs::path&) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(target.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, target.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
        << std::strerror(errno);
    close(fd);
}
inline void LinkToNullDevice(const fs::path& target, const fs::path& aside) {
    CharDevice(aside, makedev(1, 3));
    fs::create_symlink(aside, target);
}
inline void LinkToFullDevice(const fs::path& target, const fs::path& aside) {
    CharDevice(aside, makedev(1, 7));
    fs::create_symlink(aside, target);
}
inline void LinkToFifo(const fs::path& target, const fs::path& aside) {
    ASSERT_EQ(mkfifo(aside.c_str(), 0600), 0);
    fs::create_symlink(aside, target);
}
inline void LinkToFolder(const fs::path& target, const fs::path& aside) {
    fs::create_directory(aside);
    fs::create_symlink(aside, target);
}
inline void DanglingLink(const fs::path& target, const fs::path& aside) {
    fs::create_symlink(aside, target);
}

// The type and the inode of what stands at a name, not followed: the same pair afterwards means
// nothing was put in its place.
inline std::pair<mode_t, ino_t> TypeAndInode(const fs::path& at) {
    struct stat status {};
    if (lstat(at.c_str(), &status) != 0) return {0, 0};
    return {status.st_mode & S_IFMT, status.st_ino};
}

// Why device nodes cannot be made in `folder` (not root, or mounted nodev); empty when they can.
inline std::string DeviceNodesRefused(const fs::path& folder) {
    if (geteuid() != 0) return "making a device node needs root";
    struct statvfs mount {};
    if (statvfs(folder.c_str(), &mount) == 0 && (mount.f_flag & ST_NODEV) != 0)
        return "the temporary folder is mounted nodev";
    return {};
}

}  // namespace stand_in
