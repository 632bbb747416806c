// Figures: made focusable, and their caption changes told to assistive tools, spaced out.
#include <QAccessible>
#include <QTimer>
#include <QWidget>
#include <chrono>

#include "toolkit/accessible.h"
#include "toolkit/accessible_parts.h"
#include "toolkit/announcement_gate.h"

namespace {

std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Kept as a child of its figure: what assistive tools last heard, and the gate that spaces the
// tellings. A run rewrites a figure many times a second; a screen reader should not chase them.
class Announcer : public QObject {
  public:
    explicit Announcer(QWidget& figure)
        : QObject(&figure), figure_(figure), told_(CaptionOf(figure)) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const std::int64_t now = SteadyMs();
            if (gate_.Due(now)) {
                Tell();
            } else if (gate_.Pending()) {
                timer_.start(std::chrono::milliseconds(gate_.WaitMs(now)));
            }
        });
    }

    void Changed() {
        if (!QAccessible::isActive()) {
            told_ = CaptionOf(figure_);  // nobody listens
            return;
        }
        const std::int64_t now = SteadyMs();
        if (gate_.Offer(now)) {
            Tell();
        } else if (!timer_.isActive()) {
            timer_.start(std::chrono::milliseconds(gate_.WaitMs(now)));
        }
    }

  private:
    void Tell() {
        const QString caption = CaptionOf(figure_);
        if (caption == told_) return;
        QAccessibleTextUpdateEvent event(&figure_, 0, told_, caption);
        told_ = caption;
        QAccessible::updateAccessibility(&event);
    }

    QWidget& figure_;
    QString told_;
    AnnouncementGate gate_;
    QTimer timer_;
};

Announcer* AnnouncerOf(const QWidget& figure) {
    for (QObject* child : figure.children()) {
        if (auto* announcer = dynamic_cast<Announcer*>(child)) return announcer;
    }
    return nullptr;
}

}  // namespace

void MakeFigure(QWidget& control) {
    InstallControlAccessibility();
    if (IsFigure(control)) return;
    new Announcer(control);
    control.setFocusPolicy(Qt::TabFocus);
}

bool IsFigure(const QWidget& control) {
    return AnnouncerOf(control) != nullptr;
}

void AnnounceCaption(QWidget& figure) {
    if (Announcer* announcer = AnnouncerOf(figure)) announcer->Changed();
}
