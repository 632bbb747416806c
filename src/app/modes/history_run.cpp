/*
 * Turns the stored result history into one of three reports, as text or JSON. RunHistoryReport
 * finds the store and chooses the report by the action; the report reads what it needs, and only
 * then writes to standard output. Reading functions hand back an error text, empty on success,
 * which goes through Failed to become the exit code 1.
 */
#include "app/modes/history_run.h"

#include <cstdio>

#include "app/cli/command_line.h"
#include "app/documents/fleet_listing.h"
#include "app/documents/history_listing.h"
#include "app/documents/stress_listing.h"
#include "app/files/spool_file.h"
#include "app/program/standard_streams.h"
#include "history/compare.h"
#include "history/result_store.h"
#include "history/stress_store.h"

namespace {

// Stops at the first line that PutOutput does not take, since the rest would meet the same closed
// or failing output.
void Print(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (!PutOutput(line + "\n")) return;
    }
}

// A store that cannot be read gets its error alone: no listing that looks like an empty history.
int Failed(const std::string& error) {
    std::fprintf(stderr, "kestrovia: %s\n", error.c_str());
    return 1;
}

int Compare(const std::filesystem::path& store, const std::optional<std::string>& machines,
            int recent, bool json) {
    history::Comparison comparison;
    // Stays empty without a machine pattern, and that alone decides which of the two reads below
    // runs.
    std::optional<history::MachinePattern> pattern;
    if (machines) pattern.emplace(*machines);
    const std::string error =
        pattern ? history::ReadMachineComparison(store, *pattern, comparison, recent)
                : history::ReadComparison(store, comparison, recent);
    if (!error.empty()) return Failed(error);
    // Null tells the listings that no pattern was asked for; otherwise it points into the caller's
    // optional, which outlives both uses.
    const std::string* asked = machines ? &*machines : nullptr;
    if (json) {
        PutOutput(ComparisonJson(comparison, asked).Text());
    } else {
        Print(ComparisonLines(comparison, asked));
    }
    return 0;
}

int Machines(const std::filesystem::path& store, bool json) {
    std::vector<history::FleetRow> rows;
    if (const std::string error = history::ReadFleet(store, rows); !error.empty())
        return Failed(error);
    if (json) {
        std::fputs(FleetJson(rows).Text().c_str(), stdout);
    } else {
        Print(FleetLines(rows));
    }
    return 0;
}

int List(const std::filesystem::path& store, const std::optional<long long>& limit, bool json) {
    if (json) {
        // The whole document first, run by run into a file without a name: a store that fails
        // half way gives its error alone, not the start of a document, and a long history needs
        // no memory of its size.
        SpoolFile document;
        if (document.File() == nullptr) return Failed(document.Error());
        // Writes into the spool file, so the document has to stay open for as long as the writer
        // adds runs.
        HistoryJsonWriter writer(document.File(), store.string());
        std::string error = history::ReadNewestRuns(
            store, limit, [&writer](const history::RunRecord& run) { writer.Add(run); });
        // Stress runs follow only after the benchmark runs were read without error, so the first
        // error is the one reported. Each read gets the same limit: with 5, up to 5 runs of either
        // kind can appear.
        if (error.empty())
            error = history::ReadNewestStressRuns(
                store, limit, [&writer](const history::StressRecord& run) { writer.Add(run); });
        if (!error.empty()) return Failed(error);
        // Ends the document, so it must come after the last Add and before the file is handed
        // over.
        writer.Finish();
        if (const std::string failed = document.HandOver(PutOutput); !failed.empty())
            return Failed(failed);
        return 0;
    }
    // Both tables collect their rows before either is printed, so an error in the second read
    // still leaves standard output empty.
    HistoryTable table;
    StressTable stress;
    std::string error = history::ReadNewestRuns(
        store, limit, [&table](const history::RunRecord& run) { table.Add(run); });
    if (error.empty())
        error = history::ReadNewestStressRuns(
            store, limit, [&stress](const history::StressRecord& run) { stress.Add(run); });
    if (!error.empty()) return Failed(error);
    Print(table.Lines(store.string()));
    Print(stress.Lines());
    return 0;
}

}  // namespace

int RunHistoryReport(const CommandLine& options) {
    const auto store = history::StorePathFromEnvironment();
    if (store.empty()) return Failed(history::kNoStorePlace);
    if (options.action == ProgramAction::Machines) return Machines(store, options.json);
    if (options.action == ProgramAction::Compare)
        return Compare(store, options.machinePattern, options.compareRecent, options.json);
    // Any action other than the two above ends here as the plain listing.
    return List(store, options.historyLimit, options.json);
}
