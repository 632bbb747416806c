#pragma once
// How repeatable a figure was over several runs: median, minimum, maximum and spread. Pure
// functions, Qt-free.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "history/run_record.h"

namespace history {

// Above this spread a figure is called unsteady.
inline constexpr double kSteadySpread = 0.05;

struct Summary {
    int counted = 0;   // runs that gave the figure
    int excluded = 0;  // runs that ended with a zero-millisecond error and gave none
    double median = 0;
    double min = 0;
    double max = 0;
    // (max - min) / median; nullopt when nothing was counted or the median is 0.
    std::optional<double> spread;
};

// The middle value, or the mean of the two middle values for an even count. values not empty.
double Median(std::vector<double> values);

// One value per run; nullopt for a run that ended with an error before giving it.
Summary Summarize(std::span<const std::optional<double>> values);

bool Unsteady(const Summary& summary);

// One row of a repeated run or a comparison: a workload or a score.
struct FigureRow {
    std::string group;  // the workload's group; "System results" for the four scores
    std::string name;
};

// The rows every complete run has, in the window's order: the workloads, then "ALU Score",
// "FPU Score", "MT Score" and "Total Score".
std::vector<FigureRow> RowsOf(const RunRecord& run);
std::optional<double> FigureOf(const RunRecord& run, const FigureRow& row);

struct SummaryRow {
    FigureRow row;
    Summary summary;
};

// Per row over all runs; nullopt stands for a run that ended with an error. The rows are those of
// the first complete run; none when no run was complete.
std::vector<SummaryRow> SummarizeRuns(std::span<const std::optional<RunRecord>> runs);

}  // namespace history
