// The stress run as a process: a stop signal mid-run ends it with its summary and exit code, and
// nothing of it keeps running; so does one that comes while it starts. A signal it was started
// with ignored stays ignored, and one that comes while its metrics wait at a fifo ends it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct Stopped {
    bool ended = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QString out, err;
};

QProcessEnvironment WithStoreIn(const QString& dataHome) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    environment.insert("LC_ALL", "C.UTF-8");
    environment.insert("XDG_DATA_HOME", dataHome);
    return environment;
}

// Starts a ten-minute run, lets it work a while, then sends `signal`. Its run is kept in a result
// history of its own, never the user's.
Stopped RunAndStop(const QStringList& extra, int signal) {
    QTemporaryDir dataHome;
    QProcess program;
    program.setProcessEnvironment(WithStoreIn(dataHome.path()));
    program.start(KESTROVIA_BINARY,
                  QStringList{"--stress", "10m", "--threads", "2", "--memory", "64M"} + extra);
    EXPECT_TRUE(program.waitForStarted());
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(program.state(), QProcess::Running);
    ::kill(pid_t(program.processId()), signal);
    Stopped stopped;
    // Far less than the ten minutes asked for.
    stopped.ended = program.waitForFinished(60 * 1000);
    if (!stopped.ended) program.kill();
    stopped.status = program.exitStatus();
    stopped.code = program.exitCode();
    stopped.out = QString::fromUtf8(program.readAllStandardOutput());
    stopped.err = QString::fromUtf8(program.readAllStandardError());
    return stopped;
}

// An interrupted run is not a full success: INCOMPLETE when nothing failed, and the signal's exit
// code, as --help says.
TEST(StressProcess, SigtermMidRunPrintsTheSummaryAndEnds) {
    const Stopped run = RunAndStop({}, SIGTERM);
    ASSERT_TRUE(run.ended) << "still running a minute after SIGTERM";
    ASSERT_EQ(run.status, QProcess::NormalExit) << run.err.toStdString();
    EXPECT_EQ(run.code, 128 + SIGTERM) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("\nCut short by SIGTERM after ")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("  threads          2, pinned to processors "))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("  errors           0\n"));
    EXPECT_TRUE(run.out.endsWith("\nINCOMPLETE\n")) << run.out.toStdString();
    EXPECT_EQ(run.err, "kestrovia: interrupted\n");
}

TEST(StressProcess, SigintMidRunGivesJsonThatSaysSo) {
    const Stopped run = RunAndStop({"--json"}, SIGINT);
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.code, 130);
    EXPECT_TRUE(run.out.contains("\"completed\": false")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\"stoppedBy\": \"SIGINT\"")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\"verdict\": \"INCOMPLETE\"")) << run.out.toStdString();
}

// Time the process spent stopped (SIGSTOP, a suspended job) is not time tested: the summary says
// how long it was stopped and counts only the rest, and the run goes on for as much longer.
TEST(StressProcess, TimeStoppedIsNotCountedAsTested) {
    QProcess program;
    program.start(KESTROVIA_BINARY,
                  {"--stress", "3s", "--threads", "1", "--memory", "16M", "--no-save"});
    ASSERT_TRUE(program.waitForStarted());
    std::this_thread::sleep_for(1s);
    ::kill(pid_t(program.processId()), SIGSTOP);
    std::this_thread::sleep_for(4s);
    ::kill(pid_t(program.processId()), SIGCONT);
    ASSERT_TRUE(program.waitForFinished(60 * 1000));
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    const QRegularExpressionMatch duration =
        QRegularExpression(
            R"(  duration +([0-9.]+) s of 3 s \(not counted: ([0-9.]+) s suspended\)\n)")
            .match(out);
    ASSERT_TRUE(duration.hasMatch()) << out.toStdString();
    EXPECT_GE(duration.captured(1).toDouble(), 3.0);
    EXPECT_LT(duration.captured(1).toDouble(), 3.0 + 2.0)
        << out.toStdString();  // not the 7 s that passed
    EXPECT_GE(duration.captured(2).toDouble(), 3.0) << out.toStdString();
    EXPECT_TRUE(out.contains("\nThe process was stopped for ")) << out.toStdString();
}

// Whether the process catches `signal`: its handler stands (not ignored, not the default).
bool Catches(qint64 pid, int signal) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:")) continue;
        return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

