#pragma once
// The last run beside the earlier runs on the same machine with the same instance count. Pure,
// Qt-free.
#include <functional>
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
    std::optional<double>
        differencePercent;  // (last - median) / median x 100; nullopt for a 0 median
};

struct Comparison {
    std::optional<RunRecord> last;  // nullopt when the history is empty
    int earlierRuns = 0;            // earlier runs compared: same machine, same instance count
    int otherInstanceRuns = 0;  // earlier runs on the machine left out for another instance count
    std::vector<ComparisonRow> rows;
    // Set by a comparison with other machines: the machines whose runs were compared (each once,
    // in the order met, at most kListedMachines of them).
    std::vector<Machine> machines;
};
inline constexpr std::size_t kListedMachines = 20;

using MachineMatch = std::function<bool(const Machine&)>;

// Takes the earlier runs one at a time and keeps only the figures the comparison needs.
class ComparisonBuilder {
  public:
    explicit ComparisonBuilder(RunRecord last);
    // Compares with the runs of the machines `others` accepts instead of the last run's own.
    ComparisonBuilder(RunRecord last, MachineMatch others);
    void Add(const RunRecord& earlier);  // a run of a machine not compared is ignored
    Comparison Finish();

  private:
    Comparison comparison_;
    MachineMatch others_;
    std::vector<FigureRow> rows_;
    std::vector<std::vector<std::optional<double>>> values_;  // per row, per compared run
};

// runs: the history, oldest first. The last run is compared with the earlier runs of its machine.
Comparison CompareLast(std::span<const RunRecord> runs);

// The earlier runs on this machine: their number and the median total score (nullopt for none).
struct MachineMedian {
    int runs = 0;
    std::optional<double> totalMedian;
};
MachineMedian TotalMedianOn(std::span<const RunRecord> runs, const Machine& machine);
MachineMedian MedianOf(std::vector<double> totals);

}  // namespace history
