/*
 * Runs the benchmark the wanted number of times and gathers the records through the recorder's
 * onRun slot. Each run's page replaces the one before, so the document gets the last page,
 * followed by the repeat summary when there were several runs.
 */
#include "app/headless/repeated_runs.h"

#include <optional>
#include <string>
#include <vector>

#include "app/documents/repeat_summary.h"
#include "app/files/console.h"
#include "app/headless/bench_report.h"
#include "app/results/result_recorder.h"
#include "app/window/form1.h"
#include "app/window/layout_captions.h"
#include "app/window/page_rows.h"

std::vector<std::optional<history::RunRecord>> RunBenchmarks(TForm1& form, ResultRecorder& recorder,
                                                             ReportConsole& console, bool printText,
                                                             int runs, Json& document) {
    std::vector<std::optional<history::RunRecord>> records;
    // The handler refers to the local vector, so the slot has to be cleared before this function
    // returns.
    recorder.onRun = [&records](const std::optional<history::RunRecord>& run) {
        records.push_back(run);
    };
    const bool several = runs > 1;
    Json page = Json::Object();
    for (int i = 1; i <= runs; ++i) {
        // Shows whether this run delivered a record. Without it, records.back() could be an
        // earlier run's record, or be called on an empty vector.
        const std::size_t before = records.size();
        page = RunBenchmarkReport(form, console, printText && !several);
        if (!printText || !several) continue;
        const bool complete = records.size() > before && records.back();
        console.Line("Run " + std::to_string(i) + " of " + std::to_string(runs) + ": " +
                     (complete ? "Total Score " + std::to_string(records.back()->totalScore)
                               : std::string("ended with an error")));
    }
    recorder.onRun = nullptr;
    document.Add(PageTitle(kBenchmarkPage), std::move(page));
    if (!several) return records;
    if (printText) {
        console.Line("");
        for (const std::string& line : RepeatSummaryLines(records)) console.Line(line);
    }
    document.Add("repeatedRuns", RepeatSummaryJson(records));
    return records;
}
