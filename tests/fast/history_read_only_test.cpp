// Reading a store where nothing can be written: a folder its reader may not write, whose newest
// runs are still in the write-ahead log (a program that crashed left it so, or it was copied from a
// live system), and a full disk. Every run is read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "history/result_store.h"
#include "support/history_records.h"
#include "support/small_tmpfs.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// Three runs, the last two of them only in the log, copied as they stand while a reader holds
// the store open (so that nothing is checkpointed) into `into`.
void StoreWithRunsInTheLog(const fs::path& live, const fs::path& into) {
    history::RunRecord first = history_records::SampleRun(1);
    ASSERT_TRUE(history::SaveRun(live, first).saved);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open_v2(live.c_str(), &holder, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "SELECT count(*) FROM runs", nullptr, nullptr, nullptr),
              SQLITE_OK);
    for (int total : {2, 3}) {
        history::RunRecord run = history_records::SampleRun(total);
        ASSERT_TRUE(history::SaveRun(live, run).saved);
    }
    fs::create_directories(into.parent_path());
    fs::copy_file(live, into);
    fs::copy_file(live.string() + "-wal", into.string() + "-wal");
    sqlite3_close(holder);
    ASSERT_GT(fs::file_size(into.string() + "-wal"), 0u);
}

// The store's folder made one its reader may not write: owned by the reader's user (nobody, when
// the test runs as root) without write permission.
void GiveToAnotherReadOnly(const fs::path& top, const fs::path& store) {
    if (geteuid() == 0) {
        for (const fs::path& path :
             {top, store.parent_path(), store, fs::path(store.string() + "-wal")})
            ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
    fs::permissions(top, fs::perms::owner_all | fs::perms::others_exec);
    fs::permissions(store.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
}

// The runs found in the store, counted in a child process (with `temporary` as its TMPDIR) as
// another user when run as root, since root may write any folder; -1 when they could not be read.
int RunsReadAsAnotherUser(const fs::path& store, const fs::path& temporary) {
    const pid_t child = fork();
    if (child == 0) {
        setenv("TMPDIR", temporary.c_str(), 1);
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(101);
        int runs = 0;
        const std::string error =
            history::ReadNewestRuns(store, std::nullopt, [&](const auto&) { ++runs; });
        _exit(error.empty() ? runs : 100);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) >= 100)
        return -1;
    return WEXITSTATUS(status);
}

// What TMPDIR holds for the reader: the test's own temporary folder as it is, a link to it
// (common), a folder that does not exist, or one too deep for SQLite to name a file in (the last
// two fall back to /tmp). Either way the private copy is made, read and removed.
enum class TemporaryKind { Plain, Linked, Missing, TooDeep };

class HistoryReadOnly : public ::testing::TestWithParam<TemporaryKind> {};

TEST_P(HistoryReadOnly, RunsStillInTheLogOfAReadOnlyFolderAreRead) {
    TempFolder live, copied, temporary, other;
    const fs::path store = copied.Store();
    StoreWithRunsInTheLog(live.Store(), store);
    GiveToAnotherReadOnly(copied.Path(), store);
    fs::permissions(temporary.Path(), fs::perms::all);
    fs::permissions(other.Path(), fs::perms::all);

    fs::path tmpdir = temporary.Path();
    switch (GetParam()) {
        case TemporaryKind::Plain:
            break;
        case TemporaryKind::Linked:
            tmpdir = other.Path() / "tmp";
            fs::create_directory_symlink(temporary.Path(), tmpdir);
            break;
        case TemporaryKind::Missing:
            tmpdir = other.Path() / "gone";
            break;
        case TemporaryKind::TooDeep:
            tmpdir = other.Path();
            for (int level = 0; level < 3; ++level) tmpdir /= std::string(200, 'd');
            fs::create_directories(tmpdir);
            for (fs::path up = tmpdir; up != other.Path(); up = up.parent_path())
                fs::permissions(up, fs::perms::all);
            break;
    }
    EXPECT_EQ(RunsReadAsAnotherUser(store, tmpdir), 3);
    // The folder is as it was, and the private copy is gone.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(store.parent_path()))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"results.sqlite", "results.sqlite-wal"}));
    EXPECT_TRUE(fs::is_empty(temporary.Path()));
}

std::string KindName(const ::testing::TestParamInfo<TemporaryKind>& c) {
    static constexpr std::array<const char*, 4> kNames{"Plain", "Linked", "Missing", "TooDeep"};
    return kNames[std::size_t(c.param)];
}

INSTANTIATE_TEST_SUITE_P(TemporaryFolder, HistoryReadOnly,
                         ::testing::Values(TemporaryKind::Plain, TemporaryKind::Linked,
                                           TemporaryKind::Missing, TemporaryKind::TooDeep),
                         KindName);

// A reader ended by a signal leaves its copy behind: the next copy removes it, while the copy of
// a program still reading (its folder locked) and folders of other names stay.
TEST(HistoryReadOnlyCopies, CopiesLeftByEndedProgramsAreRemovedByTheNext) {
    TempFolder live, copied, temporary;
    const fs::path store = copied.Store();
    StoreWithRunsInTheLog(live.Store(), store);
    GiveToAnotherReadOnly(copied.Path(), store);
    fs::permissions(temporary.Path(), fs::perms::all);

    // A process that has ended, and one still running that holds its copy's lock.
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const fs::path left = temporary.Path() / ("kestrovia-store-" + std::to_string(ended) + "-abc");
    const fs::path inUse = temporary.Path() / ("kestrovia-store-" + std::to_string(ended) + "-def");
    const fs::path unrelated = temporary.Path() / "kestrovia-store-notes";
    for (const fs::path& folder : {left, inUse, unrelated}) {
        fs::create_directory(folder);
        std::ofstream(folder / "results.sqlite") << "copy";
        if (geteuid() == 0) {
            ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
            ASSERT_EQ(chown((folder / "results.sqlite").c_str(), kNobody, kNobody), 0);
        }
    }
    const int held = open(inUse.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    EXPECT_EQ(RunsReadAsAnotherUser(store, temporary.Path()), 3);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(inUse / "results.sqlite"));
    EXPECT_TRUE(fs::exists(unrelated / "results.sqlite"));
    close(held);
}

// SQLite cannot make the log's index (-shm) on a full disk: a tmpfs of a few pages, mounted in a
// mount namespace of a child process where the system lets the test mount one; skipped elsewhere.
TEST(HistoryReadOnlyDisk, AStoreOnAFullDiskIsRead) {
    TempFolder folder;
    const std::string mountPoint = folder.Path().string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!MountSmallTmpfs(mountPoint, "size=256k")) _exit(77);
        const fs::path store = fs::path(mountPoint) / "kestrovia" / "results.sqlite";
        for (int total : {1, 2}) {
            history::RunRecord run = history_records::SampleRun(total);
            if (!history::SaveRun(store, run).saved) _exit(10);
        }
        {
            std::ofstream filler(fs::path(mountPoint) / "filler", std::ios::binary);
            const std::string block(4096, 'f');
            while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
            }
        }
        int runs = 0;
        const std::string error =
            history::ReadNewestRuns(store, std::nullopt, [&](const auto&) { ++runs; });
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            _exit(11);
        }
        _exit(runs == 2 ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot mount a tmpfs here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: not saved, 11: not read, 12: runs missing";
}

}  // namespace
