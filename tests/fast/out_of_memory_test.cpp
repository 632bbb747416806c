#include "app/program/out_of_memory.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Ended {
    int exitCode = -1;  // -1: ended by a signal
    std::string standardError;
};

// Runs what in a child with the handlers installed and standard error on a pipe.
Ended InChild(const std::function<void()>& what) {
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        EndOnOutOfMemory();
        what();
        _exit(0);
    }
    close(pipeEnds[1]);
    Ended ended;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        ended.standardError.append(buffer, std::size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) ended.exitCode = WEXITSTATUS(status);
    return ended;
}

// More than any address space holds, so new refuses it at once whatever the machine. Under
// AddressSanitizer, whose operator new ends the process itself on a refusal, the new handler is
// called as a refusing operator new calls it.
void AllocateTheImpossible() {
#if defined(__SANITIZE_ADDRESS__)
    if (const std::new_handler handler = std::get_new_handler()) handler();
    throw std::bad_alloc();
#else
    std::vector<char> huge(std::size_t(1) << 62);
#endif
}

TEST(OutOfMemory, ARefusedAllocationEndsWithOneLineAndExitOne) {
    const struct {
        const char* where;
        std::function<void()> allocate;
    } cases[] = {
        {"on the main thread", [] { AllocateTheImpossible(); }},
        {"a std::bad_alloc thrown on a worker thread",
         [] { std::thread([] { throw std::bad_alloc(); }).join(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const Ended ended = InChild(c.allocate);
        EXPECT_EQ(ended.exitCode, 1);
        EXPECT_EQ(ended.standardError, "kestrovia: not enough memory: an allocation was refused\n");
    }
}

TEST(OutOfMemory, OtherUncaughtExceptionsStillAbort) {
    const Ended ended = InChild([] { std::thread([] { throw 42; }).join(); });
    EXPECT_EQ(ended.exitCode, -1);
    EXPECT_EQ(ended.standardError.find("not enough memory"), std::string::npos);
}

}  // namespace
