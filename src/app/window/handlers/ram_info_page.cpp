// The "Ram Info" page: memory status, load chart and clock, refreshed by Timer1 while the page is
// the visible one.
#include <QString>
#include <string>

#include "app/window/form1.h"
#include "app/window/handlers/cpu_info_captions.h"
#include "app/window/load_chart.h"
#include "app/window/page_texts.h"
#include "platform/memory_status.h"
#include "sysinfo/core_clock.h"
#include "sysinfo/load_history.h"
#include "sysinfo/memory_figures.h"

void TForm1::TabSheet2Show() {
    Timer1->SetEnabled(true);
}

void TForm1::TabSheet2Hide() {
    Timer1->SetEnabled(false);
}

void TForm1::Timer1Timer() {
    const MemoryFigures figures = ComputeMemoryFigures(platform::GlobalMemoryStatus());
    // The clock keeps the previous refresh's reading until it is measured again below.
    RamInfoFigures shown{figures, ramInfoFigures ? ramInfoFigures->clock : CoreClockReading{}};
    const auto show = [](auto* control, const std::string& text) {
        control->SetCaption(QString::fromStdString(text));
    };
    RamInfoTexts texts = RamInfoTextsOf(shown, ClockSeparator());
    for (std::size_t i = 0; i < ramInfo.figures.size(); ++i)
        show(ramInfo.figures[i], texts.figures[i]);
    show(ramInfo.load, texts.load);

    const int P = RecordLoadSample(figures.load);
    DrawLoadChart(ramInfo.chart->Canvas(), LoadHistory, P);
    ramInfo.chart->setAccessibleDescription(QString::fromStdString(LoadChartDescription(
        LoadHistory, LoadSamplesTaken, figures.load, ramInfo.chart->Canvas().Width())));

    // Blocks for about half a second; the next tick is usually due by the time it returns.
    shown.clock = MeasureCoreClock();
    ramInfoFigures = shown;
    texts = RamInfoTextsOf(shown, ClockSeparator());
    show(ramInfo.clock, texts.clock);
}
