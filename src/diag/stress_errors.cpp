/*
 * Counts errors in a lock-free loop and takes the mutex only for details, so counting goes on
 * after the list fills.
 */
#include "diag/stress_errors.h"

#include <limits>

void StressErrorLog::Increase(std::uint64_t count) {
    std::uint64_t now = count_.load(std::memory_order_relaxed);
    std::uint64_t next;
    do {
        // Tested before adding: max - 2 plus 5 would wrap, so next becomes max.
        next = now > std::numeric_limits<std::uint64_t>::max() - count
                   ? std::numeric_limits<std::uint64_t>::max()
                   : now + count;
    } while (!count_.compare_exchange_weak(now, next, std::memory_order_relaxed));
}

void StressErrorLog::Record(const StressError& detail, std::uint64_t count) {
    Increase(count);
    if (full_.load(std::memory_order_relaxed)) return;
    const std::lock_guard<std::mutex> held(lock_);
    // The size is tested under the lock, since several threads can pass the unlocked check when
    // one place is left.
    if (kept_.size() < kStressErrorsKept) kept_.push_back(detail);
    if (kept_.size() == kStressErrorsKept) full_.store(true, std::memory_order_relaxed);
}

void StressErrorLog::Add(std::uint64_t count) {
    Increase(count);
}

std::vector<StressError> StressErrorLog::Kept() const {
    const std::lock_guard<std::mutex> held(lock_);
    return kept_;
}
