#include "toolkit/focus_frame.h"

#include <QApplication>
#include <QEvent>
#include <QFocusFrame>
#include <QPainter>
#include <QPointer>

#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/page_control.h"

namespace {

// A focus frame is a QFocusFrame, so that assistive tools (whose walk leaves those out) never
// see it. It lies above the focused control among its siblings: over a panel's two bevels, or
// just outside any other control, so that no caption is covered.
class FrameOverlay : public QFocusFrame {
  public:
    FrameOverlay() : QFocusFrame(nullptr) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    void Follow(QWidget* control) {
        if (target_) target_->removeEventFilter(this);
        target_ = control;
        if (!control || !control->parentWidget()) {
            hide();
            return;
        }
        control->installEventFilter(this);
        setParent(control->parentWidget());
        Place();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == target_) {
            switch (event->type()) {
                case QEvent::Move:
                case QEvent::Resize:
                case QEvent::Show:
                case QEvent::Hide:
                    Place();
                    break;
                default:
                    break;
            }
        }
        return QFocusFrame::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        DrawFocusFrame(painter, rect());
    }

  private:
    void Place() {
        if (!target_ || !target_->isVisible()) {
            hide();
            return;
        }
        const int outside = dynamic_cast<TPanel*>(target_.data()) ? 0 : kFocusFrameWidth;
        // Kept inside the parent, which would cut an edge off (the status line's label).
        setGeometry(target_->geometry()
                        .adjusted(-outside, -outside, outside, outside)
                        .intersected(parentWidget()->rect()));
        raise();
        show();
        update();
    }

    QPointer<QWidget> target_;
};

QPointer<FrameOverlay> overlay;

void FocusMoved(QWidget* now) {
    // Page tabs draw their own frame around the current tab; windows of other kinds (an error
    // box) keep their style's.
    const bool framed =
        now && !dynamic_cast<TTabBar*>(now) && dynamic_cast<TForm*>(now->window()) != nullptr;
    if (!overlay && !framed) return;
    if (!overlay) overlay = new FrameOverlay();
    overlay->Follow(framed ? now : nullptr);
}

}  // namespace

QColor FocusFrameColor() {
    return QColor(0, 0, 0);
}

void DrawFocusFrame(QPainter& painter, const QRect& rect) {
    const QColor color = FocusFrameColor();
    const int w = kFocusFrameWidth;
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), w), color);
    painter.fillRect(QRect(rect.left(), rect.bottom() - w + 1, rect.width(), w), color);
    painter.fillRect(QRect(rect.left(), rect.top(), w, rect.height()), color);
    painter.fillRect(QRect(rect.right() - w + 1, rect.top(), w, rect.height()), color);
}

void InstallFocusFrame() {
    static const bool installed = [] {
        QObject::connect(qApp, &QApplication::focusChanged, qApp,
                         [](QWidget* /*old*/, QWidget* now) { FocusMoved(now); });
        return true;
    }();
    (void)installed;
}
