#include "history/compare.h"

#include <algorithm>

namespace history {

ComparisonBuilder::ComparisonBuilder(RunRecord last) : rows_(RowsOf(last)), values_(rows_.size()) {
    comparison_.last = std::move(last);
}

ComparisonBuilder::ComparisonBuilder(RunRecord last, MachineMatch others)
    : ComparisonBuilder(std::move(last)) {
    others_ = std::move(others);
}

void ComparisonBuilder::Add(const RunRecord& earlier) {
    const RunRecord& last = *comparison_.last;
    if (others_ ? !others_(earlier.machine) : !SameMachine(earlier.machine, last.machine)) return;
    // Another instance count moves the multi-thread figures and the scores by design.
    if (earlier.mtInstances != last.mtInstances) {
        ++comparison_.otherInstanceRuns;
        return;
    }
    ++comparison_.earlierRuns;
    if (others_) {
        auto& seen = comparison_.machines;
        const auto same = [&earlier](const Machine& m) {
            return SameMachine(m, earlier.machine) &&
                   m.kernelRelease == earlier.machine.kernelRelease;
        };
        if (seen.size() < kListedMachines &&
            std::find_if(seen.begin(), seen.end(), same) == seen.end())
            seen.push_back(earlier.machine);
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (const auto figure = FigureOf(earlier, rows_[i])) values_[i].push_back(figure);
    }
}

Comparison ComparisonBuilder::Finish() {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        ComparisonRow compared{rows_[i], FigureOf(*comparison_.last, rows_[i]).value_or(0),
                               std::nullopt, std::nullopt};
        const Summary summary = Summarize(values_[i]);
        if (summary.counted > 0) {
            compared.earlierMedian = summary.median;
            if (summary.median != 0)
                compared.differencePercent =
                    (compared.last - summary.median) / summary.median * 100;
        }
        comparison_.rows.push_back(std::move(compared));
    }
    return std::move(comparison_);
}

Comparison CompareLast(std::span<const RunRecord> runs) {
    if (runs.empty()) return {};
    ComparisonBuilder builder(runs.back());
    for (const RunRecord& run : runs.first(runs.size() - 1)) builder.Add(run);
    return builder.Finish();
}

MachineMedian MedianOf(std::vector<double> totals) {
    MachineMedian median{int(totals.size()), std::nullopt};
    if (!totals.empty()) median.totalMedian = Median(std::move(totals));
    return median;
}

MachineMedian TotalMedianOn(std::span<const RunRecord> runs, const Machine& machine) {
    std::vector<double> totals;
    for (const RunRecord& run : runs) {
        if (SameMachine(run.machine, machine)) totals.push_back(run.totalScore);
    }
    return MedianOf(std::move(totals));
}

}  // namespace history
