#pragma once
// The caches as the kernel or the processor reports them. Sources in order of trust: the kernel's
// cache files, CPUID's deterministic cache leaf (4 on Intel, 0x8000001D on AMD), AMD's legacy
// leaves 0x80000005/0x80000006; otherwise nothing is known.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/cpuid.h"
#include "platform/processor_counts.h"

namespace platform {

enum class CacheKind { Data, Instruction, Unified };

struct CacheInfo {
    unsigned level = 0;
    CacheKind kind = CacheKind::Unified;
    std::uint64_t sizeBytes = 0;
    unsigned lineBytes = 0;
    unsigned ways = 0;  // 0: unknown
    bool fullyAssociative = false;
    unsigned sharedBy = 0;   // logical processors sharing one; 0: unknown
    bool perCore = false;    // the source says one per core without naming the processors
    unsigned instances = 0;  // how many there are; 0: unknown

    bool operator==(const CacheInfo&) const = default;
};

enum class CacheSource { KernelFiles, CpuidDeterministic, CpuidAmdLegacy, Unknown };

struct CacheTopology {
    CacheSource source = CacheSource::Unknown;
    // By level, data before instruction before unified, larger before smaller; a hybrid processor
    // has one entry per distinct cache (its performance and efficient cores' caches differ).
    std::vector<CacheInfo> caches;

    std::vector<CacheInfo> Of(unsigned level, CacheKind kind) const;
    std::uint64_t LargestBytes() const;
};

// The cache lines of a cpu tree text (see cpu_tree.h); empty when it holds none.
std::vector<CacheInfo> CachesFromCpuTree(std::string_view cpuTreeText);

// Leaf 4 or 0x8000001D, subleaves until a null type. Instances are counted over the logical
// processors the kernel lists.
std::vector<CacheInfo> CachesFromDeterministicLeaf(const CpuidFunction& cpuid, std::uint32_t leaf,
                                                   const ProcessorCounts& counts);

// 0x80000005/0x80000006 describe one core's L1 and L2 and the L3; they say nothing of sharing, so
// L1 and L2 count one per core and the L3's sharing stays unknown.
std::vector<CacheInfo> CachesFromAmdLegacy(const CpuidFunction& cpuid,
                                           const ProcessorCounts& counts);

CacheTopology ReportedCaches(std::string_view cpuTreeText, const CpuidFunction& cpuid,
                             const ProcessorCounts& counts);

}  // namespace platform
