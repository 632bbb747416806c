// The program itself in its report modes, on this machine, without a display: the real start-up
// sequence, the real handlers. Each run takes seconds (the benchmark run minutes).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>

#include "app/window/page_rows.h"
#include "support/program_process.h"
#include "support/qstring_print.h"
#include "support/window_fixture.h"
#include "support/window_rows.h"

namespace {

struct Finished {
    int exitCode = -1;
    QString out, err;
};

// Runs the program with neither a display nor a platform chosen for it: it must choose itself.
// Its result history goes to `dataHome` (a folder of the test's own, never the user's).
Finished RunProgram(const QStringList& args, const QString& dataHome,
                    const QString& program = KESTROVIA_BINARY) {
    const ProgramRun run = RunKestrovia(args, dataHome, program);
    return {run.exitCode, QString::fromStdString(run.out), QString::fromStdString(run.err)};
}

QJsonObject JsonOf(const Finished& finished) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(finished.out.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_TRUE(document.isObject());
    return document.object();
}

// The row labels of a page, read from a window of our own.
class ReportProcess : public WindowFixture {
  protected:
    QStringList Labels(std::span<const RowControls> rows) const {
        QStringList labels;
        for (const PageRow& row : ReadRows(*Form1, rows))
            labels << QString::fromStdString(row.label);
        return labels;
    }

    Finished RunProgram(const QStringList& args, const QString& program = KESTROVIA_BINARY) const {
        return ::RunProgram(args, dataHome_.path(), program);
    }
    QString Store() const { return dataHome_.path() + "/kestrovia/results.sqlite"; }

