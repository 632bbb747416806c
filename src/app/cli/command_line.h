#pragma once
// The program's options. Without any the window opens as usual; --report, --bench, --diag and
// --json run the same window on Qt's offscreen platform and print what it shows. Parsing is pure:
// it reads the words it is given and touches nothing else.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/cli/stress_command_line.h"
#include "app/program/version.h"
#include "diag/diagnostic_table.h"

// History, Compare and Machines read the result history and print it; they start no window.
enum class ProgramAction {
    Window,
    Report,
    History,
    Compare,
    Machines,
    Latency,
    Bandwidth,
    Stress,
    Export,
    Import,
    Help,
    Version,
    Misuse
};

struct CommandLine {
    ProgramAction action = ProgramAction::Window;
    bool bench = false;  // also press "RUN" and wait for the final score
    bool diag = false;   // also press "Test it"
    bool json = false;   // one JSON document instead of text
    int diagPasses = 1;
    int benchRuns = 1;  // --runs: complete benchmark runs, summarised when more than one
    bool save = true;   // store every finished benchmark run in the result history
    // Which tests --diag runs (index 0 is test 1); all of them unless --tests says otherwise.
    std::array<bool, DiagnosticTestCount> diagTests{true, true, true, true, true, true, true, true};
    // --limit: how many runs --history lists, newest first; nullopt for all.
    std::optional<long long> historyLimit = 20;
    std::string plotFile;      // --plot: where --latency also draws its curve (.png or .svg)
    std::string exchangeFile;  // --export FILE, --import FILE
    std::string since;  // --since: the first moment exported ("2026-12-16" or ..."T08:00:00Z")
    std::optional<std::string> machinePattern;  // --compare --machine PATTERN
    int compareRecent = 1;                      // --compare --last N: the recent runs compared
    std::string
        metricsFile;  // --metrics: where --bench/--diag write their results as Prometheus text
    // --bench --threads: instances of each multi-thread workload; the window's rule without.
    std::optional<ThreadCount> benchThreads;
    std::optional<ThreadCount> threads;  // --threads as given, before it goes to its mode
    StressRequest stress;                // for Stress
    std::string error;                   // for Misuse: what was wrong, naming the offending word
};

// args excludes the program name.
CommandLine ParseCommandLine(std::span<const std::string_view> args);

// --help's text, made from the option table; its first line is the one-line usage printed after
// a misuse.
std::string UsageText();
std::string VersionText();

// The exit code of a misused command line.
inline constexpr int kMisuseExitCode = 2;
