#pragma once
// Watching the window while a handler runs. A handler that works on the user-interface thread lets
// the window in only at its message-processing points; MessagePointWatch runs a function at each
// of them. Between handlers, WaitUntil lets the window run until a condition holds.
#include <QTimer>
#include <chrono>
#include <functional>

class MessagePointWatch {
  public:
    // `visit` runs once in every round of message processing (a zero-interval timer fires once per
    // round) for as long as the watch lives. Keep it for the time a handler runs: with no handler
    // running, the rounds follow each other without pause.
    explicit MessagePointWatch(std::function<void()> visit);
    MessagePointWatch(const MessagePointWatch&) = delete;
    MessagePointWatch& operator=(const MessagePointWatch&) = delete;

  private:
    QTimer timer_;
};

// Runs the message loop until done() holds, looking every `poll`; `during` (if any) runs at each
// look. Returns false when `deadline` passed first.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds poll,
               const std::function<void()>& during = {},
               std::chrono::milliseconds deadline = std::chrono::hours(24));
