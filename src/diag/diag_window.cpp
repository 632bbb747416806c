/*
 * Passes the diagnostic's output and message processing on to one registered view, held by a
 * pointer without ownership.
 */
#include "diag/diag_window.h"

namespace {
DiagnosticView* view = nullptr;
}  // namespace

void SetDiagnosticView(DiagnosticView* newView) {
    view = newView;
}

void ShowPanel(DiagTest test, const QString& text) {
    if (view) view->ShowPanel(test, text);
}

void ShowStatus(const QString& text) {
    if (view) view->ShowStatus(text);
}

void ProcessMessages() {
    if (view) view->ProcessMessages();
}
