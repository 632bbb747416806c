#pragma once
// The worker-thread class: a subclass overrides Execute(); Start<T>() creates an instance that is
// already running. Workers never touch controls: they hand work to the user-interface thread with
// Queue, which never waits.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/priority.h"

class TThread : public std::enable_shared_from_this<TThread> {
  public:
    // The running thread keeps its own reference: dropping the last outside reference while it
    // runs is safe, and the object goes when Execute has returned.
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // Constructs a T from `args` and starts its thread at once (running, not suspended).
    template <class T, class... Args>
    static std::shared_ptr<T> Start(Args&&... args) {
        auto thread = std::shared_ptr<T>(new T(std::forward<Args>(args)...));
        thread->Launch();
        return thread;
    }

    // A new thread starts with the priority of the thread that started it (Linux threads inherit
    // it). A priority set before Execute has begun is applied inside the thread first thing; one
    // set later is not applied, as the priority calls act on the calling thread only.
    void SetPriority(platform::ThreadPriority priority);
    void
    WaitFor();  // blocks until Execute has returned; any number of times, from any other thread
    bool Finished() const { return finished_.load(std::memory_order_acquire); }

    // Hands fn to the user-interface thread without waiting; calls run there in the order handed.
    static void Queue(std::function<void()> fn);

    // Threads that have started and not yet finished, across the process.
    static int RunningCount();

    // What happens when the system refuses a thread (Start's, or one Qt asks for): the reason on
    // standard error and the process ends with exit code 1. A run that lost a worker, or a window
    // whose event reader never started, would only hang or show figures that mean nothing.
    [[noreturn]] static void CreationFailed(const char* reason);

  protected:
    TThread() = default;
    virtual void Execute() = 0;

  private:
    void Launch();
    void Main();

    std::thread thread_;
    std::atomic<bool> finished_{false};
    std::atomic<int> requestedPriority_{-1};  // -1: none
    std::mutex finishMutex_;
    std::condition_variable finishedSignal_;
};
