// The program itself in its report modes, on this machine, without a display: the real start-up
// sequence, the real handlers. Each run takes seconds (the benchmark run minutes).
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>

#include <unistd.h>

#include <algorithm>

#include "app/report/page_rows.h"
#include "support/qstring_print.h"
#include "support/window_fixture.h"

namespace {

struct Finished {
    int exitCode = -1;
    QString out, err;
};

// Runs the program with neither a display nor a platform chosen for it: it must choose itself.
Finished RunProgram(const QStringList& args) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
    environment.insert("LC_ALL", "C.UTF-8");
    program.setProcessEnvironment(environment);
    program.start(KESTROVIA_BINARY, args);
    EXPECT_TRUE(program.waitForFinished(15 * 60 * 1000)) << args.join(' ').toStdString();
    Finished finished;
    finished.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    finished.out = QString::fromUtf8(program.readAllStandardOutput());
    finished.err = QString::fromUtf8(program.readAllStandardError());
    return finished;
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
        for (const PageRow& row : ReadRows(*Form1, rows)) labels << QString::fromStdString(row.label);
        return labels;
    }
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

    EXPECT_EQ(document.value("version").toString(), "1.0.0");
    EXPECT_EQ(document.value("build").toInt(), 8);
    const QJsonObject cpu = document.value("CPU Info").toObject();
    EXPECT_EQ(QStringList(cpu.keys()).size(), Labels(CpuInfoRows).size());
    for (const QString& label : Labels(CpuInfoRows)) EXPECT_TRUE(cpu.contains(label)) << label.toStdString();
    // Measured at start-up and at the activation.
    ExpectMeasured(cpu, "Mem read", "Mb/s");
    ExpectMeasured(cpu, "Mem write", "Mb/s");
    ExpectMeasured(cpu, "Core Speed", "Mhz");
    EXPECT_NE(cpu.value("CPU Name").toString(), "N/A");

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

    const int total = bench.value("System results").toObject().value("Total Score").toInt();
    EXPECT_GT(total, 0);
    EXPECT_EQ(bench.value("status").toString(), "Yor system score: " + QString::number(total) + " Mark");
    // The window's rule: four instances on exactly four processors, two on any other count.
    EXPECT_EQ(bench.value("instances").toInt(), (sysconf(_SC_NPROCESSORS_ONLN) & 0xFF) == 4 ? 4 : 2);
    const QJsonObject alu = bench.value("ALU Speed").toObject();
    EXPECT_GT(alu.value("score").toObject().value("value").toInt(), 0);
    for (const char* group : {"ALU Speed", "FPU Speed", "MultyThread Speed"}) {
        const QJsonObject results = bench.value(group).toObject().value("results").toObject();
        EXPECT_EQ(results.size(), 8) << group;
        for (const QJsonValue& result : results) EXPECT_GT(result.toInt(), 0) << group;
    }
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

}  // namespace
