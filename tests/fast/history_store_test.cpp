/*
 * Checks saving, reading and upgrading of the results store against real files in temporary
 * folders. The usual path is a SampleRun record handed to SaveRun, which puts the new id into it,
 * followed by LoadRuns or a narrower reader on the same path. Failures come back as warning text,
 * which the tests search for telling words. Where a lock, a damaged value or a strange file is
 * needed, Database is used directly, going round SaveRun. Order matters throughout: the place is
 * prepared first, then saved to or read, and a change of user happens only in a forked child.
 */
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "history/result_store.h"
#include "history/sqlite_db.h"
#include "support/history_records.h"

namespace {

using history_records::SampleRun;
using namespace std::chrono_literals;

// Reads through istreambuf_iterator, which skips no white space, so two results are equal only if
// the files are equal byte for byte. A file that cannot be opened gives an empty string, not an
// error.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// GoogleTest builds a new fixture object for each test, so each starts with a TempFolder of its
// own and no store in it until the test makes one.
class ResultStore : public ::testing::Test {
  protected:
    std::filesystem::path Folder() const { return temp_.Path(); }
    std::filesystem::path Store() const { return temp_.Store(); }

    // Returns the record after the save, so that the caller sees the id SaveRun gave it. The check
    // is an EXPECT because an ASSERT needs a function returning void; after a failed save the
    // record is returned all the same.
    history::RunRecord SaveOne(std::int32_t total) {
        history::RunRecord run = SampleRun(total);
        const auto outcome = history::SaveRun(Store(), run);
        EXPECT_TRUE(outcome.saved) << outcome.warning;
        return run;
    }

    // Passed to create_directories to choose the overload that reports through an error code
    // instead of throwing. Its value is not looked at.
    std::error_code ignoredError_;

  private:
    TempFolder temp_;
};

TEST_F(ResultStore, KeepsEveryMemberOfARun) {
    history::RunRecord first = SaveOne(100);
    // Quotes and SQL in a text reach the store as data.
    history::RunRecord odd = SampleRun(7, {"Odd 'CPU'); DROP TABLE runs; --", 4, 1, "6.1.0"});
    // Set to a value of its own so that the check below shows the source being stored with the
    // run.
    odd.source = "window";
    ASSERT_TRUE(history::SaveRun(Store(), odd).saved);

    const auto loaded = history::LoadRuns(Store());
    ASSERT_EQ(loaded.warning, "");
    // An ASSERT, since the indexing below would run past the end of a shorter list.
    ASSERT_EQ(loaded.runs.size(), 2u);
    // Ids grow in the order of saving, and the list is oldest first: the run saved second is
    // runs[1], and the one with total 100 is runs[0].
    EXPECT_LT(first.id, odd.id);
    const history::RunRecord& back = loaded.runs[1];
    EXPECT_EQ(back.id, odd.id);
    EXPECT_EQ(back.finishedAt, odd.finishedAt);
    EXPECT_EQ(back.programVersion, odd.programVersion);
    EXPECT_EQ(back.source, "window");
    EXPECT_EQ(back.machine.processorName, odd.machine.processorName);
    EXPECT_EQ(back.machine.logicalProcessors, 4);
    EXPECT_EQ(back.machine.physicalMemory, 1u);
    EXPECT_EQ(back.machine.kernelRelease, "6.1.0");
    // For a total of 7 the other three scores are 14, 21 and 28, twice, three and four times as
    // much. All four differ, so two columns exchanged in writing or reading would show.
    EXPECT_EQ(back.aluScore, 14);
    EXPECT_EQ(back.fpuScore, 21);
    EXPECT_EQ(back.mtScore, 28);
    EXPECT_EQ(back.totalScore, 7);
    EXPECT_EQ(back.mtInstances, 2);
    ASSERT_EQ(back.workloads.size(), odd.workloads.size());
    for (std::size_t i = 0; i < odd.workloads.size(); ++i) {
        EXPECT_EQ(back.workloads[i].group, odd.workloads[i].group);
        EXPECT_EQ(back.workloads[i].name, odd.workloads[i].name);
        EXPECT_EQ(back.workloads[i].ms, odd.workloads[i].ms);  // a missing time stays missing
        EXPECT_EQ(back.workloads[i].figure, odd.workloads[i].figure);
    }
    EXPECT_EQ(loaded.runs[0].totalScore, 100);
    // Saved, then read (a --bench and its comparison): no log or index of it is left beside it.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(Store().parent_path()))
        left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"results.sqlite"});
}

