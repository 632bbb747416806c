#pragma once
// --stress DURATION [--threads N|all] [--memory SIZE] [--json] [--plot FILE]: the words of a stress run. Pure,
// like the rest of the command line; the memory is checked against the machine when the run
// starts.
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "diag/stress_limits.h"

struct StressRequest {
    std::chrono::seconds duration{0};
    ThreadCount threads{true, 0};
    std::optional<std::string> memory;  // SIZE as written; the default without
    bool json = false;
    std::string plotFile;  // --plot: where the timeline is drawn (.png or .svg); empty for none
};

// Whether the words ask for a stress run (then ParseStressWords reads all of them).
bool AsksForStress(std::span<const std::string_view> args);

// The request, or the reason the words were refused, naming the offending word.
Parsed<StressRequest> ParseStressWords(std::span<const std::string_view> args);
