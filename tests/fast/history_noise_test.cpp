#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/documents/history_listing.h"
#include "history/beyond_noise.h"
#include "history/result_store.h"
#include "support/history_records.h"

namespace {

using history::NoiseRule;
using history::Verdict;

// Known values: the two-sided exact p of the example in R's wilcox.test (Hollander and Wolfe's
// depression scores: W = 35, one-sided p = 0.1272), the smallest samples the test takes, and a
// sample with ties worked by hand (ranks 1, 3, 3, 6 for the recent runs: U = 3 against a mean of
// 10; variance 20/12 x (10 - 54/72); z = 6.5 / 3.926).
TEST(RankTest, GivesKnownPValues) {
    const std::vector<double> x{0.80, 0.83, 1.89, 1.04, 1.45, 1.38, 1.91, 1.64, 0.73, 1.46};
    const std::vector<double> y{1.15, 0.88, 0.90, 0.74, 1.21};
    const auto depression = history::Judge(x, y);
    ASSERT_TRUE(depression);
    EXPECT_EQ(depression->rule, NoiseRule::Exact);
    EXPECT_NEAR(*depression->pValue, 0.2544, 5e-5);
    EXPECT_EQ(depression->verdict, Verdict::WithinNoise);

    const auto apart = history::Judge(std::vector<double>{1, 2, 3}, std::vector<double>{4, 5, 6});
    EXPECT_NEAR(*apart->pValue, 0.1, 1e-12);  // 2 of the 20 orderings are as extreme
    const auto further =
        history::Judge(std::vector<double>{6, 7, 8, 9}, std::vector<double>{1, 2, 3, 4, 5});
    EXPECT_NEAR(*further->pValue, 2.0 / 126, 1e-12);
    EXPECT_EQ(further->verdict, Verdict::Faster);

    const auto tied =
        history::Judge(std::vector<double>{1, 2, 2, 3}, std::vector<double>{2, 3, 3, 4, 4});
    EXPECT_EQ(tied->rule, NoiseRule::Normal);
    EXPECT_NEAR(*tied->pValue, 0.097832, 1e-6);

    const auto equal = history::Judge(std::vector<double>(5, 7.0), std::vector<double>(9, 7.0));
    EXPECT_EQ(equal->rule, NoiseRule::Normal);
    EXPECT_DOUBLE_EQ(*equal->pValue, 1);
    EXPECT_FALSE(history::Judge(std::vector<double>{1}, {}));
}

// A store holding `earlier` runs and then `recent` ones (total scores), compared by --compare
// with --last set to the number of recent runs.
struct NoiseCase {
    const char* name;
    std::vector<std::int32_t> earlier;
    std::vector<std::int32_t> recent;
    Verdict verdict;
    NoiseRule rule;
    bool significant;  // p < 0.05 (for the rank test)
};

class CraftedStore : public ::testing::TestWithParam<NoiseCase> {};

TEST_P(CraftedStore, SaysWhetherTheRecentRunsMovedBeyondNoise) {
    const NoiseCase& c = GetParam();
    TempFolder temp;
    for (const auto& totals : {c.earlier, c.recent}) {
        for (const std::int32_t total : totals) {
            history::RunRecord run = history_records::SampleRun(total);
            ASSERT_TRUE(history::SaveRun(temp.Store(), run).saved);
        }
    }
    history::Comparison comparison;
    ASSERT_EQ(history::ReadComparison(temp.Store(), comparison, int(c.recent.size())), "");
    EXPECT_EQ(comparison.recentRuns, int(c.recent.size()));
    EXPECT_EQ(comparison.earlierRuns, int(c.earlier.size()));
    ASSERT_FALSE(comparison.rows.empty());
    for (const history::ComparisonRow& row : comparison.rows) {  // every figure moves alike
        ASSERT_TRUE(row.difference) << row.row.name;
        EXPECT_EQ(row.difference->verdict, c.verdict) << row.row.name;
        EXPECT_EQ(row.difference->rule, c.rule) << row.row.name;
        if (c.rule == NoiseRule::Range) {
            EXPECT_FALSE(row.difference->pValue);
        } else {
            ASSERT_TRUE(row.difference->pValue);
            EXPECT_EQ(*row.difference->pValue < 0.05, c.significant) << *row.difference->pValue;
        }
    }
    // The text names the verdict and says which rule gave it.
    std::string text;
    for (const std::string& line : ComparisonLines(comparison)) text += line + "\n";
    EXPECT_NE(text.find(std::string(history::VerdictText(c.verdict))), std::string::npos) << text;
    EXPECT_NE(text.find("\n  " + std::string(history::RuleText(c.rule)) + ": "), std::string::npos)
        << text;
    const std::string json = ComparisonJson(comparison).Text();
    EXPECT_NE(json.find("\"verdict\": \"" + std::string(history::VerdictText(c.verdict)) + "\""),
              std::string::npos);
}

// Ten earlier runs within 1% of 1000, and runs about 2% on either side of it.
const std::vector<std::int32_t> kTenEarlier{1000, 1004, 996, 1008, 992, 1002, 998, 1006, 994, 1001};

INSTANTIATE_TEST_SUITE_P(
    Cases, CraftedStore,
    ::testing::Values(
        NoiseCase{"FivePercentSlower",
                  kTenEarlier,
                  {950, 953, 947},
                  Verdict::Slower,
                  NoiseRule::Exact,
                  true},
        NoiseCase{"FivePercentFaster",
                  kTenEarlier,
                  {1050, 1047, 1052},
                  Verdict::Faster,
                  NoiseRule::Exact,
                  true},
        NoiseCase{"TwoPercentNoiseOnly",
                  {980, 1020, 995, 1012, 986, 1004, 1018, 990, 1008, 999},
                  {985, 1003, 1016},
                  Verdict::WithinNoise,
                  NoiseRule::Exact,
                  false},
        NoiseCase{"OneEarlierRunSlower", {1000}, {990}, Verdict::Slower, NoiseRule::Range, false},
        NoiseCase{"TwoEarlierRunsAround",
                  {990, 1010},
                  {1000},
                  Verdict::WithinNoise,
                  NoiseRule::Range,
                  false},
        NoiseCase{"TwoRecentRunsAbove",
                  kTenEarlier,
                  {1009, 1012},
                  Verdict::Faster,
                  NoiseRule::Range,
                  false}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
