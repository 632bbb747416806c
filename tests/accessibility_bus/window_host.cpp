// The main window as the program shows it, with stand-ins for the benchmark's workloads so that a
// run takes milliseconds: what read_window.py reads through the accessibility bus. The start-up
// measurements and the diagnostic are the real ones.
#include <QApplication>

#include "app/program/application_title.h"
#include "app/window/form1.h"
#include "app/window/form2.h"
#include "bench/single_thread_tests.h"
#include "support/benchmark_substitutes.h"
#include "sysinfo/startup_figures.h"
#include "toolkit/application.h"
#include "toolkit/font.h"
#include "toolkit/look.h"

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    TApplication application;
    Application->SetTitle(kApplicationTitle);
    RegisterWindowFonts();
    UseClassicLook();
    Form1 = new TForm1();
    Form2 = new TForm2();
    int code = 0;
    {
        const BenchmarkSubstitutes substitutes;
        // Every single-thread workload "takes" a hundredth of its numerator, so it scores 100;
        // every multi-thread kernel a second of its thread's clock.
        for (std::size_t i = 0; i < bench_substitutes::elapsed.size(); ++i) {
            bench_substitutes::elapsed[i] = SingleThreadTests[i].numerator / 100;
        }
        for (auto& ms : bench_substitutes::kernelMs) ms = 1000;
        // The diagnostic's passes per step follow the start-up speed figures: with the smallest
        // figures a test takes moments, and its verdict words are the same.
        const auto show = Form1->OnShow;
        Form1->OnShow = [show] {
            show();
            StartupFigures& figures = Form1->startupFigures;
            figures.l1.speed = figures.l2.speed = figures.memRead = 1;
        };
        code = Application->Run(*Form1);
    }
    delete Form2;
    delete Form1;
    return code;
}
