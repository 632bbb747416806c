// The report's JSON keeps one shape whatever the machine shows: every figure is
// {"value", "unit", "text"}, the three group scores look alike, and the multi-thread score's key
// does not name the instance count.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

#include "app/headless/bench_report.h"
#include "app/headless/page_output.h"
#include "app/window/page_rows.h"
#include "support/substitute_run_fixture.h"

namespace {

// Turns the printed JSON back into an object, so the tests see what a reader of the text would. A
// parse error is recorded but does not stop the test; the result is then an empty object, which
// the shape checks reject.
QJsonObject Parsed(const Json& json) {
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(json.Text()), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json.Text();
    return document.object();
}

// Checks one figure. The rule on units runs one way: a value may lack a unit, but a unit without a
// value is an error. A failed ASSERT leaves only this function, so a caller's loop goes on to the
// next row.
void ExpectFigure(const QJsonValue& figure, const QString& where) {
    const std::string at = where.toStdString();
    ASSERT_TRUE(figure.isObject()) << at;
    const QJsonObject object = figure.toObject();
    // QJsonObject returns its keys sorted, so this list is alphabetical whatever order the report
    // wrote them in.
    EXPECT_EQ(object.keys(), QStringList({"text", "unit", "value"})) << at;
    const QJsonValue value = object.value("value");
    const QJsonValue unit = object.value("unit");
    EXPECT_TRUE(value.isDouble() || value.isNull()) << at;
    EXPECT_TRUE(unit.isString() || unit.isNull()) << at;
    ASSERT_TRUE(object.value("text").isString()) << at;
    if (value.isNull()) {
        EXPECT_TRUE(unit.isNull()) << at << ": a unit without a value";
    }
}

void ExpectRowsAreFigures(const QJsonObject& rows, const QString& where) {
    // Without this check an empty object would pass, since the loop would have nothing to look at.
    EXPECT_FALSE(rows.isEmpty()) << where.toStdString();
    for (auto row = rows.begin(); row != rows.end(); ++row)
        ExpectFigure(row.value(), where + "/" + row.key());
}

void ExpectBenchmarkShape(const QJsonObject& page) {
    for (const char* group : {"ALU Speed", "FPU Speed", "MultyThread Speed"}) {
        const QJsonObject entry = page.value(group).toObject();
        EXPECT_EQ(entry.keys(), QStringList({"caption", "results", "score"})) << group;
        ExpectFigure(entry.value("score"), group);
        ExpectRowsAreFigures(entry.value("results").toObject(), group);
    }
    // This is a copy that can be changed. "mtInstances" is a bare number or null, not a figure, so
    // it is checked by itself and removed before the remaining entries are tested as figures.
    QJsonObject scores = page.value("System results").toObject();
    EXPECT_TRUE(scores.contains("MT Score"));
    EXPECT_TRUE(scores.value("mtInstances").isDouble() || scores.value("mtInstances").isNull());
    scores.remove("mtInstances");
    EXPECT_EQ(scores.keys(), QStringList({"ALU Score", "FPU Score", "MT Score", "Total Score"}));
    ExpectRowsAreFigures(scores, "System results");
}

using ReportSchema = WindowFixture;

TEST_F(ReportSchema, EveryCaptionIsAFigureBeforeAnyMeasurement) {
    // A fresh window: "N/A" on the CPU Info page, "N/D" on Ram Info, "0" on the benchmark page.
    const QJsonObject cpu = Parsed(RowsJson(CpuInfoReportRows(*Form1)));
    ExpectRowsAreFigures(cpu, "CPU Info");
    const QJsonObject name = cpu.value("CPU Name").toObject();
    // The caption survives as text, while the value is null because "N/A" holds no number.
    EXPECT_TRUE(name.value("value").isNull());
    EXPECT_EQ(name.value("text").toString(), "N/A");
    ExpectRowsAreFigures(Parsed(RowsJson(RamInfoReportRows(*Form1))), "Ram Info");

    const QJsonObject bench = Parsed(BenchmarkJson(*Form1));
    ExpectBenchmarkShape(bench);
    // "MT Score:" names no count yet.
    EXPECT_TRUE(bench.value("System results").toObject().value("mtInstances").isNull());
}

class ReportSchemaAfterRun : public SubstituteRunFixture,
                             public ::testing::WithParamInterface<unsigned> {};

TEST_P(ReportSchemaAfterRun, KeepsItsKeysWhateverTheProcessorCount) {
    // Must be set before the run starts, since the instance count expected below depends on it: 2
    // gives 2 and 4 gives 4.
    bench_substitutes::processors = GetParam();
    RunToEnd();
    const QJsonObject bench = Parsed(BenchmarkJson(*Form1));
    ExpectBenchmarkShape(bench);
    const QJsonObject scores = bench.value("System results").toObject();
    EXPECT_EQ(scores.value("mtInstances").toInt(), GetParam() == 4 ? 4 : 2);
    const QJsonObject mt = bench.value("MultyThread Speed").toObject().value("score").toObject();
    EXPECT_TRUE(mt.value("unit").isNull());  // "MultyThread Speed: 17000" has no " Mark"
    // The score in the group's caption and the one among the system results must be the same
    // number.
    EXPECT_EQ(mt.value("value").toInt(),
              scores.value("MT Score").toObject().value("value").toInt());
    EXPECT_EQ(
        bench.value("ALU Speed").toObject().value("score").toObject().value("unit").toString(),
        "Mark");
}

INSTANTIATE_TEST_SUITE_P(Processors, ReportSchemaAfterRun, ::testing::Values(2u, 4u));

// A run belongs to its window: a window made after it, in the same process, has no figures yet.
using ReportSchemaNextWindow = SubstituteRunFixture;

TEST_F(ReportSchemaNextWindow, KnowsNothingOfTheEarlierWindowsRun) {
    RunToEnd();
    // Proves that the first run did leave a count. Otherwise the null expected from the second
    // window would show nothing about separation between windows.
    ASSERT_EQ(Parsed(BenchmarkJson(*Form1)).value("System results").toObject().value("mtInstances"),
              2);
    delete Form1;
    Form1 = new TForm1();

    const QJsonObject bench = Parsed(BenchmarkJson(*Form1));
    ExpectBenchmarkShape(bench);
    const QJsonObject scores = bench.value("System results").toObject();
    EXPECT_TRUE(scores.value("mtInstances").isNull());
    // The default of -1 tells a real 0 from a null or missing value, which would otherwise read as
    // 0 too.
    EXPECT_EQ(scores.value("Total Score").toObject().value("value").toInt(-1), 0);
}

}  // namespace
