// The start-up measurements, behind the splash window, before the main window is first drawn.
#include <QString>

#include "app/window/form1.h"
#include "app/window/form2.h"
#include "app/window/handlers/cpu_info_captions.h"
#include "platform/priority.h"
#include "sysinfo/cache_choice.h"
#include "sysinfo/startup_figures.h"
#include "toolkit/application.h"

namespace {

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
    startupPassesDone = 0;
    startupFigures = TakeStartupFigures(reported, [this, progress] {
        ++startupPassesDone;
        Application->ProcessMessages();
        progress->SetCaption(progress->Caption() + ".");
    });
    ShowStartupFigures(*this, startupFigures);
}
