// The "Ram Info" page: memory status, load chart and clock, refreshed by Timer1 while the page is
// the visible one.
#include <cstdint>

#include "app/window/form1.h"
#include "app/window/load_chart.h"
#include "platform/memory_status.h"
#include "sysinfo/core_clock.h"
#include "sysinfo/load_history.h"
#include "sysinfo/memory_figures.h"

namespace {

// In the order of the page's figure panels: the figure and whether the memory status gave it.
struct FigureRow {
    std::uint64_t MemoryFigures::*kib;
    bool MemoryFigures::*read;
};

using F = MemoryFigures;
constexpr FigureRow FigureRows[] = {
    {&F::virtualTotalKiB, &F::virtualTotalRead},   {&F::virtualInUseKiB, &F::virtualInUseRead},
    {&F::pageFileTotalKiB, &F::pageFileTotalRead}, {&F::pageFileInUseKiB, &F::pageFileInUseRead},
    {&F::physicalTotalKiB, &F::physicalTotalRead}, {&F::physicalInUseKiB, &F::physicalInUseRead},
};

// What the memory status could not tell.
constexpr const char* kNotRead = "N/A";

}  // namespace

void TForm1::TabSheet2Show() { Timer1->SetEnabled(true); }

void TForm1::TabSheet2Hide() { Timer1->SetEnabled(false); }

void TForm1::Timer1Timer() {
    const MemoryFigures figures = ComputeMemoryFigures(platform::GlobalMemoryStatus());
    for (std::size_t i = 0; i < ramInfo.figures.size(); ++i) {
        const FigureRow& row = FigureRows[i];
        ramInfo.figures[i]->SetCaption(
            figures.*row.read ? QString::number(figures.*row.kib) + " Kbyte" : kNotRead);
    }
    ramInfo.load->SetCaption(figures.physicalInUseRead ? QString::number(figures.load) + "%"
                                                       : kNotRead);

    const int P = RecordLoadSample(figures.load);
    DrawLoadChart(ramInfo.chart->Canvas(), LoadHistory, P);
    ramInfo.chart->setAccessibleDescription(QString::fromStdString(LoadChartDescription(
        LoadHistory, LoadSamplesTaken, figures.load, ramInfo.chart->Canvas().Width())));

    // Blocks for about half a second; the next tick is usually due by the time it returns.
    MeasureCoreClock();
    ramInfo.clock->SetCaption(CoreClockText + " Mhz");
}
