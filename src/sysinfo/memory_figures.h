#pragma once
// The "Ram Info" page's figures from one reading of the memory status: six sizes in KiB and the
// physical-memory load in percent. No Qt and no system calls, so any status can be checked.
#include <cstdint>
#include <optional>

#include "platform/memory_status.h"

// A figure whose counts could not be read is empty (the page shows "N/A").
struct MemoryFigures {
    std::uint64_t virtualTotalKiB = 0;
    std::optional<std::uint64_t> virtualInUseKiB;
    std::optional<std::uint64_t> pageFileTotalKiB;
    std::optional<std::uint64_t> pageFileInUseKiB;
    std::optional<std::uint64_t> physicalTotalKiB;
    std::optional<std::uint64_t> physicalInUseKiB;
    std::optional<int> load;  // 0 to 100

    bool Complete() const {
        return virtualInUseKiB && pageFileTotalKiB && pageFileInUseKiB && physicalTotalKiB &&
               physicalInUseKiB && load;
    }
};

// bytes / 1024 rounded to the nearest integer, ties to even.
std::uint64_t BytesToKiB(std::uint64_t bytes);

// inUse / total * 100 rounded to the nearest integer, ties to even; 0 for a total of 0.
int LoadPercent(std::uint64_t inUse, std::uint64_t total);

MemoryFigures ComputeMemoryFigures(const platform::MemoryStatus& status);
