#include "toolkit/timer.h"

#include "toolkit/application.h"

TTimer::TTimer(QObject* parent) : QObject(parent) {
    // A coarse timer may fire up to 5 % early; a tick must never come before its interval.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Restart();
}

void TTimer::SetInterval(int milliseconds) {
    if (milliseconds == interval_) return;
    interval_ = milliseconds;
    Restart();
}

void TTimer::Restart() {
    timer_.stop();
    if (enabled_ && interval_ > 0) timer_.start(interval_);
}

void TTimer::Tick() {
    // The handler may process messages while it runs; the tick that falls due then is not
    // raised inside it.
    if (ticking_ || !enabled_) return;
    ticking_ = true;
    const auto handler = OnTimer;  // a handler may rebind OnTimer while it runs
    Application->Guard(handler);
    ticking_ = false;
}
