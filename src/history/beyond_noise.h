#pragma once
// Whether two sets of runs differ beyond their noise: a two-sided Mann-Whitney U test at 5% where
// each side has at least three runs, else whether the new figure lies outside the earlier range.
// Higher figures are faster (every figure and score is work per time). Pure, Qt-free.
#include <optional>
#include <span>
#include <string_view>

namespace history {

inline constexpr int kTestedRuns = 3;  // runs each side needs for the rank test
inline constexpr double kSignificance = 0.05;
// Up to this many runs in all, without ties, the exact distribution of U is counted; beyond, or
// with ties, the normal approximation with tie and continuity correction is used.
inline constexpr int kExactRuns = 40;

enum class Verdict { Faster, Slower, WithinNoise };
enum class NoiseRule { Exact, Normal, Range };

struct Difference {
    Verdict verdict = Verdict::WithinNoise;
    NoiseRule rule = NoiseRule::Range;
    std::optional<double> pValue;  // two-sided; nullopt for the range rule
};

// "faster", "slower", "within noise"; "exact", "normal", "range".
std::string_view VerdictText(Verdict verdict);
std::string_view RuleText(NoiseRule rule);

// U of the recent runs against the earlier ones, ties counting a half, with what the test needs
// of the pooled sample.
struct RankSum {
    double u = 0;
    int recent = 0;
    int earlier = 0;
    double ties = 0;  // the sum of t^3 - t over the groups of t equal figures of both sides
};
RankSum RankSumOf(std::span<const double> recent, std::span<const double> earlier);

// The rank test on U (each side at least kTestedRuns).
Difference RankTest(const RankSum& sum);
// A figure against the earlier runs' smallest and largest.
Difference RangeRule(double figure, double earlierMin, double earlierMax);

// The rank test where each side has kTestedRuns, else the range rule on the recent runs' median;
// nullopt when either side is empty.
std::optional<Difference> Judge(std::span<const double> recent, std::span<const double> earlier);

}  // namespace history
