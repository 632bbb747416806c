// The start-up measurements, behind the splash window, before the main window is first drawn.
#include <QString>

#include "app/window/form1.h"
#include "app/window/form2.h"
#include "app/window/handlers/processor_identification.h"
#include "platform/priority.h"
#include "sysinfo/cache_choice.h"
#include "sysinfo/startup_measurements.h"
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

}  // namespace

void TForm1::FormShow() {
    const SplashShown splash;
    const ReportedCacheSizes reported = MachineReportedSizes();
    const RaisedPriority priority;

    // Between passes, never inside one: the window gets its messages and the splash one more dot.
    TLabel* progress = Form2->progress;
    const StartupMeasurements m = MeasureStartupFigures(reported, [progress] {
        Application->ProcessMessages();
        progress->SetCaption(progress->Caption() + ".");
    });

    L2TestBytes = m.l2.size;
    L2Speed = m.l2.speed;
    cpuInfo.l2Size->SetCaption(QString::fromStdString(m.l2.sizeText));
    if (m.l2.speedPanel) cpuInfo.l2Speed->SetCaption(SpeedText(*m.l2.speedPanel));

    MemSpeed = m.memRead;
    cpuInfo.memRead->SetCaption(SpeedText(MemSpeed));

    L1TestUnits = m.l1.size;
    L1Speed = m.l1.speed;
    cpuInfo.l1Size->SetCaption(QString::fromStdString(m.l1.sizeText));
    if (m.l1.speedPanel) cpuInfo.l1Speed->SetCaption(SpeedText(*m.l1.speedPanel));

    cpuInfo.memWrite->SetCaption(SpeedText(m.memWrite));

    const auto dropAt = [](const CacheDecision& timed, std::uint64_t unit) {
        return timed.speedPanel ? std::uint64_t(timed.size) * unit : 0;
    };
    StartupSources = {m.l1.reported, m.l2.reported, dropAt(m.timedL1, 8), dropAt(m.timedL2, 1), m.memoryBlockBytes};

    ShowCoreCount(*this);
    ProbeInstructionSets(*this);
}
