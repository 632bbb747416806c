// Priority tests run in a forked child, as root or dropped to "nobody", so the test process itself
// keeps its scheduling. The child raises the way start-up does, creates a thread meanwhile, puts
// back normal priority both ways the program does, and reports every state through a pipe.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <ostream>
#include <thread>

#include "platform/priority.h"

namespace {

using platform::PriorityClass;
using platform::ThreadPriority;

struct State {
    int policy = -1;  // without SCHED_RESET_ON_FORK
    int nice = 99;
    bool operator==(const State&) const = default;
};

std::ostream& operator<<(std::ostream& out, const State& s) {
    return out << "{policy " << s.policy << ", nice " << s.nice << "}";
}

State CurrentState() {
    return {sched_getscheduler(0) & ~SCHED_RESET_ON_FORK,
            getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()))};
}

State Other(int nice) {
    return {SCHED_OTHER, nice};
}

struct Start {
    bool asNobody;
    int startNice;
    rlim_t niceLimit;      // RLIMIT_NICE for nobody
    rlim_t realTimeLimit;  // RLIMIT_RTPRIO for nobody: granted, and still not taken
    int raisedNice;
    int childNice;  // of a thread created while raised
};

std::ostream& operator<<(std::ostream& out, const Start& r) {
    return out << (r.asNobody ? "nobody" : "root") << " from nice " << r.startNice
               << ", RLIMIT_NICE " << r.niceLimit << ", RLIMIT_RTPRIO " << r.realTimeLimit;
}

enum Report { Raised, Child, AfterStartUp, AfterClock, ReportCount };
using States = std::array<State, ReportCount>;

constexpr int LimitsRefused = 2;  // raising a hard limit needs CAP_SYS_RESOURCE

void RaiseAndRestore(States& states) {
    platform::SetPriorityClass(PriorityClass::RealTime);
    platform::SetThreadPriority(ThreadPriority::TimeCritical);
    states[Raised] = CurrentState();
    std::thread([&states] { states[Child] = CurrentState(); }).join();
    // Start-up's end: normal class and priority.
    platform::SetPriorityClass(PriorityClass::Normal);
    platform::SetThreadPriority(ThreadPriority::Normal);
    states[AfterStartUp] = CurrentState();

    // The clock measurement: raise, then put back the values got before.
    const PriorityClass priorityClass = platform::GetPriorityClass();
    const ThreadPriority thread = platform::GetThreadPriority();
    platform::SetPriorityClass(PriorityClass::RealTime);
    platform::SetThreadPriority(ThreadPriority::TimeCritical);
    platform::SetThreadPriority(thread);
    platform::SetPriorityClass(priorityClass);
    states[AfterClock] = CurrentState();
}

struct ChildOutcome {
    int exitCode = -1;
    std::optional<States> states;
};

ChildOutcome InChild(const Start& run) {
    int channel[2];
    if (pipe(channel) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), run.startNice);
        platform::RememberStartingPriority();
        if (run.asNobody) {
            const rlimit rtprio{run.realTimeLimit, run.realTimeLimit};
            const rlimit nice{run.niceLimit, run.niceLimit};
            if (setrlimit(RLIMIT_RTPRIO, &rtprio) != 0 || setrlimit(RLIMIT_NICE, &nice) != 0)
                _exit(LimitsRefused);
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(1);
        }
        States states;
        RaiseAndRestore(states);
        _exit(write(channel[1], &states, sizeof states) == sizeof states ? 0 : 1);
    }
    close(channel[1]);
    ChildOutcome outcome;
    States states;
    if (read(channel[0], &states, sizeof states) == sizeof states) outcome.states = states;
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

class PriorityMapping : public ::testing::TestWithParam<Start> {};

TEST_P(PriorityMapping, RaisesOnlyThisThreadWithoutRealTimeAndComesBackToTheStart) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to set the starting level and the user";
    const Start& run = GetParam();
    const ChildOutcome outcome = InChild(run);
    if (outcome.exitCode == LimitsRefused) GTEST_SKIP() << "cannot raise the resource limits here";
    ASSERT_EQ(outcome.exitCode, 0);
    ASSERT_TRUE(outcome.states);
    const States& states = *outcome.states;
    EXPECT_EQ(states[Raised], Other(run.raisedNice));
    EXPECT_EQ(states[Child], Other(run.childNice));
    EXPECT_EQ(states[AfterStartUp], Other(run.startNice));
    EXPECT_EQ(states[AfterClock], Other(run.startNice));
}

// A thread created while raised starts where the kernel's reset puts it: nice 0 when the raised
// value was negative, else the raised value (which then is no lower than the start).
INSTANTIATE_TEST_SUITE_P(
    Users, PriorityMapping,
    ::testing::Values(Start{false, 0, 0, 0, -20, 0}, Start{false, 10, 0, 0, -20, 0},
                      Start{false, -5, 0, 0, -20, 0},
                      Start{true, 0, 0, 0, 0, 0},     // nothing granted
                      Start{true, 10, 0, 0, 10, 10},  // a user's nice kept
                      Start{true, 0, 30, 0, -10, 0},  // nice down to 20 - 30
                      Start{true, 10, 40, 0, -20, 0},
                      Start{true, 0, 0, 10, 0, 0}));  // SCHED_FIFO permitted, not taken

// The ordinary classes and thread priorities count from the starting level.
TEST(PriorityLevels, CountFromTheStartingLevel) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to lower nice values";
    struct Level {
        PriorityClass priorityClass;
        ThreadPriority thread;
        int nice;  // from a start at nice 4
    };
    constexpr Level levels[] = {
        {PriorityClass::Normal, ThreadPriority::Normal, 4},
        {PriorityClass::BelowNormal, ThreadPriority::Lowest, 11},
        {PriorityClass::High, ThreadPriority::Highest, -8},
        {PriorityClass::Idle, ThreadPriority::Normal, 19},  // clamped
        {PriorityClass::High, ThreadPriority::Idle, 19},
        {PriorityClass::AboveNormal, ThreadPriority::TimeCritical, -20},
        {PriorityClass::RealTime, ThreadPriority::Idle, -20},
    };
    std::thread([&] {
        const int before = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 4);
        platform::RememberStartingPriority();
        for (const Level& level : levels) {
            platform::SetPriorityClass(level.priorityClass);
            platform::SetThreadPriority(level.thread);
            EXPECT_EQ(CurrentState(), Other(level.nice))
                << "class " << int(level.priorityClass) << ", thread " << int(level.thread);
            EXPECT_EQ(platform::GetPriorityClass(), level.priorityClass);
            EXPECT_EQ(platform::GetThreadPriority(), level.thread);
        }
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), before);
        platform::RememberStartingPriority();
    }).join();
}

}  // namespace
