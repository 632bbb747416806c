#include "bench/run_times.h"

#include <mutex>

#include "bench/mt_results.h"

RunTimes CurrentRunTimes;

void BeginRunTimes() {
    const std::lock_guard<std::mutex> held(MtResultsLock);
    CurrentRunTimes = {};
}
