// The start-up measurements, behind the splash window, before the main window is first drawn.
#include <QString>

#include "app/window/form1.h"
#include "app/window/form2.h"
#include "app/window/handlers/processor_identification.h"
#include "platform/priority.h"
#include "sysinfo/cache_decisions.h"
#include "sysinfo/memory_write.h"
#include "sysinfo/read_series.h"
#include "sysinfo/startup_figures.h"
#include "toolkit/application.h"

namespace {

QString SpeedText(std::int32_t figure) { return QString::number(figure) + " Mb/s"; }

// The splash stays up, drawn, for as long as the measurements run.
class SplashShown {
public:
    SplashShown() {
        Form2->show();
        Application->ProcessMessages();
    }
    ~SplashShown() { Form2->hide(); }
    SplashShown(const SplashShown&) = delete;
    SplashShown& operator=(const SplashShown&) = delete;
};

// Real-time class and time-critical priority while measuring; afterwards normal priority, a fixed
// value rather than whatever was in force before, even when a step throws.
class RaisedPriority {
public:
    RaisedPriority() {
        platform::SetPriorityClass(platform::PriorityClass::RealTime);
        platform::SetThreadPriority(platform::ThreadPriority::TimeCritical);
    }
    ~RaisedPriority() {
        platform::SetPriorityClass(platform::PriorityClass::Normal);
        platform::SetThreadPriority(platform::ThreadPriority::Normal);
    }
    RaisedPriority(const RaisedPriority&) = delete;
    RaisedPriority& operator=(const RaisedPriority&) = delete;
};

// Between passes, never inside one: the window gets its messages and the splash one more dot.
template <std::size_t N>
std::array<std::int32_t, N> RunWithProgress(const std::array<ReadPassArguments, N>& series) {
    TLabel* progress = Form2->progress;
    return RunReadSeries(series, [progress](const ReadPassArguments&, std::int32_t) {
        Application->ProcessMessages();
        progress->SetCaption(progress->Caption() + ".");
    });
}

}  // namespace

void TForm1::FormShow() {
    const SplashShown splash;
    const RaisedPriority priority;

    const L2Figures l2Figures = RunWithProgress(L2Series);
    const CacheDecision l2 = DecideL2(l2Figures);
    L2TestBytes = l2.size;
    L2Speed = l2.speed;
    cpuInfo.l2Size->SetCaption(QString::fromStdString(l2.sizeText));
    if (l2.speedPanel) cpuInfo.l2Speed->SetCaption(SpeedText(*l2.speedPanel));

    MemSpeed = l2Figures.back();  // the 16 MiB block: memory, beyond the caches
    cpuInfo.memRead->SetCaption(SpeedText(MemSpeed));

    const CacheDecision l1 = DecideL1(RunWithProgress(L1Series), L2Speed);
    L1TestUnits = l1.size;
    L1Speed = l1.speed;
    cpuInfo.l1Size->SetCaption(QString::fromStdString(l1.sizeText));
    if (l1.speedPanel) cpuInfo.l1Speed->SetCaption(SpeedText(*l1.speedPanel));

    cpuInfo.memWrite->SetCaption(SpeedText(MeasureMemoryWrite()));

    ShowCoreCount(*this);
    ProbeInstructionSets(*this);
}
