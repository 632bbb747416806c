#pragma once
// A run's results for --metrics, in the text format node_exporter's textfile collector reads:
// benchmark scores and workloads, the stress run's verified bytes and errors, the diagnostic's
// errors, and when the run ended. Every series carries what tells it from another mode's, so the
// files of a benchmark, a diagnostic and a stress run can lie in one folder. Qt-free.
#include <cstdint>
#include <optional>
#include <string>

#include "diag/stress_run.h"
#include "history/run_record.h"

struct DiagnosticCounts {
    int passes = 0;
    int tests = 0;
    long long errors = 0;
    bool ok = true;
};

struct RunMetrics {
    double finishedAt = 0;  // seconds since the epoch
    // --bench: whether it ran, and its last complete run (none when every run ended with an error).
    bool bench = false;
    std::optional<history::RunRecord> benchRun;
    std::optional<DiagnosticCounts> diag;
    std::optional<StressSummary> stress;
    // The machine measured: its processor model and host name, for grouping a fleet by model.
    history::Machine machine;
};

std::string RunMetricsText(const RunMetrics& metrics);

// Seconds since the epoch, now.
double SecondsSinceEpoch();
