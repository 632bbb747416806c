#include "toolkit/application.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "toolkit/form.h"

TApplication* Application = nullptr;

namespace {

// Calls handed over by other threads. Our own lock carries them across, so the hand-over is
// visible to the thread sanitizer; Qt only delivers a wake-up event that carries no data.
std::mutex postedMutex;
std::deque<std::function<void()>> posted;
TApplication* postTarget = nullptr;  // under postedMutex
bool wakeUpPending = false;          // under postedMutex

QEvent::Type WakeUpEvent() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

// The wake-up event is built on the posting thread and read on the user-interface thread; Qt's
// own queue carries it across by means the thread sanitizer does not see, so say so.
void HandOver(QEvent* event) {
#if defined(__SANITIZE_THREAD__)
    __tsan_release(event);
#else
    (void)event;
#endif
}
void TakeOver(QEvent* event) {
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(event);
#else
    (void)event;
#endif
}

// Caller holds postedMutex.
void WakeUpLocked() {
    if (wakeUpPending || !postTarget || posted.empty()) return;
    wakeUpPending = true;
    auto* event = new QEvent(WakeUpEvent());
    HandOver(event);
    QCoreApplication::postEvent(postTarget, event);
}

}  // namespace

TApplication::TApplication() {
    if (!QCoreApplication::instance()) {
        throw std::logic_error("TApplication needs an existing QApplication");
    }
    previous_ = Application;
    Application = this;
    std::lock_guard lock(postedMutex);
    postTarget = this;
    wakeUpPending = false;
    WakeUpLocked();
}

TApplication::~TApplication() {
    if (Application == this) Application = previous_;
    std::lock_guard lock(postedMutex);
    if (postTarget == this) {
        postTarget = Application;
        wakeUpPending = false;
        WakeUpLocked();
    }
}

void TApplication::SetTitle(const QString& title) {
    title_ = title;
    QCoreApplication::setApplicationName(title);
}

void TApplication::ProcessMessages() {
    RunPosted();
    // Posted events by hand as well: inside a handler that was itself a posted event, the event
    // loop would not deliver the others. Deferred deletes stay deferred: a handler further up the
    // stack may still use the object.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (terminated_ && endInsideHandler_) endInsideHandler_();
}

void TApplication::Terminate() {
    terminated_ = true;
    if (loop_) loop_->exit(0);
}

int TApplication::Run(TForm& mainForm) {
    mainForm_ = &mainForm;
    mainForm.show();
    // A handler that ran while the window was being shown may already have ended the program.
    if (terminated_) return 0;
    QEventLoop loop;
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
    return 0;
}

void TApplication::ShowException(const std::exception& error) {
    const QString text = QString::fromUtf8(error.what()) + QLatin1Char('.');
    if (errorBox_) {
        errorBox_(title_, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, title_, text, QMessageBox::Ok);
    box.exec();
}

void TApplication::SetErrorBox(ErrorBox box) {
    errorBox_ = std::move(box);
}

void TApplication::Guard(const std::function<void()>& handler) {
    if (!handler) return;
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(std::runtime_error("Unknown error"));
    }
}

void TApplication::Post(std::function<void()> fn) {
    std::lock_guard lock(postedMutex);
    if (!postTarget) return;
    posted.push_back(std::move(fn));
    WakeUpLocked();
}

bool TApplication::event(QEvent* event) {
    TakeOver(event);
    if (event->type() != WakeUpEvent()) return QObject::event(event);
    RunPosted();
    return true;
}

void TApplication::RunPosted() {
    for (;;) {
        std::function<void()> fn;
        {
            std::lock_guard lock(postedMutex);
            if (posted.empty()) {
                wakeUpPending = false;
                return;
            }
            fn = std::move(posted.front());
            posted.pop_front();
        }
        Guard(fn);
    }
}
