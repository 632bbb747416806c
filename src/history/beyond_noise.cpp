#include "history/beyond_noise.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "history/aggregate.h"

namespace history {

namespace {

// P(U <= u) and P(U >= u) under the null hypothesis without ties, by counting the orderings of
// `m` against `n` runs that give each U (U is a whole number then).
std::pair<double, double> ExactTails(double u, int m, int n) {
    // counts[j][k]: orderings of i recent and j earlier runs with U = k, built up over i.
    const int most = m * n;
    std::vector<std::vector<double>> previous(std::size_t(n) + 1,
                                              std::vector<double>(std::size_t(most) + 1, 0));
    for (auto& row : previous) row[0] = 1;  // no recent run: U is 0 whatever the earlier ones
    for (int i = 1; i <= m; ++i) {
        std::vector<std::vector<double>> current(std::size_t(n) + 1,
                                                 std::vector<double>(std::size_t(most) + 1, 0));
        current[0][0] = 1;  // i recent runs and none earlier: U is 0
        for (int j = 1; j <= n; ++j) {
            for (int k = 0; k <= i * j; ++k) {
                // The largest run is either recent (above all j earlier ones: U grows by j) or
                // earlier (it adds nothing).
                const double recentLast = k >= j ? previous[std::size_t(j)][std::size_t(k - j)] : 0;
                current[std::size_t(j)][std::size_t(k)] =
                    recentLast + current[std::size_t(j - 1)][std::size_t(k)];
            }
        }
        previous = std::move(current);
    }
    const auto& counts = previous[std::size_t(n)];
    double all = 0, below = 0, above = 0;
    for (int k = 0; k <= most; ++k) {
        const double c = counts[std::size_t(k)];
        all += c;
        if (k <= u) below += c;
        if (k >= u) above += c;
    }
    return {below / all, above / all};
}

}  // namespace

std::string_view VerdictText(Verdict verdict) {
    switch (verdict) {
        case Verdict::Faster:
            return "faster";
        case Verdict::Slower:
            return "slower";
        case Verdict::WithinNoise:
            break;
    }
    return "within noise";
}

std::string_view RuleText(NoiseRule rule) {
    switch (rule) {
        case NoiseRule::Exact:
            return "exact";
        case NoiseRule::Normal:
            return "normal";
        case NoiseRule::Range:
            break;
    }
    return "range";
}

RankSum RankSumOf(std::span<const double> recent, std::span<const double> earlier) {
    struct Entry {
        double value;
        bool recent;
    };
    std::vector<Entry> all;
    for (const double v : recent) all.push_back({v, true});
    for (const double v : earlier) all.push_back({v, false});
    std::sort(all.begin(), all.end(),
              [](const Entry& a, const Entry& b) { return a.value < b.value; });
    RankSum sum{0, int(recent.size()), int(earlier.size()), 0};
    double rankSum = 0;
    for (std::size_t i = 0; i < all.size();) {
        std::size_t j = i;
        while (j < all.size() && all[j].value == all[i].value) ++j;
        const double t = double(j - i);
        const double rank = (double(i + 1) + double(j)) / 2;  // the mean rank of the group
        for (std::size_t k = i; k < j; ++k)
            if (all[k].recent) rankSum += rank;
        sum.ties += t * t * t - t;
        i = j;
    }
    sum.u = rankSum - double(sum.recent) * (sum.recent + 1) / 2;
    return sum;
}

Difference RankTest(const RankSum& sum) {
    const double m = sum.recent, n = sum.earlier, middle = m * n / 2;
    Difference difference;
    if (sum.ties == 0 && sum.recent + sum.earlier <= kExactRuns) {
        const auto [below, above] = ExactTails(sum.u, sum.recent, sum.earlier);
        difference.rule = NoiseRule::Exact;
        difference.pValue = std::min(1.0, 2 * std::min(below, above));
    } else {
        const double total = m + n;
        const double variance = m * n / 12 * ((total + 1) - sum.ties / (total * (total - 1)));
        difference.rule = NoiseRule::Normal;
        if (variance <= 0) {
            difference.pValue = 1;  // every figure equal
        } else {
            const double z = std::max(0.0, std::fabs(sum.u - middle) - 0.5) / std::sqrt(variance);
            difference.pValue = std::min(1.0, std::erfc(z / std::sqrt(2.0)));
        }
    }
    if (*difference.pValue < kSignificance)
        difference.verdict = sum.u > middle ? Verdict::Faster : Verdict::Slower;
    return difference;
}

Difference RangeRule(double figure, double earlierMin, double earlierMax) {
    Difference difference;
    if (figure > earlierMax) difference.verdict = Verdict::Faster;
    if (figure < earlierMin) difference.verdict = Verdict::Slower;
    return difference;
}

std::optional<Difference> Judge(std::span<const double> recent, std::span<const double> earlier) {
    if (recent.empty() || earlier.empty()) return std::nullopt;
    if (int(recent.size()) >= kTestedRuns && int(earlier.size()) >= kTestedRuns)
        return RankTest(RankSumOf(recent, earlier));
    const auto [low, high] = std::minmax_element(earlier.begin(), earlier.end());
    return RangeRule(Median({recent.begin(), recent.end()}), *low, *high);
}

}  // namespace history
