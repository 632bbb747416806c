/*
 * Presents stored runs and the comparison between them as text lines and as JSON. Text tables
 * gather their rows first and are aligned at the end. The JSON of the history is either built
 * whole or written by HistoryJsonWriter entry by entry, so that a long history need not be held as
 * one document. The writer remembers its place between calls and needs them in order: benchmark
 * runs, then stress runs, then Finish.
 */
#include "app/documents/history_listing.h"

#include <algorithm>
#include <cmath>

#include "app/documents/run_head.h"
#include "app/documents/stress_listing.h"
#include "app/format/figure_text.h"
#include "app/format/fixed_decimal.h"
#include "app/format/json_document.h"
#include "app/format/printable_text.h"
#include "app/format/text_rows.h"
#include "history/machine_pattern.h"

namespace {

// Pads on the left to the given width, but puts at least one blank before the text so that
// neighbouring columns never touch. "0.987" in 8 gets three blanks; a text of 10 or more
// characters in 10 gets one and pushes the rest of its row to the right.
std::string Right(const std::string& text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 1, ' ') + text;
}

}  // namespace

// Keeps only the run's cells as text, so the record itself may go once this returns. The nine
// cells follow the order of the heading in Lines.
void HistoryTable::Add(const history::RunRecord& run) {
    rows_.push_back({std::to_string(run.id), PrintableText(run.finishedAt),
                     SourceText(run.source, run.importedAt), PrintableText(run.programVersion),
                     std::to_string(run.totalScore), std::to_string(run.aluScore),
                     std::to_string(run.fpuScore),
                     std::to_string(run.mtScore) + " (" + std::to_string(run.mtInstances) + "T)",
                     MachineText(run.machine)});
}

// Leaves the rows in place, so it may be called again after more runs were added.
std::vector<std::string> HistoryTable::Lines(const std::string& store) const {
    std::vector<std::string> lines{"Result history: " + PrintableText(store)};
    if (rows_.empty()) {
        lines.push_back("  no runs stored yet");
        return lines;
    }
    const std::vector<std::string> heading{
        "Run", "Finished (UTC)", "From", "Version", "Total", "ALU", "FPU", "MT", "Machine"};
    for (std::string& line : AlignedTable(heading, rows_)) lines.push_back(std::move(line));
    return lines;
}

std::vector<std::string> HistoryLines(std::span<const history::RunRecord> runs,
                                      const std::string& store) {
    HistoryTable table;
    for (const history::RunRecord& run : runs) table.Add(run);
    return table.Lines(store);
}

Json RunJson(const history::RunRecord& run) {
    Json entry = RunHeadJson(run);
    Json& scores = entry.Add("scores", Json::Object());
    scores.Add("aluScore", Json::Integer(run.aluScore));
    scores.Add("fpuScore", Json::Integer(run.fpuScore));
    scores.Add("mtScore", Json::Integer(run.mtScore));
    scores.Add("totalScore", Json::Integer(run.totalScore));
    entry.Add("mtInstances", Json::Integer(run.mtInstances));
    // Rounded to whole MHz: 3400.6 becomes 3401. An unknown clock is null, not 0.
    entry.Add("coreClockMhz",
              run.coreClockMhz ? Json::Integer(std::llround(*run.coreClockMhz)) : Json::Null());
    Json& workloads = entry.Add("workloads", Json::Array());
    for (const history::WorkloadResult& w : run.workloads) {
        Json& workload = workloads.Push(Json::Object());
        workload.Add("group", Json::String(w.group));
        workload.Add("name", Json::String(w.name));
        workload.Add("ms", w.ms ? Json::Integer(*w.ms) : Json::Null());
        workload.Add("figure", Json::Integer(w.figure));
    }
    // An empty text means the run was not imported, which the JSON says with null.
    entry.Add("importedAt", run.importedAt.empty() ? Json::Null() : Json::String(run.importedAt));
    return entry;
}

Json HistoryJson(std::span<const history::RunRecord> runs, const std::string& store,
                 std::span<const history::StressRecord> stressRuns) {
    Json document = JsonDocument();
    document.Add("store", Json::String(store));
    // Each array is filled before the next member is added to the document, so no reference is
    // used after its parent has grown.
    Json& list = document.Add("runs", Json::Array());
    for (const history::RunRecord& run : runs) list.Push(RunJson(run));
    Json& stress = document.Add("stressRuns", Json::Array());
    for (const history::StressRecord& run : stressRuns) stress.Push(StressRunJson(run));
    return document;
}

HistoryJsonWriter::HistoryJsonWriter(std::FILE* out, std::string store)
    : out_(out), store_(std::move(store)) {}

// Writes the document up to the opened "runs" array, once: each of the other calls leads here, and
// begun_ turns the later ones away.
void HistoryJsonWriter::Begin() {
    if (begun_) return;
    begun_ = true;
    Json head = JsonDocument();
    head.Add("store", Json::String(store_));
    std::string text = head.Text();
    // The length 3 depends on how Text() ends a document. The cut leaves the object open after its
    // "store" member, which is why the text that follows starts with a comma.
    text.resize(text.size() - 3);  // the head's closing "\n}\n": the runs follow
    std::fputs((text + ",\n  \"runs\": [").c_str(), out_);
}

