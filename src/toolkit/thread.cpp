#include "toolkit/thread.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "toolkit/application.h"

namespace {
std::atomic<int> running{0};
}  // namespace

TThread::~TThread() {
    if (!thread_.joinable()) return;
    // The last reference can be the one the thread itself holds: it cannot join itself.
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();
    } else {
        thread_.join();  // Execute has returned already: the thread held a reference until then
    }
}

void TThread::Launch() {
    running.fetch_add(1, std::memory_order_relaxed);
    try {
        thread_ = std::thread([self = shared_from_this()]() mutable {
            self->Main();
            self.reset();  // may destroy the object, on this thread
        });
    } catch (const std::system_error& error) {
        running.fetch_sub(1, std::memory_order_relaxed);
        CreationFailed(error.code().message().c_str());
    } catch (...) {
        running.fetch_sub(1, std::memory_order_relaxed);
        throw;
    }
}

void TThread::CreationFailed(const char* reason) {
    std::fflush(stdout);
    std::fprintf(stderr,
                 "%s: cannot start a thread (%s); a limit such as ulimit -v or ulimit -u may be "
                 "too low\n",
                 program_invocation_short_name, reason);
    std::fflush(stderr);
    std::_Exit(1);
}

void TThread::Main() {
    const int priority = requestedPriority_.exchange(-1, std::memory_order_acq_rel);
    if (priority >= 0) platform::SetThreadPriority(static_cast<platform::ThreadPriority>(priority));
    try {
        Execute();
    } catch (...) {
        // A worker has nobody to report to; like the classic thread class, it just ends.
    }
    // Out of the count before anyone waiting sees it finished.
    running.fetch_sub(1, std::memory_order_acq_rel);
    {
        std::lock_guard lock(finishMutex_);
        finished_.store(true, std::memory_order_release);
    }
    finishedSignal_.notify_all();
}

void TThread::SetPriority(platform::ThreadPriority priority) {
    requestedPriority_.store(static_cast<int>(priority), std::memory_order_release);
}

void TThread::WaitFor() {
    if (thread_.get_id() == std::this_thread::get_id()) {
        throw std::logic_error("a thread cannot wait for itself");
    }
    std::unique_lock lock(finishMutex_);
    finishedSignal_.wait(lock, [this] { return finished_.load(std::memory_order_acquire); });
}

void TThread::Queue(std::function<void()> fn) {
    TApplication::Post(std::move(fn));
}

int TThread::RunningCount() {
    return running.load(std::memory_order_acquire);
}
