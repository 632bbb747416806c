#pragma once
// Process priority class and thread priority, on the calling thread.
//
// The program asks for real-time class and time-critical priority during its measurements and for
// normal priority otherwise. Linux grants what the user may have: SCHED_FIFO for a privileged user,
// a lower nice value where RLIMIT_NICE allows it, nothing at all for an ordinary user. A refused
// request is silent. The getters report what is in force, so that setting a value got earlier puts
// back exactly what was there.
namespace platform {

enum class PriorityClass { Idle, BelowNormal, Normal, AboveNormal, High, RealTime };
enum class ThreadPriority { Idle, Lowest, BelowNormal, Normal, AboveNormal, Highest, TimeCritical };

PriorityClass GetPriorityClass();
void SetPriorityClass(PriorityClass priorityClass);
ThreadPriority GetThreadPriority();
void SetThreadPriority(ThreadPriority priority);

}  // namespace platform
