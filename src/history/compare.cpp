#include "history/compare.h"

namespace history {

namespace {

std::vector<const RunRecord*> RunsOn(std::span<const RunRecord> runs, const Machine& machine) {
    std::vector<const RunRecord*> same;
    for (const RunRecord& run : runs) {
        if (SameMachine(run.machine, machine)) same.push_back(&run);
    }
    return same;
}

}  // namespace

Comparison CompareLast(std::span<const RunRecord> runs) {
    Comparison comparison;
    if (runs.empty()) return comparison;
    const RunRecord& last = runs.back();
    comparison.last = &last;
    const auto earlier = RunsOn(runs.first(runs.size() - 1), last.machine);
    comparison.earlierRuns = int(earlier.size());
    for (const FigureRow& row : RowsOf(last)) {
        ComparisonRow compared{row, FigureOf(last, row).value_or(0), std::nullopt, std::nullopt};
        std::vector<std::optional<double>> values;
        for (const RunRecord* run : earlier) {
            if (const auto figure = FigureOf(*run, row)) values.push_back(figure);
        }
        const Summary summary = Summarize(values);
        if (summary.counted > 0) {
            compared.earlierMedian = summary.median;
            if (summary.median != 0)
                compared.differencePercent = (compared.last - summary.median) / summary.median * 100;
        }
        comparison.rows.push_back(std::move(compared));
    }
    return comparison;
}

MachineMedian TotalMedianOn(std::span<const RunRecord> runs, const Machine& machine) {
    std::vector<std::optional<double>> totals;
    for (const RunRecord* run : RunsOn(runs, machine)) totals.push_back(run->totalScore);
    const Summary summary = Summarize(totals);
    MachineMedian median{summary.counted, std::nullopt};
    if (summary.counted > 0) median.totalMedian = summary.median;
    return median;
}

}  // namespace history
