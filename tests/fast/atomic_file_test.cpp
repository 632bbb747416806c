// The writer of files the user names: whole or not at all, the name's bytes kept, a device, fifo
// or symlink written into rather than replaced, and the reason said when it fails.
#include "app/files/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/files/spool_file.h"
#include "history/result_store.h"
#include "support/history_records.h"
#include "support/small_tmpfs.h"
#include "support/stand_in_targets.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// A file that is missing or cannot be opened reads as an empty string. On a fifo the call waits
// for a writer and returns when the last one closes.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& file, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed by the end of this statement and the
    // next one can read the bytes.
    std::ofstream(file, std::ios::binary) << bytes;
}

// The names in a folder, so that a temporary left behind shows.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order; sorting lets the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// The mask can only be read by setting another, so it is put back at once. It belongs to the whole
// process: a file created by another thread in between would get the wrong mode.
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
    // With a umask of 022 this is 0644. A temporary made by mkstemp starts as 0600, and that mode
    // must not reach the finished file.
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~CurrentUmask());
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"plot.svg"});
}

TEST(AtomicFile, ReplacesTheFileASymlinkLeadsToAndKeepsTheLink) {
    TempFolder folder;
    fs::create_directory(folder.Path() / "elsewhere");
    const fs::path destination = folder.Path() / "elsewhere" / "plot.png";
    Put(destination, "old");
    const fs::path target = folder.Path() / "plot.png";
    fs::create_symlink(destination, target);
    ASSERT_EQ(WriteFileAtomically(target.string(), "new"), "");
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(Bytes(destination), "new");
    // A temporary made beside the link's destination would be left here, not in the folder of the
    // link.
    EXPECT_EQ(Names(folder.Path() / "elsewhere"), std::vector<std::string>{"plot.png"});
}

// Two programs given the same --metrics file (a --diag and a --stress): each write lands whole,
// a reader meanwhile sees one of them whole, and neither leaves a temporary behind.
TEST(AtomicFile, TwoProgramsWritingOneNameEachLandWhole) {
    TempFolder folder;
    const fs::path target = folder.Path() / "kestrovia.prom";
    // Each text is one letter repeated for 1 MiB, so a torn or mixed file equals neither of them.
    const std::string first(1 << 20, 'a'), second(1 << 20, 'b');
    constexpr int kWrites = 40;
    std::vector<pid_t> writers;
    for (const std::string* bytes : {&first, &second}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit on both paths. Returning would run the destructor of the
        // parent's TempFolder and carry on with the parent's tests in a second process.
        if (child == 0) {
            for (int i = 0; i < kWrites; ++i) {
                if (!CheckFileWritable(target.string()).empty() ||
                    !WriteFileAtomically(target.string(), *bytes).empty())
                    _exit(1);
            }
            _exit(0);
        }
        writers.push_back(child);
    }
    int mixed = 0;
    for (int i = 0; i < 200; ++i) {
        const std::string read = Bytes(target);
        // An empty read is allowed, because the target does not exist until the first write has
        // landed.
        if (!read.empty() && read != first && read != second) ++mixed;
    }
    for (const pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    EXPECT_EQ(mixed, 0);
    const std::string last = Bytes(target);
    EXPECT_TRUE(last == first || last == second);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"kestrovia.prom"});
}

TEST(AtomicFile, KeepsTheBytesOfANameThatIsNotUtf8) {
    TempFolder folder;
    // None of the three bytes can begin a valid UTF-8 character, so a conversion on the way to the
    // file system would change the name.
    const std::string name = "plot-\xff\xfe\x80.svg";
    const std::string target = folder.Path().string() + "/" + name;
    ASSERT_EQ(WriteFileAtomically(target, "svg"), "");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{name});
    // The message shows such a name without passing raw bytes to the terminal.
    const std::string error = CheckFileWritable(target + "/");
    // The trailing slash makes the check fail, which brings the name into a message. EF BF BD is
    // U+FFFD, the replacement character, standing where the first bad byte was.
    EXPECT_NE(error.find("plot-\xEF\xBF\xBD"), std::string::npos) << error;
}

