// Priority class and thread priority on Linux, for the calling thread only.
//
// A (class, thread priority) pair is one nice value, counted from the level the process started
// with (its "normal"): the real-time class and time-critical priority are nice -20, idle priority
// nice 19; otherwise start + class base + thread offset, clamped to [-20, 19], with bases Idle 19,
// BelowNormal 5, Normal 0, AboveNormal -5, High -10 and offsets Lowest +2, BelowNormal +1,
// AboveNormal -1, Highest -2. The scheduling policy is never touched, so no thread of ours runs
// under SCHED_FIFO or SCHED_RR.
//
// A lower nice value than permitted (an ordinary user, RLIMIT_NICE) is silently replaced by the
// lowest one permitted, or by no change at all.
//
// Nice values are per thread and a new thread starts with its creator's. Before going below the
// starting level the thread sets SCHED_RESET_ON_FORK, so that a thread created meanwhile (Qt
// starts some of its own) begins at nice 0 at the lowest, as the kernel resets it, not at -20.
#include "platform/priority.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace platform {
namespace {

constexpr int MinNice = -20;
constexpr int MaxNice = 19;

id_t ThisThread() {
    return static_cast<id_t>(gettid());
}

int CurrentNice() {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, ThisThread());
    return errno == 0 ? nice : 0;
}

std::atomic<int> StartingNice{CurrentNice()};

thread_local PriorityClass RequestedClass = PriorityClass::Normal;
thread_local ThreadPriority RequestedThread = ThreadPriority::Normal;

int ThreadOffset(ThreadPriority priority) {
    switch (priority) {
        case ThreadPriority::Lowest:
            return 2;
        case ThreadPriority::BelowNormal:
            return 1;
        case ThreadPriority::AboveNormal:
            return -1;
        case ThreadPriority::Highest:
            return -2;
        default:
            return 0;
    }
}

int ClassBase(PriorityClass priorityClass) {
    switch (priorityClass) {
        case PriorityClass::Idle:
            return 19;
        case PriorityClass::BelowNormal:
            return 5;
        case PriorityClass::AboveNormal:
            return -5;
        case PriorityClass::High:
            return -10;
        default:
            return 0;
    }
}

int NiceFor(PriorityClass priorityClass, ThreadPriority priority, int start) {
    if (priorityClass == PriorityClass::RealTime || priority == ThreadPriority::TimeCritical)
        return MinNice;
    if (priority == ThreadPriority::Idle) return MaxNice;
    return std::clamp(start + ClassBase(priorityClass) + ThreadOffset(priority), MinNice, MaxNice);
}

// Sets or clears SCHED_RESET_ON_FORK on the calling thread, keeping its policy. Clearing needs
// CAP_SYS_NICE; without it the flag stays, which only costs a later thread a negative nice value.
void ResetChildrenOnFork(bool reset) {
    const int policy = sched_getscheduler(0);
    sched_param param{};
    if (policy < 0 || sched_getparam(0, &param) != 0) return;
    const int flag = reset ? SCHED_RESET_ON_FORK : 0;
    if ((policy & SCHED_RESET_ON_FORK) == flag) return;
    sched_setscheduler(0, (policy & ~SCHED_RESET_ON_FORK) | flag, &param);
}

bool SetNice(int nice) {
    return setpriority(PRIO_PROCESS, ThisThread(), nice) == 0;
}

// The lowest nice value RLIMIT_NICE lets an unprivileged thread reach (20 - limit).
int LowestPermittedNice() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NICE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return MinNice;
    const auto ceiling = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 40));
    return std::clamp(20 - ceiling, MinNice, 20);
}

void Apply() {
    const int start = StartingNice.load(std::memory_order_relaxed);
    const int target = NiceFor(RequestedClass, RequestedThread, start);
    const int current = CurrentNice();
    if (target < start) ResetChildrenOnFork(true);
    if (target != current && !SetNice(target)) {
        const int permitted = std::max(target, LowestPermittedNice());
        if (permitted < current) SetNice(permitted);
    }
    if (target >= start) ResetChildrenOnFork(false);
}

}  // namespace

PriorityClass GetPriorityClass() {
    return RequestedClass;
}

ThreadPriority GetThreadPriority() {
    return RequestedThread;
}

void SetPriorityClass(PriorityClass priorityClass) {
    RequestedClass = priorityClass;
    Apply();
}

void SetThreadPriority(ThreadPriority priority) {
    RequestedThread = priority;
    Apply();
}

void RememberStartingPriority() {
    StartingNice.store(CurrentNice(), std::memory_order_relaxed);
}

}  // namespace platform
