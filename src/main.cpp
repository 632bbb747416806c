#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/application_title.h"
#include "app/command_line.h"
#include "app/form1.h"
#include "app/form2.h"
#include "app/program_end.h"
#include "app/report/report_run.h"
#include "app/start_page.h"
#include "app/stress_mode.h"
#include "toolkit/application.h"
#include "toolkit/font.h"
#include "toolkit/look.h"

namespace {

int RunWindow() {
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
        case ProgramAction::Stress:
            return RunStressCommand(options.stress);
        case ProgramAction::Report:
            // The same window, drawn where nobody needs a display.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            break;
        case ProgramAction::Window:
            break;
    }

    QApplication qtApp(argc, argv);
    TApplication application;
    Application->SetTitle(kApplicationTitle);
    QGuiApplication::setDesktopFileName(QStringLiteral("kestrovia"));  // Wayland's app id
    RegisterWindowFonts();
    UseClassicLook();

    Form1 = new TForm1();
    Form2 = new TForm2();
    const int code = options.action == ProgramAction::Report ? RunReport(options) : RunWindow();

    // Benchmark workers may still be running: nothing is destroyed under them.
    LeaveAtOnceIfWorkersRun(code);
    delete Form2;
    delete Form1;
    Form1 = nullptr;
    Form2 = nullptr;
    return code;
}