TEST_F(ResultStore, AbsentStoreHoldsNoRunsAndIsNotCreatedByReading) {
    const auto loaded = history::LoadRuns(Store());
    EXPECT_EQ(loaded.warning, "");
    EXPECT_TRUE(loaded.runs.empty());
    EXPECT_FALSE(std::filesystem::exists(Store()));
}

TEST_F(ResultStore, TwoWritersFinishingTogetherBothLand) {
    // Two writers with 25 runs each must leave 50. Their totals run from 1000 to 1024 and from
    // 2000 to 2024, so no two runs have the same one.
    constexpr int kEach = 25;
    std::vector<std::string> warnings;
    // Guards warnings, the one vector both threads append to. The checks after the joins need no
    // lock, as no writer is running by then.
    std::mutex warningsLock;
    const auto writer = [&](std::int32_t base) {
        for (int i = 0; i < kEach; ++i) {
            history::RunRecord run = SampleRun(base + i);
            const auto outcome =
                history::SaveRun(Store(), run);  // a connection of its own each time
            if (!outcome.saved) {
                const std::lock_guard<std::mutex> held(warningsLock);
                warnings.push_back(outcome.warning);
            }
        }
    };
    // Both start on a store that does not exist yet, so they also race to create it.
    std::thread one(writer, 1000);
    std::thread two(writer, 2000);
    one.join();
    two.join();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(warnings.empty()) << warnings.front();

    const auto loaded = history::LoadRuns(Store());
    ASSERT_EQ(loaded.warning, "");
    ASSERT_EQ(loaded.runs.size(), std::size_t(2 * kEach));
    // Runs and workloads are rows of separate tables. A count of 24 in each run shows that no
    // writer's workloads were lost or put under the other's run.
    for (const auto& run : loaded.runs) EXPECT_EQ(run.workloads.size(), 24u);
}

TEST_F(ResultStore, HeldByAnotherProgramGivesAWarningAndKeepsItsRuns) {
    SaveOne(100);
    history::Database holder(Store(), history::Database::Mode::ReadWrite, 0ms);
    // Keeps other writers out from here until the COMMIT below. The lock belongs to this second
    // connection, which stands in for another program.
    holder.Execute("BEGIN EXCLUSIVE");

    history::RunRecord run = SampleRun(200);
    // The limit is short because the lock cannot go away during the call: it is released further
    // down by this same thread, so a longer wait would only slow the test.
    const auto outcome = history::SaveRun(Store(), run, 50ms);
    EXPECT_FALSE(outcome.saved);
    EXPECT_NE(outcome.warning.find(Store().string()), std::string::npos) << outcome.warning;
    EXPECT_NE(outcome.warning.find("another program"), std::string::npos) << outcome.warning;

    holder.Execute("COMMIT");
    const auto loaded = history::LoadRuns(Store());
    ASSERT_EQ(loaded.runs.size(), 1u);
    EXPECT_EQ(loaded.runs[0].totalScore, 100);
}

// Files the program must neither write into nor replace: made in `make`, whose return says
// whether the case applies to this user (some need root to give a file away).
struct Foreign {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    bool (*make)(const std::filesystem::path& file);
    const char* cause;  // part of the warning
};

constexpr uid_t kNobody = 65534;

// The file begins with 8192 letters x, where a SQLite database would have its header, so it cannot
// be opened as one.
bool Garbage(const std::filesystem::path& file) {
    std::ofstream(file, std::ios::binary) << std::string(8192, 'x') << "results of last week";
    return true;
}

// Has a runs table, as the program's own store does, so that it is the version number 99 that must
// stop the program, for saving and for reading.
bool NewerSchema(const std::filesystem::path& file) {
    history::Database db(file, history::Database::Mode::ReadWriteCreate, 0ms);
    db.Execute("CREATE TABLE runs (id INTEGER PRIMARY KEY, later TEXT)");
    db.Execute("PRAGMA user_version = 99");
    return true;
}

// A valid database without a runs table. Its user_version is left at SQLite's default of 0, the
// number a newly created database has too, so the version alone cannot tell the two apart.
bool OtherProgram(const std::filesystem::path& file) {
    history::Database db(file, history::Database::Mode::ReadWriteCreate, 0ms);
    db.Execute("CREATE TABLE notes (text TEXT)");
    return true;
}

