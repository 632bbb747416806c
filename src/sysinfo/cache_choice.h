#pragma once
// Which cache sizes the "CPU Info" page shows and which blocks of the start-up read pass give its
// speed figures: the processor's reported caches where there are any, the timing's decision
// otherwise. Pure functions, so that every machine's case can be checked.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/cache_topology.h"
#include "sysinfo/cache_decisions.h"

// One cache of each kind, in bytes; 0 where nothing is reported.
struct ReportedCacheSizes {
    std::uint64_t l1Data = 0;
    std::uint64_t l2 = 0;
    std::uint64_t lastLevel = 0;  // one instance of the largest cache
};

// A hybrid processor reports one entry per kind of core: its performance cores have the largest
// L1 data cache and the largest L2 share per logical processor.
ReportedCacheSizes ReportedSizesOf(const platform::CacheTopology& topology);

// "48 Kbyte": one cache's size in the panels' format.
std::string KbyteText(std::uint64_t bytes);

// Reported: the reported size, at the figure of the largest L1-series block that fits in it; its
// length is the size the diagnostic's L1 tests sweep. Not reported: the timing's DecideL1.
CacheDecision ChooseL1(const ReportedCacheSizes& reported, const L1Figures& figures,
                       std::int32_t l2Speed);

// Reported: the reported size, at the figure of the largest L2-series block larger than the L1
// data cache that fits in half the L2 (the other half holds what else the core touches), or, when
// no block does, in the whole L2; that block is the diagnostic's L2 region. Not reported, or no
// block between the two caches: the timing's DecideL2.
CacheDecision ChooseL2(const ReportedCacheSizes& reported, std::uint64_t l1DataBytes,
                       const L2Figures& figures);

// This machine's reported sizes, read once; a test may put others in their place (nullopt: this
// machine's again).
ReportedCacheSizes MachineReportedSizes();
void SetMachineReportedSizes(std::optional<ReportedCacheSizes> sizes);
