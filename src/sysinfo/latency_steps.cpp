#include "sysinfo/latency_steps.h"

#include <algorithm>
#include <cmath>

namespace sysinfo {
namespace {

constexpr double LevelTolerance = 1.15;
// Inside a cache the curve can rise by a third where the translation buffers run out, and in
// memory by as much where page tables no longer fit in the caches; a cache running out raises it
// by far more than half.
constexpr double MinimumStep = 1.5;
// Three of the curve's points span three quarters of a doubling: a run shorter than that between
// two others is part of a climb (the translation buffers running out on the way often leave such
// shoulders), not a cache of its own.
constexpr std::size_t MinimumLevelPoints = 3;
constexpr double MarkRise = 2.5;

// Median of three neighbours: one point disturbed by another process is not a step.
std::vector<double> Smoothed(const std::vector<LatencyPoint>& points) {
    std::vector<double> y(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0 || i + 1 == points.size()) {
            y[i] = points[i].nsPerLoad;
            continue;
        }
        double a = points[i - 1].nsPerLoad, b = points[i].nsPerLoad, c = points[i + 1].nsPerLoad;
        y[i] = std::max(std::min(a, b), std::min(std::max(a, b), c));
    }
    return y;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Level {
    std::size_t first = 0, last = 0;  // indices of its points
    double ns = 0;
};

// Runs of points that stay within the tolerance of the run's median.
std::vector<Level> Levels(const std::vector<double>& y) {
    std::vector<Level> levels;
    std::size_t i = 0;
    while (i < y.size()) {
        std::vector<double> members{y[i]};
        std::size_t j = i + 1;
        while (j < y.size()) {
            const double median = Median(members);
            if (y[j] > median * LevelTolerance || y[j] < median / LevelTolerance) break;
            members.push_back(y[j]);
            ++j;
        }
        if (members.size() >= MinimumLevelPoints || j == y.size() || levels.empty())
            levels.push_back({i, j - 1, Median(members)});
        i = j;
    }
    return levels;
}

// Where the climb from low to high reaches its middle, that is where half the loads go beyond the
// cache; but no higher than 2.5 times the lower level: when the next level is memory behind a
// cache that other processes fill, the middle lies far beyond the cache's end, while a few times
// the hit latency is reached just past it. Interpolated between the two points around it, on a
// logarithmic size axis. (The translation buffers running out before the cache does raise the
// curve by less than that, so they do not move the mark.)
std::uint64_t Crossing(const std::vector<LatencyPoint>& points, const std::vector<double>& y,
                       const Level& low, const Level& high) {
    const double mark = std::min((low.ns + high.ns) / 2, low.ns * MarkRise);
    for (std::size_t i = low.last; i < high.first; ++i) {
        if (y[i + 1] < mark) continue;
        const double t =
            y[i + 1] > y[i] ? std::clamp((mark - y[i]) / (y[i + 1] - y[i]), 0.0, 1.0) : 1.0;
        const double x0 = std::log(static_cast<double>(points[i].bytes));
        const double x1 = std::log(static_cast<double>(points[i + 1].bytes));
        return static_cast<std::uint64_t>(std::llround(std::exp(x0 + t * (x1 - x0))));
    }
    return points[high.first].bytes;
}

}  // namespace

std::vector<LatencyStep> DetectLatencySteps(const std::vector<LatencyPoint>& points) {
    std::vector<LatencyStep> steps;
    const std::vector<double> y = Smoothed(points);
    const std::vector<Level> levels = Levels(y);
    for (std::size_t k = 1; k < levels.size(); ++k) {
        const Level& low = levels[k - 1];
        const Level& high = levels[k];
        // A smaller climb is drift: the next step is measured from where the curve has got to.
        if (high.ns >= low.ns * MinimumStep)
            steps.push_back({Crossing(points, y, low, high), low.ns, high.ns});
    }
    return steps;
}

std::string CacheName(const platform::CacheInfo& cache) {
    const char* kind = cache.kind == platform::CacheKind::Data          ? "d"
                       : cache.kind == platform::CacheKind::Instruction ? "i"
                                                                        : "";
    return "L" + std::to_string(cache.level) + kind;
}

const platform::CacheInfo* CacheAtStep(const LatencyStep& step,
                                       const platform::CacheTopology& caches) {
    const platform::CacheInfo* nearest = nullptr;
    double nearestDistance = 0;
    for (const auto& cache : caches.caches) {
        if (cache.kind == platform::CacheKind::Instruction || cache.sizeBytes == 0 ||
            step.bytes == 0)
            continue;
        const double ratio = static_cast<double>(step.bytes) / static_cast<double>(cache.sizeBytes);
        if (ratio < 0.75 || ratio > 1.25) continue;
        const double distance = std::abs(std::log(ratio));
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = &cache;
            nearestDistance = distance;
        }
    }
    return nearest;
}

}  // namespace sysinfo
