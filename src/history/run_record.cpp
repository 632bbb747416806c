#include "history/run_record.h"

#include <ctime>

namespace history {

bool SameMachine(const Machine& a, const Machine& b) {
    return a.processorName == b.processorName && a.logicalProcessors == b.logicalProcessors &&
           a.physicalMemory == b.physicalMemory;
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
