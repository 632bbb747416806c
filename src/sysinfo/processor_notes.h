#pragma once
// The plain sentences beside the "CPU Info" panels: what the processor and the kernel report, and
// why the panel's own figure differs where it does. Pure text, so every case can be checked.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cache_topology.h"
#include "platform/isa_extensions.h"
#include "platform/processor_counts.h"

namespace sysinfo {

// "48 KiB", "1 MiB", "1.25 MiB", "508 MiB", "4 GiB"
std::string ByteSizeText(std::uint64_t bytes);
// Two significant figures, for sizes read off a curve: "52 KiB", "1.1 MiB".
std::string RoughSizeText(std::uint64_t bytes);

// One reported cache level: "48 KiB of L1 data cache per core (12-way, 64-byte lines), 2 in all".
std::string CacheText(const platform::CacheInfo& cache);

// What one cache panel shows and how the start-up sequence came to it.
struct ShownCache {
    unsigned level = 1;                 // 1: L1 data, 2: L2
    bool reported = false;              // the size is the processor's, not the timing's
    std::uint64_t speedBlockBytes = 0;  // the block the speed figure was read over
    std::uint64_t timedDropBytes =
        0;  // where this start's timing saw the read speed fall; 0: nowhere
};

std::string CacheSizeNote(const ShownCache& shown,
                          const std::vector<platform::CacheInfo>& reported);
std::string CacheSpeedNote(const ShownCache& shown,
                           const std::vector<platform::CacheInfo>& reported);

// "Mem read" (write false) or "Mem write": the block the figure was taken over and whether its
// lines came from memory.
std::string MemorySpeedNote(std::uint64_t blockBytes, bool flushed, bool write);

// shownCount: the count the panel names (1, 2, 4), or 0 when it shows none.
std::string CoreCountNote(unsigned shownCount, const platform::ProcessorCounts& counts,
                          const std::vector<unsigned>& affinity);

// counterMhz: what the panel shows; effectiveMhz: 0 when not measured.
std::string CoreSpeedNote(double counterMhz, double effectiveMhz);

// shown: the suffixes the panel lists ("MMX", "SSE", ...).
std::string FeaturesNote(const std::vector<std::string>& shown,
                         const platform::IsaExtensions& reported);

}  // namespace sysinfo
