#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/documents/fleet_listing.h"
#include "history/fleet.h"
#include "history/result_store.h"
#include "support/history_records.h"

namespace {

history::Machine Server(int number, const char* processor = "Test CPU 3000") {
    history::Machine machine = history_records::MachineA();
    machine.processorName = processor;
    machine.hostName = "web-" + std::to_string(number);
    char id[17];
    std::snprintf(id, sizeof id, "%016x", number);
    machine.machineId = id;
    return machine;
}

// Run-to-run noise of about 1% around `level`, the same pattern on every machine.
std::vector<std::int32_t> Runs(double level) {
    std::vector<std::int32_t> totals;
    for (const double noise : {0.0, 0.008, -0.006, 0.011, -0.009, 0.003})
        totals.push_back(std::int32_t(level * (1 + noise)));
    return totals;
}

// A small fleet in a real store: twelve servers of one model whose levels differ by up to 2%, one
// of them 7% slower, and one 3% slower; a server of another model alone; a machine from before
// ids were kept, and its same description after an update that changed the memory total a little.
TEST(Fleet, FlagsTheServerSlowForItsModelAndOnlyIt) {
    TempFolder temp;
    std::vector<history::RunRecord> runs;
    for (int n = 1; n <= 12; ++n) {
        const double level = n == 5 ? 930 : n == 9 ? 970 : 990 + 2 * n;
        for (const std::int32_t total : Runs(level))
            runs.push_back(history_records::SampleRun(total, Server(n)));
    }
    for (const std::int32_t total : Runs(700))
        runs.push_back(history_records::SampleRun(total, Server(20, "Other CPU 100")));
    history::Machine old = history_records::MachineA();
    old.processorName = "Old CPU";
    runs.push_back(history_records::SampleRun(400, old));
    old.physicalMemory -= 12 << 10;
    runs.push_back(history_records::SampleRun(420, old));
    runs.back().importedAt = "2026-12-17T00:00:00Z";
    for (history::RunRecord& run : runs) ASSERT_TRUE(history::SaveRun(temp.Store(), run).saved);

    std::vector<history::FleetRow> rows;
    ASSERT_EQ(history::ReadFleet(temp.Store(), rows), "");
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[0].machine.hostName, "web-5");
    EXPECT_TRUE(rows[0].slowForModel);
    EXPECT_EQ(rows[0].runs, 6);
    EXPECT_EQ(rows[0].modelMachines, 11);
    EXPECT_EQ(rows[0].difference->verdict, history::Verdict::Slower);
    EXPECT_EQ(rows[0].difference->rule, history::NoiseRule::Normal);  // 6 against 66 runs
    EXPECT_LT(*rows[0].difference->pValue, 0.05);
    EXPECT_NEAR(*rows[0].ratio, 930.0 / 1003, 0.01);
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_FALSE(rows[i].slowForModel) << i;
    // Significantly slower, but within the 5% that machines of one model differ by.
    const auto nine = std::find_if(rows.begin(), rows.end(),
                                   [](const auto& row) { return row.machine.hostName == "web-9"; });
    ASSERT_NE(nine, rows.end());
    EXPECT_EQ(nine->difference->verdict, history::Verdict::Slower);
    EXPECT_GT(*nine->ratio, history::kSlowForModel);
    EXPECT_EQ(nine - rows.begin(), 1) << "the next lowest ratio";

    const auto alone = std::find_if(rows.begin(), rows.end(), [](const auto& row) {
        return row.machine.processorName == "Other CPU 100";
    });
    ASSERT_NE(alone, rows.end());
    EXPECT_EQ(alone->modelMachines, 0);
    EXPECT_FALSE(alone->ratio);
    EXPECT_FALSE(alone->difference);

