// Stop signals in a mode that ends its work itself: the first lets it finish and say so, a second
// ends the process at once, and "interrupted" is said once, not once for each.
#include "app/program/stop_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace {

TEST(StopSignals, ASecondSignalEndsTheRunWithoutSayingItAgain) {
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(err[1], STDERR_FILENO);
        close(err[0]);
        EndOnStopSignals();
        std::atomic<bool> requested{false};
        std::atomic<int> number{0};
        const StopSignalsToMode toMode(requested, number);
        raise(SIGINT);
        if (!requested.load() || number.load() != SIGINT) _exit(20);
        SayInterrupted();  // the mode's summary is out
        raise(SIGTERM);    // impatient: the second one
        _exit(21);
    }
    close(err[1]);
    std::string said;
    char chunk[256];
    for (ssize_t got; (got = read(err[0], chunk, sizeof chunk)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        said.append(chunk, std::size_t(got));
    }
    close(err[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << "20: the first signal did not reach the mode";
    EXPECT_EQ(said, std::string(program_invocation_short_name) + ": interrupted\n");
}

}  // namespace