// Fails the call chosen by `failing` with `error`, once `after` bytes went through.
struct Fault {
    const char* what;
    int failingCall;  // 0 write, 1 fsync, 2 close
    // Read by the write fault alone; the fsync and close faults fail on their first call.
    std::size_t after;
    int error;
};

// The three functions below take the arguments of the system calls and nothing more, so the case
// reaches them through these globals. g_written adds up over calls and has to be zeroed before
// each test.
Fault g_fault;
std::size_t g_written = 0;

// With after = 4096, a first call offering 100000 bytes is cut to 4096 and succeeds; the next
// finds g_written at the limit and fails. With after = 0 the first call fails. The bytes let
// through really are written, so a partial file exists when the error comes.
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

// The descriptor is really closed before the failure is reported, so the test leaks none. Linux
// likewise releases a descriptor whose close returns an error.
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
    // The message must carry the error of the call that failed, not one left by the cleanup after
    // it.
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

// A document spooled into a file without a name reaches its target whole, in pieces larger than
// the copy's buffer; a source that cannot be read leaves the old file and no temporary.
TEST(AtomicFile, CopiesASpooledDocumentWholeOrNotAtAll) {
    TempFolder folder;
    const fs::path target = folder.Path() / "runs.jsonl";
    Put(target, "the old export");
    SpoolFile spool;
    ASSERT_NE(spool.File(), nullptr) << spool.Error();
    std::string lines;
    // The lines add up to 268,890 bytes.
    for (int i = 0; i < 20000; ++i) lines += "{\"run\":" + std::to_string(i) + "}\n";
    std::fputs(lines.c_str(), spool.File());
    // The lines go in through the stdio stream and come out through the descriptor, so the rewind
    // has to stand between the two.
    ASSERT_EQ(spool.Rewind(), "");
    ASSERT_EQ(WriteFileAtomicallyFrom(target.string(), spool.Descriptor()), "");
    EXPECT_EQ(Bytes(target), lines);

    std::string handed;
    // The copy above has read the descriptor to its end and nothing here rewinds it, yet the whole
    // document must be handed over from its start.
    EXPECT_EQ(spool.HandOver([&handed](std::string_view piece) {
        handed += piece;
        return true;
    }),
              "");
    EXPECT_EQ(handed, lines);

    // A folder can be opened for reading, but read on it fails with EISDIR. That gives a source
    // which breaks at the first read, while the message still names the target.
    const int folderFd = open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folderFd, 0);
    EXPECT_EQ(WriteFileAtomicallyFrom(target.string(), folderFd),
              "cannot write '" + target.string() + "': " + std::strerror(EISDIR));
    close(folderFd);
    EXPECT_EQ(Bytes(target), lines);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"runs.jsonl"});
}