// Another program's database that happens to carry our version number.
bool OtherProgramAtOurVersion(const std::filesystem::path& file) {
    history::Database db(file, history::Database::Mode::ReadWriteCreate, 0ms);
    db.Execute("CREATE TABLE notes (text TEXT)");
    db.Execute("INSERT INTO notes VALUES ('keep me')");
    db.Execute("PRAGMA user_version = 1");
    return true;
}

// The case applies only to root. An ordinary user's chown fails; a test already running as kNobody
// would succeed in giving the file to itself, which makes it no foreign file, and the geteuid
// check rules that out.
bool OthersFile(const std::filesystem::path& file) {
    std::ofstream(file) << "";
    return chown(file.c_str(), kNobody, kNobody) == 0 && geteuid() == 0;
}

// A symbolic link to another user's empty file: SQLite would take it for a new store.
bool LinkToOthersFile(const std::filesystem::path& file) {
    const auto target = file.parent_path() / "victim";
    std::ofstream(target) << "";
    std::filesystem::create_symlink(target, file);
    // The link has to be refused whoever owns its target, so a failed chown does not skip the
    // case. Comparing and casting uses the result, which some C libraries mark as one that must
    // not be ignored.
    static_cast<void>(chown(target.c_str(), kNobody, kNobody) == 0);  // where root can
    return true;
}

// The target does not exist. Should SQLite open the file through the link, it would create the
// target, and Snapshot would then list a new name.
bool DanglingLink(const std::filesystem::path& file) {
    std::filesystem::create_symlink(file.parent_path() / "created-through-the-link", file);
    return true;
}

// In the list of cases below, Folder means this function; inside the ResultStore tests the same
// name means the fixture's member.
bool Folder(const std::filesystem::path& file) {
    std::filesystem::create_directory(file);
    return true;
}

// Takes the parameter through WithParamInterface, because ResultStore already derives from Test
// and TestWithParam would bring in a second Test base.
class ForeignStore : public ResultStore, public ::testing::WithParamInterface<Foreign> {};

// Everything at the file's place, the link's target included, keeps its bytes and its mode.
std::string Snapshot(const std::filesystem::path& folder) {
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        struct stat status {};
        // lstat describes a link itself, where stat would describe its target and fail for a
        // dangling one.
        lstat(entry.path().c_str(), &status);
        // One line per entry: name, mode, owner, contents. A store with mode 0600 appears as
        // "results.sqlite 33152", since the mode includes the file type: octal 100600 is 33152.
        // Contents are read only from regular files; is_regular_file follows links, hence the
        // extra is_symlink test. A link's target lying in the same folder has a line of its own.
        all += entry.path().filename().string() + " " + std::to_string(status.st_mode) + " " +
               std::to_string(status.st_uid) + " " +
               (entry.is_regular_file() && !entry.is_symlink() ? Bytes(entry.path()) : "") + "\n";
    }
    return all;
}

TEST_P(ForeignStore, IsReportedAndLeftAsItIs) {
    std::filesystem::create_directories(Store().parent_path(), ignoredError_);
    // Gives the folder a fixed mode whatever the umask of the test's process.
    chmod(Store().parent_path().c_str(), 0700);
    if (!GetParam().make(Store())) GTEST_SKIP() << "needs root to give a file to another user";
    // Taken after make has put the file there and before the program touches it. A log, index or
    // link target created later would change the text as surely as altered bytes.
    const std::string before = Snapshot(Store().parent_path());

    history::RunRecord run = SampleRun(100);
    const auto saved = history::SaveRun(Store(), run);
    EXPECT_FALSE(saved.saved);
    EXPECT_NE(saved.warning.find(Store().string()), std::string::npos) << saved.warning;
    EXPECT_NE(saved.warning.find(GetParam().cause), std::string::npos) << saved.warning;

    const auto loaded = history::LoadRuns(Store());
    EXPECT_TRUE(loaded.runs.empty());
    EXPECT_NE(loaded.warning.find(GetParam().cause), std::string::npos) << loaded.warning;

    EXPECT_EQ(Snapshot(Store().parent_path()), before) << "something was changed";
}

