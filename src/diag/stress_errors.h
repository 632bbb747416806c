#pragma once
// What the stress threads found: a 64-bit count of every error and the first few in detail, in
// the order they were recorded. Shared by all threads.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

enum class StressCheck { Memory, Integer, FloatingPoint };

struct StressError {
    StressCheck check = StressCheck::Memory;
    unsigned thread = 0;
    std::uint64_t address = 0;  // memory errors: the element's address
    std::uint64_t offset = 0;   // memory errors: its byte offset in the run's buffer
    std::uint64_t expected = 0;
    std::uint64_t found = 0;  // compute errors: the check's error value, expected 0
};

inline constexpr std::size_t kStressErrorsKept = 20;

class StressErrorLog {
  public:
    // Adds `count` errors (count >= 1), of which `detail` is the first; the detail is kept while
    // fewer than kStressErrorsKept are.
    void Record(const StressError& detail, std::uint64_t count = 1);
    // Adds count errors with no detail.
    void Add(std::uint64_t count);

    std::uint64_t Count() const { return count_.load(std::memory_order_relaxed); }
    // No further detail will be kept.
    bool Full() const { return full_.load(std::memory_order_relaxed); }
    std::vector<StressError> Kept() const;

  private:
    void Increase(std::uint64_t count);

    // Saturates rather than wrapping back to a small figure.
    std::atomic<std::uint64_t> count_{0};
    // Once full, recording skips the lock: a faulty machine may report millions of errors.
    std::atomic<bool> full_{false};
    mutable std::mutex lock_;
    std::vector<StressError> kept_;
};