  private:
    QTemporaryDir dataHome_;
};

// A value with its unit, as measured: {"value": a positive number, "unit": ...}.
void ExpectMeasured(const QJsonObject& page, const QString& key, const QString& unit) {
    const QJsonObject value = page.value(key).toObject();
    EXPECT_TRUE(value.value("value").isDouble()) << key.toStdString();
    EXPECT_GT(value.value("value").toDouble(), 0) << key.toStdString();
    EXPECT_EQ(value.value("unit").toString(), unit) << key.toStdString();
}

TEST_F(ReportProcess, PrintsBothPagesAsAlignedText) {
    const Finished run = RunProgram({"--report"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QStringList lines = run.out.split('\n');
    for (const QStringList& labels : {Labels(CpuInfoRows), Labels(RamInfoRows)}) {
        qsizetype valueColumn = -1;
        for (const QString& label : labels) {
            const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString& l) {
                return l.startsWith("  " + label + "  ");
            });
            ASSERT_NE(line, lines.end()) << label.toStdString() << " in\n" << run.out.toStdString();
            // Every value of a page starts in the same column.
            const qsizetype column = line->indexOf(QRegularExpression("\\S"), 2 + label.size());
            if (valueColumn < 0) valueColumn = column;
            EXPECT_EQ(column, valueColumn) << line->toStdString();
        }
    }
    EXPECT_TRUE(run.out.startsWith("CPU Info\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\nRam Info\n")) << run.out.toStdString();
}

TEST_F(ReportProcess, JsonHasEveryRowWithItsFigures) {
    const Finished run = RunProgram({"--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject document = JsonOf(run);

    EXPECT_EQ(document.value("schema").toInt(), 2);
    EXPECT_EQ(document.value("version").toString(), "1.0.0");
    EXPECT_EQ(document.value("build").toInt(), 8);
    const QJsonObject cpu = document.value("CPU Info").toObject();
    EXPECT_EQ(QStringList(cpu.keys()).size(), Labels(CpuInfoRows).size());
    for (const QString& label : Labels(CpuInfoRows))
        EXPECT_TRUE(cpu.contains(label)) << label.toStdString();
    // Measured at start-up and at the activation.
    ExpectMeasured(cpu, "Mem read", "Mb/s");
    ExpectMeasured(cpu, "Mem write", "Mb/s");
    ExpectMeasured(cpu, "Core Speed", "Mhz");
    EXPECT_NE(cpu.value("CPU Name").toObject().value("text").toString(), "N/A");

    // Every figure of the Ram Info page comes from its first refresh.
    const QJsonObject ram = document.value("Ram Info").toObject();
    for (const QString& label : Labels(RamInfoRows)) {
        ASSERT_TRUE(ram.contains(label)) << label.toStdString();
        EXPECT_TRUE(ram.value(label).toObject().value("value").isDouble()) << label.toStdString();
    }
    ExpectMeasured(ram, "Physical memory", "Kbyte");
    EXPECT_EQ(ram.value("Memory load").toObject().value("unit").toString(), "%");
}

TEST_F(ReportProcess, BenchmarkEndsWithTheTotalScore) {
    const Finished run = RunProgram({"--bench", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject bench = JsonOf(run).value("CPU Benchmark").toObject();

    const int total = bench.value("System results")
                          .toObject()
                          .value("Total Score")
                          .toObject()
                          .value("value")
                          .toInt();
    EXPECT_GT(total, 0);
    EXPECT_EQ(bench.value("status").toString(),
              "Yor system score: " + QString::number(total) + " Mark");
    // The window's rule: four instances on exactly four processors, two on any other count.
    EXPECT_EQ(bench.value("System results").toObject().value("mtInstances").toInt(),
              (sysconf(_SC_NPROCESSORS_ONLN) & 0xFF) == 4 ? 4 : 2);
    const QJsonObject alu = bench.value("ALU Speed").toObject();
    EXPECT_GT(alu.value("score").toObject().value("value").toInt(), 0);
    for (const char* group : {"ALU Speed", "FPU Speed", "MultyThread Speed"}) {
        const QJsonObject results = bench.value(group).toObject().value("results").toObject();
        EXPECT_EQ(results.size(), 8) << group;
        for (const QJsonValue& result : results)
            EXPECT_GT(result.toObject().value("value").toInt(), 0) << group;
    }

    // The run went into the history, from where --history and --compare read it.
    const Finished listed = RunProgram({"--history", "--json"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    const QJsonArray runs = JsonOf(listed).value("runs").toArray();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].toObject().value("source").toString(), "report");
    EXPECT_EQ(runs[0].toObject().value("scores").toObject().value("totalScore").toInt(), total);
    EXPECT_EQ(runs[0].toObject().value("workloads").toArray().size(), 24);
    const Finished compared = RunProgram({"--compare"});
    EXPECT_EQ(compared.exitCode, 0) << compared.err.toStdString();
    EXPECT_TRUE(compared.out.contains("Total Score")) << compared.out.toStdString();
}

TEST_F(ReportProcess, CorruptHistoryIsReportedAndLeftAsItIs) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Store()).path()));
    QFile file(Store());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();

    const Finished listed = RunProgram({"--history"});
    EXPECT_EQ(listed.exitCode, 1);
    EXPECT_TRUE(listed.err.contains("not a database")) << listed.err.toStdString();
    EXPECT_EQ(QFileInfo(Store()).size(), 4096);
}

TEST_F(ReportProcess, DiagnosticPassWithoutErrorsEndsWithZero) {
    const Finished run = RunProgram({"--diag", "1", "--tests", "7", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject diagnostic = JsonOf(run).value("Diagnostic").toObject();
    const QJsonArray passes = diagnostic.value("passes").toArray();
    ASSERT_EQ(passes.size(), 1);
    EXPECT_EQ(passes[0].toObject(), QJsonObject({{"[ALU] Ferma formula", "done: Ok"}}));
    EXPECT_EQ(diagnostic.value("ok").toBool(), true);
}

TEST_F(ReportProcess, UnknownOptionIsNamedAndNothingRuns) {
    const Finished run = RunProgram({"--report", "--frobnicate"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.err.toStdString();
    EXPECT_TRUE(lines[0].contains("'--frobnicate'")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("Usage: kestrovia ")) << lines[1].toStdString();
}

// What the processor reports, beside the window's own figures.
TEST_F(ReportProcess, ReportCarriesWhatTheProcessorReports) {
    const Finished text = RunProgram({"--report"});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains("\nProcessor reports\n")) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains("\n  Core clock ")) << text.out.toStdString();
    // The read peaks close the section: one row a data level, then memory.
    EXPECT_TRUE(text.out.contains("\n  L1 data read ")) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(
        QRegularExpression("\n  Memory read +[0-9.]+ GB/s at best, one thread over ")))
        << text.out.toStdString();

    const QJsonObject reported = JsonOf(RunProgram({"--json"})).value("reported").toObject();
    EXPECT_GT(reported.value("logicalProcessors").toInt(), 0);
    EXPECT_FALSE(reported.value("extensions").toArray().isEmpty());
    EXPECT_GT(reported.value("clock").toObject().value("effectiveMhz").toDouble(), 0);
    EXPECT_GT(reported.value("clock").toObject().value("timeStampCounterMhz").toDouble(), 0);
    const QJsonArray peaks = reported.value("peakRead").toArray();
    ASSERT_FALSE(peaks.isEmpty());
    // Memory from the report's 16 MiB block, flushed, not from a block past the caches.
    EXPECT_EQ(peaks.last().toObject().value("level").toString(), "memory");
    EXPECT_TRUE(peaks.last().toObject().value("flushed").toBool());
    for (const auto& peak : peaks) {
        EXPECT_GT(peak.toObject().value("readBytesPerSecond").toDouble(), 0)
            << peak.toObject().value("level").toString().toStdString();
        EXPECT_LE(peak.toObject().value("atBlock").toInteger(), 16 << 20);
    }
}

TEST_F(ReportProcess, LatencyCurveAsJsonAndAsPicture) {
    QTemporaryDir dir;
    const QString svg = dir.filePath("curve.svg");
    const Finished run = RunProgram({"--latency", "--json", "--plot", svg});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject document = JsonOf(run);
    const QJsonArray curve = document.value("curve").toArray();
    ASSERT_GE(curve.size(), 40);
    EXPECT_EQ(curve.first().toObject().value("bytes").toInteger(), 4096);
    for (qsizetype i = 1; i < curve.size(); ++i) {
        EXPECT_GT(curve[i].toObject().value("bytes").toInteger(),
                  curve[i - 1].toObject().value("bytes").toInteger());
        EXPECT_GT(curve[i].toObject().value("nsPerLoad").toDouble(), 0);
    }
    EXPECT_TRUE(document.value("steps").isArray());
    EXPECT_TRUE(document.value("reported").isObject());
    QFile picture(svg);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    EXPECT_TRUE(picture.readAll().contains("<polyline"));
    const QJsonObject pages = document.value("hugePages").toObject();
    EXPECT_EQ(pages.value("blockBytes").toInteger(),
              curve.last().toObject().value("bytes").toInteger());
    EXPECT_LE(pages.value("hugePageBytes").toInteger(),
              pages.value("blockBytes").toInteger() + (2 << 20));
}

// A plot that cannot be written is said at once, before the seconds of measuring: nothing is
// measured, so nothing is printed.
TEST_F(ReportProcess, PlotIntoAFolderThatIsNotThereFailsBeforeMeasuring) {
    QTemporaryDir dir;
    const QString target = dir.filePath("missing/curve.svg");
    for (const char* mode : {"--latency", "--stress"}) {
        const QStringList args = QString(mode) == "--latency"
                                     ? QStringList{mode, "--plot", target}
                                     : QStringList{mode, "1s", "--plot", target};
        const Finished run = RunProgram(args);
        EXPECT_EQ(run.exitCode, 1) << mode;
        EXPECT_EQ(run.out, "") << mode;
        EXPECT_EQ(run.err, "kestrovia: cannot write '" + target + "': No such file or directory\n")
            << mode;
    }
}

// A disk that is full when the picture is written (a tmpfs of two pages, one of them taken by the
// old picture, in a mount namespace of its own where the system lets the test make one): exit 1
// with the reason, the old picture untouched, no temporary left.
TEST_F(ReportProcess, LatencyPlotOnAFullDiskKeepsTheOldFile) {
    QTemporaryDir dir;
    // Inside the namespace: mount, plant the old picture, run the program, then show what the
    // folder holds (the mount is gone once the namespace ends).
    const QString script =
        "mount -t tmpfs -o size=8k tmpfs \"$1\" || exit 77; cd \"$1\"; printf old > curve.png; "
        "shift; \"$@\";"
        " status=$?; echo \"folder: $(ls -A)\"; echo \"picture: $(cat curve.png)\"; exit $status";
    QProcess probe;
    probe.start("unshare", {"-m", "sh", "-c", script, "sh", dir.path(), "true"});
    if (!probe.waitForFinished() || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const Finished run = RunProgram({"-m", "sh", "-c", script, "sh", dir.path(), KESTROVIA_BINARY,
                                     "--latency", "--plot", "curve.png"},
                                    "unshare");
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("Memory latency by block size\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith("\nfolder: curve.png\npicture: old\n")) << run.out.toStdString();
    EXPECT_TRUE(run.err.endsWith("kestrovia: cannot write 'curve.png': No space left on device\n"))
        << run.err.toStdString();
}

// More threads than processors would share processors and each hold two blocks of memory: refused
// before anything is measured, as --stress refuses more than it takes; "all" takes one each.
TEST_F(ReportProcess, BandwidthCurveWithOneThreadPerProcessorAtMost) {
    QTemporaryDir dir;
    const QString svg = dir.filePath("bandwidth.svg");
    const Finished refused =
        RunProgram({"--bandwidth", "--threads", "1024", "--json", "--plot", svg});
    EXPECT_EQ(refused.exitCode, 2) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("at most one thread per processor"))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.endsWith(", not 1024\n")) << refused.err.toStdString();
    EXPECT_EQ(refused.out, "");
    const Finished run = RunProgram({"--bandwidth", "--threads", "all", "--json", "--plot", svg});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject document = JsonOf(run);
    EXPECT_EQ(document.value("schema").toInt(), 2);
    EXPECT_LE(document.value("threads").toInt(), QThread::idealThreadCount());
    EXPECT_GE(document.value("threads").toInt(), 1);
    const QJsonArray curve = document.value("curve").toArray();
    ASSERT_GE(curve.size(), 20);
    for (const auto& point : curve)
        for (const char* figure :
             {"readBytesPerSecond", "writeBytesPerSecond", "copyBytesPerSecond"})
            EXPECT_GT(point.toObject().value(figure).toDouble(), 0) << figure;
    const QJsonArray peaks = document.value("peakRead").toArray();
    ASSERT_FALSE(peaks.isEmpty());
    EXPECT_EQ(peaks.last().toObject().value("level").toString(), "memory");
    // The chart: read, write and copy, each a line of its own.
    QFile picture(svg);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    EXPECT_EQ(picture.readAll().count("<polyline"), 3);
}

}  // namespace