// A real full disk: a tmpfs of one page, mounted in a mount namespace of a child process, where
// the system lets the test mount one (root in most containers); skipped elsewhere.
TEST(AtomicFile, AFullTmpfsKeepsTheOldFile) {
    TempFolder folder;
    const std::string mountPoint = folder.Path().string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A skip declared in the child would not reach the parent's test run, so status 77 carries
        // it there.
        if (!MountSmallTmpfs(mountPoint, "size=8k")) _exit(77);
        const std::string target = mountPoint + "/plot.png";
        { std::ofstream(target, std::ios::binary) << "the old plot"; }
        // 64 KiB cannot fit into a mount of 8 KiB that already holds the old plot, so the space
        // runs out during the write.
        const std::string error = WriteFileAtomically(target, std::string(64 * 1024, 'p'));
        // Expectations that fail in a forked child are lost to the parent, so each check has an
        // exit status of its own.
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
    // Joined as text, so that a trailing slash in the case reaches both functions unchanged.
    const std::string target = folder.Path().string() + "/" + GetParam().target;
    const std::string expected =
        GetParam().error == 0 ? ""
                              : "cannot write '" + target + "': " + std::strerror(GetParam().error);
    // The check and the write must give the same answer, word for word, so that a bad target is
    // reported early with the message the write would have given.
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
    // The unprivileged user must be able to pass through the outer folder, or the refusal would
    // come from there. The inner one keeps read and search permission but loses write.
    chmod(folder.Path().c_str(), 0755);
    chmod(locked.c_str(), 0555);
    Put(folder.Path() / "plot.svg", "old");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because a process that has given up root may no longer change it.
        // This happens in the child, so the parent keeps its rights for removing the folder.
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

// What stands at the target and is not a plain file: written into and left what it is, or
// refused; never renamed over. The device nodes are stand-ins made here (root only), never /dev's.
struct Standing {
    const char* what;
    // Builds the case at target. The kinds that are links may use aside for what they lead to.
    void (*make)(const fs::path& target, const fs::path& aside);
    bool needsRoot;
    int error;  // 0: written
};

using namespace stand_in;

class AtomicFileStanding : public ::testing::TestWithParam<Standing> {};

TEST_P(AtomicFileStanding, IsWrittenIntoOrRefusedButNeverReplaced) {
    const Standing& kind = GetParam();
    TempFolder folder;
    // Creating device nodes takes privileges that root in a container may lack too, so the attempt
    // itself decides whether these cases are skipped.
    if (const std::string refused = DeviceNodesRefused(folder.Path());
        kind.needsRoot && !refused.empty())
        GTEST_SKIP() << refused;
    const fs::path target = folder.Path() / "out.prom";
    const fs::path aside = folder.Path() / "aside";
    kind.make(target, aside);
    // An equal type and inode afterwards proves the object was written into: a file renamed over
    // it would bring an inode of its own. Both paths are compared, as a link and its destination
    // could each be replaced.
    const auto before = TypeAndInode(target), asideBefore = TypeAndInode(aside);
    const std::string expected =
        kind.error == 0 ? ""
                        : "cannot write '" + target.string() + "': " + std::strerror(kind.error);
    const std::string bytes(100000, 'm');  // more than a fifo holds, so its reader must take part

    // A full device opens like any other and reports ENOSPC on the write alone, so the check has
    // to pass there. For a fifo the check runs while no reader is there, so it must not wait for
    // one.
    EXPECT_EQ(CheckFileWritable(target.string()), kind.error == ENOSPC ? "" : expected);
    // status follows symlinks, so a link to a fifo gets a reader as well.
    const bool fifo = fs::status(target).type() == fs::file_type::fifo;
    std::string read;
    std::thread reader;
    // The reader has to start before the write, since opening a fifo for writing normally waits
    // for one. It finishes when the writer closes its end.
    if (fifo) reader = std::thread([&] { read = Bytes(target); });
    EXPECT_EQ(WriteFileAtomically(target.string(), bytes), expected);
    if (reader.joinable()) reader.join();

    EXPECT_EQ(TypeAndInode(target), before);
    EXPECT_EQ(TypeAndInode(aside), asideBefore);
    if (fifo) {
        EXPECT_EQ(read.size(), bytes.size());
    }
    // No temporary file beside it.
    for (const std::string& name : Names(folder.Path()))
        EXPECT_TRUE(name == "out.prom" || name == "aside") << name;
}

// Opening a socket by its path fails with ENXIO, and a link whose destination is missing with
// ENOENT.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AtomicFileStanding,
    ::testing::Values(Standing{"NullDevice", NullDevice, true, 0},
                      Standing{"FullDevice", FullDevice, true, ENOSPC},
                      Standing{"Fifo", Fifo, false, 0}, Standing{"Socket", Socket, false, ENXIO},
                      Standing{"LinkToNullDevice", LinkToNullDevice, true, 0},
                      Standing{"LinkToFullDevice", LinkToFullDevice, true, ENOSPC},
                      Standing{"LinkToFifo", LinkToFifo, false, 0},
                      Standing{"LinkToFolder", LinkToFolder, false, EISDIR},
                      Standing{"DanglingLink", DanglingLink, false, ENOENT}),
    [](const auto& c) { return std::string(c.param.what); });

