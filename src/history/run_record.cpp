#include "history/run_record.h"

#include <ctime>

namespace history {

bool SameMemory(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t larger = a > b ? a : b;
    const std::uint64_t difference = a > b ? a - b : b - a;
    return difference < larger / 100 || difference == 0;
}

bool SameMachine(const Machine& a, const Machine& b) {
    return a.processorName == b.processorName && a.logicalProcessors == b.logicalProcessors &&
           SameMemory(a.physicalMemory, b.physicalMemory);
}

std::string NowUtc() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace history
