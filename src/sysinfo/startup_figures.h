#pragma once
// The figures the start-up sequence takes once, as one value: what the "CPU Info" page shows of
// them and where they came from. The window keeps them (TForm1::startupFigures) and shows them;
// the report, the notes and the diagnostic read them there.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sysinfo/cache_choice.h"
#include "sysinfo/cache_decisions.h"

// Where the shown figures came from, for the panels' notes and the report.
struct StartupFigureSources {
    bool l1Reported = false;  // the size is the processor's; its speed block fits in it
    bool l2Reported = false;
    std::uint64_t timedL1Bytes = 0;  // where this start's timing saw the speed drop; 0: no drop
    std::uint64_t timedL2Bytes = 0;
    std::uint64_t memoryBlockBytes = 0;  // the block of "Mem read" and "Mem write"
    bool memoryFlushed =
        false;  // flushed from the caches before each sweep: the figures are memory's
};

// The diagnostic's sizes and loads are l1.size (L1TestUnits), l1.speed (L1Speed), l2.size
// (L2TestBytes), l2.speed (L2Speed) and memRead (MemSpeed); all zero until the sequence has run.
struct StartupFigures {
    bool taken = false;  // false until the start-up sequence has run
    CacheDecision l1{};  // size text, the diagnostic's block (elements), the speed panel's figure
    CacheDecision l2{};  // the same, the block in bytes
    std::int32_t memRead = 0;   // MiB/s
    std::int32_t memWrite = 0;  // millions of bytes/s
    StartupFigureSources sources;
    // The processor count as each of the core-count step's three questions found it (the low
    // eight bits of the number of logical processors, asked afresh each time).
    std::array<unsigned, 3> processorCounts{};
    // The extensions whose trial instruction ran, in probe order: "MMX", "3DNow", "SSE", ...
    std::vector<std::string> features;
};

// 1, 2 or 4 from the last of the three questions that found that count; 0 when none did.
unsigned ShownCoreCount(const StartupFigures& figures);

// "2x" or "4x" (or both, should the count change between the questions) for the cache sizes.
std::string CacheCountPrefix(const StartupFigures& figures);

// Runs each extension's trial instruction; the names of those that ran, in probe order.
std::vector<std::string> ProbeFeatures();

// The whole sequence: the read passes and memory figures, then the core count and the probes.
// afterPass runs after each of the 23 timed passes, outside their timed intervals.
StartupFigures TakeStartupFigures(const ReportedCacheSizes& reported,
                                  const std::function<void()>& afterPass);
