// The reader of every file the program takes from the system (/proc, /sys, /etc/machine-id, the
// window's faces): a regular file up to a limit, since something mounted over one can be endless;
// anything else in its place (a fifo, a device, a folder) is unreadable at once, never waited on.
#include "platform/proc_text.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "support/bounded_wait.h"
#include "support/history_records.h"

namespace {

namespace fs = std::filesystem;

TEST(ProcText, ReadsARegularFileUpToTheLimit) {
    TempFolder folder;
    // Larger than the limit and sparse: its bytes are zeros, as an endless file's would be.
    const fs::path large = folder.Path() / "large";
    std::ofstream{large};
    fs::resize_file(large, platform::kTextFileLimit + 100000);
    const auto bounded = platform::ReadTextFile(large.string());
    ASSERT_TRUE(bounded);
    EXPECT_EQ(bounded->size(), platform::kTextFileLimit);
    EXPECT_EQ(platform::ReadTextFile(large.string(), 100000)->size(), 100000u);
    EXPECT_EQ(platform::ReadTextFile(std::string(KESTROVIA_FIXTURES) + "/meminfo.txt", 9),
              "MemTotal:");
    EXPECT_FALSE(platform::ReadTextFile("/nonexistent/meminfo"));
    // Files of /proc are regular files that report a size of 0: read to their end all the same.
    const auto meminfo = platform::ReadTextFile("/proc/meminfo");
    ASSERT_TRUE(meminfo);
    EXPECT_NE(meminfo->find("MemTotal:"), std::string::npos);
}

struct NotAFile {
    const char* name;
    // Makes it at `at`; returns what lets a read that waits on it go on (once or more).
    std::function<void()> (*make)(const std::string& at);
};

std::function<void()> FifoWithoutWriter(const std::string& at) {
    EXPECT_EQ(mkfifo(at.c_str(), 0600), 0);
    return [at] { LetFifoReaderGo(at); };
}

// A writer holds it open and writes nothing: a reader would wait for a first byte.
std::function<void()> FifoWhoseWriterWritesNothing(const std::string& at) {
    EXPECT_EQ(mkfifo(at.c_str(), 0600), 0);
    auto writer = std::make_shared<int>(open(at.c_str(), O_RDWR | O_CLOEXEC));
    EXPECT_GE(*writer, 0);
    return [writer] {
        if (*writer >= 0) close(*writer);
        *writer = -1;
    };
}

std::function<void()> LinkToFifo(const std::string& at) {
    const std::string fifo = at + ".fifo";
    EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, at);
    return [fifo] { LetFifoReaderGo(fifo); };
}

// An endless device: read to the limit, it would be taken for the file's text.
std::function<void()> LinkToZeroDevice(const std::string& at) {
    fs::create_symlink("/dev/zero", at);
    return [] {};
}

std::function<void()> Folder(const std::string& at) {
    fs::create_directory(at);
    return [] {};
}

class NotARegularFile : public ::testing::TestWithParam<NotAFile> {};

TEST_P(NotARegularFile, IsUnreadableAtOnce) {
    TempFolder folder;
    const std::string at = (folder.Path() / "machine-id").string();
    const std::function<void()> release = GetParam().make(at);
    std::optional<std::string> text = std::string("not read");
    const bool ended = EndsWithin([&] { text = platform::ReadTextFile(at, 64); }, release);
    EXPECT_TRUE(ended) << "the read waited";
    EXPECT_FALSE(text) << "read as '" << *text << "'";
    release();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotARegularFile,
    ::testing::Values(NotAFile{"FifoWithoutWriter", FifoWithoutWriter},
                      NotAFile{"FifoWhoseWriterWritesNothing", FifoWhoseWriterWritesNothing},
                      NotAFile{"LinkToFifo", LinkToFifo},
                      NotAFile{"LinkToZeroDevice", LinkToZeroDevice}, NotAFile{"Folder", Folder}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
