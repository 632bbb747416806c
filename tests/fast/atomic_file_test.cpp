// The writer of files the user names: whole or not at all, the name's bytes kept, a symlink
// replaced, and the reason said when it fails.
#include "app/files/atomic_file.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "support/history_records.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// The names in a folder, so that a temporary left behind shows.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t CurrentUmask() {
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

TEST(AtomicFile, WritesANewFileWithTheModeTheUmaskGives) {
    TempFolder folder;
    const fs::path target = folder.Path() / "plot.svg";
    ASSERT_EQ(WriteFileAtomically(target.string(), "<svg/>"), "");
    EXPECT_EQ(Bytes(target), "<svg/>");
    struct stat status {};
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~CurrentUmask());
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"plot.svg"});
}

TEST(AtomicFile, ReplacesASymlinkInsteadOfWritingThroughIt) {
    TempFolder folder;
    const fs::path other = folder.Path() / "someone-elses";
    Put(other, "keep me");
    const fs::path target = folder.Path() / "plot.png";
    fs::create_symlink(other, target);
    ASSERT_EQ(WriteFileAtomically(target.string(), "new"), "");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(Bytes(target), "new");
    EXPECT_EQ(Bytes(other), "keep me");

    // A dangling link is replaced too, and creates nothing where it pointed.
    const fs::path dangling = folder.Path() / "dangling.svg";
    fs::create_symlink(folder.Path() / "nowhere", dangling);
    ASSERT_EQ(WriteFileAtomically(dangling.string(), "x"), "");
    EXPECT_FALSE(fs::exists(folder.Path() / "nowhere"));
    EXPECT_EQ(Bytes(dangling), "x");
}

TEST(AtomicFile, KeepsTheBytesOfANameThatIsNotUtf8) {
    TempFolder folder;
    const std::string name = "plot-\xff\xfe\x80.svg";
    const std::string target = folder.Path().string() + "/" + name;
    ASSERT_EQ(WriteFileAtomically(target, "svg"), "");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{name});
    // The message shows such a name without passing raw bytes to the terminal.
    const std::string error = CheckFileWritable(target + "/");
    EXPECT_NE(error.find("plot-\xEF\xBF\xBD"), std::string::npos) << error;
}

// Fails the call chosen by `failing` with `error`, once `after` bytes went through.
struct Fault {
    const char* what;
    int failingCall;  // 0 write, 1 fsync, 2 close
    std::size_t after;
    int error;
};

Fault g_fault;
std::size_t g_written = 0;

ssize_t FaultyWrite(int fd, const void* data, size_t size) {
    if (g_fault.failingCall == 0) {
        if (g_written >= g_fault.after) {
            errno = g_fault.error;
            return -1;
        }
        size = std::min(size,
                        g_fault.after - g_written);  // a short write first, as a filling disk gives
    }
    const ssize_t written = ::write(fd, data, size);
    if (written > 0) g_written += std::size_t(written);
    return written;
}

int FaultyFsync(int fd) {
    if (g_fault.failingCall != 1) return ::fsync(fd);
    errno = g_fault.error;
    return -1;
}

int FaultyClose(int fd) {
    ::close(fd);
    if (g_fault.failingCall != 2) return 0;
    errno = g_fault.error;
    return -1;
}

class AtomicFileFault : public ::testing::TestWithParam<Fault> {};

TEST_P(AtomicFileFault, LeavesTheTargetAsItWasAndSaysWhy) {
    g_fault = GetParam();
    g_written = 0;
    TempFolder folder;
    const fs::path target = folder.Path() / "plot.svg";
    Put(target, "the old plot");
    const FileCalls faulty{FaultyWrite, FaultyFsync, FaultyClose};
    const std::string error =
        WriteFileAtomically(target.string(), std::string(100000, 'x'), faulty);
    EXPECT_EQ(error, "cannot write '" + target.string() + "': " + std::strerror(g_fault.error));
    EXPECT_EQ(Bytes(target), "the old plot");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"plot.svg"});
}

