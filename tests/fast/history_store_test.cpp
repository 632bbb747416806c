#include <sqlite3.h>
#include <unistd.h>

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

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ResultStore : public ::testing::Test {
protected:
    std::filesystem::path Folder() const { return temp_.Path(); }
    std::filesystem::path Store() const { return temp_.Store(); }

    history::RunRecord SaveOne(std::int32_t total) {
        history::RunRecord run = SampleRun(total);
        const auto outcome = history::SaveRun(Store(), run);
        EXPECT_TRUE(outcome.saved) << outcome.warning;
        return run;
    }

private:
    TempFolder temp_;
};

TEST_F(ResultStore, KeepsEveryMemberOfARun) {
    history::RunRecord first = SaveOne(100);
    // Quotes and SQL in a text reach the store as data.
    history::RunRecord odd = SampleRun(7, {"Odd 'CPU'); DROP TABLE runs; --", 4, 1, "6.1.0"});
    odd.source = "window";
    ASSERT_TRUE(history::SaveRun(Store(), odd).saved);

    const auto loaded = history::LoadRuns(Store());
    ASSERT_EQ(loaded.warning, "");
    ASSERT_EQ(loaded.runs.size(), 2u);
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
}

TEST_F(ResultStore, AbsentStoreHoldsNoRunsAndIsNotCreatedByReading) {
    const auto loaded = history::LoadRuns(Store());
    EXPECT_EQ(loaded.warning, "");
    EXPECT_TRUE(loaded.runs.empty());
    EXPECT_FALSE(std::filesystem::exists(Store()));
}

TEST_F(ResultStore, TwoWritersFinishingTogetherBothLand) {
    constexpr int kEach = 25;
    std::vector<std::string> warnings;
    std::mutex warningsLock;
    const auto writer = [&](std::int32_t base) {
        for (int i = 0; i < kEach; ++i) {
            history::RunRecord run = SampleRun(base + i);
            const auto outcome = history::SaveRun(Store(), run);  // a connection of its own each time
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
    EXPECT_TRUE(warnings.empty()) << warnings.front();

    const auto loaded = history::LoadRuns(Store());
    ASSERT_EQ(loaded.warning, "");
    ASSERT_EQ(loaded.runs.size(), std::size_t(2 * kEach));
    for (const auto& run : loaded.runs) EXPECT_EQ(run.workloads.size(), 3u);
}

TEST_F(ResultStore, HeldByAnotherProgramGivesAWarningAndKeepsItsRuns) {
    SaveOne(100);
    history::Database holder(Store(), history::Database::Mode::ReadWrite, 0ms);
    holder.Execute("BEGIN EXCLUSIVE");

    history::RunRecord run = SampleRun(200);
    const auto outcome = history::SaveRun(Store(), run, 50ms);
    EXPECT_FALSE(outcome.saved);
    EXPECT_NE(outcome.warning.find(Store().string()), std::string::npos) << outcome.warning;
    EXPECT_NE(outcome.warning.find("another program"), std::string::npos) << outcome.warning;

    holder.Execute("COMMIT");
    const auto loaded = history::LoadRuns(Store());
    ASSERT_EQ(loaded.runs.size(), 1u);
    EXPECT_EQ(loaded.runs[0].totalScore, 100);
}

// Files the program must neither write into nor replace.
struct Foreign {
    const char* name;
    void (*make)(const std::filesystem::path& file);
    const char* cause;  // part of the warning
};

void Garbage(const std::filesystem::path& file) {
    std::ofstream(file, std::ios::binary) << std::string(8192, 'x') << "results of last week";
}

void NewerSchema(const std::filesystem::path& file) {
    history::Database db(file, history::Database::Mode::ReadWriteCreate, 0ms);
    db.Execute("CREATE TABLE runs (id INTEGER PRIMARY KEY, later TEXT)");
    db.Execute("PRAGMA user_version = 99");
}

void OtherProgram(const std::filesystem::path& file) {
    history::Database db(file, history::Database::Mode::ReadWriteCreate, 0ms);
    db.Execute("CREATE TABLE notes (text TEXT)");
}

class ForeignStore : public ResultStore, public ::testing::WithParamInterface<Foreign> {};

TEST_P(ForeignStore, IsReportedAndLeftAsItIs) {
    std::filesystem::create_directories(Store().parent_path());
    GetParam().make(Store());
    const std::string before = Bytes(Store());

    history::RunRecord run = SampleRun(100);
    const auto saved = history::SaveRun(Store(), run);
    EXPECT_FALSE(saved.saved);
    EXPECT_NE(saved.warning.find(Store().string()), std::string::npos) << saved.warning;
    EXPECT_NE(saved.warning.find(GetParam().cause), std::string::npos) << saved.warning;

    const auto loaded = history::LoadRuns(Store());
    EXPECT_TRUE(loaded.runs.empty());
    EXPECT_NE(loaded.warning.find(GetParam().cause), std::string::npos) << loaded.warning;

    EXPECT_TRUE(Bytes(Store()) == before) << "the file was changed";
}

INSTANTIATE_TEST_SUITE_P(Files, ForeignStore,
                         ::testing::Values(Foreign{"Corrupt", Garbage, "not a database"},
                                           Foreign{"Newer", NewerSchema, "newer version"},
                                           Foreign{"OtherProgram", OtherProgram, "not a Kestrovia"}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(ResultStore, ReadOnlyFolderKeepsWhatItHoldsAndStillReads) {
    SaveOne(100);
    std::filesystem::permissions(Store(), std::filesystem::perms::owner_read);
    std::filesystem::permissions(Store().parent_path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (access(Store().parent_path().c_str(), W_OK) == 0) GTEST_SKIP() << "permissions do not bind this user";

    history::RunRecord run = SampleRun(200);
    const auto outcome = history::SaveRun(Store(), run);
    EXPECT_FALSE(outcome.saved);
    EXPECT_NE(outcome.warning.find(Store().string()), std::string::npos) << outcome.warning;

    const auto loaded = history::LoadRuns(Store());
    EXPECT_EQ(loaded.warning, "");
    ASSERT_EQ(loaded.runs.size(), 1u);
    EXPECT_EQ(loaded.runs[0].totalScore, 100);
}

TEST_F(ResultStore, FolderThatCannotBeMadeGivesAWarning) {
    // A file where the folder should be stops even a privileged user.
    std::ofstream(Folder() / "kestrovia") << "in the way";
    history::RunRecord run = SampleRun(100);
    const auto outcome = history::SaveRun(Store(), run);
    EXPECT_FALSE(outcome.saved);
    EXPECT_NE(outcome.warning.find("cannot create its folder"), std::string::npos) << outcome.warning;
    EXPECT_EQ(Bytes(Folder() / "kestrovia"), "in the way");
}

struct PathCase {
    const char* xdg;
    const char* home;
    const char* expected;
};

class StorePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(StorePath, FollowsTheDataHome) {
    EXPECT_EQ(history::StorePath(GetParam().xdg, GetParam().home).string(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environment, StorePath,
    ::testing::Values(PathCase{"/data", "/home/u", "/data/kestrovia/results.sqlite"},
                      PathCase{nullptr, "/home/u", "/home/u/.local/share/kestrovia/results.sqlite"},
                      PathCase{"", "/home/u", "/home/u/.local/share/kestrovia/results.sqlite"},
                      // A relative XDG_DATA_HOME is invalid and ignored.
                      PathCase{"data", "/home/u", "/home/u/.local/share/kestrovia/results.sqlite"},
                      PathCase{nullptr, nullptr, ""}));

}  // namespace
