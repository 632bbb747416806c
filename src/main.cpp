#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/application_title.h"
#include "app/command_line.h"
#include "app/form1.h"
#include "app/form2.h"
#include "app/program_end.h"
#include "app/report/history_run.h"
#include "app/report/latency_report.h"
#include "app/report/report_run.h"
#include "app/results/result_recorder.h"
#include "history/result_store.h"
#include "app/start_page.h"
#include "toolkit/application.h"
#include "toolkit/font.h"
#include "toolkit/look.h"

namespace {

// A warning about the result history, in a box that blocks nothing. It waits until the window is
// up (a box raised behind the splash would end up hidden behind the window).
void ShowHistoryWarning(const QString& message) {
    if (!Form1->isVisible() || Form2->isVisible()) {
        QTimer::singleShot(std::chrono::milliseconds(200), Form1, [message] { ShowHistoryWarning(message); });
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, kApplicationTitle, message, QMessageBox::Ok, Form1);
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

}  // namespace

int main(int argc, char** argv) {
    const CommandLine options = Parse(argc, argv);
    switch (options.action) {
        case ProgramAction::Help:
            std::fputs(UsageText().c_str(), stdout);
            return 0;
        case ProgramAction::Version:
            std::fputs(VersionText().c_str(), stdout);
            return 0;
        case ProgramAction::Misuse: {
            const std::string usage = UsageText();
            std::fprintf(stderr, "kestrovia: %s\n%s\n", options.error.c_str(),
                         usage.substr(0, usage.find('\n')).c_str());
            return kMisuseExitCode;
        }
        case ProgramAction::History:
        case ProgramAction::Compare:
            return RunHistoryReport(options);
        case ProgramAction::Latency:
        case ProgramAction::Report:
            // The same window, drawn where nobody needs a display.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            break;
        case ProgramAction::Window:
            break;
    }

    QApplication qtApp(argc, argv);
    if (options.action == ProgramAction::Latency) return RunLatencyReport(options);
    TApplication application;
    Application->SetTitle(kApplicationTitle);
    QGuiApplication::setDesktopFileName(QStringLiteral("kestrovia"));  // Wayland's app id
    if (options.action == ProgramAction::Window) EndPromptlyWhenClosed();
    RegisterWindowFonts();
    UseClassicLook();

    Form1 = new TForm1();
    Form2 = new TForm2();
    const int code = options.action == ProgramAction::Report ? RunReport(options) : RunWindow(options);

    // Benchmark workers may still be running: nothing is destroyed under them.
    LeaveAtOnceIfWorkersRun(code);
    delete Form2;
    delete Form1;
    Form1 = nullptr;
    Form2 = nullptr;
    return code;
}
