// The "Ram Info" page: memory status, load chart and clock, refreshed by Timer1 while the page is
// the visible one.
#include <cstdint>

#include "app/form1.h"
#include "app/load_chart.h"
#include "platform/memory_status.h"
#include "sysinfo/core_clock.h"
#include "sysinfo/load_history.h"
#include "sysinfo/memory_figures.h"

namespace {

// In the order of the page's figure panels.
constexpr std::uint64_t MemoryFigures::*FigureRows[] = {
    &MemoryFigures::virtualTotalKiB,  &MemoryFigures::virtualInUseKiB,
    &MemoryFigures::pageFileTotalKiB, &MemoryFigures::pageFileInUseKiB,
    &MemoryFigures::physicalTotalKiB, &MemoryFigures::physicalInUseKiB,
};

}  // namespace

void TForm1::TabSheet2Show() { Timer1->SetEnabled(true); }

void TForm1::TabSheet2Hide() { Timer1->SetEnabled(false); }

void TForm1::Timer1Timer() {
    const MemoryFigures figures = ComputeMemoryFigures(platform::GlobalMemoryStatus());
    for (std::size_t i = 0; i < ramInfo.figures.size(); ++i)
        ramInfo.figures[i]->SetCaption(QString::number(figures.*FigureRows[i]) + " Kbyte");
    ramInfo.load->SetCaption(QString::number(figures.load) + "%");

    const int P = RecordLoadSample(figures.load);
    DrawLoadChart(ramInfo.chart->Canvas(), LoadHistory, P);
    ramInfo.chart->setAccessibleDescription(QString::fromStdString(LoadChartDescription(
        LoadHistory, LoadSamplesTaken, figures.load, ramInfo.chart->Canvas().Width())));

    // Blocks for about half a second; the next tick is usually due by the time it returns.
    MeasureCoreClock();
    ramInfo.clock->SetCaption(CoreClockText + " Mhz");
}
