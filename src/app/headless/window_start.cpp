#include "app/headless/window_start.h"

#include <chrono>
#include <string>

#include "app/files/console.h"
#include "app/headless/message_points.h"
#include "app/window/form1.h"
#include "sysinfo/cache_decisions.h"
#include "sysinfo/startup_figures.h"
#include "toolkit/application.h"

namespace {

using std::chrono::milliseconds;

// One step of the bar for each timed pass of the two series, as the splash gains one dot.
void ShowSplashProgress(const TForm1& form, ReportConsole& console) {
    constexpr int passes = int(L2Series.size() + L1Series.size());
    console.Progress("Start-up measurements " + ProgressBar(form.startupPassesDone, passes));
}

// Counts the calls of a window event for as long as it lives, then puts the handler back.
class EventCount {
  public:
    explicit EventCount(std::function<void()>& event) : event_(event), handler_(event) {
        event_ = [this] {
            ++count;
            if (handler_) handler_();
        };
    }
    ~EventCount() { event_ = handler_; }
    EventCount(const EventCount&) = delete;
    EventCount& operator=(const EventCount&) = delete;

    int count = 0;

  private:
    std::function<void()>& event_;
    std::function<void()> handler_;
};

}  // namespace

void StartWindow(TForm1& form, ReportConsole& console) {
    EventCount activations(form.OnActivate);
    Application->SetMainForm(&form);
    {
        const MessagePointWatch watch([&form, &console] { ShowSplashProgress(form, console); });
        form.show();  // the show event runs the start-up measurements
    }
    ShowSplashProgress(form, console);
    console.EndProgress();

    // The window system activates a window it has just shown; should it not, do as it would.
    if (!WaitUntil([&] { return activations.count > 0; }, milliseconds(10), {}, milliseconds(2000)))
        form.Activate();
    // The activation's clock is measured on a worker; its panels are written when it is in.
    WaitUntil([&] { return !form.clockReadings.Awaited(ClockUse::Activation); }, milliseconds(10));

    TPageControl* pages = form.frame.upperPages;
    TTabSheet* firstPage = pages->ActivePage();
    EventCount refreshes(form.Timer1->OnTimer);
    pages->SetActivePage(form.frame.ramInfo);
    console.Progress("Ram Info: waiting for its refresh");
    WaitUntil([&] { return refreshes.count > 0; }, milliseconds(20));
    pages->SetActivePage(firstPage);  // no further refresh: the last one's clock is the one awaited
    WaitUntil([&] { return !form.clockReadings.Awaited(ClockUse::RamInfo); }, milliseconds(20));
    console.EndProgress();
}
