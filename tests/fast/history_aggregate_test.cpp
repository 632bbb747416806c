/*
 * Checks how stored runs are reduced to medians, spreads and differences, from single lists of
 * values up to whole run records. SampleRun builds a record from its total score and the other
 * figures follow from that, so the expected numbers can be worked out by hand. An error run is an
 * empty optional: it is counted as excluded and stays out of the figures. Comparisons add a second
 * filter, which keeps runs of other machines and of other instance counts away from the median.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "history/aggregate.h"
#include "history/compare.h"
#include "support/history_records.h"

namespace {

using history_records::SampleRun;
// A missing value and not a zero, which would pull the minimum and the median down.
constexpr std::optional<double> kErrorRun = std::nullopt;

struct SummaryCase {
    const char* name;
    std::vector<std::optional<double>> values;
    int counted;
    int excluded;
    double median, min, max;
    // (max - min) / median, as a fraction; empty when nothing was counted or the median is zero.
    std::optional<double> spread;
};

class Summarize : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(Summarize, GivesMedianMinMaxAndSpread) {
    const SummaryCase& c = GetParam();
    const history::Summary s = history::Summarize(c.values);
    EXPECT_EQ(s.counted, c.counted);
    EXPECT_EQ(s.excluded, c.excluded);
    // With nothing counted, the median and the extremes mean nothing, so the table's zeros for
    // them are not compared.
    if (c.counted == 0) {
        EXPECT_FALSE(s.spread.has_value());
        return;
    }
    EXPECT_DOUBLE_EQ(s.median, c.median);
    EXPECT_DOUBLE_EQ(s.min, c.min);
    EXPECT_DOUBLE_EQ(s.max, c.max);
    ASSERT_EQ(s.spread.has_value(), c.spread.has_value());
    if (c.spread) {
        EXPECT_DOUBLE_EQ(*s.spread, *c.spread);
    }
}

// The lists are unsorted on purpose, since a median needs order. For an even count it is the mean
// of the middle pair: 100, 200, 300, 400 gives (200 + 300) / 2 = 250, and the spread is (400 -
// 100) / 250 = 1.2.
INSTANTIATE_TEST_SUITE_P(
    Table, Summarize,
    ::testing::Values(
        SummaryCase{"OddCount", {300, 100, 200}, 3, 0, 200, 100, 300, 1.0},
        SummaryCase{"EvenCount", {400, 100, 300, 200}, 4, 0, 250, 100, 400, 1.2},
        SummaryCase{"One", {7}, 1, 0, 7, 7, 7, 0.0},
        SummaryCase{"Equal", {5, 5, 5}, 3, 0, 5, 5, 5, 0.0},
        SummaryCase{"ErrorRunNotCounted", {100, kErrorRun, 120}, 2, 1, 110, 100, 120, 20.0 / 110},
        SummaryCase{"OnlyErrorRuns", {kErrorRun, kErrorRun}, 0, 2, 0, 0, 0, std::nullopt},
        SummaryCase{"ZeroMedianHasNoSpread", {0, 0, 3}, 3, 0, 0, 0, 3, std::nullopt}),
    [](const auto& c) { return std::string(c.param.name); });

// 5 / 102.5 is 4.9% and 6 / 103 is 5.8%, one on either side of the limit. Two zeros have no spread
// at all, which must read as steady.
TEST(Unsteady, MarksSpreadsAboveFivePercent) {
    const auto of = [](std::vector<std::optional<double>> v) {
        return history::Unsteady(history::Summarize(v));
    };
    EXPECT_FALSE(of({100, 105}));  // 5 / 102.5
    EXPECT_TRUE(of({100, 106}));   // 6 / 103
    EXPECT_FALSE(of({0, 0}));
}

TEST(SummarizeRuns, RowsPerWorkloadAndScoreWithErrorRunsLeftOut) {
    const std::vector<std::optional<history::RunRecord>> runs{SampleRun(10), std::nullopt,
                                                              SampleRun(30), SampleRun(20)};
    const auto table = history::SummarizeRuns(runs);
    ASSERT_EQ(table.size(), 24u + 4u);  // each workload, then the scores
    EXPECT_EQ(table[0].row.group, "ALU Speed");
    EXPECT_EQ(table[0].row.name, "Fibonachi digits");
    // This workload's figure is twice the total score in SampleRun, so totals 10, 30 and 20 give a
    // median of 40.
    EXPECT_DOUBLE_EQ(table[0].summary.median, 40);  // figures 20, 60, 40
    EXPECT_EQ(table[16].row.group, "MultyThread Speed");
    EXPECT_EQ(table[27].row.name, "Total Score");
    EXPECT_DOUBLE_EQ(table[27].summary.median, 20);
    EXPECT_DOUBLE_EQ(*table[27].summary.spread, 1.0);
    for (const auto& row : table) {
        EXPECT_EQ(row.summary.counted, 3) << row.row.name;
        EXPECT_EQ(row.summary.excluded, 1) << row.row.name;
    }
    // Error runs alone give no rows at all, rather than rows that are full of zeros.
    EXPECT_TRUE(history::SummarizeRuns(std::vector<std::optional<history::RunRecord>>{std::nullopt})
                    .empty());
}

// Of the five earlier runs, 100 and 120 remain: 500 ran on another processor, 900 with clearly
// different memory, and 60 with another instance count. Their median is 110, and the last run's
// 121 lies 10% above it. The run left out for its instances is reported in a count of its own.
TEST(CompareLast, SetsTheLastRunAgainstEarlierRunsOfItsMachine) {
    const history::Machine other{"Other CPU", 8, 1ULL << 34, "6.1.0-test"};
    history::Machine updated = history_records::MachineA();
    updated.kernelRelease = "6.9.0";     // the same machine after a kernel update...
    updated.physicalMemory -= 12 << 10;  // ...which also keeps 12 KiB more for itself
    history::Machine moreMemory = history_records::MachineA();
    moreMemory.physicalMemory += moreMemory.physicalMemory / 50;  // another 2%: another machine
    history::RunRecord oneInstance = SampleRun(60);
    oneInstance.mtInstances = 1;  // a --threads 1 run: its MT figures are not comparable
    const std::vector<history::RunRecord> runs{
        SampleRun(100), SampleRun(500, other),      SampleRun(120, updated),
        oneInstance,    SampleRun(900, moreMemory), SampleRun(121)};

    const history::Comparison c = history::CompareLast(runs);
    ASSERT_TRUE(c.last);
    EXPECT_EQ(c.last->totalScore, 121);
    EXPECT_EQ(c.earlierRuns, 2);
    EXPECT_EQ(c.otherInstanceRuns, 1);
    ASSERT_EQ(c.rows.size(), 24u + 4u);
    const history::ComparisonRow& total = c.rows.back();
    EXPECT_EQ(total.row.name, "Total Score");
    EXPECT_DOUBLE_EQ(total.last, 121);
    EXPECT_DOUBLE_EQ(*total.earlierMedian, 110);
    EXPECT_NEAR(*total.differencePercent, 10.0, 1e-9);

    // A machine's first run has nothing to be set against, so its rows stay but carry no median.
    // An empty list does not even have a last run.
    const history::Comparison alone =
        history::CompareLast(std::vector<history::RunRecord>{SampleRun(100)});
    EXPECT_EQ(alone.earlierRuns, 0);
    EXPECT_FALSE(alone.rows.back().earlierMedian.has_value());
    EXPECT_FALSE(history::CompareLast({}).last);
}

// The 500 belongs to the other machine, so the median is taken over 100, 300 and 200. Without a
// matching run it is absent, not zero.
TEST(TotalMedianOn, CountsOnlyThatMachine) {
    const history::Machine other{"Other CPU", 8, 1ULL << 34, ""};
    const std::vector<history::RunRecord> runs{SampleRun(100), SampleRun(500, other),
                                               SampleRun(300), SampleRun(200)};
    const auto median = history::TotalMedianOn(runs, history_records::MachineA());
    EXPECT_EQ(median.runs, 3);
    EXPECT_DOUBLE_EQ(*median.totalMedian, 200);
    EXPECT_FALSE(history::TotalMedianOn({}, other).totalMedian.has_value());
}

}  // namespace