    const auto older = std::find_if(rows.begin(), rows.end(), [](const auto& row) {
        return row.machine.processorName == "Old CPU";
    });
    ASSERT_NE(older, rows.end());
    EXPECT_EQ(older->runs, 2) << "one machine by its description";
    EXPECT_DOUBLE_EQ(older->totals.median, 410);
    EXPECT_FALSE(older->imported) << "one of its runs was made here";

    std::string text;
    for (const std::string& line : FleetLines(rows)) text += line + "\n";
    EXPECT_NE(text.find("14, 1 is slow for its model"), std::string::npos) << text;
    std::size_t flags = 0;
    for (auto at = text.find(kSlowForModelText); at != std::string::npos;
         at = text.find(kSlowForModelText, at + 1))
        ++flags;
    EXPECT_EQ(flags, 2u) << "the heading and web-5's row\n" << text;
}

// Two servers are too few for the rank test: the range rule decides, and says so.
TEST(Fleet, FewRunsUseTheRangeRule) {
    history::FleetBuilder builder;
    for (const auto& [number, total] :
         std::vector<std::pair<int, std::int32_t>>{{1, 1000}, {1, 1010}, {2, 900}, {3, 1005}}) {
        builder.Add(history_records::SampleRun(total, Server(number)));
    }
    const std::vector<history::FleetRow> rows = builder.Finish();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].machine.hostName, "web-2");
    EXPECT_EQ(rows[0].difference->rule, history::NoiseRule::Range);
    EXPECT_FALSE(rows[0].difference->pValue);
    EXPECT_TRUE(rows[0].slowForModel);
    EXPECT_DOUBLE_EQ(*rows[0].modelMedian, 1005);
}

}  // namespace

namespace {

// This machine's runs from before ids were kept are its own; an imported run without an id of the
// same make is another machine's.
TEST(Fleet, OwnRunsFromBeforeIdsJoinThisMachine) {
    history::FleetBuilder builder;
    builder.Add(history_records::SampleRun(1000));  // no id, made here
    history::RunRecord imported = history_records::SampleRun(990);
    imported.importedAt = "2026-12-17T00:00:00Z";
    builder.Add(imported);
    history::Machine here = history_records::MachineA();
    here.hostName = "here";
    here.machineId = "00000000000000ee";
    builder.Add(history_records::SampleRun(1010, here));
    const std::vector<history::FleetRow> rows = builder.Finish();
    ASSERT_EQ(rows.size(), 2u);
    const auto mine = rows[0].machine.hostName == "here" ? rows[0] : rows[1];
    EXPECT_EQ(mine.machine.hostName, "here");
    EXPECT_EQ(mine.runs, 2);
    EXPECT_DOUBLE_EQ(mine.totals.median, 1005);
    EXPECT_EQ(mine.modelMachines, 1);
}

}  // namespace

