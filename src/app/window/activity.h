#pragma once
// One long-running action at a time: while a benchmark run (its worker instances included) or a
// diagnostic run is in progress, "RUN" and "Test it" start nothing. Used on the user-interface
// thread only.
#include <functional>

enum class Activity { None, Benchmark, Diagnostic };

Activity CurrentActivity();

// For "RUN" and "Test it": true when another action is in progress, after one beep, so that the
// user hears why nothing starts; no caption changes.
bool RefusedWhileBusy();

// Marks the activity for the lifetime of the scope; the benchmark's worker instances extend it
// with Hold/Release.
class ActivityScope {
  public:
    explicit ActivityScope(Activity activity);
    ~ActivityScope();
    ActivityScope(const ActivityScope&) = delete;
    ActivityScope& operator=(const ActivityScope&) = delete;
};

// Background work that belongs to the current activity (a worker instance still running); the
// activity lasts until the scope has ended and every hold is released.
void HoldActivity(Activity activity);
void ReleaseActivity();

// Called when an activity has ended (its scope and every hold); an empty function for none.
// It must not throw: it may run while an error leaves a handler.
void SetActivityEndedHandler(std::function<void(Activity)> handler);
