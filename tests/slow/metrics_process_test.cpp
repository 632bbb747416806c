// --metrics from the program run as an operator's timer runs it: the file appears whole, the
// OpenMetrics parser reads it, and a folder that cannot take it is said before the run.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "support/program_process.h"
#include "support/schema_check.h"

namespace {

std::string Contents(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll().toStdString();
}

TEST(MetricsProcess, StressAndDiagnosticRunsWriteWhatTheParserReads) {
    QTemporaryDir dataHome, collector;
    const QString stressFile = collector.filePath("kestrovia-stress.prom");
    const QString diagFile = collector.filePath("kestrovia-diag.prom");
    const ProgramRun stress = RunKestrovia(
        {"--stress", "1s", "--memory", "8M", "--metrics", stressFile}, dataHome.path());
    EXPECT_EQ(stress.exitCode, 0) << stress.err;
    const ProgramRun diag =
        RunKestrovia({"--diag", "--tests", "7", "--metrics", diagFile}, dataHome.path());
    EXPECT_EQ(diag.exitCode, 0) << diag.err;
    // Nothing but the two files: no temporary left behind.
    EXPECT_EQ(QDir(collector.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"kestrovia-diag.prom", "kestrovia-stress.prom"}));

    const CheckedFiles parsed = ParseOpenMetrics(
        {{"stress.prom", Contents(stressFile)}, {"diag.prom", Contents(diagFile)}});
    ASSERT_EQ(parsed.exitCode, 0) << parsed.output;
    EXPECT_NE(parsed.output.find("\n  kestrovia_stress_errors_total{} 0\n"), std::string::npos)
        << parsed.output;
    EXPECT_NE(parsed.output.find("\n  kestrovia_stress_passed{} 1\n"), std::string::npos)
        << parsed.output;
    EXPECT_NE(parsed.output.find("\n  kestrovia_stress_verified_bytes_total{} "), std::string::npos)
        << parsed.output;
    EXPECT_EQ(parsed.output.find("\n  kestrovia_stress_verified_bytes_total{} 0\n"),
              std::string::npos)
        << parsed.output;
    EXPECT_NE(parsed.output.find("\n  kestrovia_diag_errors_total{} 0\n"), std::string::npos)
        << parsed.output;
    EXPECT_NE(parsed.output.find("\n  kestrovia_diag_passed{} 1\n"), std::string::npos)
        << parsed.output;
    EXPECT_NE(parsed.output.find("\n  kestrovia_run_timestamp_seconds{} "), std::string::npos)
        << parsed.output;
}

TEST(MetricsProcess, AFolderThatCannotTakeTheFileIsSaidBeforeTheRun) {
    QTemporaryDir dataHome;
    const ProgramRun run = RunKestrovia(
        {"--stress", "1s", "--memory", "8M", "--metrics", "/nonexistent-folder/k.prom"},
        dataHome.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot write '/nonexistent-folder/k.prom'"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "") << "the run did not start";
}

}  // namespace
