/*
 * Summarises repeated benchmark runs as a text table and as JSON. Both forms hand the runs to
 * history::SummarizeRuns and count the failed ones separately, so they rest on the same figures.
 * They take the last row of that table as the total, which makes its order matter, and they check
 * for an empty table before reading it. Whether a spread is too large is decided by
 * history::Unsteady for the marks, the closing line and the JSON alike.
 */
#include "app/documents/repeat_summary.h"

#include <algorithm>
#include <cstdio>

#include "app/format/figure_text.h"
#include "app/format/text_rows.h"
#include "history/aggregate.h"

namespace {

constexpr std::size_t kNumberWidth = 9;
constexpr const char* kMark = "  *";

// Right-aligns a cell by padding it on the left to nine characters: "1234" gets five blanks. A
// text of nine or more characters still gets one blank, so neighbouring figures never run
// together.
std::string Column(const std::string& text) {
    return std::string(kNumberWidth > text.size() ? kNumberWidth - text.size() : 1, ' ') + text;
}

int Excluded(std::span<const std::optional<history::RunRecord>> runs) {
    return int(std::count(runs.begin(), runs.end(), std::nullopt));
}

std::string RunsWord(int n) {
    return std::to_string(n) + (n == 1 ? " run" : " runs");
}

// Fewer than two runs have no spread to judge, so that case is answered first. The 5% is written
// out here and in the legend, while the decision comes from history::Unsteady, so a new threshold
// means changing these texts too.
std::string ClosingLine(const history::Summary& total) {
    if (total.counted < 2)
        return "The total cannot show how repeatable it is: fewer than 2 runs counted.";
    const std::string spread = PercentText(total.spread);
    const std::string range = " (" + FigureText(total.min) + " to " + FigureText(total.max) + ")";
    if (history::Unsteady(total)) {
        return "The total was not repeatable: it spread " + spread + " over " +
               RunsWord(total.counted) + range +
               ", more than 5%; compare medians of several runs on an idle machine.";
    }
    return "The total was repeatable: it spread " + spread + " over " + RunsWord(total.counted) +
           range + ".";
}

}  // namespace

std::vector<std::string> RepeatSummaryLines(
    std::span<const std::optional<history::RunRecord>> runs) {
    const auto table = history::SummarizeRuns(runs);
    const int excluded = Excluded(runs);
    std::vector<std::string> lines;
    // With 5 runs of which 1 failed this reads "4 of 5 counted".
    lines.push_back("Repeated runs: " + std::to_string(int(runs.size()) - excluded) + " of " +
                    std::to_string(runs.size()) + " counted");
    if (excluded > 0) {
        lines.push_back("  " + RunsWord(excluded) +
                        " ended with a zero-millisecond error (Division by zero) " + "and " +
                        (excluded == 1 ? "is" : "are") + " not counted.");
    }
    // Returning here also protects the closing line, which reads table.back() and needs at least
    // one row.
    if (table.empty()) {
        lines.push_back("No run was complete: nothing to summarise.");
        return lines;
    }
    // The label width is taken over all rows before any is printed, so that the heading and the
    // figures line up.
    std::vector<std::string> labels;
    for (const auto& row : table) labels.push_back(row.row.name);
    const std::size_t width = LabelWidth(labels);
    lines.push_back(AlignedRow(
        "", Column("median") + Column("min") + Column("max") + Column("spread"), width, 4));
    std::string group;
    bool marked = false;
    for (const auto& [row, summary] : table) {
        marked = marked || history::Unsteady(summary);
        // Prints a group's heading when the group changes and remembers it in the same expression:
        // rows in groups A, A, B get headings before the first and the third. Rows of one group
        // must therefore be adjacent, or its heading is repeated.
        if (row.group != group) lines.push_back("  " + (group = row.group));
        const std::string figures =
            Column(FigureText(summary.median)) + Column(FigureText(summary.min)) +
            Column(FigureText(summary.max)) + Column(PercentText(summary.spread));
        lines.push_back(
            AlignedRow(row.name, figures + (history::Unsteady(summary) ? kMark : ""), width, 4));
    }
    if (marked) lines.push_back("  * spread (max - min) / median above 5%");
    lines.push_back(ClosingLine(table.back().summary));
    return lines;
}

Json RepeatSummaryJson(std::span<const std::optional<history::RunRecord>> runs) {
    const auto table = history::SummarizeRuns(runs);
    const int excluded = Excluded(runs);
    Json summary = Json::Object();
    summary.Add("runs", Json::Integer(std::int64_t(runs.size())));
    summary.Add("counted", Json::Integer(std::int64_t(runs.size()) - excluded));
    summary.Add("excluded", Json::Integer(excluded));
    summary.Add("threshold", FractionJson(history::kSteadySpread));
    // The reference points at the array held by summary, so the rows pushed below land in the
    // document itself. They are all pushed before the next Add to summary.
    Json& rows = summary.Add("rows", Json::Array());
    const auto rowJson = [](const history::SummaryRow& row) {
        Json entry = Json::Object();
        entry.Add("group", Json::String(row.row.group));
        entry.Add("name", Json::String(row.row.name));
        // Without a counted run the median, min and max carry no measurement, so they are written
        // as null.
        const bool any = row.summary.counted > 0;
        entry.Add("median", NumberJson(any ? std::optional(row.summary.median) : std::nullopt));
        entry.Add("min", NumberJson(any ? std::optional(row.summary.min) : std::nullopt));
        entry.Add("max", NumberJson(any ? std::optional(row.summary.max) : std::nullopt));
        entry.Add("spread", FractionJson(row.summary.spread));
        entry.Add("unsteady", Json::Bool(history::Unsteady(row.summary)));
        return entry;
    };
    for (const auto& row : table) rows.Push(rowJson(row));
    if (table.empty()) {
        summary.Add("total", Json::Null());
    } else {
        // The total appears twice: as the last entry of "rows" and here, with "repeatable" added.
        // That member is false both for a large spread and for fewer than two counted runs, which
        // "unsteady" helps to tell apart.
        Json total = rowJson(table.back());
        total.Add("repeatable", Json::Bool(table.back().summary.counted >= 2 &&
                                           !history::Unsteady(table.back().summary)));
        summary.Add("total", std::move(total));
    }
    return summary;
}
