/*
 * Carries out a whole report in order: it starts the window, reads its pages, takes extra read
 * measurements, runs the benchmark and the diagnostic if asked, and writes the metrics file last.
 * Text is printed as each part is ready, while JSON is gathered in one document and printed once.
 * A failed output is noticed between the stages and ends the report with 1.
 */
#include "app/headless/report_run.h"

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "app/cli/command_line.h"
#include "app/documents/processor_section.h"
#include "app/documents/run_metrics.h"
#include "app/files/atomic_file.h"
#include "app/files/console.h"
#include "app/files/named_files.h"
#include "app/format/json_document.h"
#include "app/headless/bench_report.h"
#include "app/headless/diag_report.h"
#include "app/headless/page_output.h"
#include "app/headless/repeated_runs.h"
#include "app/headless/window_start.h"
#include "app/program/standard_streams.h"
#include "app/results/result_recorder.h"
#include "app/results/this_machine.h"
#include "app/window/form1.h"
#include "app/window/layout_captions.h"
#include "bench/mt_instances.h"
#include "bench/work_buffer.h"
#include "history/result_store.h"
#include "platform/affinity.h"
#include "platform/cache_flush.h"
#include "sysinfo/bandwidth_levels.h"
#include "sysinfo/core_clock.h"
#include "sysinfo/startup_figures.h"
#include "toolkit/application.h"

namespace {

// In place of the modal error box, which nobody could close: its caption and text on standard
// error.
class ErrorBoxesToConsole {
  public:
    // The callback holds this object and the console, so both must live until the destructor has
    // replaced it with an empty one.
    explicit ErrorBoxesToConsole(ReportConsole& console) {
        Application->SetErrorBox([this, &console](const QString& caption, const QString& text) {
            ++raised;
            console.Warning((caption + ": " + text).toStdString());
        });
    }
    ~ErrorBoxesToConsole() { Application->SetErrorBox({}); }
    ErrorBoxesToConsole(const ErrorBoxesToConsole&) = delete;
    ErrorBoxesToConsole& operator=(const ErrorBoxesToConsole&) = delete;

    // An error box does not stop the report, but any count above zero turns the exit code into 1.
    int raised = 0;
};

// No point in measuring further for an output that takes nothing.
int OutputFailure(const ReportConsole& console) {
    ReportOutputFailure(console.OutputFailure().c_str());
    return 1;
}

}  // namespace

