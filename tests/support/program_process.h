#pragma once
// The program itself run as a user runs it, without a display and with its result history in a
// folder of the test's own.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <string>

struct ProgramRun {
    int exitCode = -1;
    std::string out, err;
};

inline ProgramRun RunKestrovia(const QStringList& args, const QString& dataHome,
                               const QString& binary = KESTROVIA_BINARY) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    environment.insert("LC_ALL", "C.UTF-8");
    environment.insert("XDG_DATA_HOME", dataHome);
    program.setProcessEnvironment(environment);
    program.start(binary, args);
    EXPECT_TRUE(program.waitForFinished(15 * 60 * 1000)) << args.join(' ').toStdString();
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            program.readAllStandardOutput().toStdString(),
            program.readAllStandardError().toStdString()};
}
