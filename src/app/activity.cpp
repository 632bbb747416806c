/*
 * Keeps one current activity shared by scopes and holds: the latest to start replaces it, and it
 * returns to None once both counts are zero.
 */
#include "app/activity.h"

#include <QApplication>

namespace {
Activity current = Activity::None;
int scopes = 0;
int holds = 0;

void Settle() {
    if (scopes == 0 && holds == 0) current = Activity::None;
}
}  // namespace

Activity CurrentActivity() { return current; }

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
    // A release without a hold must not drive the count negative, or Settle could not clear the
    // activity.
    if (holds > 0) --holds;
    Settle();
}
