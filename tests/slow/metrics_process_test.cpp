// --metrics from the program run as an operator's timer runs it, read by node_exporter's textfile
// collector and promtool as Prometheus reads them: the packaged unit's two command lines and a
// diagnostic write their files into one folder, node_exporter serves every sample of all three
// (a host name that is not UTF-8 included, and a machine id that is a fifo waits for nothing), and
// a folder that cannot take the file is said before the run.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "app/program/version.h"
#include "support/metrics_clients.h"
#include "support/program_process.h"

namespace {

std::string Contents(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll().toStdString();
}

// The ExecStart= lines of the packaged service, each as its arguments after the program, with the
// unit's folder replaced by `folder`. The stress run's five minutes become two seconds over 16 MiB
// (its default memory takes longer than that to cover, which would make it INCOMPLETE).
std::vector<QStringList> UnitCommandLines(const QString& folder) {
    std::vector<QStringList> lines;
    const QString unit = QString::fromStdString(
        Contents(QString(KESTROVIA_PACKAGING) + "/kestrovia-metrics.service"));
    for (QString line : unit.split('\n')) {
        if (!line.startsWith("ExecStart=")) continue;
        line.remove(0, QString("ExecStart=").size());
        if (line.startsWith('-')) line.remove(0, 1);  // a failing line does not stop the unit
        QStringList words = line.split(' ', Qt::SkipEmptyParts);
        EXPECT_EQ(words.takeFirst(), "/usr/bin/kestrovia");
        for (QString& word : words) {
            word.replace("/var/lib/prometheus/node-exporter", folder);
        }
        if (const qsizetype at = words.indexOf("5m"); at >= 0) {
            words[at] = "2s";
            words.insert(at + 1, "--memory");
            words.insert(at + 2, "16M");
        }
        lines.push_back(words);
    }
    return lines;
}

TEST(MetricsProcess, NodeExporterServesTheTimersFilesAndADiagnosticsFromOneFolder) {
    QTemporaryDir dataHome, collector;
    const std::vector<QStringList> unitLines = UnitCommandLines(collector.path());
    ASSERT_EQ(unitLines.size(), 2u);
    for (const QStringList& args : unitLines) {
        const ProgramRun run = RunKestrovia(args, dataHome.path());
        EXPECT_EQ(run.exitCode, 0) << args.join(' ').toStdString() << ": " << run.err;
    }
    const ProgramRun diag = RunKestrovia({"--diag", "--tests", "7", "--no-save", "--metrics",
                                          collector.filePath("kestrovia-diag.prom")},
                                         dataHome.path());
    EXPECT_EQ(diag.exitCode, 0) << diag.err;
    // Nothing but the three files: no temporary left behind.
    const QStringList files{"kestrovia-bench.prom", "kestrovia-diag.prom", "kestrovia-stress.prom"};
    ASSERT_EQ(QDir(collector.path()).entryList(QDir::Files | QDir::Hidden), files);

    for (const QString& file : files) {
        const PromtoolVerdict lint = PromtoolCheck(Contents(collector.filePath(file)));
        EXPECT_EQ(lint.exitCode, 0) << file.toStdString() << ": " << lint.output;
        EXPECT_EQ(lint.output, "") << file.toStdString();
    }

    const CheckedFiles scraped = ScrapeTextfiles(collector.path());
    const std::string& out = scraped.output;
    EXPECT_EQ(scraped.exitCode, 0) << out;
    EXPECT_NE(out.find("\nnode_textfile_scrape_error 0\n"), std::string::npos) << out;
    for (const QString& file : files)
        EXPECT_NE(out.find(file.toStdString() + ": exported\n"), std::string::npos)
            << file.toStdString() << "\n"
            << out;
    // What an operator's alerts read, as node_exporter serves it.
    for (const char* line :
         {"kestrovia_stress_errors 0", "kestrovia_stress_passed 1", "kestrovia_stress_failed 0",
          "kestrovia_stress_completed 1", "kestrovia_diag_errors 0", "kestrovia_diag_passed 1",
          "kestrovia_bench_complete 1"})
        EXPECT_NE(out.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << out;
    for (const char* mode : {"bench", "diag", "stress"}) {
        EXPECT_NE(out.find(std::string("kestrovia_run_timestamp_seconds{mode=\"") + mode + "\"} "),
                  std::string::npos)
            << mode << "\n"
            << out;
        EXPECT_NE(out.find(std::string("kestrovia_build_info{build=\"") +
                           std::to_string(kProgramBuild) + "\",mode=\"" + mode + "\""),
                  std::string::npos)
            << mode << "\n"
            << out;
    }
    EXPECT_NE(out.find("kestrovia_bench_workload_result{group=\"alu\",workload=\"qsort\"} "),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("kestrovia_stress_verified_bytes 0\n"), std::string::npos) << out;
}

// On a host whose name is not UTF-8 (the kernel takes any bytes), node_exporter still serves every
// sample of the file, the name's broken bytes replaced in its label.
TEST(MetricsProcess, AHostNameThatIsNotUtf8KeepsEverySampleServed) {
    QTemporaryDir dataHome, collector;
    QProcess program;
    // A host name of the program's own, in a namespace of its own; 77 where none can be made.
    program.setChildProcessModifier([] {
        constexpr char name[] = "web-\xFF\xFE-1";
        if (unshare(CLONE_NEWUTS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWUTS) != 0) _exit(77);
        if (sethostname(name, sizeof name - 1) != 0) _exit(77);
    });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", dataHome.path());
    program.setProcessEnvironment(environment);
    program.start(KESTROVIA_BINARY,
                  {"--stress", "1s", "--threads", "1", "--memory", "8M", "--no-save", "--metrics",
                   collector.filePath("kestrovia-stress.prom")});
    ASSERT_TRUE(program.waitForFinished(5 * 60 * 1000));
    if (program.exitCode() == 77) GTEST_SKIP() << "no host name namespace here";
    ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

    const std::string written = Contents(collector.filePath("kestrovia-stress.prom"));
    EXPECT_NE(written.find("machine=\"web-\xEF\xBF\xBD\xEF\xBF\xBD-1\""), std::string::npos)
        << written;
    const PromtoolVerdict lint = PromtoolCheck(written);
    EXPECT_EQ(lint.exitCode, 0) << lint.output;
    const CheckedFiles scraped = ScrapeTextfiles(collector.path());
    EXPECT_EQ(scraped.exitCode, 0) << scraped.output;
    EXPECT_NE(scraped.output.find("\nnode_textfile_scrape_error 0\n"), std::string::npos)
        << scraped.output;
    EXPECT_NE(scraped.output.find("kestrovia-stress.prom: exported\n"), std::string::npos)
        << scraped.output;
}

// A machine id that is a fifo (bound over /etc/machine-id in a mount namespace of the program's
// own) holds nothing up: the run and its metrics are written as on any machine, without an id.
TEST(MetricsProcess, AMachineIdThatIsAFifoHoldsNothingUp) {
    QTemporaryDir dataHome, collector;
    const std::string fifo = collector.filePath("machine-id").toStdString();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    QProcess program;
    program.setChildProcessModifier([&fifo] {
        if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(77);
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
        if (mount(fifo.c_str(), "/etc/machine-id", nullptr, MS_BIND, nullptr) != 0) _exit(77);
    });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", dataHome.path());
    program.setProcessEnvironment(environment);
    program.start(KESTROVIA_BINARY, {"--stress", "1s", "--threads", "1", "--memory", "8M",
                                     "--metrics", collector.filePath("kestrovia-stress.prom")});
    const bool ended = program.waitForFinished(60 * 1000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    ASSERT_TRUE(ended) << "still waiting for the machine id a minute later";
    if (program.exitCode() == 77) GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_NE(
        Contents(collector.filePath("kestrovia-stress.prom")).find("kestrovia_stress_passed 1"),
        std::string::npos);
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
