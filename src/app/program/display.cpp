/*
 * Picks window or report from environment variables, then checks which platform Qt really took.
 * PlanDisplay has to run before the application object is constructed, because Qt reads
 * QT_QPA_PLATFORM at that moment. FellBackToOffscreen needs that object, and it also ends the
 * quieting of messages that PlanDisplay began.
 */
#include "app/program/display.h"

#include <QGuiApplication>
#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "app/program/qt_messages.h"

namespace {

// A variable that is set but empty counts as unset.
bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

}  // namespace

DisplayPlan PlanDisplay() {
    if (Named("QT_QPA_PLATFORM")) return DisplayPlan::Window;
    if (!Named("DISPLAY") && !Named("WAYLAND_DISPLAY")) return DisplayPlan::Report;
    // Qt's own choice, with offscreen after it.
    qputenv("QT_QPA_PLATFORM", Named("DISPLAY") ? "xcb;offscreen" : "wayland;xcb;offscreen");
    QuietPlatformMessages(true);
    return DisplayPlan::WindowOrReport;
}

bool FellBackToOffscreen() {
    QuietPlatformMessages(false);
    return QGuiApplication::platformName() == QStringLiteral("offscreen");
}

void SayNoDisplay(DisplayPlan plan) {
    const char* why = plan == DisplayPlan::Report
                          ? "no display found (DISPLAY and WAYLAND_DISPLAY are unset)"
                          : "the display could not be opened";
    std::fprintf(stderr,
                 "%s: %s, so instead of the window this prints its report (kestrovia --report).\n",
                 program_invocation_short_name, why);
    std::fflush(stderr);
}
