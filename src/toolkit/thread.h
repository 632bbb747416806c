#pragma once
// The worker-thread class: a subclass overrides Execute(); Start<T>() creates an instance that is
// already running. Workers never touch controls: they hand work to the user-interface thread with
// Queue, which never waits.
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "platform/priority.h"

class TThread : public std::enable_shared_from_this<TThread> {
public:
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // Constructs a T and starts its thread at once (running, not suspended).
    template <class T>
    static std::shared_ptr<T> Start() {
        auto thread = std::shared_ptr<T>(new T());
        thread->Launch();
        return thread;
    }

    void SetPriority(platform::ThreadPriority priority);
    void WaitFor();  // blocks until Execute has returned
    bool Finished() const { return finished_.load(std::memory_order_acquire); }

    // Hands fn to the user-interface thread without waiting; calls run there in the order handed.
    static void Queue(std::function<void()> fn);

    // Threads that have started and not yet finished, across the process.
    static int RunningCount();

protected:
    TThread() = default;
    virtual void Execute() = 0;

private:
    void Launch();
    std::thread thread_;
    std::atomic<bool> finished_{false};
};
