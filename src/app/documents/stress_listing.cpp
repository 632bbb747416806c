/*
 * Renders stored stress runs in two forms: as rows of an aligned text table, collected by Add and
 * laid out by Lines, and as a JSON object for one run. The table rounds and adds units for
 * reading, while the JSON keeps plain numbers and gives null where a value is missing.
 */
#include "app/documents/stress_listing.h"

#include <cmath>

#include "app/documents/run_head.h"
#include "app/format/figure_text.h"
#include "app/format/fixed_decimal.h"
#include "app/format/printable_text.h"

namespace {

// "30 s", or "12 of 30 s" for a run that ended early.
std::string Duration(const history::StressRecord& run) {
    // Less than a second short counts as the whole duration: 29.2 of 30 floors to 29, and 29 + 1
    // reaches 30, so "30 s" is shown. 28.9 floors to 28 and gives "28 of 30 s".
    const double ran = std::floor(run.ranSeconds);
    const std::string planned = std::to_string(run.plannedSeconds) + " s";
    return ran + 1 >= double(run.plannedSeconds) ? planned
                                                 : FixedDecimal(ran, 0) + " of " + planned;
}

std::string Optional(const std::optional<double>& value, const char* unit) {
    return value ? FixedDecimal(*value, 0) + unit : "-";
}

}  // namespace

void StressTable::Add(const history::StressRecord& run) {
    // The cells must stay in the order of the heading in Lines, as nothing but position ties them
    // together.
    rows_.push_back({std::to_string(run.id), PrintableText(run.finishedAt),
                     SourceText(run.source, run.importedAt), PrintableText(run.programVersion),
                     Duration(run), std::to_string(run.threads), BinarySizeText(run.memoryBytes),
                     BinarySizeText(run.bytesVerified), std::to_string(run.errors),
                     PrintableText(run.verdict), Optional(run.lowestClockMhz, " MHz"),
                     Optional(run.highestCelsius, " \u00b0C"), MachineText(run.machine)});
}

std::vector<std::string> StressTable::Lines() const {
    if (rows_.empty()) return {};
    std::vector<std::string> lines{"Stress runs:"};
    const std::vector<std::string> heading{
        "Run",      "Finished (UTC)", "From",    "Version",      "Duration", "Threads", "Memory",
        "Verified", "Errors",         "Verdict", "Lowest clock", "Hottest",  "Machine"};
    for (std::string& line : AlignedTable(heading, rows_)) lines.push_back(std::move(line));
    return lines;
}

Json StressRunJson(const history::StressRecord& run) {
    Json entry = RunHeadJson(run);
    entry.Add("plannedSeconds", Json::Integer(run.plannedSeconds));
    // Kept to a tenth of a second: 12.34 becomes 123.4, then 123, then 12.3.
    entry.Add("ranSeconds", NumberJson(std::nearbyint(run.ranSeconds * 10) / 10));
    entry.Add("threads", Json::Integer(run.threads));
    entry.Add("memoryBytes", Json::Integer(std::int64_t(run.memoryBytes)));
    entry.Add("bytesVerified", Json::Integer(std::int64_t(run.bytesVerified)));
    entry.Add("errors", Json::Integer(std::int64_t(run.errors)));
    entry.Add("verdict", Json::String(run.verdict));
    // The clock is rounded to whole MHz, but the temperature below goes in as stored.
    entry.Add("lowestClockMhz",
              NumberJson(run.lowestClockMhz ? std::optional(std::nearbyint(*run.lowestClockMhz))
                                            : std::nullopt));
    entry.Add("highestCelsius", NumberJson(run.highestCelsius));
    // An empty string means the run was not imported, which JSON readers get as null.
    entry.Add("importedAt", run.importedAt.empty() ? Json::Null() : Json::String(run.importedAt));
    return entry;
}
