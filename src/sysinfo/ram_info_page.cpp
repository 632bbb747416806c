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
    bool MemoryFigures::*read;
};

using F = MemoryFigures;
constexpr FigureRow FigureRows[] = {
    {"Panel17", &F::virtualTotalKiB, &F::virtualTotalRead},
    {"Panel18", &F::virtualInUseKiB, &F::virtualInUseRead},
    {"Panel19", &F::pageFileTotalKiB, &F::pageFileTotalRead},
    {"Panel20", &F::pageFileInUseKiB, &F::pageFileInUseRead},
    {"Panel21", &F::physicalTotalKiB, &F::physicalTotalRead},
    {"Panel22", &F::physicalInUseKiB, &F::physicalInUseRead},
};

// What the memory status could not tell.
constexpr const char* kNotRead = "N/A";

}  // namespace

void TForm1::TabSheet2Show() { Timer1->SetEnabled(true); }

void TForm1::TabSheet2Hide() { Timer1->SetEnabled(false); }

void TForm1::Timer1Timer() {
    const MemoryFigures figures = ComputeMemoryFigures(platform::GlobalMemoryStatus());
    for (const FigureRow& row : FigureRows)
        Panel(row.panel)->SetCaption(figures.*row.read ? QString::number(figures.*row.kib) + " Kbyte"
                                                       : kNotRead);
    Label("Label24")->SetCaption(figures.physicalInUseRead ? QString::number(figures.load) + "%"
                                                           : kNotRead);

    const int P = RecordLoadSample(figures.load);
    DrawLoadChart(Image("Image1")->Canvas(), LoadHistory, P);

    // Blocks for about half a second; the next tick is usually due by the time it returns.
    MeasureCoreClock();
    Panel("Panel23")->SetCaption(CoreClockText + " Mhz");
}
