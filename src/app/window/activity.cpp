/*
 * Tracks the current activity with two counters, open scopes and outstanding holds; when both are
 * back at zero, Settle clears the activity and calls the ended handler once.
 */
#include "app/window/activity.h"

#include <QApplication>

namespace {
Activity current = Activity::None;
int scopes = 0;
int holds = 0;
std::function<void(Activity)> ended;

void Settle() {
    if (scopes != 0 || holds != 0 || current == Activity::None) return;
    const Activity finished = current;
    // Cleared before the handler runs, so a handler that asks finds None and may begin another
    // activity.
    current = Activity::None;
    if (ended) ended(finished);
}
}  // namespace

Activity CurrentActivity() {
    return current;
}

bool RefusedWhileBusy() {
    if (current == Activity::None) return false;
    QApplication::beep();
    return true;
}

ActivityScope::ActivityScope(Activity activity) {
    current = activity;
    ++scopes;
}

ActivityScope::~ActivityScope() {
    --scopes;
    Settle();
}

void HoldActivity(Activity activity) {
    current = activity;
    ++holds;
}

void ReleaseActivity() {
    if (holds > 0) --holds;
    Settle();
}

void SetActivityEndedHandler(std::function<void(Activity)> handler) {
    ended = std::move(handler);
}
