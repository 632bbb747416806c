#pragma once
// A full disk for a test: in a forked child, a tmpfs of a few pages mounted over a folder in a
// mount namespace of its own, so nothing outside the child sees it. False where the system does
// not let the test mount one (the child then exits 77 and the test skips).
#include <sched.h>
#include <sys/mount.h>

#include <string>

inline bool MountSmallTmpfs(const std::string& at, const char* options) {
    return unshare(CLONE_NEWNS) == 0 &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", at.c_str(), "tmpfs", 0, options) == 0;
}
