#pragma once
// The "Ram Info" page's figures from one reading of the memory status: six sizes in KiB and the
// physical-memory load in percent. No Qt and no system calls, so any status can be checked.
#include <cstdint>

#include "platform/memory_status.h"

struct MemoryFigures {
    std::uint64_t virtualTotalKiB = 0;
    std::uint64_t virtualInUseKiB = 0;
    std::uint64_t pageFileTotalKiB = 0;
    std::uint64_t pageFileInUseKiB = 0;
    std::uint64_t physicalTotalKiB = 0;
    std::uint64_t physicalInUseKiB = 0;
    int load = 0;  // 0 to 100
    // Whether each figure rests on counts that could be read; one that does not shows "N/A".
    bool virtualTotalRead = true;
    bool virtualInUseRead = true;
    bool pageFileTotalRead = true;
    bool pageFileInUseRead = true;
    bool physicalTotalRead = true;
    bool physicalInUseRead = true;  // and the load
};

// bytes / 1024 rounded to the nearest integer, ties to even.
std::uint64_t BytesToKiB(std::uint64_t bytes);

// inUse / total * 100 rounded to the nearest integer, ties to even; 0 for a total of 0.
int LoadPercent(std::uint64_t inUse, std::uint64_t total);

MemoryFigures ComputeMemoryFigures(const platform::MemoryStatus& status);
