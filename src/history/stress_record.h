#pragma once
// One finished stress run as the history keeps it: what was asked, what was verified and what the
// watch saw. Qt-free.
#include <cstdint>
#include <optional>
#include <string>

#include "history/run_record.h"

namespace history {

struct StressRecord {
    std::int64_t id = 0;  // given by the store
    std::string uuid;     // as RunRecord::uuid
    std::string finishedAt;
    std::string programVersion;
    std::string source;  // "command line" or "window"
    Machine machine;
    std::int64_t plannedSeconds = 0;  // the duration asked for
    double ranSeconds = 0;            // how long it ran (shorter when stopped)
    int threads = 0;
    std::uint64_t memoryBytes = 0;  // the whole buffer
    std::uint64_t bytesVerified = 0;
    std::uint64_t errors = 0;
    std::string verdict;  // as the run said it: "PASS", "FAIL", ...
    std::optional<double>
        lowestClockMhz;  // the slowest thread's lowest clock; nullopt when unmeasured
    std::optional<double> highestCelsius;  // nullopt where the kernel offers no sensor
    std::string importedAt;                // as RunRecord::importedAt
};

}  // namespace history
