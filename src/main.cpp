#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/command_line.h"
#include "app/documents/stress_summary.h"
#include "app/headless/report_run.h"
#include "app/modes/bandwidth_report.h"
#include "app/modes/exchange_run.h"
#include "app/modes/history_run.h"
#include "app/modes/latency_report.h"
#include "app/modes/stress_mode.h"
#include "app/program/application_title.h"
#include "app/program/display.h"
#include "app/program/out_of_memory.h"
#include "app/program/program_end.h"
#include "app/program/qt_messages.h"
#include "app/program/runtime_dir.h"
#include "app/program/standard_streams.h"
#include "app/program/stop_signals.h"
#include "app/results/result_recorder.h"
#include "app/results/stress_keeping.h"
#include "app/tools/stress_window.h"
#include "app/window/form1.h"
#include "app/window/form2.h"
#include "app/window/start_page.h"
#include "history/result_store.h"
#include "toolkit/application.h"
#include "toolkit/font.h"
#include "toolkit/look.h"

namespace {

bool standardOutputOpen = true;  // as the program found it

// Before the static initialisers of the program's own libraries, which commit the pages of the
// work buffer (tenths of a second on a slow or busy machine): a stop signal from then on waits for
// the mode to be known and is handled as that mode handles it, not by the default action.
[[gnu::constructor(101)]] void HoldStopSignalsAtStart() {
    HoldStopSignals();
}

// A warning about the result history, in a box that blocks nothing. It waits until the window is
// up (a box raised behind the splash would end up hidden behind the window).
void ShowHistoryWarning(const QString& message) {
    if (!Form1->isVisible() || Form2->isVisible()) {
        QTimer::singleShot(std::chrono::milliseconds(200), Form1,
                           [message] { ShowHistoryWarning(message); });
        return;
    }
    auto* box =
        new QMessageBox(QMessageBox::Warning, kApplicationTitle, message, QMessageBox::Ok, Form1);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

int RunWindow(const CommandLine& options) {
    // The window keeps every finished run; a store that fails says so once, and the run stays on
    // the screen.
    ResultRecorder recorder(*Form1, {history::StorePathFromEnvironment(), "window", options.save,
                                     [](const std::string& text) {
                                         QString message = QString::fromStdString(text) + ".";
                                         message[0] = message[0].toUpper();
                                         ShowHistoryWarning(message);
                                     }});
    recorder.ShowEarlierRuns();
    // The stress run window keeps its finished runs beside the benchmark runs.
    if (options.save) {
        SetStressRunKeeper([store = history::StorePathFromEnvironment()](
                               const StressSummary& summary, std::chrono::seconds planned) {
            return KeepStressRun(store, summary, planned, StressVerdictText(summary), "window");
        });
    }
    // KESTROVIA_PAGE picks the page shown after start-up (used by scripts/screenshot.sh).
    if (const char* page = std::getenv("KESTROVIA_PAGE")) {
        QTimer::singleShot(0, Form1, [page] { ShowStartPage(*Form1, page); });
    }
    return Application->Run(*Form1);
}

CommandLine Parse(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return ParseCommandLine(args);
}

// Without a session bus, Qt's first use of D-Bus would start dbus-launch and a dbus-daemon that
// outlive the program. The report modes need no bus at all.
void KeepDBusFromStarting(bool report) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (report || !bus || !*bus) qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

int Printed(const std::string& text) {
    // A text longer than the stream's buffer is written at once: its error is known only here.
    if (std::fputs(text.c_str(), stdout) == EOF) ReportOutputFailure(std::strerror(errno));
    return 0;
}

// Standard output was closed when the program started: nothing it prints can arrive.
int OutputClosed() {
    ReportOutputFailure("it is closed");
    return 1;
}

// The mode asked for, or the window: its exit code, to which main adds the rule for standard
// output.
int RunMode(CommandLine& options, DisplayPlan display, int argc, char** argv) {
    switch (options.action) {
        case ProgramAction::Help:
            return Printed(UsageText());
        case ProgramAction::Version:
            return Printed(VersionText());
        case ProgramAction::History:
        case ProgramAction::Compare:
        case ProgramAction::Machines:
            return RunHistoryReport(options);
        case ProgramAction::Stress:
            // A picture needs the fonts of an application, drawn where no display is needed.
            if (options.stress.plotFile.empty()) return RunStressCommand(options.stress);
            break;
        case ProgramAction::Bandwidth:
            // A picture needs the fonts of an application, as for the stress run.
            if (options.plotFile.empty()) return RunBandwidthReport(options);
            break;
        case ProgramAction::Export:
            return RunExport(options);
        case ProgramAction::Import:
            return RunImport(options);
        case ProgramAction::Latency:
        case ProgramAction::Report:
        case ProgramAction::Window:
        case ProgramAction::Misuse:
            break;
    }
    if (options.action != ProgramAction::Window) {
        // The same window, drawn where nobody needs a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    KeepDBusFromStarting(options.action != ProgramAction::Window);
    ProvideRuntimeDir();
    WatchQtMessages();

    QApplication qtApp(argc, argv);
    RemoveRuntimeDir();  // Qt looks for it while it starts, not afterwards
    if (options.action == ProgramAction::Latency) return RunLatencyReport(options);
    if (options.action == ProgramAction::Bandwidth) return RunBandwidthReport(options);
    if (options.action == ProgramAction::Stress) return RunStressCommand(options.stress);
    if (display == DisplayPlan::WindowOrReport && FellBackToOffscreen()) {
        SayNoDisplay(display);
        options.action = ProgramAction::Report;
        if (!standardOutputOpen) return OutputClosed();
        EndOnStopSignals();
        EndOnOutOfMemory();
    }
    TApplication application;
    Application->SetTitle(kApplicationTitle);
    QGuiApplication::setDesktopFileName(QStringLiteral("kestrovia"));  // Wayland's app id
    if (options.action == ProgramAction::Window) EndPromptlyWhenClosed();
    RegisterWindowFonts();
    UseClassicLook();

    try {
        Form1 = new TForm1();
        Form2 = new TForm2();
    } catch (const std::exception& error) {
        // No handler runs yet, so no error box: memory too short for the picture, say.
        std::fprintf(stderr, "kestrovia: cannot build the window: %s\n", error.what());
        return 1;
    }
    const int code =
        options.action == ProgramAction::Report ? RunReport(options) : RunWindow(options);

    // Benchmark workers may still be running: nothing is destroyed under them.
    LeaveAtOnceIfWorkersRun(code);
    delete Form2;
    delete Form1;
    Form1 = nullptr;
    Form2 = nullptr;
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    standardOutputOpen = KeepStandardDescriptors();
    CommandLine options = Parse(argc, argv);
    if (options.action == ProgramAction::Misuse) {
        const std::string usage = UsageText();
        std::fprintf(stderr, "kestrovia: %s\n%s\n", options.error.c_str(),
                     usage.substr(0, usage.find('\n')).c_str());
        return kMisuseExitCode;
    }
    DisplayPlan display = DisplayPlan::Window;
    if (options.action == ProgramAction::Window) {
        display = PlanDisplay();
        if (display == DisplayPlan::Report) {
            SayNoDisplay(display);
            options.action = ProgramAction::Report;
        }
    }
    // Every mode that prints: nothing is measured for an output that is gone, and a stop signal
    // ends it as it ends the others. The stress run takes the first one itself: one that came
    // before it started is kept for it.
    if (options.action != ProgramAction::Window) {
        if (!standardOutputOpen) return OutputClosed();
        if (options.action != ProgramAction::Stress) EndOnStopSignals();
        EndOnOutOfMemory();
    } else {
        ReleaseStopSignals();
    }
    return ExitCodeAfterOutput(RunMode(options, display, argc, argv));
}