int RunReport(const CommandLine& options) {
    // Declared first and so destroyed last, because the error handler and the recorder's warning
    // callback both refer to it. The terminal test is on standard error, so redirecting the report
    // itself to a file does not change it.
    ReportConsole console(stdout, stderr, isatty(STDERR_FILENO) == 1);
    ErrorBoxesToConsole errors(console);
    ResultRecorder recorder(*Form1, {history::StorePathFromEnvironment(), "report", options.save,
                                     [&console](const std::string& warning) {
                                         console.Warning("kestrovia: " + warning);
                                     }});
    const bool text = !options.json;
    TForm1& form = *Form1;
    // A metrics file that cannot be written is said before the measurements, not after them.
    if (!NamedFilesWritable({options.metricsFile}, console)) return 1;
    RunMetrics metrics;

    // This has to come before any figure is read, as it waits for the start-up measurements, the
    // activation and a Ram Info refresh. The rows are then taken once, so text and JSON show the
    // same values.
    StartWindow(form, console);
    const std::vector<FigureRow> cpuInfo = CpuInfoReportRows(form);
    const std::vector<FigureRow> ramInfo = RamInfoReportRows(form);
    for (const std::string& warning : UnreadSourceWarnings(form))
        console.Warning(std::string(program_invocation_short_name) + ": " + warning);
    if (text) {
        PrintPage(console, PageTitle(kCpuInfoPage), cpuInfo);
        console.Line("");
        PrintPage(console, PageTitle(kRamInfoPage), ramInfo);
    }
    const platform::ProcessorReport& reported = platform::MachineProcessorReport();
    const sysinfo::ClockMeasurement& clock = sysinfo::MachineEffectiveClock();
    // A read pass per level, a fraction of a second: the window's figures do not say what the
    // caches and memory can deliver. Over the work buffer, idle now, so that the report commits
    // no block of its own.
    const std::vector<sysinfo::LevelBandwidth> readPeaks =
        sysinfo::MeasureReadPeaks(reported.caches, WorkBuffer, sysinfo::ReadPeakBlockBytes);
    if (text) {
        console.Line("");
        std::vector<PageRow> rows = ProcessorReportRows(reported, clock);
        for (PageRow& row : StartupTimingRows(form.startupFigures.sources))
            rows.push_back(std::move(row));
        for (PageRow& row :
             ReadPeakRows(readPeaks, reported.caches, platform::MachineCacheFlush().Possible()))
            rows.push_back(std::move(row));
        PrintPage(console, kProcessorReportsTitle, rows);
    }

    // Built in text mode too, so that the later stages can add to it without asking for the mode;
    // it is printed only with options.json.
    Json document = JsonDocument();
    document.Add(PageTitle(kCpuInfoPage), RowsJson(cpuInfo));
    document.Add(PageTitle(kRamInfoPage), RowsJson(ramInfo));
    Json reportedJson = ProcessorReportJson(reported, clock);
    reportedJson.Add("startupTiming", StartupTimingJson(form.startupFigures.sources));
    reportedJson.Add("peakRead", ReadPeakJson(readPeaks));
    document.Add("reported", std::move(reportedJson));
    if (console.OutputFailed()) return OutputFailure(console);

    if (options.bench) {
        if (text) console.Line("");
        const auto allowed = unsigned(platform::AllowedProcessors().size());
        // The request goes in before the first run. A given thread count is resolved against the
        // number of allowed processors; without one, 0 is passed.
        RequestMtInstances(
            *form.benchmarkState,
            options.benchThreads ? ResolveThreadCount(*options.benchThreads, allowed) : 0);
        // Set even if no run completes. In the loop below a later record replaces an earlier one
        // and an empty one is passed over: records A, none, B leave B, while A, none leave A.
        metrics.bench = true;
        // The metrics carry the last complete run's figures.
        for (auto& run : RunBenchmarks(form, recorder, console, text, options.benchRuns, document))
            if (run) metrics.benchRun = std::move(run);
    }
    if (console.OutputFailed()) return OutputFailure(console);
    // Stays true when no diagnostic was asked for, so that the exit code then depends on the other
    // stages alone.
    bool diagnosticOk = true;
    if (options.diag) {
        if (text) console.Line("");
        const DiagnosticOutcome outcome =
            RunDiagnosticReport(form, options.diagPasses, options.diagTests, console, text);
        diagnosticOk = AllTestsOk(outcome);
        const DiagnosticSummary summary = Summarize(outcome);
        metrics.diag = DiagnosticCounts{summary.passes, summary.tests, summary.errors, summary.ok};
        document.Add(PageTitle(kDiagnosticPage), DiagnosticJson(outcome));
    }

    // The page text above is printed only in text mode, so standard output is kept for this one
    // document.
    if (options.json) console.Text(document.Text());
    if (console.OutputFailed()) return OutputFailure(console);
    // Reached only if the report's own output succeeded. Diagnostic errors and raised error boxes
    // do not prevent the file from being written; they only affect the exit code below. A failed
    // write returns 1 whatever the results were.
    if (!options.metricsFile.empty()) {
        metrics.finishedAt = SecondsSinceEpoch();
        metrics.machine = ThisMachine();
        if (const std::string error =
                WriteFileAtomically(options.metricsFile, RunMetricsText(metrics));
            !error.empty()) {
            console.Warning("kestrovia: " + error);
            return 1;
        }
    }
    return diagnosticOk && errors.raised == 0 ? 0 : 1;
}
