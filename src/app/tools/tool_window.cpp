#include "app/tools/tool_window.h"

#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

#include "toolkit/window_placement.h"

namespace {

// Room for the title bar and borders, which the window manager adds only once it is shown.
constexpr QSize FrameAllowance(16, 40);

}  // namespace

void PrepareToolWindow(QWidget& window, QSize preferred) {
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* close = new QShortcut(keys, &window);
        close->setContext(Qt::WindowShortcut);
        QObject::connect(close, &QShortcut::activated, &window, &QWidget::close);
    }
    QSize size = preferred;
    if (const QScreen* screen = window.screen())
        size = size.boundedTo(screen->availableGeometry().size() - FrameAllowance);
    window.resize(size.expandedTo(window.minimumSizeHint()));
}

void ShowToolWindow(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
    KeepInsideScreen(window);
    // The frame is known once the window manager has taken the window.
    QTimer::singleShot(0, &window, [&window] { KeepInsideScreen(window); });
}