// Any name for the result history's own files is refused, however it is spelled; the store keeps
// every run. A file of the same name elsewhere is written as any other.
struct StoreName {
    const char* what;
    const char* name;  // under the data home
    bool refused;
};

// XDG_DATA_HOME for one test, as it was afterwards.
class DataHome {
  public:
    // had_ tells an unset variable from an empty one, so the destructor knows whether to restore
    // or to unset. The old value is copied before setenv, which may invalidate the pointer getenv
    // gave.
    explicit DataHome(const fs::path& folder) : had_(std::getenv("XDG_DATA_HOME") != nullptr) {
        if (had_) old_ = std::getenv("XDG_DATA_HOME");
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~DataHome() { had_ ? setenv("XDG_DATA_HOME", old_.c_str(), 1) : unsetenv("XDG_DATA_HOME"); }

  private:
    bool had_;
    std::string old_;
};

class AtomicFileStoreName : public ::testing::TestWithParam<StoreName> {};

TEST_P(AtomicFileStoreName, NeverReplacesTheStore) {
    TempFolder home;
    // Declared after home, so the variable is restored before the folder it names is removed.
    const DataHome dataHome(home.Path());
    history::RunRecord run = history_records::SampleRun(100);
    // The store has to exist before the links are made, because a hard link needs a file to share.
    ASSERT_TRUE(history::SaveRun(home.Store(), run).saved);
    fs::create_symlink(home.Store(), home.Path() / "link.sqlite");
    fs::create_hard_link(home.Store(), home.Path() / "hard.sqlite");
    fs::create_directory_symlink(home.Store().parent_path(), home.Path() / "data");
    fs::create_directory(home.Path() / "other");
    Put(home.Store().string() + "-shm", "shared memory");
    const std::string store = Bytes(home.Store());

    const std::string target = home.Path().string() + "/" + GetParam().name;
    const std::string expected =
        GetParam().refused ? "cannot write '" + target + "': it is a file of the result history"
                           : "";
    EXPECT_EQ(CheckFileWritable(target), expected);
    EXPECT_EQ(WriteFileAtomically(target, "kestrovia_up 1\n"), expected);

    EXPECT_EQ(Bytes(home.Store()), store);
    EXPECT_EQ(Bytes(home.Store().string() + "-shm"), "shared memory");
    // No journal file stands here beforehand, so one found now would have been created by the
    // refused write.
    EXPECT_FALSE(fs::exists(home.Store().string() + "-wal"));
    // Loading comes after the byte comparisons, because opening a SQLite database can itself
    // create or change the files beside it.
    EXPECT_EQ(history::LoadRuns(home.Store()).runs.size(), 1u);
}

// The hard link has another name but the store's inode, so comparing paths would miss it. The -wal
// and -journal names have no file yet, so there is no inode to compare and the resolved folder and
// name must decide.
INSTANTIATE_TEST_SUITE_P(
    Names, AtomicFileStoreName,
    ::testing::Values(StoreName{"Store", "kestrovia/results.sqlite", true},
                      StoreName{"ThroughDotDot", "other/../kestrovia/./results.sqlite", true},
                      StoreName{"LinkToStore", "link.sqlite", true},
                      StoreName{"HardLink", "hard.sqlite", true},
                      StoreName{"LinkedFolder", "data/results.sqlite", true},
                      StoreName{"WalNotThereYet", "data/../kestrovia/results.sqlite-wal", true},
                      StoreName{"Shm", "kestrovia/results.sqlite-shm", true},
                      StoreName{"JournalNotThereYet", "data/results.sqlite-journal", true},
                      StoreName{"SameNameElsewhere", "other/results.sqlite", false}),
    [](const auto& c) { return std::string(c.param.what); });

}  // namespace
