#pragma once
// How often a control may tell assistive tools that its caption changed: at most once an interval.
#include <cstdint>
#include <optional>

// The first change is told at once; changes inside the interval after a telling are held back and
// told together, once, when the interval has passed. Times are milliseconds of a steady clock.
class AnnouncementGate {
  public:
    static constexpr std::int64_t kIntervalMs = 1000;

    // A change at `now`: true when it may be told now; false when it is held back.
    bool Offer(std::int64_t now);
    // Asked at `now` about a held-back change: true when it is due and may be told now.
    bool Due(std::int64_t now);
    bool Pending() const { return pending_; }
    // How long a held-back change still waits after `now`.
    std::int64_t WaitMs(std::int64_t now) const;

  private:
    bool Open(std::int64_t now) const { return !told_ || now - *told_ >= kIntervalMs; }

    std::optional<std::int64_t> told_;
    bool pending_ = false;
};