// The third member is looked for both in the warning of the save and in that of the load, so a
// change to the program's wording has to be made here as well.
INSTANTIATE_TEST_SUITE_P(
    Files, ForeignStore,
    ::testing::Values(Foreign{"Corrupt", Garbage, "not a database"},
                      Foreign{"Newer", NewerSchema, "newer version"},
                      Foreign{"OtherProgram", OtherProgram, "not a Kestrovia"},
                      Foreign{"OtherProgramAtOurVersion", OtherProgramAtOurVersion,
                              "not a Kestrovia"},
                      Foreign{"AnotherUsersFile", OthersFile, "belongs to another user"},
                      Foreign{"SymbolicLink", LinkToOthersFile, "symbolic link"},
                      Foreign{"DanglingLink", DanglingLink, "symbolic link"},
                      Foreign{"Folder", Folder, "is a folder"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(ResultStore, NewStoreAndFolderArePrivate) {
    SaveOne(100);
    struct stat status {};
    ASSERT_EQ(stat(Store().c_str(), &status), 0);
    // st_mode also holds the file type, so a private regular file is 0100600; the mask leaves the
    // 0600 to compare.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(Store().parent_path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // A store an earlier version left readable by everyone is made private by the next save.
    chmod(Store().c_str(), 0644);
    // The folder is loosened as well as the file, so that the second save has to correct both.
    chmod(Store().parent_path().c_str(), 0755);
    SaveOne(101);
    ASSERT_EQ(stat(Store().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(Store().parent_path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

// The committed fixture was written by the version-1 program: four runs on two machines (the
// first three with two instances per multi-thread test, the last with one), ids 1 to 4.
TEST_F(ResultStore, AVersionOneStoreIsReadAsItIsAndUpgradedByTheNextSave) {
    // copy_file does not create missing folders, and no save has made this one yet.
    std::filesystem::create_directories(Store().parent_path());
    std::filesystem::copy_file(
        std::filesystem::path(KESTROVIA_FIXTURES) / "history" / "results-v1.sqlite", Store());
    // Kept to show that LoadRuns leaves the old file as it is, down to the byte; only the save
    // further down may change it.
    const std::string original = Bytes(Store());

    const auto before = history::LoadRuns(Store());
    ASSERT_EQ(before.warning, "");
    ASSERT_EQ(before.runs.size(), 4u);
    EXPECT_EQ(Bytes(Store()), original) << "reading must not upgrade the store";

    history::RunRecord added = SampleRun(130);
    // A value with an exact binary form, so it can be compared with == after going through the
    // database.
    added.coreClockMhz = 3456.5;
    const auto saved = history::SaveRun(Store(), added);
    ASSERT_TRUE(saved.saved) << saved.warning;

    const auto after = history::LoadRuns(Store());
    ASSERT_EQ(after.warning, "");
    ASSERT_EQ(after.runs.size(), 5u);
    // Bounded by the four runs read before the upgrade; the fifth, the one just saved, has a clock
    // and is checked separately.
    for (std::size_t i = 0; i < before.runs.size(); ++i) {
        const history::RunRecord& was = before.runs[i];
        const history::RunRecord& is = after.runs[i];
        EXPECT_EQ(is.id, was.id);
        EXPECT_EQ(is.finishedAt, was.finishedAt);
        EXPECT_EQ(is.source, was.source);
        EXPECT_EQ(is.machine.processorName, was.machine.processorName);
        EXPECT_EQ(is.machine.physicalMemory, was.machine.physicalMemory);
        EXPECT_EQ(is.totalScore, was.totalScore);
        EXPECT_EQ(is.mtInstances, was.mtInstances);
        EXPECT_EQ(is.workloads.size(), was.workloads.size());
        EXPECT_FALSE(is.coreClockMhz.has_value()) << "version 1 did not measure the clock";
    }
    EXPECT_EQ(before.runs[2].machine.processorName, "Other CPU");
    EXPECT_EQ(before.runs[3].mtInstances, 1);
    // The upgrade keeps ids 1 to 4, and the new run carries on from them.
    EXPECT_EQ(after.runs[4].id, 5);
    EXPECT_EQ(after.runs[4].coreClockMhz, 3456.5);

    history::Database db(Store(), history::Database::Mode::ReadOnly, 0ms);
    history::Statement version = db.Prepare("PRAGMA user_version");
    ASSERT_TRUE(version.Step());
    // Compared with the program's own constant, so this check keeps its meaning when the schema
    // number is raised.
    EXPECT_EQ(version.Integer(0), history::kStoreSchema);
}

// A number the store cannot have come from this program: refused, never wrapped into another.
TEST_F(ResultStore, ImpossibleNumbersAreRefused) {
    // The statement that damages a stored value, and the words by which the warning must name that
    // value.
    struct Case {
        const char* update;
        const char* named;
    };
    // Cut to 32 bits, 99999999999 would become a plausible 1215752191 and 4294967296 (two to the
    // 32nd) would become 0; -1 read as an unsigned 64-bit size would be enormous. The two text
    // cases put words where a number belongs, the second with escape characters that a terminal
    // would obey if the warning repeated them.
    for (const Case& c :
         {Case{"UPDATE runs SET logical_processors = 99999999999", "number of processors"},
          Case{"UPDATE runs SET physical_memory = -1", "memory size"},
          Case{"UPDATE runs SET total_score = 'many'", "total score"},
          Case{"UPDATE runs SET total_score = char(27) || ']0;owned' || char(7) || char(27) || "
               "'[2J'",
               "total score"},
          Case{"UPDATE workloads SET ms = 4294967296", "time"}}) {
        // A store for each case, since the damage of an earlier one would otherwise still be there
        // and could be what the warning names.
        TempFolder temp;
        history::RunRecord run = SampleRun(100);
        ASSERT_TRUE(history::SaveRun(temp.Store(), run).saved);
        // The Database is a temporary, destroyed at the end of this statement, so its connection
        // is closed before LoadRuns opens the store.
        history::Database(temp.Store(), history::Database::Mode::ReadWrite, 0ms).Execute(c.update);
        const auto loaded = history::LoadRuns(temp.Store());
        EXPECT_TRUE(loaded.runs.empty()) << c.update;
        EXPECT_NE(loaded.warning.find(c.named), std::string::npos)
            << c.update << ": " << loaded.warning;
        // Counts control characters, which must not reach the warning from the stored text. The
        // parameter is unsigned because a plain char may be signed, and bytes of UTF-8 text from
        // 0x80 up would then be negative and counted as below 0x20.
        EXPECT_EQ(std::count_if(loaded.warning.begin(), loaded.warning.end(),
                                [](unsigned char ch) { return ch < 0x20 || ch == 0x7F; }),
                  0)
            << c.update;
    }
}

TEST_F(ResultStore, ViewsReadOnlyWhatTheyShow) {
    for (std::int32_t total : {100, 200, 300, 400}) SaveOne(total);
    // Saved last and on a different machine, so it is the newest run of all but has no part in the
    // first machine's figures.
    history::RunRecord other = SampleRun(900, {"Other CPU", 8, 1ULL << 34, ""});
    ASSERT_TRUE(history::SaveRun(Store(), other).saved);

    std::vector<std::int32_t> newest;
    // The callback is called once for each run, newest first, so a limit of 3 picks 900, 400 and
    // 300 out of the five. The returned string is empty when reading worked.
    EXPECT_EQ(history::ReadNewestRuns(
                  Store(), 3, [&](const history::RunRecord& r) { newest.push_back(r.totalScore); }),
              "");
    EXPECT_EQ(newest, (std::vector<std::int32_t>{900, 400, 300}));
    // With nullopt in place of a number there is no limit.
    std::size_t all = 0;
    EXPECT_EQ(
        history::ReadNewestRuns(Store(), std::nullopt, [&](const history::RunRecord&) { ++all; }),
        "");
    EXPECT_EQ(all, 5u);

    // The tooltip's median: this machine's runs but the one just saved.
    history::MachineMedian median;
    // Run 4, with total 400, is left out by its id and the run of 900 by its machine. That leaves
    // 100, 200 and 300, whose median is 200; with 400 among them there would be four runs.
    EXPECT_EQ(history::ReadTotalMedian(Store(), history_records::MachineA(), 4, median), "");
    EXPECT_EQ(median.runs, 3);
    EXPECT_EQ(median.totalMedian, 200);

    history::Comparison comparison;
    EXPECT_EQ(history::ReadComparison(Store(), comparison), "");
    ASSERT_TRUE(comparison.last);
    EXPECT_EQ(comparison.last->totalScore, 900);
    // The newest run is the only one of its machine, so the four before it do not count as earlier
    // runs to compare with.
    EXPECT_EQ(comparison.earlierRuns, 0);
}

// Permissions do not bind root, so the check runs in a child process that is "nobody" when the
// tests run as root. The child's exit code says which step failed.
int ReadOnlyStoreSteps() {
    // An array and not a pointer to a literal, because mkdtemp writes the folder's real name over
    // the X characters. The folder is made after the change of user, so the child owns it and may
    // change its mode.
    char pattern[] = "/tmp/kestrovia-readonly-XXXXXX";
    if (!mkdtemp(pattern)) return 10;
    const std::filesystem::path folder = pattern;
    const auto store = folder / "kestrovia" / "results.sqlite";
    history::RunRecord run = SampleRun(100);
    if (!history::SaveRun(store, run).saved) return 11;
    // Write permission is taken away only after the first save, which needs it to create the
    // store.
    chmod(store.c_str(), 0400);
    chmod(store.parent_path().c_str(), 0500);
    int failed = 0;
    history::RunRecord refused = SampleRun(200);
    const auto outcome = history::SaveRun(store, refused);
    // The steps go on after a failure so that the folder is still removed at the end; a later
    // failure replaces this code.
    if (outcome.saved || outcome.warning.find(store.string()) == std::string::npos) failed = 12;
    const auto loaded = history::LoadRuns(store);
    if (!loaded.warning.empty()) {
        std::fprintf(stderr, "%s\n", loaded.warning.c_str());
        failed = 13;
    } else if (loaded.runs.size() != 1 || loaded.runs[0].totalScore != 100) {
        failed = 14;
    }
    // Entries can be removed only from a folder that may be written, so the permission returns
    // before remove_all.
    chmod(store.parent_path().c_str(), 0700);
    std::filesystem::remove_all(folder);
    return failed;
}

TEST(ResultStoreReadOnly, AFolderNobodyMayWriteIsStillRead) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first: once the user is no longer root, setgid would be refused.
        // The child leaves by _exit throughout, so that it does not run the exit handlers and
        // destructors of the test program it was copied from.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(2);
        if (access("/tmp", W_OK) != 0) _exit(3);
        _exit(ReadOnlyStoreSteps());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code has a meaning only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "12: saved into it, 13: not read, 14: read wrong";
}

TEST_F(ResultStore, FolderThatCannotBeMadeGivesAWarning) {
    // A file where the folder should be stops even a privileged user.
    std::ofstream(Folder() / "kestrovia") << "in the way";
    history::RunRecord run = SampleRun(100);
    const auto outcome = history::SaveRun(Store(), run);
    EXPECT_FALSE(outcome.saved);
    EXPECT_NE(outcome.warning.find("is not a folder"), std::string::npos) << outcome.warning;
    // The file in the way must survive; the save may not clear it to make room for its folder.
    EXPECT_EQ(Bytes(Folder() / "kestrovia"), "in the way");
}

// Image-based systems make /home a link, and a user may link the data folder or the store's own
// folder elsewhere: links among the folders are followed, for saving and reading alike. `link`
// names the folder (under the test's own) made a link to a real folder beside it.
class LinkedFolder : public ::testing::TestWithParam<const char*> {};

TEST_P(LinkedFolder, IsFollowedWhereTheStoreIsSavedAndRead) {
    TempFolder temp;
    // With "home" the store ends up in real/kestrovia, as the link is above the store's folder.
    // With "home/kestrovia" the folder home is real and the store lies directly in real.
    const std::filesystem::path link = temp.Path() / GetParam();
    std::filesystem::create_directories(temp.Path() / "real");
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_directory_symlink(temp.Path() / "real", link);
    const std::filesystem::path store = temp.Path() / "home" / "kestrovia" / "results.sqlite";
    history::RunRecord run = SampleRun(321);
    const auto saved = history::SaveRun(store, run);
    ASSERT_TRUE(saved.saved) << saved.warning;
    const history::LoadOutcome loaded = history::LoadRuns(store);
    EXPECT_EQ(loaded.warning, "");
    ASSERT_EQ(loaded.runs.size(), 1u);
    EXPECT_EQ(loaded.runs[0].totalScore, 321);
}

// The names come from the index because the second parameter contains a slash, which a test name
// may not.
INSTANTIATE_TEST_SUITE_P(Links, LinkedFolder, ::testing::Values("home", "home/kestrovia"),
                         [](const auto& c) { return c.index == 0 ? "Home" : "StoreFolder"; });

// Only a link that stands for the store file itself is refused, and the warning says so.
TEST_F(ResultStore, ALinkForTheStoreFileItselfIsRefusedSayingWhy) {
    SaveOne(100);
    // In a folder of its own, so that the link can have the store's usual file name.
    const std::filesystem::path link = Folder() / "link" / "results.sqlite";
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_symlink(Store(), link);
    history::RunRecord run = SampleRun(200);
    const auto outcome = history::SaveRun(link, run);
    EXPECT_FALSE(outcome.saved);
    EXPECT_NE(outcome.warning.find("it is a symbolic link"), std::string::npos) << outcome.warning;
    const history::LoadOutcome loaded = history::LoadRuns(link);
    EXPECT_NE(loaded.warning.find("it is a symbolic link"), std::string::npos) << loaded.warning;
    // Read by its real path: the run of 100 is still the only one, so nothing was saved through
    // the link.
    EXPECT_EQ(history::LoadRuns(Store()).runs.size(), 1u);
}

// Something that is not a file where SQLite keeps the store's log or its index keeps every save
// from the store: the warning names it, and the store keeps its runs.
struct CompanionCase {
    // The suffix is added to the store's path to get the companion's, and said is what the warning
    // must state after "is".
    const char* name;
    const char* suffix;
    void (*make)(const std::filesystem::path& path);
    const char* said;
};

class CompanionFile : public ::testing::TestWithParam<CompanionCase> {};

TEST_P(CompanionFile, ThatIsNoFileIsNamedWhenASaveFails) {
    TempFolder temp;
    history::RunRecord first = SampleRun(100);
    ASSERT_TRUE(history::SaveRun(temp.Store(), first).saved);
    // Joined as text, giving results.sqlite-wal beside the store; the path operator / would name
    // something inside it.
    const std::filesystem::path companion = temp.Store().native() + GetParam().suffix;
    // The creating calls fail if the name is taken, so anything there goes first; removing a name
    // that does not exist is no error.
    std::filesystem::remove(companion);
    // Done only after the first save, which had to succeed for there to be a store whose second
    // save can fail.
    GetParam().make(companion);
    history::RunRecord second = SampleRun(200);
    const auto outcome = history::SaveRun(temp.Store(), second);
    EXPECT_FALSE(outcome.saved);
    EXPECT_NE(outcome.warning.find(companion.string() + " is " + GetParam().said),
              std::string::npos)
        << outcome.warning;
}

// The lambdas capture nothing, so they convert to the plain function pointer that CompanionCase
// holds.
INSTANTIATE_TEST_SUITE_P(Kinds, CompanionFile,
                         ::testing::Values(CompanionCase{"LogIsALink", "-wal",
                                                         [](const std::filesystem::path& p) {
                                                             std::filesystem::create_symlink(
                                                                 p.parent_path() / "elsewhere", p);
                                                         },
                                                         "a symbolic link"},
                                           CompanionCase{"LogIsAFolder", "-wal",
                                                         [](const std::filesystem::path& p) {
                                                             std::filesystem::create_directory(p);
                                                         },
                                                         "a folder"},
                                           CompanionCase{"IndexIsAFifo", "-shm",
                                                         [](const std::filesystem::path& p) {
                                                             // ASSERT_EQ may be used here because the lambda
                                                             // returns void. It ends only the lambda; the test
                                                             // itself goes on.
                                                             ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
                                                         },
                                                         "not a regular file"}),
                         [](const auto& c) { return std::string(c.param.name); });

// Both inputs are passed as arguments, so the cases need not change the environment of the test
// process. A null pointer is allowed for either.
struct PathCase {
    const char* xdg;
    const char* home;
    const char* expected;
};

class StorePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(StorePath, FollowsTheDataHome) {
    // The qualification is needed, since StorePath alone means the fixture class here.
    EXPECT_EQ(history::StorePath(GetParam().xdg, GetParam().home).string(), GetParam().expected);
}

// An absolute xdg wins over home. Without a usable one the path is built from home with
// .local/share added, as for "data", which is relative.
INSTANTIATE_TEST_SUITE_P(
    Environment, StorePath,
    ::testing::Values(PathCase{"/data", "/home/u", "/data/kestrovia/results.sqlite"},
                      PathCase{nullptr, "/home/u", "/home/u/.local/share/kestrovia/results.sqlite"},
                      PathCase{"", "/home/u", "/home/u/.local/share/kestrovia/results.sqlite"},
                      // A relative XDG_DATA_HOME is invalid and ignored.
                      PathCase{"data", "/home/u", "/home/u/.local/share/kestrovia/results.sqlite"},
                      PathCase{nullptr, nullptr, ""}));

}  // namespace
