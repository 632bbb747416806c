// Stop signals in a mode that ends its work itself: the first lets it finish and say so, a second
// ends the process at once, and "interrupted" is said once, not once for each. A signal ignored
// when the program started stays ignored, and one that comes before the mode is known waits for it.
#include "app/program/stop_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "support/child_process.h"

namespace {

const std::string kInterrupted = std::string(program_invocation_short_name) + ": interrupted\n";

TEST(StopSignals, ASecondSignalEndsTheRunWithoutSayingItAgain) {
    const ChildEnd end = InChild([] {
        EndOnStopSignals();
        std::atomic<bool> requested{false};
        std::atomic<int> number{0};
        const StopSignalsToMode toMode(requested, number);
        raise(SIGINT);
        if (!requested.load() || number.load() != SIGINT) _exit(20);
        SayInterrupted();  // the mode's summary is out
        raise(SIGTERM);    // impatient: the second one
        _exit(21);
    });
    EXPECT_EQ(ExitCode(end), 128 + SIGTERM) << "20: the first signal did not reach the mode";
    EXPECT_EQ(end.said, kInterrupted);
}

// Once the mode's work is over and said, what it still writes (a fifo nobody reads) is cut by the
// first signal, as in every other mode.
TEST(StopSignals, AModeWhoseWorkIsOverEndsAtTheFirstSignal) {
    const ChildEnd end = InChild([] {
        EndOnStopSignals();
        std::atomic<bool> requested{false};
        std::atomic<int> number{0};
        const StopSignalsToMode toMode(requested, number);
        EndOnStopSignalsFromNowOn();
        raise(SIGHUP);
        _exit(requested.load() ? 20 : 21);
    });
    EXPECT_EQ(ExitCode(end), 128 + SIGHUP) << "20: the mode took it; 21: nothing ended it";
    EXPECT_EQ(end.said, kInterrupted);
}

// nohup ignores SIGHUP; a script's background job starts with SIGINT and SIGQUIT ignored. Each
// stays ignored, in every mode, while the others still end the program.
class InheritedIgnore : public ::testing::TestWithParam<int> {};

TEST_P(InheritedIgnore, StaysIgnoredWhileTheOthersEndTheProgram) {
    const int ignored = GetParam();
    const int other = ignored == SIGTERM ? SIGINT : SIGTERM;
    const ChildEnd end = InChild([&] {
        signal(ignored, SIG_IGN);
        HoldStopSignals();
        raise(ignored);
        EndOnStopSignals();
        raise(ignored);
        std::atomic<bool> requested{false};
        std::atomic<int> number{0};
        {
            const StopSignalsToMode toMode(requested, number);
            raise(ignored);
        }
        if (requested.load()) _exit(20);
        raise(other);
        _exit(21);
    });
    EXPECT_EQ(ExitCode(end), 128 + other)
        << "20: the ignored signal reached the mode; 21: the other one was not caught; "
        << (WIFSIGNALED(end.status) ? "ended by signal " + std::to_string(WTERMSIG(end.status))
                                    : std::string());
    EXPECT_EQ(end.said, kInterrupted);
}

INSTANTIATE_TEST_SUITE_P(Signals, InheritedIgnore,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const auto& c) { return std::string(sigabbrev_np(c.param)); });

// A signal that comes while the program starts (before the mode is known) waits for it and is
// then handled as a later one: by the mode that takes the first signal, by the handler that ends
// the others, or, for the window, by the system's default action.
struct HeldCase {
    const char* name;
    void (*modeKnown)(std::atomic<bool>& requested, std::atomic<int>& number);
    int exitCode;  // -1: ended by the signal itself
    bool saysInterrupted;
};

void ModeTakesIt(std::atomic<bool>& requested, std::atomic<int>& number) {
    const StopSignalsToMode toMode(requested, number);
    _exit(requested.load() && number.load() == SIGTERM ? 0 : 20);
}

void EndsTheProgram(std::atomic<bool>&, std::atomic<int>&) {
    EndOnStopSignals();
}

void EndsTheWindow(std::atomic<bool>&, std::atomic<int>&) {
    ReleaseStopSignals();
}

class HeldSignal : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldSignal, IsHandledOnceTheModeIsKnown) {
    const HeldCase& c = GetParam();
    const ChildEnd end = InChild([&] {
        HoldStopSignals();
        raise(SIGTERM);  // kept: the process goes on
        std::atomic<bool> requested{false};
        std::atomic<int> number{0};
        c.modeKnown(requested, number);
        _exit(21);
    });
    if (c.exitCode < 0) {
        ASSERT_TRUE(WIFSIGNALED(end.status)) << "exit code " << ExitCode(end);
        EXPECT_EQ(WTERMSIG(end.status), SIGTERM);
    } else {
        EXPECT_EQ(ExitCode(end), c.exitCode) << "20: the mode did not get it; 21: it was lost";
    }
    EXPECT_EQ(end.said, c.saysInterrupted ? kInterrupted : "");
}

INSTANTIATE_TEST_SUITE_P(Modes, HeldSignal,
                         ::testing::Values(HeldCase{"TheStressRun", ModeTakesIt, 0, false},
                                           HeldCase{"AReport", EndsTheProgram, 128 + SIGTERM, true},
                                           HeldCase{"TheWindow", EndsTheWindow, -1, false}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