// Waits (a generous while) until the program catches `signal`; false when it never does or ends.
bool WaitUntilItCatches(QProcess& program, int signal) {
    for (int i = 0; i < 60'000 && program.state() == QProcess::Running; ++i) {
        if (Catches(program.processId(), signal)) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

Stopped Ended(QProcess& program) {
    Stopped stopped;
    stopped.ended = program.waitForFinished(60 * 1000);
    if (!stopped.ended) {
        program.kill();
        program.waitForFinished();
    }
    stopped.status = program.exitStatus();
    stopped.code = program.exitCode();
    stopped.out = QString::fromUtf8(program.readAllStandardOutput());
    stopped.err = QString::fromUtf8(program.readAllStandardError());
    return stopped;
}

// A signal as soon as the program catches one, while it is still starting (the work buffer's
// pages, the plot's application): the run gets it as it would a later one, with its summary,
// INCOMPLETE, the signal's exit code and the run kept in the history.
class EarlySignal : public ::testing::TestWithParam<bool> {};

TEST_P(EarlySignal, GetsTheSummaryAndTheRunIsKept) {
    QTemporaryDir dataHome;
    QStringList args{"--stress", "10m", "--threads", "1", "--memory", "8M"};
    if (GetParam()) args << "--plot" << dataHome.filePath("stress.svg");
    QProcess program;
    program.setProcessEnvironment(WithStoreIn(dataHome.path()));
    program.start(KESTROVIA_BINARY, args);
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(WaitUntilItCatches(program, SIGTERM));
    ::kill(pid_t(program.processId()), SIGTERM);
    const Stopped run = Ended(program);
    ASSERT_TRUE(run.ended) << "still running a minute after SIGTERM";
    ASSERT_EQ(run.status, QProcess::NormalExit) << run.err.toStdString();
    EXPECT_EQ(run.code, 128 + SIGTERM) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("\nCut short by SIGTERM after ")) << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith("\nINCOMPLETE\n")) << run.out.toStdString();
    EXPECT_EQ(run.err, "kestrovia: interrupted\n");

    QProcess history;
    history.setProcessEnvironment(WithStoreIn(dataHome.path()));
    history.start(KESTROVIA_BINARY, {"--history"});
    ASSERT_TRUE(history.waitForFinished(60 * 1000));
    EXPECT_TRUE(history.readAllStandardOutput().contains("INCOMPLETE")) << "the run was not kept";
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAPlot, EarlySignal, ::testing::Bool(),
                         [](const auto& c) { return c.param ? "WithAPlot" : "WithoutAPlot"; });

// Started with SIGHUP ignored (nohup), the run is not cut by one, nor stored as cut short.
TEST(StressProcess, AnInheritedIgnoreIsKept) {
    QProcess program;
    program.setChildProcessModifier([] { signal(SIGHUP, SIG_IGN); });
    program.start(KESTROVIA_BINARY,
                  {"--stress", "2s", "--threads", "1", "--memory", "8M", "--no-save"});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(WaitUntilItCatches(program, SIGTERM));
    std::this_thread::sleep_for(500ms);  // the run under way
    ::kill(pid_t(program.processId()), SIGHUP);
    const Stopped run = Ended(program);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.code, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.endsWith("\nPASS\n")) << run.out.toStdString();
}

// Metrics into a fifo nobody reads wait for a reader once the run is over: a signal then ends the
// program as it ends every other mode, with "interrupted" and 128 + its number.
TEST(StressProcess, MetricsWaitingForAFifosReaderAreCutByASignal) {
    QTemporaryDir folder;
    const QString fifo = folder.filePath("stress.prom");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    QProcess program;
    program.start(KESTROVIA_BINARY, {"--stress", "1s", "--threads", "1", "--memory", "8M",
                                     "--no-save", "--metrics", fifo});
    ASSERT_TRUE(program.waitForStarted());
    // The summary is out before the metrics are written.
    QByteArray out;
    while (!out.endsWith("PASS\n") && program.state() == QProcess::Running &&
           program.waitForReadyRead(60 * 1000))
        out += program.readAllStandardOutput();
    ASSERT_TRUE(out.endsWith("PASS\n")) << out.toStdString();
    std::this_thread::sleep_for(300ms);  // at the fifo's open by now
    ::kill(pid_t(program.processId()), SIGTERM);
    const Stopped run = Ended(program);
    ASSERT_TRUE(run.ended) << "still waiting for the fifo's reader a minute after SIGTERM";
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.code, 128 + SIGTERM) << run.err.toStdString();
    EXPECT_EQ(run.err, "kestrovia: interrupted\n");
}

// A repeated option is refused before anything runs, as in every other mode: exit 2, the fault on
// one line, then the usage line.
TEST(StressProcess, ARepeatedOptionIsRefusedBeforeTheRun) {
    for (const QStringList& args :
         {QStringList{"--stress", "1s", "--stress", "2s"},
          QStringList{"--stress", "1s", "--memory", "64M", "--memory", "65M"}}) {
        QProcess program;
        program.start(KESTROVIA_BINARY, args);
        ASSERT_TRUE(program.waitForFinished(30 * 1000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 2) << args.join(' ').toStdString();
        EXPECT_EQ(program.readAllStandardOutput(), "");
        const QStringList lines =
            QString::fromUtf8(program.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines[0].contains("is given more than once")) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].startsWith("Usage: kestrovia ")) << lines[1].toStdString();
    }
}

}  // namespace
