#include "platform/machine_identity.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <optional>
#include <string>

#include "app/results/this_machine.h"
#include "history/compare.h"
#include "history/result_store.h"
#include "support/bounded_wait.h"
#include "support/child_process.h"
#include "support/history_records.h"

namespace {

// The machine id as systemd writes it, in upper case here to show that case does not matter.
const std::string kFixtureId = std::string(KESTROVIA_FIXTURES) + "/machine-id";

class MachineIdentity : public ::testing::Test {
  protected:
    ~MachineIdentity() override { platform::SetMachineIdPath({}); }

    const std::filesystem::path& Folder() const { return temp_.Path(); }

    std::string Written(const std::string& text) {
        const auto file = temp_.Path() / "machine-id";
        std::ofstream(file) << text;
        return file.string();
    }

  private:
    TempFolder temp_;
};

TEST_F(MachineIdentity, RunsCarryTheHostNameAndAHashThatHidesTheId) {
    platform::SetMachineIdPath(kFixtureId);
    const history::Machine machine = ThisMachine();
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(machine.hostName, host);
    // HMAC-SHA-256 keyed with the id over the program's own text, as Python's hmac module gives it.
    EXPECT_EQ(machine.machineId, "5fd786cd671e24fb");
    EXPECT_EQ(MachineIdHash("4e1b3c2d5a6f70819293a4b5c6d7e8f9"), machine.machineId);
    EXPECT_NE(MachineIdHash("4e1b3c2d5a6f70819293a4b5c6d7e8fa"), machine.machineId);
}

TEST_F(MachineIdentity, NoHashWhereTheIdCannotBeRead) {
    for (const std::string& path :
         {Written("uninitialized\n"), Written(""), Written(std::string(32, '0') + "\n"),
          Written("4e1b3c2d5a6f70819293a4b5c6d7e8f\n"), Written("4e1b3c2d5a6f70819293a4b5c6d7e8fg"),
          (std::filesystem::temp_directory_path() / "kestrovia-no-such-machine-id").string()}) {
        platform::SetMachineIdPath(path);
        EXPECT_FALSE(platform::ReadMachineId()) << path;
        EXPECT_EQ(ThisMachine().machineId, "") << path;
    }
    platform::SetMachineIdPath(Written("4e1b3c2d5a6f70819293a4b5c6d7e8f9"));  // without a newline
    EXPECT_EQ(platform::ReadMachineId(), "4e1b3c2d5a6f70819293a4b5c6d7e8f9");
}

// A machine id that is a fifo (or anything but a regular file) has no id to give: the run goes on
// without one rather than waiting for a writer that never comes.
TEST_F(MachineIdentity, AFifoInTheIdsPlaceIsUnreadableAndWaitsForNothing) {
    const std::string fifo = (Folder() / "machine-id").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    platform::SetMachineIdPath(fifo);
    std::optional<std::string> id = std::string("not read");
    history::Machine machine;
    EXPECT_TRUE(EndsWithin(
        [&] {
            id = platform::ReadMachineId();
            machine = ThisMachine();
        },
        [&] { LetFifoReaderGo(fifo); }))
        << "the machine id was waited for";
    EXPECT_FALSE(id);
    EXPECT_EQ(machine.machineId, "");
}

struct NamedHost {
    const char* name;
    std::string set;       // as sethostname is given it
    std::string recorded;  // as a run carries it
};

// What ThisMachine records on a host named `name`, asked in a child process with a host name of its
// own; nullopt when no such namespace can be made here.
std::optional<std::string> RecordedHostName(const std::string& name) {
    const ChildEnd end = InChild(
        [&] {
            if (unshare(CLONE_NEWUTS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWUTS) != 0) _exit(77);
            if (sethostname(name.data(), name.size()) != 0) _exit(77);
            const std::string recorded = ThisMachine().hostName;
            if (write(STDOUT_FILENO, recorded.data(), recorded.size()) != ssize_t(recorded.size()))
                _exit(1);
        },
        STDOUT_FILENO);
    if (ExitCode(end) == 77) return std::nullopt;
    EXPECT_EQ(ExitCode(end), 0);
    return end.said;
}

class HostNames : public ::testing::TestWithParam<NamedHost> {};

// The kernel's longest name is kept whole, and a name that is not UTF-8 is made UTF-8 once, where
// it is read, so that the store, the JSON, the listing and the metrics labels all say the same.
TEST_P(HostNames, IsRecordedWholeAsUtf8) {
    const auto recorded = RecordedHostName(GetParam().set);
    if (!recorded) GTEST_SKIP() << "no host name namespace here";
    EXPECT_EQ(*recorded, GetParam().recorded);
}

const std::string kReplaced = "\xEF\xBF\xBD";

INSTANTIATE_TEST_SUITE_P(Names, HostNames,
                         ::testing::Values(NamedHost{"Plain", "web-1", "web-1"},
                                           NamedHost{"TheLongest", std::string(HOST_NAME_MAX, 'w'),
                                                     std::string(HOST_NAME_MAX, 'w')},
                                           NamedHost{"NotUtf8", "web-\xFF\xFE-1",
                                                     "web-" + kReplaced + kReplaced + "-1"},
                                           NamedHost{"Utf8", "caf\xC3\xA9", "caf\xC3\xA9"}),
                         [](const auto& c) { return std::string(c.param.name); });

// Two servers of one make are two machines; a run stored before ids were kept still compares with
// either, by its description.
TEST_F(MachineIdentity, IdenticalServersAreToldApartInTheStore) {
    TempFolder temp;
    history::Machine one = history_records::MachineA(), two = one;
    one.hostName = "web-1";
    one.machineId = "00000000000000a1";
    two.hostName = "web-2";
    two.machineId = "00000000000000b2";
    history::RunRecord old = history_records::SampleRun(100);
    ASSERT_TRUE(history::SaveRun(temp.Store(), old).saved);
    const std::vector<std::pair<history::Machine, std::int32_t>> runs{
        {two, 500}, {one, 110}, {two, 520}, {one, 120}};
    for (const auto& [machine, total] : runs) {
        history::RunRecord run = history_records::SampleRun(total, machine);
        ASSERT_TRUE(history::SaveRun(temp.Store(), run).saved);
    }
    const auto loaded = history::LoadRuns(temp.Store());
    ASSERT_EQ(loaded.runs.size(), 5u);
    EXPECT_EQ(loaded.runs[0].machine.machineId, "");
    EXPECT_EQ(loaded.runs[1].machine.hostName, "web-2");
    EXPECT_EQ(loaded.runs[1].machine.machineId, "00000000000000b2");

    history::Comparison comparison;
    ASSERT_EQ(history::ReadComparison(temp.Store(), comparison), "");
    EXPECT_EQ(comparison.earlierRuns, 2) << "web-1's earlier run and the run without an id";
    EXPECT_DOUBLE_EQ(*comparison.rows.back().earlierMedian, 105);
}

}  // namespace
