/*
 * Stands in front of Qt's earlier message handler. A thread creation failure goes to
 * TThread::CreationFailed, platform messages are dropped while quiet, and the rest goes to the
 * earlier handler, or to standard error when there was none.
 */
#include "app/program/qt_messages.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <cstdio>

#include "toolkit/thread.h"

namespace {

QtMessageHandler previousHandler = nullptr;
bool platformQuiet = false;

constexpr QStringView kThreadFailure = u"QThread::start: Thread creation error";

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(kThreadFailure)) {
        // "QThread::start: Thread creation error (Resource temporarily unavailable)"
        QString reason = message.mid(kThreadFailure.size()).trimmed();
        // Without its brackets the example leaves "Resource temporarily unavailable"; a reason set
        // off by a colon loses the colon instead, and an empty one becomes "refused".
        if (reason.startsWith(u'(') && reason.endsWith(u')'))
            reason = reason.mid(1, reason.size() - 2);
        if (reason.startsWith(u':')) reason = reason.mid(1).trimmed();
        TThread::CreationFailed(reason.isEmpty() ? "refused" : qPrintable(reason));
    }
    if (platformQuiet && context.category && QByteArrayView(context.category).startsWith("qt.qpa"))
        return;
    if (previousHandler) {
        previousHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

}  // namespace

void QuietPlatformMessages(bool quiet) {
    platformQuiet = quiet;
}

void WatchQtMessages() {
    previousHandler = qInstallMessageHandler(Handle);
}
