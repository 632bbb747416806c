#pragma once
// A timer that raises OnTimer every Interval milliseconds while enabled.
#include <QObject>
#include <QTimer>
#include <functional>

class TTimer : public QObject {
  public:
    explicit TTimer(QObject* parent);
    bool Enabled() const { return enabled_; }
    // Enabling starts a fresh interval: the first tick comes one interval later.
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);
    std::function<void()> OnTimer;  // run through the application's guard

  private:
    void Restart();
    void Tick();

    QTimer timer_;
    bool ticking_ = false;  // a handler is running; a tick due meanwhile is dropped
    bool enabled_ = false;
    int interval_ = 1000;
};
