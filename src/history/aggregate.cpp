/*
 * Reduces the figures of several runs to one summary per row. SummarizeRuns takes its rows from
 * the first complete run through RowsOf, looks each up in every run with FigureOf and hands the
 * column to Summarize. RowsOf and FigureOf must agree on the group and score names, since rows are
 * matched by text.
 */
#include "history/aggregate.h"

#include <algorithm>

namespace history {

namespace {
constexpr std::string_view kScoreGroup = "System results";
}

// Sorts its own copy, so the caller's order is kept: {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) return values[middle];
    return (values[middle - 1] + values[middle]) / 2;
}

Summary Summarize(std::span<const std::optional<double>> values) {
    Summary summary;
    std::vector<double> counted;
    for (const auto& value : values) {
        if (value) {
            counted.push_back(*value);
        } else {
            ++summary.excluded;
        }
    }
    summary.counted = int(counted.size());
    if (counted.empty()) return summary;
    summary.median = Median(counted);
    const auto [low, high] = std::minmax_element(counted.begin(), counted.end());
    summary.min = *low;
    summary.max = *high;
    // Figures 90, 100 and 110 give 20 / 100 = 0.2; a zero median leaves the spread unset instead
    // of dividing by it.
    if (summary.median != 0) summary.spread = (summary.max - summary.min) / summary.median;
    return summary;
}

bool Unsteady(const Summary& summary) {
    // A missing spread counts as steady, and so does one of exactly kSteadySpread.
    return summary.spread && *summary.spread > kSteadySpread;
}

std::vector<FigureRow> RowsOf(const RunRecord& run) {
    std::vector<FigureRow> rows;
    for (const WorkloadResult& w : run.workloads) rows.push_back({w.group, w.name});
    for (const char* score : {"ALU Score", "FPU Score", "MT Score", "Total Score"})
        rows.push_back({std::string(kScoreGroup), score});
    return rows;
}

std::optional<double> FigureOf(const RunRecord& run, const FigureRow& row) {
    if (row.group == kScoreGroup) {
        if (row.name == "ALU Score") return run.aluScore;
        if (row.name == "FPU Score") return run.fpuScore;
        if (row.name == "MT Score") return run.mtScore;
        if (row.name == "Total Score") return run.totalScore;
        return std::nullopt;
    }
    for (const WorkloadResult& w : run.workloads) {
        // The first match wins if a group and name occur twice.
        if (w.group == row.group && w.name == row.name) return w.figure;
    }
    return std::nullopt;
}

std::vector<SummaryRow> SummarizeRuns(std::span<const std::optional<RunRecord>> runs) {
    const auto first =
        std::find_if(runs.begin(), runs.end(), [](const auto& run) { return run.has_value(); });
    if (first == runs.end()) return {};
    std::vector<SummaryRow> table;
    for (const FigureRow& row : RowsOf(**first)) {
        std::vector<std::optional<double>> values;
        // A complete run that lacks this row also yields nullopt, so it is counted as excluded
        // just like a failed one.
        for (const auto& run : runs) values.push_back(run ? FigureOf(*run, row) : std::nullopt);
        table.push_back({row, Summarize(values)});
    }
    return table;
}

}  // namespace history
