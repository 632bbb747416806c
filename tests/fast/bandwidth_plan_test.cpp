/*
 * Checks the block size from which the bandwidth plan tries streaming stores, using hand-built
 * cache lists in place of a real machine's. A table of topologies first exercises the threshold
 * rule by itself. A second test then builds a whole plan from one topology and checks that the
 * threshold reaches the plan's options and lies below its last size.
 */
#include "sysinfo/bandwidth_plan.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t KiB = 1024, MiB = 1024 * KiB;
using platform::CacheInfo;
using platform::CacheKind;

CacheInfo Cache(unsigned level, CacheKind kind, std::uint64_t bytes) {
    return CacheInfo{.level = level, .kind = kind, .sizeBytes = bytes};
}

// Both kinds of stores are timed from the largest cache below the last level: a virtual machine's
// reported last level (its host's) must not keep them out of the curve's grid.
TEST(BandwidthPlan, StreamingStoresAreTriedFromTheCacheBelowTheLastLevel) {
    const struct {
        const char* name;
        std::vector<CacheInfo> caches;
        // Expected threshold in bytes; 0 where no level lies below the last one. Instruction
        // caches count neither as candidates nor as the last level: with a 1 MiB instruction L3,
        // the 512 KiB L2 is still the last level, so 32 KiB is expected.
        std::uint64_t from;
    } cases[] = {
        {"virtual machine with its host's L3",
         {Cache(1, CacheKind::Data, 48 * KiB), Cache(1, CacheKind::Instruction, 32 * KiB),
          Cache(2, CacheKind::Unified, 1 * MiB), Cache(3, CacheKind::Unified, 508 * MiB)},
         1 * MiB},
        {"hybrid: the efficient cores' larger L2",
         {Cache(1, CacheKind::Data, 48 * KiB), Cache(1, CacheKind::Data, 32 * KiB),
          Cache(2, CacheKind::Unified, 2 * MiB), Cache(2, CacheKind::Unified, 4 * MiB),
          Cache(3, CacheKind::Unified, 36 * MiB)},
         4 * MiB},
        {"two levels, a large instruction cache ignored",
         {Cache(1, CacheKind::Data, 32 * KiB), Cache(1, CacheKind::Instruction, 64 * KiB),
          Cache(2, CacheKind::Unified, 6 * MiB)},
         32 * KiB},
        {"an instruction cache alone at the last level does not count",
         {Cache(1, CacheKind::Data, 32 * KiB), Cache(2, CacheKind::Unified, 512 * KiB),
          Cache(3, CacheKind::Instruction, 1 * MiB)},
         32 * KiB},
        {"one level", {Cache(2, CacheKind::Unified, 2 * MiB)}, 0},
        {"nothing reported", {}, 0},
    };
    for (const auto& c : cases) {
        platform::CacheTopology caches;
        caches.caches = c.caches;
        EXPECT_EQ(sysinfo::TryStreamingFrom(caches), c.from) << c.name;
    }
}

TEST(BandwidthPlan, TheMachinePlanTriesStreamingWithinItsSizes) {
    platform::CacheTopology caches;
    caches.caches = {Cache(1, CacheKind::Data, 48 * KiB), Cache(2, CacheKind::Unified, 1 * MiB),
                     Cache(3, CacheKind::Unified, 508 * MiB)};
    const sysinfo::BandwidthPlan plan = sysinfo::MachineBandwidthPlan(caches, 1);
    EXPECT_EQ(plan.options.tryStreamingFromBytes, 1 * MiB);
    // Stops here on an empty plan, since back() on an empty vector is undefined.
    ASSERT_FALSE(plan.sizes.empty());
    EXPECT_LT(plan.options.tryStreamingFromBytes, plan.sizes.back());
}

}  // namespace
