/*
 * Runs a clock measurement on a worker thread and hands the reading to whoever asked for it. Ask
 * files a receiver under its use and starts a worker, or parks it in the next round when one is
 * already running. The worker queues its reading back to Arrived, which stores it, starts the next
 * round if somebody waits, and then calls the receivers. The worker holds only a weak pointer to
 * the shared state, so it never prolongs the state's life while measuring.
 */
#include "app/window/clock_readings.h"

#include <utility>

#include "sysinfo/core_clock.h"
#include "toolkit/application.h"
#include "toolkit/thread.h"

namespace {
constexpr std::size_t UseCount = 2;
}  // namespace

struct ClockReadings::State {
    ClockReadings::Measurement measure;
    bool measuring = false;
    std::array<Receiver, UseCount> current;  // waiting for the measurement under way
    std::array<Receiver, UseCount> next;     // asked while it was under way: the one after
    CoreClockReading latest;

    void Start(const std::shared_ptr<State>& self);
    void Arrived(const std::shared_ptr<State>& self, const CoreClockReading& reading);
};

namespace {

// Measures once and queues the reading; the window's state is reached only through the queued
// call, which finds it gone if the window was destroyed meanwhile.
class ClockWorker : public TThread {
  public:
    ClockWorker(std::weak_ptr<ClockReadings::State> state, ClockReadings::Measurement measure)
        : state_(std::move(state)), measure_(measure) {}

  protected:
    void Execute() override {
        const CoreClockReading reading = measure_();
        TThread::Queue([state = state_, reading] {
            if (const auto alive = state.lock()) alive->Arrived(alive, reading);
        });
    }

  private:
    const std::weak_ptr<ClockReadings::State> state_;
    const ClockReadings::Measurement measure_;
};

}  // namespace

void ClockReadings::State::Start(const std::shared_ptr<State>& self) {
    measuring = true;
    TThread::Start<ClockWorker>(std::weak_ptr<State>(self), measure);
}

void ClockReadings::State::Arrived(const std::shared_ptr<State>& self,
                                   const CoreClockReading& reading) {
    measuring = false;
    latest = reading;
    // Moves the answered receivers out, next up to current, and leaves next empty. If RamInfo asks
    // during a measurement for Activation, done holds Activation and current holds RamInfo.
    std::array<Receiver, UseCount> done = std::exchange(current, std::exchange(next, {}));
    // The next round starts before any receiver is called: a receiver that asks again then finds
    // measuring set and is parked, instead of starting a second worker beside this one.
    for (const Receiver& receiver : current) {
        if (receiver) {
            Start(self);
            break;
        }
    }
    for (const Receiver& receiver : done) {
        if (receiver) Application->Guard([&] { receiver(reading); });
    }
}

ClockReadings::ClockReadings(Measurement measure) : state_(std::make_shared<State>()) {
    state_->measure = measure ? measure : &MeasureCoreClock;
}

ClockReadings::~ClockReadings() = default;

void ClockReadings::Ask(ClockUse use, Receiver receiver) {
    const auto index = static_cast<std::size_t>(use);
    if (state_->measuring) {
        // The running measurement began before this call, so its reading would be too old for this
        // receiver.
        state_->next[index] = std::move(receiver);
        return;
    }
    state_->current[index] = std::move(receiver);
    state_->Start(state_);
}

bool ClockReadings::Awaited(ClockUse use) const {
    const auto index = static_cast<std::size_t>(use);
    return state_->current[index] || state_->next[index];
}

const CoreClockReading& ClockReadings::Latest() const {
    return state_->latest;
}

QString ClockReadings::CoreClockText() const {
    return CoreClockTextOf(state_->latest, UserDecimalSeparator());
}
