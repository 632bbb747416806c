// The "Ram Info" page: memory status, load chart and clock, refreshed by Timer1 while the page is
// the visible one.
#include <cstdint>

#include "app/form1.h"
#include "platform/memory_status.h"
#include "sysinfo/core_clock.h"
#include "sysinfo/load_chart.h"
#include "sysinfo/load_history.h"
#include "sysinfo/memory_figures.h"

namespace {

struct FigureRow {
    const char* panel;
    std::uint64_t MemoryFigures::*kib;
};

constexpr FigureRow FigureRows[] = {
    {"Panel17", &MemoryFigures::virtualTotalKiB},  {"Panel18", &MemoryFigures::virtualInUseKiB},
    {"Panel19", &MemoryFigures::pageFileTotalKiB}, {"Panel20", &MemoryFigures::pageFileInUseKiB},
    {"Panel21", &MemoryFigures::physicalTotalKiB}, {"Panel22", &MemoryFigures::physicalInUseKiB},
};

}  // namespace

void TForm1::TabSheet2Show() { Timer1->SetEnabled(true); }

void TForm1::TabSheet2Hide() { Timer1->SetEnabled(false); }

void TForm1::Timer1Timer() {
    const MemoryFigures figures = ComputeMemoryFigures(platform::GlobalMemoryStatus());
    for (const FigureRow& row : FigureRows)
        Panel(row.panel)->SetCaption(QString::number(figures.*row.kib) + " Kbyte");
    Label("Label24")->SetCaption(QString::number(figures.load) + "%");

    const int P = RecordLoadSample(figures.load);
    DrawLoadChart(Image("Image1")->Canvas(), LoadHistory, P);
    Image("Image1")->setAccessibleDescription(QString::fromStdString(LoadChartDescription(
        LoadHistory, LoadSamplesTaken, figures.load, Image("Image1")->Canvas().Width())));

    // Blocks for about half a second; the next tick is usually due by the time it returns.
    MeasureCoreClock();
    Panel("Panel23")->SetCaption(CoreClockText + " Mhz");
}
