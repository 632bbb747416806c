/*
 * Lists the machines of the result history as aligned text or as a JSON document, both from the
 * same rows and in the order given. Nothing is judged here: whether a machine is slow comes with
 * its row, and this code only counts those flags and puts the figures into words. The text joins
 * several fields in one column, while the JSON gives them as separate members.
 */
#include "app/documents/fleet_listing.h"

#include <algorithm>

#include "app/documents/history_listing.h"
#include "app/documents/run_head.h"
#include "app/format/figure_text.h"
#include "app/format/fixed_decimal.h"
#include "app/format/json_document.h"
#include "app/format/printable_text.h"

namespace {

long long SlowCount(std::span<const history::FleetRow> rows) {
    long long slow = 0;
    for (const history::FleetRow& row : rows) slow += row.slowForModel ? 1 : 0;
    return slow;
}

std::string Optional(const std::optional<double>& value, int decimals) {
    return value ? FixedDecimal(*value, decimals) : "-";
}

}  // namespace

std::vector<std::string> FleetLines(std::span<const history::FleetRow> rows) {
    if (rows.empty()) return {"The result history holds no runs."};
    const long long slow = SlowCount(rows);
    // The plural needs its own words: 0 gives "none is slow for its model", 1 gives "1 is slow for
    // its model" and 2 gives "2 are slow for their model".
    const std::string count = slow == 0   ? std::string("none is ") + kSlowForModelText
                              : slow == 1 ? std::string("1 is ") + kSlowForModelText
                                          : std::to_string(slow) + " are slow for their model";
    std::vector<std::string> lines{
        "Machines in the result history: " + std::to_string(rows.size()) + ", " + count +
        " (its runs' total scores significantly below those of the other machines of its "
        "processor and instance count, and its median more than 5% below theirs)"};
    // A single such row is enough for the explanation, which is given once above the table; the
    // rows themselves carry only the mark.
    const bool pooled = std::any_of(rows.begin(), rows.end(),
                                    [](const history::FleetRow& row) { return !row.toldApart; });
    if (pooled)
        lines.push_back(
            "Imported runs without a machine id or host name (older versions kept neither) cannot "
            "be told apart: the machines of one description among them are shown as one, marked " +
            std::string(kNotToldApartText) + ".");
    std::vector<std::vector<std::string>> cells;
    cells.reserve(rows.size());
    for (const history::FleetRow& row : rows) {
        const auto& d = row.difference;
        std::string p = "-";
        // With three decimals 0.0004 would read as 0.000, so it becomes "<0.001". A row without a
        // difference, or with one that has no p-value, keeps the "-".
        if (d && d->pValue) p = *d->pValue < 0.001 ? "<0.001" : FixedDecimal(*d->pValue, 3);
        // Twelve cells in the order of the heading below; a new column needs an entry in both
        // lists.
        cells.push_back({MachineText(row.machine) + (row.imported ? " (imported)" : "") +
                             (row.toldApart ? "" : " " + std::string(kNotToldApartText)),
                         std::to_string(row.runs) + " (" + std::to_string(row.mtInstances) + "T)",
                         PrintableText(row.lastRun), FigureText(row.totals.median),
                         PercentText(row.totals.spread), std::to_string(row.modelMachines),
                         row.modelMedian ? FigureText(*row.modelMedian) : "-",
                         Optional(row.ratio, 3), p,
                         d ? std::string(history::RuleText(d->rule)) : "-",
                         d ? std::string(history::VerdictText(d->verdict)) : "-",
                         row.slowForModel ? kSlowForModelText : ""});
    }
    const std::vector<std::string> heading{"Machine", "Runs",   "Last run (UTC)", "Median",
                                           "Spread",  "Others", "Their median",   "Ratio",
                                           "p",       "Test",   "Verdict",        ""};
    // The last column is empty for a machine that is not slow, and so is its heading, so blanks
    // that pad the end of a line are cut off.
    for (std::string& line : AlignedTable(heading, cells)) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

Json FleetJson(std::span<const history::FleetRow> rows) {
    Json document = JsonDocument();
    // Without any rows this is 0 and "fleet" an empty array, where the text has a sentence
    // instead.
    document.Add("slowForModel", Json::Integer(SlowCount(rows)));
    Json& list = document.Add("fleet", Json::Array());
    for (const history::FleetRow& row : rows) {
        Json& entry = list.Push(Json::Object());
        entry.Add("machine", MachineJson(row.machine));
        entry.Add("imported", Json::Bool(row.imported));
        entry.Add("toldApart", Json::Bool(row.toldApart));
        // Goes in as stored; only the text listing replaces control characters here.
        entry.Add("lastRun", Json::String(row.lastRun));
        entry.Add("mtInstances", Json::Integer(row.mtInstances));
        entry.Add("runs", Json::Integer(row.runs));
        entry.Add("otherInstanceRuns", Json::Integer(row.otherInstanceRuns));
        entry.Add("medianTotalScore", NumberJson(row.totals.median));
        entry.Add("spread", FractionJson(row.totals.spread));
        entry.Add("modelMachines", Json::Integer(row.modelMachines));
        entry.Add("modelMedian", NumberJson(row.modelMedian));
        entry.Add("ratio", FractionJson(row.ratio));
        // Adds the members pValue, test and verdict, which are there, as null, even for a row
        // without a difference.
        DifferenceJson(entry, row.difference);
        entry.Add("slowForModel", Json::Bool(row.slowForModel));
    }
    return document;
}
