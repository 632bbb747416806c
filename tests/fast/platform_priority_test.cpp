// Priority tests change the scheduling of a thread of their own (it is per thread on Linux) or of a
// forked child, so the test process itself never runs under SCHED_FIFO.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <thread>

#include "platform/priority.h"

namespace {

using platform::PriorityClass;
using platform::ThreadPriority;

struct State {
    int policy = -1;
    int realTimePriority = -1;
    int nice = 99;
    bool operator==(const State&) const = default;
};

std::ostream& operator<<(std::ostream& out, const State& s) {
    return out << "{policy " << s.policy << ", rt " << s.realTimePriority << ", nice " << s.nice
               << "}";
}

State CurrentState() {
    State s;
    s.policy = sched_getscheduler(0);
    sched_param param{};
    sched_getparam(0, &param);
    s.realTimePriority = param.sched_priority;
    s.nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    return s;
}

State Other(int nice) { return {SCHED_OTHER, 0, nice}; }
State Fifo(int priority, int nice = 0) { return {SCHED_FIFO, priority, nice}; }

void OnOwnThread(const std::function<void()>& body) { std::thread(body).join(); }

// What the clock measurement does around its sleep.
void RaiseThenRestore(State* raised) {
    const PriorityClass priorityClass = platform::GetPriorityClass();
    const ThreadPriority thread = platform::GetThreadPriority();
    platform::SetPriorityClass(PriorityClass::RealTime);
    platform::SetThreadPriority(ThreadPriority::TimeCritical);
    *raised = CurrentState();
    platform::SetThreadPriority(thread);
    platform::SetPriorityClass(priorityClass);
}

bool Privileged() {
    if (geteuid() != 0) return false;
    bool granted = false;
    OnOwnThread([&] {
        const sched_param param{1};
        granted = sched_setscheduler(0, SCHED_FIFO, &param) == 0;
    });
    return granted;
}

const int MaxFifo = sched_get_priority_max(SCHED_FIFO);

class PriorityPrivileged : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Privileged()) GTEST_SKIP() << "needs root with CAP_SYS_NICE";
    }
};

TEST_F(PriorityPrivileged, EveryNiceValueSurvivesTheRealTimeMeasurement) {
    for (int nice = -20; nice <= 19; ++nice) {
        OnOwnThread([nice] {
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice);
            State raised;
            RaiseThenRestore(&raised);
            EXPECT_EQ(raised, Fifo(MaxFifo, nice));
            EXPECT_EQ(CurrentState(), Other(nice)) << "started at nice " << nice;
        });
    }
}

const PriorityClass AllClasses[] = {PriorityClass::Idle,        PriorityClass::BelowNormal,
                                    PriorityClass::Normal,      PriorityClass::AboveNormal,
                                    PriorityClass::High,        PriorityClass::RealTime};
const ThreadPriority AllThreadPriorities[] = {
    ThreadPriority::Idle,        ThreadPriority::Lowest,  ThreadPriority::BelowNormal,
    ThreadPriority::Normal,      ThreadPriority::AboveNormal, ThreadPriority::Highest,
    ThreadPriority::TimeCritical};

TEST_F(PriorityPrivileged, EverySetValueComesBackAndNormalAlwaysReachesNiceZero) {
    for (const PriorityClass priorityClass : AllClasses) {
        for (const ThreadPriority thread : AllThreadPriorities) {
            OnOwnThread([=] {
                platform::SetPriorityClass(priorityClass);
                platform::SetThreadPriority(thread);
                const State set = CurrentState();
                const auto where = ::testing::Message()
                                   << "class " << static_cast<int>(priorityClass) << ", thread "
                                   << static_cast<int>(thread) << ", state " << set;
                EXPECT_EQ(set.policy == SCHED_FIFO, priorityClass == PriorityClass::RealTime)
                    << where;

                State raised;
                RaiseThenRestore(&raised);
                EXPECT_EQ(raised.policy, SCHED_FIFO) << where;
                EXPECT_EQ(CurrentState(), set) << where;

                // What start-up does at its end, whatever was in force.
                platform::SetPriorityClass(PriorityClass::Normal);
                platform::SetThreadPriority(ThreadPriority::Normal);
                EXPECT_EQ(CurrentState(), Other(0)) << where;
            });
        }
    }
}

TEST_F(PriorityPrivileged, RealTimeThreadPrioritiesAreOrdered) {
    OnOwnThread([] {
        platform::SetPriorityClass(PriorityClass::RealTime);
        int previous = 0;
        for (const ThreadPriority thread : AllThreadPriorities) {
            platform::SetThreadPriority(thread);
            const State s = CurrentState();
            EXPECT_EQ(s.policy, SCHED_FIFO);
            EXPECT_GT(s.realTimePriority, previous) << static_cast<int>(thread);
            EXPECT_EQ(platform::GetThreadPriority(), thread);
            previous = s.realTimePriority;
        }
        EXPECT_EQ(previous, MaxFifo);
    });
}

// An unprivileged user: a forked child drops to "nobody" with the given limits, raises and
// restores, and reports the states through a pipe.
struct Limits {
    int startNice;
    rlim_t realTimePriority;
    rlim_t nice;
    State raised;
};

std::ostream& operator<<(std::ostream& out, const Limits& l) {
    return out << "from nice " << l.startNice << ", RLIMIT_RTPRIO " << l.realTimePriority
               << ", RLIMIT_NICE " << l.nice;
}

constexpr int LimitsRefused = 2;  // raising a hard limit needs CAP_SYS_RESOURCE

struct ChildReport {
    int exitCode = -1;
    State raised;
    State restored;
};

ChildReport RaiseAsNobody(const Limits& limits) {
    int channel[2];
    if (pipe(channel) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        const sched_param param{0};
        sched_setscheduler(0, SCHED_OTHER, &param);
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), limits.startNice);
        const rlimit rtprio{limits.realTimePriority, limits.realTimePriority};
        const rlimit nice{limits.nice, limits.nice};
        if (setrlimit(RLIMIT_RTPRIO, &rtprio) != 0 || setrlimit(RLIMIT_NICE, &nice) != 0)
            _exit(LimitsRefused);
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(1);
        State states[2];
        RaiseThenRestore(&states[0]);
        states[1] = CurrentState();
        _exit(write(channel[1], states, sizeof states) == sizeof states ? 0 : 1);
    }
    close(channel[1]);
    ChildReport report;
    State states[2];
    const bool complete = read(channel[0], states, sizeof states) == sizeof states;
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    report.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (complete) {
        report.raised = states[0];
        report.restored = states[1];
    }
    return report;
}

class PriorityUnprivileged : public ::testing::TestWithParam<Limits> {};

TEST_P(PriorityUnprivileged, FallsBackSilentlyToWhatTheLimitsGrant) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to drop to another user";
    const ChildReport report = RaiseAsNobody(GetParam());
    if (report.exitCode == LimitsRefused) GTEST_SKIP() << "cannot raise the resource limits here";
    ASSERT_EQ(report.exitCode, 0);
    EXPECT_EQ(report.raised, GetParam().raised);
    EXPECT_EQ(report.restored, Other(GetParam().startNice));
}

INSTANTIATE_TEST_SUITE_P(Limits, PriorityUnprivileged,
                         ::testing::Values(Limits{0, 0, 0, Other(0)},  // nothing granted
                                           Limits{10, 0, 0, Other(10)},
                                           Limits{0, 0, 30, Other(-10)},  // nice down to 20 - 30
                                           Limits{0, 0, 40, Other(-20)},
                                           Limits{0, 10, 0, Fifo(10)}));  // SCHED_FIFO up to 10

}  // namespace
