#pragma once
// Every machine of the store, its own and imported ones, beside the other machines of its model:
// which of many identical machines is the slow one. Pure, Qt-free.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "history/aggregate.h"
#include "history/beyond_noise.h"
#include "history/run_record.h"

namespace history {

// A machine is called slow for its model below this ratio to the model's median, when its runs
// are also significantly below (a difference of a few percent between machines is common).
inline constexpr double kSlowForModel = 0.95;

struct FleetRow {
    Machine machine;      // as its newest run describes it
    std::string lastRun;  // when its newest run finished
    int mtInstances = 0;  // of its newest run: its runs with another count are left out
    int runs = 0;         // runs compared (with that instance count)
    int otherInstanceRuns = 0;
    bool imported = false;  // every run of it came by an import
    // False where imported runs carry neither a machine id nor a host name (older versions kept
    // neither): the machines of one description among them cannot be told apart and are taken as
    // one. Runs made here are this store's machine's, with or without them.
    bool toldApart = true;
    Summary totals;  // of the total scores
    // The other machines of the same processor name and instance count: how many, the median of
    // their runs' total scores, the ratio of this machine's median to it, and the rank test (or
    // the range rule) of this machine's runs against theirs.
    int modelMachines = 0;
    std::optional<double> modelMedian;
    std::optional<double> ratio;
    std::optional<Difference> difference;
    bool slowForModel = false;
};

// Takes the runs one at a time, oldest first (only their machine, time, total score and instance
// count), and groups them by machine: a machine is its machine id and host name where a run has
// either (clones of one image share an id), and within that its description as SameMachine has it
// (a machine moved to another processor keeps its id but is not the same machine to compare).
// Runs with neither are grouped by description alone, and imported ones among them said not to be
// told apart; runs made here before ids were kept join the machine of this store's newest run with
// an id.
class FleetBuilder {
  public:
    void Add(const RunRecord& run);
    // The machines, those slow for their model first, then by ratio from the lowest.
    std::vector<FleetRow> Finish();

  private:
    struct Tally {
        FleetRow row;
        Machine first;                               // as its first run describes it
        std::vector<std::pair<int, double>> totals;  // instance count, total score
    };
    void AddTo(Tally& tally, const RunRecord& run) const;

    std::vector<Tally> machines_;
    // By machine id and host name: the machines (of each description) that share them.
    std::unordered_map<std::string, std::vector<std::size_t>> byName_;
    std::vector<RunRecord> withoutId_;  // runs stored before machines had ids or names: few
    std::optional<std::size_t> here_;   // the machine of the newest run made here with an id
};

}  // namespace history
