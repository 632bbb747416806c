/*
 * Gives the pages of the main form as a report instead of a window: it starts the form, reads the
 * rows, runs the benchmark and the diagnostic where asked, and prints text as it goes or one JSON
 * document at the end. The document is built in both modes and printed for JSON alone. Error boxes
 * raised on the way are counted and decide the exit status together with the diagnostic.
 */
#include "app/report/report_run.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/form1.h"
#include "app/report/bench_report.h"
#include "app/report/console.h"
#include "app/report/diag_report.h"
#include "app/report/page_output.h"
#include "app/report/window_start.h"
#include "bench/mt_instances.h"
#include "platform/affinity.h"
#include "toolkit/application.h"

namespace {

// In place of the modal error box, which nobody could close: its caption and text on standard
// error.
class ErrorBoxesToConsole {
public:
    explicit ErrorBoxesToConsole(ReportConsole& console) {
        // The handler keeps `this` and a reference to the console, so it must be taken away before
        // either goes. Copying is deleted because the end of a copy would remove the handler too.
        Application->SetErrorBox([this, &console](const QString& caption, const QString& text) {
            ++raised;
            console.Warning((caption + ": " + text).toStdString());
        });
    }
    ~ErrorBoxesToConsole() { Application->SetErrorBox({}); }
    ErrorBoxesToConsole(const ErrorBoxesToConsole&) = delete;
    ErrorBoxesToConsole& operator=(const ErrorBoxesToConsole&) = delete;

    int raised = 0;
};

}  // namespace

int RunReport(const CommandLine& options) {
    ReportConsole console(stdout, stderr, isatty(STDERR_FILENO) == 1);
    // Declared after the console and so destroyed before it: the handler is gone by the time its
    // console is.
    ErrorBoxesToConsole errors(console);
    const bool text = !options.json;
    TForm1& form = *Form1;

    StartWindow(form, console);
    const std::vector<PageRow> cpuInfo = ReadRows(form, CpuInfoRows);
    const std::vector<PageRow> ramInfo = ReadRows(form, RamInfoRows);
    if (text) {
        PrintPage(console, PageTitle(form.frame.cpuInfo), cpuInfo);
        console.Line("");
        PrintPage(console, PageTitle(form.frame.ramInfo), ramInfo);
    }

    Json document = Json::Object();
    document.Add("version", Json::String(std::string(kProgramVersion)));
    document.Add("build", Json::Integer(kProgramBuild));
    document.Add(PageTitle(form.frame.cpuInfo), RowsJson(cpuInfo));
    document.Add(PageTitle(form.frame.ramInfo), RowsJson(ramInfo));

    if (options.bench) {
        if (text) console.Line("");
        const auto allowed = unsigned(platform::AllowedProcessors().size());
        // 0 is requested when no thread count was given. The request has to come before the
        // benchmark report starts its run.
        RequestMtInstances(options.benchThreads ? ResolveThreadCount(*options.benchThreads, allowed) : 0);
        document.Add(PageTitle(form.frame.benchmark), RunBenchmarkReport(form, console, text));
    }
    bool diagnosticOk = true;
    if (options.diag) {
        if (text) console.Line("");
        const DiagnosticOutcome outcome =
            RunDiagnosticReport(form, options.diagPasses, options.diagTests, console, text);
        diagnosticOk = AllTestsOk(outcome);
        document.Add(PageTitle(form.frame.diagnostic), DiagnosticJson(outcome));
    }

    if (options.json) console.Text(document.Text());
    // diagnosticOk stays true when no diagnostic was asked for, so a plain report fails on error
    // boxes alone: one box gives 1.
    return diagnosticOk && errors.raised == 0 ? 0 : 1;
}
