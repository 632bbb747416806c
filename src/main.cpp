#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "app/application_title.h"
#include "app/form1.h"
#include "app/form2.h"
#include "app/start_page.h"
#include "toolkit/application.h"
#include "toolkit/font.h"
#include "toolkit/thread.h"

namespace {

int RunWindow() {
    Form1 = new TForm1();
    Form2 = new TForm2();
    // KESTROVIA_PAGE picks the page shown after start-up (used by scripts/screenshot.sh).
    if (const char* page = std::getenv("KESTROVIA_PAGE")) {
        QTimer::singleShot(0, Form1, [page] { ShowStartPage(*Form1, page); });
    }
    return Application->Run(*Form1);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    TApplication application;
    Application->SetTitle(kApplicationTitle);
    RegisterWindowFonts();

    const int code = RunWindow();

    // Benchmark workers still running own state that destructors would pull from under them:
    // leave without running any.
    if (TThread::RunningCount() > 0) {
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(code);
    }
    delete Form2;
    delete Form1;
    Form1 = nullptr;
    Form2 = nullptr;
    return code;
}
