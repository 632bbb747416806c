#pragma once
// The figures the start-up sequence measures once; zero until then, read by the diagnostic.
#include <cstdint>

extern std::int32_t L2TestBytes;
extern std::int32_t L2Speed;
extern std::int32_t L1TestUnits;
extern std::int32_t L1Speed;
extern std::int32_t MemSpeed;

// Where the shown figures came from, for the panels' notes and the report.
struct StartupFigureSources {
    bool l1Reported = false;  // the size is the processor's; its speed block fits in it
    bool l2Reported = false;
    std::uint64_t timedL1Bytes = 0;  // where this start's timing saw the speed drop; 0: no drop
    std::uint64_t timedL2Bytes = 0;
    std::uint64_t memoryBlockBytes = 0;  // the block of "Mem read" and "Mem write"
};
extern StartupFigureSources StartupSources;
