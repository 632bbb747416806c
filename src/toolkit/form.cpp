#include "toolkit/form.h"

#include <QCloseEvent>
#include <QShowEvent>

#include "toolkit/application.h"
#include "toolkit/focus_frame.h"
#include "toolkit/look.h"

TForm::TForm(const QString& name) : QWidget(nullptr) {
    setObjectName(name);
    InstallFocusFrame();
    // The classic colours, every role of them: none comes from the desktop's theme.
    setPalette(ClassicPalette());
    setAutoFillBackground(true);
    ApplyStyleWord();
}

void TForm::SetCaption(const QString& caption) {
    setWindowTitle(caption);
    setAccessibleName(caption.simplified());
}

void TForm::SetStyleWord(std::uint32_t style) {
    style_ = style;
    ApplyStyleWord();
}

void TForm::ApplyStyleWord() {
    Qt::WindowFlags flags = Qt::Window;
    if ((style_ & WS_CAPTION) == 0) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (style_ & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (style_ & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
        if (style_ & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
    }
    if (flags == windowFlags()) return;
    // Changing the flags hides a visible window; it stays where it was.
    const bool visible = isVisible();
    setWindowFlags(flags);
    if (visible) show();
}

void TForm::Activate() {
    const auto handler = OnActivate;  // a handler may rebind the event while it runs
    Application->Guard(handler);
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Sent before the window appears on screen; spontaneous ones come back from minimizing.
    if (event->spontaneous() || shownOnce_) return;
    shownOnce_ = true;
    const auto handler = OnShow;
    Application->Guard(handler);
}

void TForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Activate();
}

void TForm::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    event->accept();
    if (Application && Application->MainForm() == this) Application->Terminate();
}
