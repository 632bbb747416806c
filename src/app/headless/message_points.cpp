/*
 * Runs callbacks from Qt's event loop, either in each round while a handler works or by polling
 * until a condition holds or time runs out.
 */
#include "app/headless/message_points.h"

#include <QEventLoop>

MessagePointWatch::MessagePointWatch(std::function<void()> visit) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(visit));
    timer_.start();
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds poll,
               const std::function<void()>& during, std::chrono::milliseconds deadline) {
    // A condition that already holds returns without running the loop or `during`.
    if (done()) return true;
    QEventLoop loop;
    bool held = false;
    QTimer look;
    look.setInterval(poll);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (during) during();
        if (done()) {
            held = true;
            loop.quit();
        }
    });
    // The loop is the context object, so a deadline still pending on return is dropped with it.
    QTimer::singleShot(deadline, &loop, &QEventLoop::quit);
    look.start();
    loop.exec();
    return held;
}
