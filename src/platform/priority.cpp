// Priority class and thread priority on Linux, for the calling thread only.
//
// What is in force is the thread's scheduling policy, its real-time priority and its nice value.
// The kernel keeps the nice value while the thread runs under SCHED_FIFO and gives it back when
// the thread returns to SCHED_OTHER, so a stay in the real-time class loses nothing.
//
// Setting (class, thread priority):
//   RealTime class: SCHED_FIFO, the real-time priority chosen by the thread priority
//     (Idle = minimum, Lowest .. Highest = middle - 2 .. middle + 2, TimeCritical = maximum).
//   Other classes: SCHED_OTHER with the nice value class base + thread offset, clamped to
//     [-20, 19]; bases Idle 19, BelowNormal 5, Normal 0, AboveNormal -5, High -10; offsets
//     Lowest +2, BelowNormal +1, Normal 0, AboveNormal -1, Highest -2; TimeCritical is nice -20
//     and Idle nice 19 whatever the class.
// Each setter combines its value with the other one as read from what is in force.
//
// Reading back (every state the setters produce reads as the values that produce it again):
//   SCHED_FIFO or SCHED_RR: RealTime class; the real-time priority maps to the thread priority
//     whose value is nearest (a SCHED_RR thread comes back as SCHED_FIFO).
//   Any other policy: the nice value n decides. n = -20 is TimeCritical and n = 19 Idle thread
//     priority, both with the Normal class. Otherwise the class is High for n <= -8,
//     AboveNormal -7..-3, Normal -2..2, BelowNormal 3..11, Idle 12..18, and the thread priority
//     the offset n - base clamped to [-2, 2]. So the idle class at normal thread priority (nice
//     19) reads as normal class at idle thread priority: the same state, and setting those
//     values puts it back.
// A setter that asks for what is already read back leaves the state alone, so a nice value that no
// pair produces (nice 10, say, read as BelowNormal/Lowest) survives setting the values got earlier,
// and survives a stay in the real-time class. It does not survive a refused real-time request that
// fell back to a lower nice value: that overwrites the only place the old value was kept.
//
// Refusals (an ordinary user, RLIMIT_RTPRIO, RLIMIT_NICE) are silent: the strongest level granted
// is taken instead. SCHED_FIFO at the RLIMIT_RTPRIO ceiling, else the lowest nice value
// RLIMIT_NICE allows, else nothing changes.
#include "platform/priority.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {
namespace {

constexpr int MinNice = -20;
constexpr int MaxNice = 19;

struct Scheduling {
    int policy;
    int realTimePriority;
    int nice;
};

Scheduling CurrentScheduling() {
    Scheduling current{};
    current.policy = sched_getscheduler(0);
    sched_param param{};
    sched_getparam(0, &param);
    current.realTimePriority = param.sched_priority;
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    current.nice = errno == 0 ? nice : 0;
    return current;
}

bool IsRealTime(int policy) { return policy == SCHED_FIFO || policy == SCHED_RR; }

int ThreadOffset(ThreadPriority priority) {
    switch (priority) {
        case ThreadPriority::Lowest: return 2;
        case ThreadPriority::BelowNormal: return 1;
        case ThreadPriority::AboveNormal: return -1;
        case ThreadPriority::Highest: return -2;
        default: return 0;
    }
}

ThreadPriority ThreadPriorityForOffset(int offset) {
    switch (std::clamp(offset, -2, 2)) {
        case 2: return ThreadPriority::Lowest;
        case 1: return ThreadPriority::BelowNormal;
        case -1: return ThreadPriority::AboveNormal;
        case -2: return ThreadPriority::Highest;
        default: return ThreadPriority::Normal;
    }
}

int ClassBase(PriorityClass priorityClass) {
    switch (priorityClass) {
        case PriorityClass::Idle: return 19;
        case PriorityClass::BelowNormal: return 5;
        case PriorityClass::AboveNormal: return -5;
        case PriorityClass::High: return -10;
        default: return 0;
    }
}

// The two ends of the nice range read as the normal class with the extreme thread priority: a
// time-critical or idle thread hides its class, and the program only combines those with normal
// or real-time, so that setting normal class and then normal thread priority reaches nice 0.
PriorityClass ClassForNice(int nice) {
    if (nice == MinNice || nice == MaxNice) return PriorityClass::Normal;
    if (nice <= -8) return PriorityClass::High;
    if (nice <= -3) return PriorityClass::AboveNormal;
    if (nice <= 2) return PriorityClass::Normal;
    if (nice <= 11) return PriorityClass::BelowNormal;
    return PriorityClass::Idle;
}

ThreadPriority ThreadForNice(int nice) {
    if (nice == MinNice) return ThreadPriority::TimeCritical;
    if (nice == MaxNice) return ThreadPriority::Idle;
    return ThreadPriorityForOffset(nice - ClassBase(ClassForNice(nice)));
}

int NiceFor(PriorityClass priorityClass, ThreadPriority priority) {
    if (priority == ThreadPriority::TimeCritical) return MinNice;
    if (priority == ThreadPriority::Idle) return MaxNice;
    return std::clamp(ClassBase(priorityClass) + ThreadOffset(priority), MinNice, MaxNice);
}

int MiddleRealTimePriority() {
    return (sched_get_priority_min(SCHED_FIFO) + sched_get_priority_max(SCHED_FIFO)) / 2;
}

int RealTimePriorityFor(ThreadPriority priority) {
    if (priority == ThreadPriority::TimeCritical) return sched_get_priority_max(SCHED_FIFO);
    if (priority == ThreadPriority::Idle) return sched_get_priority_min(SCHED_FIFO);
    return MiddleRealTimePriority() - ThreadOffset(priority);
}

ThreadPriority ThreadForRealTimePriority(int realTimePriority) {
    if (realTimePriority >= sched_get_priority_max(SCHED_FIFO)) return ThreadPriority::TimeCritical;
    if (realTimePriority <= sched_get_priority_min(SCHED_FIFO)) return ThreadPriority::Idle;
    return ThreadPriorityForOffset(MiddleRealTimePriority() - realTimePriority);
}

PriorityClass ClassOf(const Scheduling& s) {
    return IsRealTime(s.policy) ? PriorityClass::RealTime : ClassForNice(s.nice);
}

ThreadPriority ThreadOf(const Scheduling& s) {
    return IsRealTime(s.policy) ? ThreadForRealTimePriority(s.realTimePriority)
                                : ThreadForNice(s.nice);
}

bool SetNice(int nice) {
    return setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice) == 0;
}

