#include "sysinfo/latency_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "sysinfo/latency_curve.h"

namespace {

using sysinfo::LatencyPoint;

constexpr std::uint64_t KiB = 1024, MiB = 1024 * 1024;

struct Level {
    std::uint64_t upToBytes;  // the level holds up to this size
    double ns;
};

// A curve over the program's own block sizes: each size takes the first level that holds it, and
// the i-th point is multiplied by noise[i % noise.size()].
std::vector<LatencyPoint> Curve(const std::vector<Level>& levels,
                                const std::vector<double>& noise = {1.0}) {
    std::vector<LatencyPoint> points;
    const auto sizes = sysinfo::LatencyBlockSizes(16 * MiB);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        double ns = levels.back().ns;
        for (const Level& level : levels)
            if (sizes[i] <= level.upToBytes) {
                ns = level.ns;
                break;
            }
        points.push_back({sizes[i], ns * noise[i % noise.size()]});
    }
    return points;
}

struct Case {
    const char* name;
    std::vector<LatencyPoint> points;
    std::vector<std::uint64_t> stepBytes;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

class LatencySteps : public ::testing::TestWithParam<Case> {};

// A step lies just past the cache's size, between the last block that fits and the next one, or a
// little further when part of a larger block still hits.
TEST_P(LatencySteps, FoundWhereTheCurveClimbs) {
    const Case& c = GetParam();
    const auto steps = sysinfo::DetectLatencySteps(c.points);
    ASSERT_EQ(steps.size(), c.stepBytes.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_GE(steps[i].bytes, c.stepBytes[i]) << i;
        EXPECT_LE(steps[i].bytes, c.stepBytes[i] * 14 / 10) << i;
        EXPECT_GT(steps[i].toNs, steps[i].fromNs * 1.3) << i;
    }
}

const std::vector<double> Jitter = {1.00, 1.06, 0.95, 1.03, 0.97, 1.07, 0.94, 1.02};

// A gradual climb, as a cache with random replacement gives: part of the block still hits.
std::vector<LatencyPoint> GradualCurve() {
    std::vector<LatencyPoint> points =
        Curve({{48 * KiB, 1.0}, {1 * MiB, 4.0}, {32 * MiB, 12.0}, {~0ull, 90.0}});
    for (auto& p : points) {
        if (p.bytes > 32 * MiB) {
            const double missing = 1.0 - 32.0 * MiB / static_cast<double>(p.bytes);
            p.nsPerLoad = 12.0 + (90.0 - 12.0) * missing;
        }
    }
    return points;
}

INSTANTIATE_TEST_SUITE_P(
    Curves, LatencySteps,
    ::testing::Values(
        Case{"clean",
             Curve({{48 * KiB, 1.0}, {1 * MiB, 4.0}, {32 * MiB, 12.0}, {~0ull, 90.0}}),
             {48 * KiB, 1 * MiB, 32 * MiB}},
        Case{"clean_beyond_last_cache",
             Curve({{32 * KiB, 1.2}, {512 * KiB, 4.0}, {~0ull, 80.0}}),
             {32 * KiB, 512 * KiB}},
        Case{"noisy",
             Curve({{48 * KiB, 1.0}, {1 * MiB, 4.0}, {~0ull, 90.0}}, Jitter),
             {48 * KiB, 1 * MiB}},
        Case{"noisy_with_a_spike",
             [] {
                 auto points = Curve({{48 * KiB, 1.0}, {1 * MiB, 4.0}, {~0ull, 90.0}}, Jitter);
                 points[20].nsPerLoad *= 3;  // another process ran during this point
                 return points;
             }(),
             {48 * KiB, 1 * MiB}},
        Case{"no_step", Curve({{~0ull, 5.0}}, Jitter), {}},
        Case{"small_step_next_to_a_large_one",
             Curve({{32 * KiB, 1.0}, {64 * KiB, 1.7}, {~0ull, 60.0}}),
             {32 * KiB, 64 * KiB}},
        Case{"step_too_small_to_count", Curve({{256 * KiB, 4.0}, {~0ull, 4.6}}), {}},
        Case{"gradual_climb_to_memory", GradualCurve(), {48 * KiB, 1 * MiB, 32 * MiB}},
        // Shoulders of one or two points on the way up (the translation buffers running out) are
        // part of the climb, as on the development machine's curve: the step is where the cache
        // itself runs out.
        Case{"shoulders_on_the_climb",
             Curve({{40 * KiB, 1.2},
                    {384 * KiB, 4.1},
                    {640 * KiB, 5.2},
                    {896 * KiB, 8.4},
                    {~0ull, 120.0}}),
             {40 * KiB, 896 * KiB}},
        // Another process shares the next level: the first blocks beyond the cache still hit it in
        // part, and the climb's middle lies far beyond the cache.
        Case{"partly_shared_next_level",
             Curve({{48 * KiB, 1.2},
                    {896 * KiB, 4.0},
                    {1 * MiB, 15.0},
                    {1280 * KiB, 20.0},
                    {~0ull, 110.0}}),
             {48 * KiB, 896 * KiB}},
        // Seen on a 48 KiB L1d, 1 MiB L2 machine: a rise of 45% in the middle of L2 and climbs of
        // 30-45% in memory as the page tables leave the caches; none of them is a cache running
        // out.
        Case{"rises_inside_a_level_are_no_steps",
             Curve({{48 * KiB, 1.2},
                    {512 * KiB, 4.1},
                    {1 * MiB, 5.9},
                    {3 * MiB, 13.3},
                    {48 * MiB, 123.0},
                    {160 * MiB, 172.0},
                    {~0ull, 240.0}}),
             {48 * KiB, 1 * MiB, 3 * MiB}},
        Case{"empty", {}, {}}));

TEST(LatencyStepNames, AStepTakesTheNameOfTheReportedCacheNearIt) {
    using platform::CacheInfo;
    using platform::CacheKind;
    platform::CacheTopology caches;
    caches.caches = {CacheInfo{.level = 1, .kind = CacheKind::Data, .sizeBytes = 48 * KiB},
                     CacheInfo{.level = 1, .kind = CacheKind::Instruction, .sizeBytes = 32 * KiB},
                     // a hybrid processor: the efficient and the performance cores' L2
                     CacheInfo{.level = 2, .kind = CacheKind::Unified, .sizeBytes = 1280 * KiB},
                     CacheInfo{.level = 2, .kind = CacheKind::Unified, .sizeBytes = 2 * MiB},
                     CacheInfo{.level = 3, .kind = CacheKind::Unified, .sizeBytes = 30 * MiB}};
    const struct {
        std::uint64_t stepBytes;
        const CacheInfo* expected;
    } cases[] = {
        {52 * KiB, &caches.caches[0]},
        {37 * KiB, &caches.caches[0]},  // within a quarter of 48 KiB
        {31 * KiB, nullptr},            // an instruction cache names no step
        {1100 * KiB, &caches.caches[2]},
        {1900 * KiB, &caches.caches[3]},  // the nearer of two
        {34 * MiB, &caches.caches[4]},
        {80 * MiB, nullptr},  // nothing reported there
    };
    for (const auto& c : cases)
        EXPECT_EQ(sysinfo::CacheAtStep({c.stepBytes, 1.0, 4.0}, caches), c.expected) << c.stepBytes;
}

TEST(LatencyBlockSizes, QuarterStepsFromFourKibToFourTimesTheLargestCache) {
    const auto sizes = sysinfo::LatencyBlockSizes(32 * MiB);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.front(), 4 * KiB);
    EXPECT_EQ(sizes.back(), 128 * MiB);
    for (std::uint64_t expected : {5 * KiB, 6 * KiB, 7 * KiB, 48 * KiB, 1 * MiB, 1280 * KiB})
        EXPECT_NE(std::find(sizes.begin(), sizes.end(), expected), sizes.end()) << expected;
    // Small caches still get a curve that reaches memory; a huge reported cache is capped.
    EXPECT_EQ(sysinfo::LatencyBlockSizes(0).back(), 16 * MiB);
    EXPECT_EQ(sysinfo::LatencyBlockSizes(508 * MiB).back(), sysinfo::LatencyLastBlockCap);
}

