#pragma once
// What a stress run is asked for on the command line: --stress DURATION [--threads N|all]
// [--memory SIZE] [--json] [--plot FILE]. The memory is checked against the machine when the run
// starts.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "diag/stress_limits.h"

struct StressRequest {
    std::chrono::seconds duration{0};
    ThreadCount threads{true, 0};
    std::optional<std::string> memory;  // SIZE as written; the default without
    bool json = false;
    std::string plotFile;  // where the timeline is drawn (.png or .svg); empty for none
    bool save = true;      // keep the finished run in the result history (--no-save: not)
    // The result history the run is kept in; empty: not kept (set from the environment by the
    // command, never by the parser, so that tests keep nothing unless they ask).
    std::filesystem::path store;
    std::string metricsFile;  // --metrics: where the results go as Prometheus text; empty for none
};
