#pragma once
// Process priority class and thread priority, on the calling thread.
//
// The program asks for real-time class and time-critical priority while it measures and for
// normal priority otherwise. Linux has no real-time scheduling here: a busy loop under SCHED_FIFO
// starves everything else on its processor, so the strongest level is the strongest ordinary one,
// nice -20, and only where the user may have it (root, or RLIMIT_NICE); otherwise silently as far
// as permitted. Only the calling thread changes, and a thread it creates meanwhile does not inherit
// a raised level. Normal means the nice value the process started with: a user's `nice -n 10`
// stays in force.
namespace platform {

enum class PriorityClass { Idle, BelowNormal, Normal, AboveNormal, High, RealTime };
enum class ThreadPriority { Idle, Lowest, BelowNormal, Normal, AboveNormal, Highest, TimeCritical };

// What was last set on the calling thread (Normal for a thread that set nothing), so that setting
// values got earlier puts back what was there.
PriorityClass GetPriorityClass();
void SetPriorityClass(PriorityClass priorityClass);
ThreadPriority GetThreadPriority();
void SetThreadPriority(ThreadPriority priority);

// Takes the calling thread's present nice value as the normal level. It is read once when the
// program loads; a forked process that changed its own calls this again.
void RememberStartingPriority();

}  // namespace platform