TEST(LatencyCurve, CancelledBeforeTheFirstSizeMeasuresNothing) {
    std::atomic<bool> cancel{true};
    EXPECT_TRUE(sysinfo::MeasureLatencyCurve({4 * KiB, 8 * KiB}, cancel).empty());
}

TEST(LatencyCurve, HandsOverEachPointAndStopsWhenCancelled) {
    // Small blocks only: this checks the order and the stop, not any timing.
    std::atomic<bool> cancel{false};
    std::vector<std::uint64_t> seen;
    const auto curve = sysinfo::MeasureLatencyCurve({4 * KiB, 8 * KiB, 16 * KiB}, cancel,
                                                    [&](const LatencyPoint& p) {
                                                        seen.push_back(p.bytes);
                                                        EXPECT_GT(p.nsPerLoad, 0.0);
                                                        if (seen.size() == 2) cancel = true;
                                                    });
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{4 * KiB, 8 * KiB}));
    EXPECT_EQ(curve.size(), 2u);
}

TEST(LatencyCurve, SaysHowMuchOfItsBlockHasHugePages) {
    std::atomic<bool> cancel{false};
    sysinfo::LatencyMemory memory;
    (void)sysinfo::MeasureLatencyCurve({4 * KiB}, cancel, {}, &memory);
    EXPECT_EQ(memory.blockBytes, 4 * KiB);
    EXPECT_LE(memory.hugePageBytes, 2 * MiB);  // the one huge page the block can lie in, or none
}

}  // namespace
