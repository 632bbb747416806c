#pragma once
// A call that could wait for ever on a fifo (an open without O_NONBLOCK waits for a writer; a read
// waits for a writer's first byte), run so that a fault fails the test instead of hanging the
// suite: on a thread of its own, let go by `release` once the deadline has passed.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>

// Whether `call` ended within the deadline; when it did not, `release` was called (again while it
// still waits, once for each wait) and it has ended since.
inline bool EndsWithin(const std::function<void()>& call, const std::function<void()>& release,
                       std::chrono::seconds deadline = std::chrono::seconds(10)) {
    std::future<void> done = std::async(std::launch::async, call);
    if (done.wait_for(deadline) == std::future_status::ready) return true;
    do {
        release();
    } while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready);
    return false;
}

// Lets a reader that waits at a fifo's open go on: a writer comes and goes, so that the reader
// opens it and reads its end.
inline void LetFifoReaderGo(const std::string& fifo) {
    const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) close(writer);
}
