#pragma once
// The last run beside the earlier runs on the same machine. Pure, Qt-free.
#include <optional>
#include <span>
#include <vector>

#include "history/aggregate.h"
#include "history/run_record.h"

namespace history {

struct ComparisonRow {
    FigureRow row;
    double last = 0;
    std::optional<double> earlierMedian;  // nullopt when no earlier run has the figure
    std::optional<double> differencePercent;  // (last - median) / median x 100; nullopt for a 0 median
};

struct Comparison {
    const RunRecord* last = nullptr;  // nullptr when the history is empty
    int earlierRuns = 0;              // earlier runs on the same machine
    std::vector<ComparisonRow> rows;
};

// runs: the history, oldest first. The last run is compared with the earlier runs of its machine.
Comparison CompareLast(std::span<const RunRecord> runs);

// The earlier runs on this machine: their number and the median total score (nullopt for none).
struct MachineMedian {
    int runs = 0;
    std::optional<double> totalMedian;
};
MachineMedian TotalMedianOn(std::span<const RunRecord> runs, const Machine& machine);

}  // namespace history
