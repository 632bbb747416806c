// The "Ram Info" page: memory status, load chart and clock, refreshed by Timer1 while the page is
// the visible one.
#include <QString>
#include <string>

#include "app/window/form1.h"
#include "app/window/handlers/cpu_info_captions.h"
#include "app/window/load_chart.h"
#include "app/window/page_texts.h"
#include "platform/memory_status.h"
#include "sysinfo/load_history.h"
#include "sysinfo/memory_figures.h"

namespace {

template <class Control>
void Show(Control* control, const std::string& text) {
    control->SetCaption(QString::fromStdString(text));
}

}  // namespace

void TForm1::TabSheet2Show() {
    Timer1->SetEnabled(true);
}

void TForm1::TabSheet2Hide() {
    Timer1->SetEnabled(false);
}

void TForm1::Timer1Timer() {
    const MemoryFigures figures = ComputeMemoryFigures(platform::GlobalMemoryStatus());
    // The newest clock reading (an activation's, or an earlier refresh's) stands until this
    // refresh's own comes back from its worker.
    const RamInfoFigures shown{figures, clockReadings.Latest()};
    const RamInfoPage page = RamInfoPageOf(shown, ClockSeparator());
    for (std::size_t i = 0; i < ramInfo.figures.size(); ++i)
        Show(ramInfo.figures[i], page.figures[i].text);
    Show(ramInfo.load, page.load.text);
    if (!shown.clock.figure.empty()) Show(ramInfo.clock, page.clock.text);
    ramInfoFigures = shown;

    // A load that could not be read is charted as none.
    const int load = figures.load.value_or(0);
    const int P = loadSamples.RecordLoadSample(load);
    DrawLoadChart(ramInfo.chart->Canvas(), loadSamples.LoadHistory, P);
    ramInfo.chart->setAccessibleDescription(QString::fromStdString(
        LoadChartDescription(loadSamples.LoadHistory, loadSamples.LoadSamplesTaken, load,
                             ramInfo.chart->Canvas().Width())));

    // The measurement sleeps half a second on a worker, not here: the window keeps answering and
    // the refresh stays twice a second.
    clockReadings.Ask(ClockUse::RamInfo,
                      [this](const CoreClockReading& clock) { RamInfoClockMeasured(clock); });
}

void TForm1::RamInfoClockMeasured(const CoreClockReading& clock) {
    ramInfoFigures->clock = clock;
    Show(ramInfo.clock, RamInfoPageOf(*ramInfoFigures, ClockSeparator()).clock.text);
}
