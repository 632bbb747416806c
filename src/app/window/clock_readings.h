#pragma once
// The cores' clock measured on a worker thread, so that the window goes on answering (keys,
// repaints, a screen reader's questions, a close request) through the measurement's half-second
// sleep. One measurement at a time; each reading is handed back to the user-interface thread.
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "sysinfo/shown_readings.h"

// Who waits for a reading: the activation handler or the "Ram Info" refresh.
enum class ClockUse { Activation, RamInfo };

class ClockReadings {
  public:
    using Receiver = std::function<void(const CoreClockReading&)>;
    using Measurement = CoreClockReading (*)();

    // `measure` runs on the worker; tests put a stand-in in place of the real half second.
    explicit ClockReadings(Measurement measure = nullptr);
    ~ClockReadings();  // a measurement still running is left to end on its own; its reading is
                       // dropped
    ClockReadings(const ClockReadings&) = delete;
    ClockReadings& operator=(const ClockReadings&) = delete;

    // On the user-interface thread: `receiver` gets the reading of the first measurement that
    // begins after this call, through the application's guard, once it is the latest reading. A
    // second ask for the same use before then takes the first one's place.
    void Ask(ClockUse use, Receiver receiver);

    bool Awaited(ClockUse use) const;
    // The newest reading handed back; its figure is empty before the first.
    const CoreClockReading& Latest() const;
    // The newest reading as the window shows it, with the user's decimal separator: at most seven
    // characters, empty before the first.
    QString CoreClockText() const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};
