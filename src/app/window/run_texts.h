#pragma once
// The benchmark and diagnostic pages' texts that a run changes, as values, and the events a
// benchmark run tells whoever watches it. The window sets its captions from the texts; the report
// prints from the events and the texts and reads no widget. Qt-free.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct BenchmarkTexts {
    std::array<std::string, 3> groupCaptions;  // the ALU, FPU and multi-thread group boxes
    std::string mtScoreName;  // "MT Score:", then "MT Score 2T:" once a run names it
    std::string status;       // the status line under the pages
};

// The texts of a window no run has changed: its layout's captions.
BenchmarkTexts FirstBenchmarkTexts();

// A group box once its group has scored: "ALU Speed: 5000 Mark", "MultyThread Speed: 9000".
std::string GroupCaption(std::size_t group, std::int32_t score);
// The multi-thread score's row label once `instances` instances of the first test have started.
std::string MtScoreName(unsigned instances);
// The status line of a run that has scored.
std::string ScoredStatus(std::int32_t totalScore);
// The status line while a run runs.
inline constexpr const char* kRunningStatus =
    "Wait some minuts, don't move mouse or do something more...";

// The diagnostic page's texts a run changes: each test's panel and the status line.
struct DiagnosticTexts {
    std::vector<std::string> panels;  // in the order of the test table
    std::string status;
};
DiagnosticTexts FirstDiagnosticTexts();

// The workloads in the order a run starts them: the sixteen single-thread workloads, then the
// eight multi-thread tests by slot.
struct BenchmarkEvents {
    std::function<void(std::size_t workload)> workloadStarted;
    // A single-thread workload's result, as its panel shows it.
    std::function<void(std::size_t workload, std::int32_t result)> workloadDone;
    // A group's score, as its group box shows it: 0 ALU, 1 FPU, 2 multi-thread (with the final
    // scores, on the window's thread).
    std::function<void(std::size_t group)> groupScored;
};
