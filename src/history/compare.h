#pragma once
// The recent runs (the last alone, or the last few) beside the earlier runs on the same machine
// with the same instance count, or beside the runs of other machines, and whether each figure
// moved beyond the noise. Pure, Qt-free.
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "history/aggregate.h"
#include "history/beyond_noise.h"
#include "history/run_record.h"

namespace history {

struct ComparisonRow {
    FigureRow row;
    double last = 0;                      // the last run's figure
    std::optional<double> recentMedian;   // of the recent runs that gave the figure
    std::optional<double> earlierMedian;  // nullopt when no earlier run has the figure
    std::optional<double> ratio;          // recentMedian / earlierMedian; nullopt for a 0 median
    std::optional<double> differencePercent;  // (ratio - 1) x 100
    std::optional<Difference> difference;     // nullopt when either side has no figure
};

struct Comparison {
    std::optional<RunRecord> last;  // nullopt when the history is empty
    int recentRuns = 0;             // the last run and those before it taken with it
    int earlierRuns = 0;            // earlier runs compared: same machine, same instance count
    int otherInstanceRuns = 0;  // earlier runs on the machine left out for another instance count
    std::vector<ComparisonRow> rows;
    // Set by a comparison with other machines: the machines whose runs were compared (each once,
    // in the order met, at most kListedMachines of them).
    std::vector<Machine> machines;
};
inline constexpr std::size_t kListedMachines = 20;

using MachineMatch = std::function<bool(const Machine&)>;

// Takes the runs one at a time and keeps only the figures the comparison needs.
class ComparisonBuilder {
  public:
    // Earlier runs of the last run's machine, oldest first: the newest `recent - 1` of them that
    // have its instance count are taken with it as the recent runs.
    explicit ComparisonBuilder(RunRecord last, int recent = 1);
    // Compares with the runs of the machines `others` accepts instead; the recent runs are given
    // by AddRecent.
    ComparisonBuilder(RunRecord last, int recent, MachineMatch others);
    void Add(const RunRecord& earlier);    // a run of a machine not compared is ignored
    bool AddRecent(const RunRecord& run);  // false once enough, or for another instance count
    Comparison Finish();

  private:
    using Figures = std::vector<std::optional<double>>;  // per row
    Figures FiguresOf(const RunRecord& run) const;

    Comparison comparison_;
    int recentWanted_;
    MachineMatch others_;
    std::vector<FigureRow> rows_;
    std::vector<Figures> recent_;
    std::vector<Figures> earlier_;  // in the order added
};

// runs: the history, oldest first. The last run (with the `recent - 1` before it on its machine)
// is compared with the earlier runs of its machine.
Comparison CompareLast(std::span<const RunRecord> runs, int recent = 1);

// The earlier runs on this machine: their number and the median total score (nullopt for none).
struct MachineMedian {
    int runs = 0;
    std::optional<double> totalMedian;
};
MachineMedian TotalMedianOn(std::span<const RunRecord> runs, const Machine& machine);
MachineMedian MedianOf(std::vector<double> totals);

}  // namespace history
