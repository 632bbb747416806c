/*
 * Sets recent runs beside earlier ones, row by row. The builder reduces each run to a column of
 * figures in the order of rows_, which the last run fixes, so an index means the same row
 * everywhere. Runs come in through Add and AddRecent, and Finish splits them, takes medians and
 * has Judge decide each row. CompareLast drives this over a whole history.
 */
#include "history/compare.h"

#include <algorithm>

namespace history {

ComparisonBuilder::ComparisonBuilder(RunRecord last, int recent)
    : recentWanted_(std::max(1, recent)), rows_(RowsOf(last)) {
    // The last run goes in first, so recent_.front() stays its figures; they are read before last
    // is moved away.
    recent_.push_back(FiguresOf(last));
    comparison_.last = std::move(last);
}

ComparisonBuilder::ComparisonBuilder(RunRecord last, int recent, MachineMatch others)
    : ComparisonBuilder(std::move(last), recent) {
    others_ = std::move(others);
}

ComparisonBuilder::Figures ComparisonBuilder::FiguresOf(const RunRecord& run) const {
    Figures figures;
    for (const FigureRow& row : rows_) figures.push_back(FigureOf(run, row));
    return figures;
}

bool ComparisonBuilder::AddRecent(const RunRecord& run) {
    // Only the count and the instances are checked here; that the run is from the last run's
    // machine is left to the caller.
    if (int(recent_.size()) >= recentWanted_ || run.mtInstances != comparison_.last->mtInstances)
        return false;
    recent_.push_back(FiguresOf(run));
    return true;
}

void ComparisonBuilder::Add(const RunRecord& earlier) {
    const RunRecord& last = *comparison_.last;
    if (others_ ? !others_(earlier.machine) : !SameMachine(earlier.machine, last.machine)) return;
    // Another instance count moves the multi-thread figures and the scores by design.
    if (earlier.mtInstances != last.mtInstances) {
        ++comparison_.otherInstanceRuns;
        return;
    }
    if (others_) {
        auto& seen = comparison_.machines;
        const auto same = [&earlier](const Machine& m) {
            // A machine is listed again when its kernel release differs, even if SameMachine
            // holds.
            return SameMachine(m, earlier.machine) &&
                   m.kernelRelease == earlier.machine.kernelRelease;
        };
        if (seen.size() < kListedMachines &&
            std::find_if(seen.begin(), seen.end(), same) == seen.end())
            seen.push_back(earlier.machine);
    }
    earlier_.push_back(FiguresOf(earlier));
}

Comparison ComparisonBuilder::Finish() {
    // The newest of this machine's earlier runs join the last one as its recent runs.
    if (!others_) {
        // Taken from the back because earlier_ is oldest first. With 3 wanted and 5 earlier runs,
        // the newest two join the last run and three stay to be compared against.
        while (int(recent_.size()) < recentWanted_ && !earlier_.empty()) {
            recent_.push_back(std::move(earlier_.back()));
            earlier_.pop_back();
        }
    }
    comparison_.recentRuns = int(recent_.size());
    comparison_.earlierRuns = int(earlier_.size());
    const auto column = [](const std::vector<Figures>& runs, std::size_t i) {
        std::vector<double> values;
        // Runs without the figure are skipped, so a row may rest on fewer runs than recentRuns or
        // earlierRuns says.
        for (const Figures& figures : runs)
            if (figures[i]) values.push_back(*figures[i]);
        return values;
    };
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        ComparisonRow compared{rows_[i], recent_.front()[i].value_or(0), {}, {}, {}, {}, {}};
        const std::vector<double> recent = column(recent_, i), earlier = column(earlier_, i);
        if (!recent.empty()) compared.recentMedian = Median(recent);
        if (!earlier.empty()) compared.earlierMedian = Median(earlier);
        if (compared.recentMedian && compared.earlierMedian && *compared.earlierMedian != 0) {
            // Medians of 110 and 100 give a ratio of 1.1 and a difference of 10 percent.
            compared.ratio = *compared.recentMedian / *compared.earlierMedian;
            compared.differencePercent = (*compared.ratio - 1) * 100;
        }
        compared.difference = Judge(recent, earlier);
        comparison_.rows.push_back(std::move(compared));
    }
    // Members are not moved implicitly on return; the explicit move avoids a copy and leaves the
    // builder spent, so Finish comes last.
    return std::move(comparison_);
}

Comparison CompareLast(std::span<const RunRecord> runs, int recent) {
    if (runs.empty()) return {};
    ComparisonBuilder builder(runs.back(), recent);
    for (const RunRecord& run : runs.first(runs.size() - 1)) builder.Add(run);
    return builder.Finish();
}

MachineMedian MedianOf(std::vector<double> totals) {
    // The count is taken before totals is moved into Median, which must not be given an empty
    // list.
    MachineMedian median{int(totals.size()), std::nullopt};
    if (!totals.empty()) median.totalMedian = Median(std::move(totals));
    return median;
}

MachineMedian TotalMedianOn(std::span<const RunRecord> runs, const Machine& machine) {
    std::vector<double> totals;
    for (const RunRecord& run : runs) {
        // Instance counts are not compared here, unlike in ComparisonBuilder::Add.
        if (SameMachine(run.machine, machine)) totals.push_back(run.totalScore);
    }
    return MedianOf(std::move(totals));
}

}  // namespace history