// Must not be called once ListStressRuns has run: the open array is then "stressRuns", and the run
// would land there.
void HistoryJsonWriter::Add(const history::RunRecord& run) {
    Begin();
    // The comma goes before an entry, not after it, since the writer cannot know whether another
    // one follows. The first entry gets only the line break.
    std::fputs(((entries_++ == 0 ? "\n    " : ",\n    ") + RunJson(run).Nested(2)).c_str(), out_);
}

// Closes "runs" and opens "stressRuns", once. It may be called without any run added, because
// Begin first writes the head if that is still to be done.
void HistoryJsonWriter::ListStressRuns() {
    Begin();
    if (stressListed_) return;
    stressListed_ = true;
    // An empty array closes on its own line as "[]"; after entries the bracket goes on a new line,
    // indented like the member's name.
    std::fputs(entries_ == 0 ? "],\n  \"stressRuns\": [" : "\n  ],\n  \"stressRuns\": [", out_);
    // Counting starts again so that the first stress run gets no comma before it.
    entries_ = 0;
}

void HistoryJsonWriter::Add(const history::StressRecord& run) {
    ListStressRuns();
    std::fputs(((entries_++ == 0 ? "\n    " : ",\n    ") + StressRunJson(run).Nested(2)).c_str(),
               out_);
}

// Completes the document even when nothing was added: ListStressRuns then writes the head and an
// empty "runs", and "stressRuns" is closed empty as well. To be called once, at the end, as each
// call writes the closing brackets; the file stays open.
void HistoryJsonWriter::Finish() {
    ListStressRuns();
    std::fputs(entries_ == 0 ? "]\n}\n" : "\n  ]\n}\n", out_);
}

namespace {

// Gives "-" both without a difference and for a difference that has no p-value. 0.0004 becomes
// "<0.001" rather than 0.000, while exactly 0.001 is written as a number.
std::string PValueText(const std::optional<history::Difference>& difference) {
    if (!difference || !difference->pValue) return "-";
    if (*difference->pValue < 0.001) return "<0.001";
    return FixedDecimal(*difference->pValue, 3);
}

// What each rule used in the table means, one line each.
std::vector<std::string> RuleLines(const history::Comparison& comparison) {
    // Indexed by the rule's number, so the rules must be numbered 0 to 2. A further rule needs a
    // larger array and a line of its own below.
    bool used[3] = {false, false, false};
    for (const auto& row : comparison.rows)
        if (row.difference) used[int(row.difference->rule)] = true;
    std::vector<std::string> lines;
    const std::string tested = "two-sided Mann-Whitney U test at 5%, each side with at least " +
                               std::to_string(history::kTestedRuns) + " runs, ";
    if (used[int(history::NoiseRule::Exact)])
        lines.push_back("  exact: " + tested + "exact distribution of U (no ties)");
    if (used[int(history::NoiseRule::Normal)])
        lines.push_back("  normal: " + tested + "normal approximation with tie correction");
    if (used[int(history::NoiseRule::Range)])
        lines.push_back(std::string("  range: fewer runs on a side, so the ") +
                        (comparison.recentRuns == 1 ? "last run" : "recent runs' median") +
                        " against the earlier runs' range (outside it: faster or slower)");
    return lines;
}

}  // namespace