bool SetPolicy(int policy, int realTimePriority) {
    const sched_param param{realTimePriority};
    return sched_setscheduler(0, policy, &param) == 0;
}

// The lowest nice value RLIMIT_NICE lets an unprivileged thread reach (20 - limit).
int LowestPermittedNice() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NICE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return MinNice;
    const auto ceiling = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 40));
    return std::clamp(20 - ceiling, MinNice, 20);
}

// Lowers (or raises) the nice value towards the target as far as permitted.
void ApplyNice(int target, int current) {
    if (target == current || SetNice(target)) return;
    const int permitted = std::max(target, LowestPermittedNice());
    if (permitted < current) SetNice(permitted);
}

void ApplyRealTime(ThreadPriority priority, const Scheduling& current) {
    const int wanted = RealTimePriorityFor(priority);
    if (SetPolicy(SCHED_FIFO, wanted)) return;
    rlimit limit{};
    if (getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const auto ceiling = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 99));
        if (ceiling >= sched_get_priority_min(SCHED_FIFO) && ceiling < wanted &&
            SetPolicy(SCHED_FIFO, ceiling))
            return;
    }
    if (!IsRealTime(current.policy)) ApplyNice(MinNice, current.nice);
}

void Apply(PriorityClass priorityClass, ThreadPriority priority) {
    const Scheduling current = CurrentScheduling();
    if (priorityClass == PriorityClass::RealTime) {
        if (IsRealTime(current.policy) && ThreadOf(current) == priority) return;
        ApplyRealTime(priority, current);
        return;
    }
    // Back from the real-time class the kernel restores the nice value kept meanwhile; keep it
    // when it already reads as what is asked for.
    int nice = current.nice;
    if (current.policy != SCHED_OTHER) {
        SetPolicy(SCHED_OTHER, 0);
        nice = CurrentScheduling().nice;
    }
    if (ClassForNice(nice) == priorityClass && ThreadForNice(nice) == priority) return;
    ApplyNice(NiceFor(priorityClass, priority), nice);
}

}  // namespace

PriorityClass GetPriorityClass() { return ClassOf(CurrentScheduling()); }

ThreadPriority GetThreadPriority() { return ThreadOf(CurrentScheduling()); }

void SetPriorityClass(PriorityClass priorityClass) {
    Apply(priorityClass, GetThreadPriority());
}

void SetThreadPriority(ThreadPriority priority) { Apply(GetPriorityClass(), priority); }

}  // namespace platform