INSTANTIATE_TEST_SUITE_P(Calls, AtomicFileFault,
                         ::testing::Values(Fault{"FullAtOnce", 0, 0, ENOSPC},
                                           Fault{"FullAfterAShortWrite", 0, 4096, ENOSPC},
                                           Fault{"DeviceFailsTheWrite", 0, 70000, EIO},
                                           Fault{"FsyncFails", 1, 0, EIO},
                                           Fault{"CloseFails", 2, 0, EDQUOT}),
                         [](const auto& c) { return std::string(c.param.what); });

// A real full disk: a tmpfs of one page, mounted in a mount namespace of a child process, where
// the system lets the test mount one (root in most containers); skipped elsewhere.
TEST(AtomicFile, AFullTmpfsKeepsTheOldFile) {
    TempFolder folder;
    const std::string mountPoint = folder.Path().string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=8k") != 0)
            _exit(77);
        const std::string target = mountPoint + "/plot.png";
        { std::ofstream(target, std::ios::binary) << "the old plot"; }
        const std::string error = WriteFileAtomically(target, std::string(64 * 1024, 'p'));
        if (error != "cannot write '" + target + "': " + std::strerror(ENOSPC)) _exit(10);
        if (Bytes(target) != "the old plot") _exit(11);
        if (Names(mountPoint) != std::vector<std::string>{"plot.png"}) _exit(12);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot mount a tmpfs here";
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "10: wrong message, 11: target changed, 12: temporary left";
}

struct FolderCase {
    const char* what;
    const char* target;  // under the test's folder
    int error;           // 0: writable
};

class AtomicFileFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(AtomicFileFolder, IsCheckedBeforeAnythingIsMeasured) {
    TempFolder folder;
    Put(folder.Path() / "a-file", "in the way");
    fs::create_directory(folder.Path() / "a-folder");
    const std::string target = folder.Path().string() + "/" + GetParam().target;
    const std::string expected =
        GetParam().error == 0 ? ""
                              : "cannot write '" + target + "': " + std::strerror(GetParam().error);
    EXPECT_EQ(CheckFileWritable(target), expected);
    EXPECT_EQ(WriteFileAtomically(target, "x"), expected);
    EXPECT_EQ(Bytes(folder.Path() / "a-file"), "in the way");
    EXPECT_TRUE(fs::is_empty(folder.Path() / "a-folder"));
}

INSTANTIATE_TEST_SUITE_P(Targets, AtomicFileFolder,
                         ::testing::Values(FolderCase{"Writable", "plot.svg", 0},
                                           FolderCase{"NoSuchFolder", "missing/plot.svg", ENOENT},
                                           FolderCase{"FolderIsAFile", "a-file/plot.svg", ENOTDIR},
                                           FolderCase{"TargetIsAFolder", "a-folder", EISDIR},
                                           FolderCase{"TrailingSlash", "plot.svg/", EISDIR}),
                         [](const auto& c) { return std::string(c.param.what); });

// A folder its user may not write, checked as an unprivileged user (root may write anywhere).
TEST(AtomicFile, AFolderThatMayNotBeWrittenIsRefusedUpFront) {
    TempFolder folder;
    const fs::path locked = folder.Path() / "locked";
    fs::create_directory(locked);
    chmod(folder.Path().c_str(), 0755);
    chmod(locked.c_str(), 0555);
    Put(folder.Path() / "plot.svg", "old");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(2);
        const std::string target = locked.string() + "/plot.svg";
        const std::string expected = "cannot write '" + target + "': " + std::strerror(EACCES);
        if (CheckFileWritable(target) != expected) _exit(10);
        if (WriteFileAtomically(target, "x") != expected) _exit(11);
        _exit(fs::is_empty(locked) ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: check passed, 11: write passed, 12: file left";
}

}  // namespace