namespace {

// A machine of a fleet case: its host name and machine id (either may be empty), its processor
// and the level its six runs lie around; its runs were imported, or made here.
struct FleetMachine {
    const char* host;
    const char* id;
    const char* processor;
    double level;
    bool here = false;
};

struct FleetCase {
    const char* name;
    std::vector<FleetMachine> machines;  // their runs are added in this order, oldest first
    std::size_t rows;                    // the machines the listing tells apart
    std::vector<std::string> slow;       // host names of those slow for their model
    int notToldApart;                    // rows whose runs may be several machines'
};

class FleetGrouping : public ::testing::TestWithParam<FleetCase> {};

TEST_P(FleetGrouping, KeepsMachinesApartByIdHostAndProcessor) {
    history::FleetBuilder builder;
    int minute = 0;
    for (const FleetMachine& m : GetParam().machines) {
        history::Machine machine = Server(1, m.processor);
        machine.hostName = m.host;
        machine.machineId = m.id;
        for (const std::int32_t total : Runs(m.level)) {
            history::RunRecord run = history_records::SampleRun(total, machine);
            char at[32];
            std::snprintf(at, sizeof at, "2026-12-16T%02d:%02d:00Z", minute / 60, minute % 60);
            run.finishedAt = at;
            if (!m.here) run.importedAt = "2026-12-17T00:00:00Z";
            ++minute;
            builder.Add(run);
        }
    }
    const std::vector<history::FleetRow> rows = builder.Finish();
    EXPECT_EQ(rows.size(), GetParam().rows);
    std::vector<std::string> slow;
    int notToldApart = 0;
    for (const history::FleetRow& row : rows) {
        if (row.slowForModel) slow.push_back(row.machine.hostName);
        notToldApart += row.toldApart ? 0 : 1;
    }
    EXPECT_EQ(slow, GetParam().slow);
    EXPECT_EQ(notToldApart, GetParam().notToldApart);
}

constexpr const char* kZeroId = "0000000000000000";

INSTANTIATE_TEST_SUITE_P(
    Fleets, FleetGrouping,
    ::testing::Values(
        // Hosts of one description without machine ids are told apart by their names.
        FleetCase{
            "HostsWithoutIds",
            {{"web-1", "", "EPYC", 1000}, {"web-2", "", "EPYC", 800}, {"web-3", "", "EPYC", 1005}},
            3,
            {"web-2"},
            0},
        // Clones of one image that kept its machine id are still three hosts.
        FleetCase{"ClonesSharingAnId",
                  {{"web-1", kZeroId, "EPYC", 1000},
                   {"web-2", kZeroId, "EPYC", 800},
                   {"web-3", kZeroId, "EPYC", 1005}},
                  3,
                  {"web-2"},
                  0},
        // A machine moved to another processor keeps its id: its old runs are another machine's,
        // counted neither for it nor for the others of its new model.
        FleetCase{"OneIdOnTwoProcessors",
                  {{"a", "00000000000000aa", "Old CPU", 750},
                   {"a", "00000000000000aa", "EPYC", 1000},
                   {"b", "00000000000000bb", "EPYC", 1002},
                   {"c", "00000000000000cc", "EPYC", 998},
                   {"d", "00000000000000dd", "EPYC", 1001}},
                  5,
                  {},
                  0},
        // Neither an id nor a name: one row per description, said not to be told apart.
        FleetCase{"NeitherIdNorName",
                  {{"", "", "EPYC", 1000}, {"", "", "EPYC", 800}, {"", "", "Old CPU", 700}},
                  2,
                  {},
                  2},
        // Runs made here are this store's own machine's, without an id or a name too.
        FleetCase{"OwnRunsWithoutNames",
                  {{"", "", "EPYC", 1000, true}, {"web-2", "", "EPYC", 800}},
                  2,
                  {"web-2"},
                  0}),
    [](const auto& c) { return std::string(c.param.name); });

// The heading counts the machines slow for their model in words that fit the count.
TEST(FleetListing, HeadingCountsTheSlowMachines) {
    const struct {
        int slow;
        const char* said;
    } cases[] = {{0, "3, none is slow for its model"},
                 {1, "3, 1 is slow for its model"},
                 {2, "3, 2 are slow for their model"}};
    for (const auto& c : cases) {
        std::vector<history::FleetRow> rows(3);
        for (int i = 0; i < c.slow; ++i) rows[std::size_t(i)].slowForModel = true;
        const std::string heading = FleetLines(rows).front();
        EXPECT_NE(heading.find(c.said), std::string::npos) << heading;
    }
}

// Rows not told apart are marked, and a line says why.
TEST(FleetListing, MarksRowsWhoseMachinesCannotBeToldApart) {
    std::vector<history::FleetRow> rows(2);
    rows[1].toldApart = false;
    const std::vector<std::string> lines = FleetLines(rows);
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    EXPECT_NE(text.find("cannot be told apart"), std::string::npos) << text;
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find(kNotToldApartText) != std::string::npos;
                            }),
              2)
        << "the explanation and one row\n"
        << text;
}

}  // namespace
