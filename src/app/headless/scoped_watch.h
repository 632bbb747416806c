#pragma once
// A run's event handlers put in the window's slot for as long as this lives, and taken away
// after: a printer hears the run it prints, and no later one.
#include <utility>

template <typename Events>
class ScopedWatch {
  public:
    ScopedWatch(Events& slot, Events events) : slot_(slot) { slot_ = std::move(events); }
    ~ScopedWatch() { slot_ = {}; }
    ScopedWatch(const ScopedWatch&) = delete;
    ScopedWatch& operator=(const ScopedWatch&) = delete;

  private:
    Events& slot_;
};