// With `machines` null the earlier runs are this machine's own; otherwise it is the pattern that
// chose the machines compared with, and the wording changes throughout. Without a last run there
// is one line and no table.
std::vector<std::string> ComparisonLines(const history::Comparison& comparison,
                                         const std::string* machines) {
    if (!comparison.last) return {"The result history holds no run to compare."};
    const history::RunRecord& last = *comparison.last;
    // Gives "1 earlier run" or "3 earlier runs", and with a pattern "1 run" or "3 runs", since
    // those need not be earlier ones of this machine.
    const auto runs = [machines](int count) {
        return std::to_string(count) + (machines ? " run" : " earlier run") +
               (count == 1 ? "" : "s");
    };
    const std::string where = machines
                                  ? " of the machines matching '" + PrintableText(*machines) + "'"
                                  : " on this machine";
    const std::string run = "run " + std::to_string(last.id) + " (" +
                            PrintableText(last.finishedAt) +
                            (machines ? ", this machine's last)" : ")");
    // `run` starts with a small letter for use inside the sentence. At the start of the line its
    // first letter is replaced: "run 12 (" becomes "Run 12 (".
    const std::string header = comparison.recentRuns > 1
                                   ? "The median of this machine's last " +
                                         std::to_string(comparison.recentRuns) +
                                         " runs (the last: " + run + ")"
                                   : "R" + run.substr(1);
    std::vector<std::string> lines{
        header + " beside the median of " + runs(comparison.earlierRuns) + where + " with " +
            std::to_string(last.mtInstances) + " instance" + (last.mtInstances == 1 ? "" : "s") +
            " per multi-thread test",
        "  " + MachineText(last.machine)};
    for (const history::Machine& machine : comparison.machines)
        lines.push_back("  against " + MachineText(machine));
    if (comparison.otherInstanceRuns > 0)
        lines.push_back("  " + runs(comparison.otherInstanceRuns) +
                        " with another instance count left out");
    // The table still follows: it shows the last figures, with '-' where there is nothing to
    // compare.
    if (comparison.earlierRuns == 0)
        lines.push_back(machines ? "  no run of a matching machine: nothing to compare with"
                                 : "  no earlier run on this machine: nothing to compare with");
    std::vector<std::string> labels;
    // Measured on the printable names, the same text the rows print, so that the width fits them.
    for (const auto& row : comparison.rows) labels.push_back(PrintableText(row.row.name));
    const std::size_t width = LabelWidth(labels);
    constexpr std::size_t kColumn = 10;
    // The widths 10, 10, 8, 12, 8 and 8 are repeated in the rows below; both places must change
    // together or the headings no longer stand above their figures.
    lines.push_back(AlignedRow("",
                               Right(comparison.recentRuns > 1 ? "recent" : "last", kColumn) +
                                   Right("earlier", kColumn) + Right("ratio", 8) +
                                   Right("difference", 12) + Right("p", 8) + Right("test", 8) +
                                   "  verdict",
                               width, 4));
    std::string group;
    for (const auto& row : comparison.rows) {
        // Prints a group's name when it differs from the row before and remembers it in the same
        // step. Rows of one group must therefore stand together, or its name appears again.
        if (row.row.group != group) lines.push_back("  " + PrintableText(group = row.row.group));
        // Without a median of recent runs the figure of the last run stands in for it.
        const std::string recent = FigureText(row.recentMedian.value_or(row.last));
        const std::string earlier = row.earlierMedian ? FigureText(*row.earlierMedian) : "-";
        const std::string ratio = row.ratio ? FixedDecimal(*row.ratio, 3) : "-";
        // PercentText is given a fraction, so -12.5 percent goes in as -0.125; a missing
        // difference stays missing.
        const auto fraction =
            row.differencePercent ? std::optional(*row.differencePercent / 100) : std::nullopt;
        const std::string rule =
            row.difference ? std::string(history::RuleText(row.difference->rule)) : "-";
        const std::string verdict =
            row.difference ? std::string(history::VerdictText(row.difference->verdict)) : "-";
        lines.push_back(AlignedRow(PrintableText(row.row.name),
                                   Right(recent, kColumn) + Right(earlier, kColumn) +
                                       Right(ratio, 8) + Right(PercentText(fraction, true), 12) +
                                       Right(PValueText(row.difference), 8) + Right(rule, 8) +
                                       "  " + verdict,
                                   width, 4));
    }
    for (std::string& line : RuleLines(comparison)) lines.push_back(std::move(line));
    return lines;
}

// The members "machinePattern" and "machines" appear only when a pattern was given. Without a last
// run the document ends after "last": null, so a reader must check that before looking for "rows".
Json ComparisonJson(const history::Comparison& comparison, const std::string* machines) {
    Json document = JsonDocument();
    if (machines) document.Add("machinePattern", Json::String(*machines));
    if (!comparison.last) {
        document.Add("last", Json::Null());
        return document;
    }
    document.Add("last", RunJson(*comparison.last));
    if (machines) {
        Json& matched = document.Add("machines", Json::Array());
        for (const history::Machine& machine : comparison.machines)
            matched.Push(MachineJson(machine));
    }
    document.Add("recentRuns", Json::Integer(comparison.recentRuns));
    document.Add("earlierRuns", Json::Integer(comparison.earlierRuns));
    document.Add("otherInstanceRuns", Json::Integer(comparison.otherInstanceRuns));
    Json& rows = document.Add("rows", Json::Array());
    for (const auto& row : comparison.rows) {
        Json& entry = rows.Push(Json::Object());
        entry.Add("group", Json::String(row.row.group));
        entry.Add("name", Json::String(row.row.name));
        entry.Add("last", NumberJson(row.last));
        entry.Add("recentMedian", NumberJson(row.recentMedian));
        entry.Add("earlierMedian", NumberJson(row.earlierMedian));
        entry.Add("ratio", FractionJson(row.ratio));
        // Rounded to two decimals by way of whole hundredths: -4.5678 becomes -456.78, then -457,
        // then -4.57.
        const auto percent = row.differencePercent
                                 ? std::optional(std::nearbyint(*row.differencePercent * 100) / 100)
                                 : std::nullopt;
        entry.Add("differencePercent", NumberJson(percent));
        DifferenceJson(entry, row.difference);
    }
    return document;
}

// Adds the same three members whether or not there is a difference, so that entries keep one
// shape. The machine list uses it too, so a change of names here changes both documents.
void DifferenceJson(Json& entry, const std::optional<history::Difference>& difference) {
    entry.Add("pValue", difference ? NumberJson(difference->pValue) : Json::Null());
    entry.Add("test",
              difference ? Json::String(history::RuleText(difference->rule)) : Json::Null());
    entry.Add("verdict",
              difference ? Json::String(history::VerdictText(difference->verdict)) : Json::Null());
}
