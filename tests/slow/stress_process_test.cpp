// The stress run as a process: a stop signal mid-run ends it with its summary and exit code, and
// nothing of it keeps running.
#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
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

// Starts a ten-minute run, lets it work a while, then sends `signal`.
Stopped RunAndStop(const QStringList& extra, int signal) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C.UTF-8");
    program.setProcessEnvironment(environment);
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
    program.start(KESTROVIA_BINARY, {"--stress", "3s", "--threads", "1", "--memory", "16M"});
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
