// The report read from a real main window: which controls make up its rows, "RUN" with stand-in
// workloads, and "Test it" over several passes with a fault in one of them.
#include <gtest/gtest.h>

#include <QLocale>
#include <QTimer>
#include <chrono>
#include <numeric>
#include <optional>
#include <set>
#include <string>

#include "app/cli/command_line.h"
#include "app/files/console.h"
#include "app/format/text_rows.h"
#include "app/headless/bench_report.h"
#include "app/headless/diag_report.h"
#include "app/headless/page_output.h"
#include "app/headless/repeated_runs.h"
#include "app/results/result_recorder.h"
#include "app/window/handlers/cpu_info_captions.h"
#include "app/window/page_rows.h"
#include "app/window/result_controls.h"
#include "bench/benchmark_run.h"
#include "diag/diagnostic_words.h"
#include "history/result_store.h"
#include "platform/processor_description.h"
#include "support/diag_fixture.h"
#include "support/history_records.h"
#include "support/stream_capture.h"
#include "support/substitute_run_fixture.h"
#include "support/window_fixture.h"
#include "support/window_rows.h"
#include "sysinfo/startup_figures.h"

namespace {

using ReportRows = WindowFixture;

// The middle of a control, in the main window's coordinates.
QPoint Middle(std::string_view name) {
    const auto* control =
        Form1->findChild<QWidget*>(QString::fromUtf8(name.data(), qsizetype(name.size())));
    EXPECT_NE(control, nullptr) << name;
    if (!control) return {};
    return control->mapTo(Form1, control->rect().center());
}

QRect Area(std::string_view name) {
    const auto* control =
        Form1->findChild<QWidget*>(QString::fromUtf8(name.data(), qsizetype(name.size())));
    if (!control) return {};
    return QRect(control->mapTo(Form1, QPoint(0, 0)), control->size());
}

// A row's label stands on its value's line, left of it; no value is read twice.
void ExpectRowsOnTheirLines(std::span<const RowControls> rows, std::set<std::string_view>& values) {
    for (const RowControls& row : rows) {
        EXPECT_TRUE(values.insert(row.value).second) << row.value << " read twice";
        for (const std::string_view label : {row.label, row.labelTail}) {
            if (label.empty()) continue;
            const QRect value = Area(row.value);
            const QPoint middle = Middle(label);
            EXPECT_GE(middle.y(), value.top()) << label << " beside " << row.value;
            EXPECT_LE(middle.y(), value.bottom()) << label << " beside " << row.value;
            EXPECT_LT(Area(label).left(), value.left()) << label << " beside " << row.value;
        }
    }
}

TEST_F(ReportRows, EachLabelStandsBesideTheValueItNames) {
    std::set<std::string_view> values;
    ExpectRowsOnTheirLines(CpuInfoRows, values);
    ExpectRowsOnTheirLines(RamInfoRows, values);
    for (const GroupControls& group : BenchmarkGroups) ExpectRowsOnTheirLines(group.rows, values);
    ExpectRowsOnTheirLines(SystemResults.rows, values);
}

TEST_F(ReportRows, ReadTheCaptionsAsTheWindowShowsThem) {
    for (const PageRow& row : ReadRows(*Form1, CpuInfoRows))
        EXPECT_EQ(row.value, "N/A") << row.label;
    for (const PageRow& row : ReadRows(*Form1, RamInfoRows))
        EXPECT_EQ(row.value, "N/D") << row.label;
    EXPECT_EQ(ReadRows(*Form1, RamInfoRows).back().label, "Memory load");
    // Blanks at either end go; a label continued by a second one is read as one.
    EXPECT_EQ(ReadRow(*Form1, BenchmarkGroups[0].rows[3]).label, "Brute force");
    EXPECT_EQ(ReadRow(*Form1, BenchmarkGroups[1].rows[7]).label, "Digit e");
    EXPECT_EQ(PageTitle("TabSheet5"), "Diagnostic");
    EXPECT_THROW(CaptionOf(*Form1, "Panel99"), std::logic_error);
}

// The reports and the history name rows by the measurement tables' titles; the window binds its
// rows to the same entries by id. Both must read alike, or a report would rename a row.
TEST_F(ReportRows, TitlesOfTheTablesReadAsTheWindowsRowLabels) {
    for (std::size_t i = 0; i < WorkloadCount; ++i) {
        const RowPlace place = PlaceOf(WorkloadRecords, i);
        EXPECT_EQ(ReadRow(*Form1, BenchmarkGroups[place.group].rows[place.row]).label,
                  WorkloadRecords[i].title);
    }
    for (int slot = 1; slot <= int(MtCount); ++slot)
        EXPECT_EQ(ReadRow(*Form1, BenchmarkGroups[2].rows[std::size_t(slot - 1)]).label,
                  ThreadedRecord(slot).twin->title);
    for (std::size_t i = 0; i < DiagnosticTestCount; ++i)
        EXPECT_EQ(Trimmed(CaptionOf(*Form1, DiagnosticRowControls[i].label)),
                  DiagnosticTestTable[i].title);
    for (std::size_t g = 0; g < GroupNames.size(); ++g)
        EXPECT_EQ(BenchmarkGroups[g].key, GroupNames[g]);
}

TEST_F(ReportRows, VersionIsTheOneInTheWindowCaption) {
    const QString version = "v. " +
                            QString::fromUtf8(kProgramVersion.data(), kProgramVersion.size()) +
                            " (Build " + QString::number(kProgramBuild) + ")";
    EXPECT_TRUE(Form1->Caption().endsWith(version)) << Form1->Caption().toStdString();
}

// The CPU Info and Ram Info rows come from the figures the window set its captions from; after
// start-up, an activation and a Ram Info refresh they read as the captions do, under a point and
// under a comma locale (the clock follows the user's separator).
class StartupReport : public WindowFixture, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
        platform::SetProcessorDescriptionPath(std::string(KESTROVIA_FIXTURES) + "/cpuinfo_amd.txt");
    }
    void TearDown() override {
        platform::SetProcessorDescriptionPath({});
        QLocale::setDefault(QLocale::c());
        WindowFixture::TearDown();
    }
};

TEST_P(StartupReport, ReportsWhatTheWindowShows) {
    StartupFigures figures;
    figures.taken = true;
    figures.l1 = {48, 6000, 23000, 23076, true};
    figures.l2 = {1024, 524288, 19000, std::nullopt, true};  // its speed panel keeps "N/A"
    figures.memRead = 13837;
    figures.memWrite = 12782;
    figures.processorCounts = {2, 2, 2};
    figures.features = {"MMX", "SSE", "SSE2"};
    Form1->startupFigures = figures;
    ShowStartupFigures(*Form1, figures);
    // Both measure the clock for real, about half a second each.
    Activate();
    Refresh();

    const std::vector<FigureRow> cpuInfo = CpuInfoReportRows(*Form1);
    const std::vector<FigureRow> ramInfo = RamInfoReportRows(*Form1);
    const std::vector<PageRow> cpuCaptions = ReadRows(*Form1, CpuInfoRows);
    const std::vector<PageRow> ramCaptions = ReadRows(*Form1, RamInfoRows);
    ASSERT_EQ(cpuInfo.size(), cpuCaptions.size());
    for (std::size_t i = 0; i < cpuInfo.size(); ++i) {
        EXPECT_EQ(cpuInfo[i].label, cpuCaptions[i].label);
        EXPECT_EQ(cpuInfo[i].figure.text, cpuCaptions[i].value) << cpuCaptions[i].label;
    }
    ASSERT_EQ(ramInfo.size(), ramCaptions.size());
    for (std::size_t i = 0; i < ramInfo.size(); ++i) {
        EXPECT_EQ(ramInfo[i].label, ramCaptions[i].label);
        EXPECT_EQ(ramInfo[i].figure.text, ramCaptions[i].value) << ramCaptions[i].label;
    }
    // The rows the figures made, not the panels' first texts.
    EXPECT_EQ(cpuInfo[4].figure.text, "2x48 Kbyte");
    EXPECT_EQ(cpuInfo[6].figure.text, "Dual Core");
    EXPECT_EQ(cpuInfo[9].figure.text, "N/A");
    EXPECT_EQ(cpuInfo[0].figure.text.substr(0, 10), "AMD EPYC [");
    EXPECT_EQ(cpuInfo[7].figure.text.find(GetParam() == std::string("de_DE") ? '.' : ','),
              std::string::npos)
        << cpuInfo[7].figure.text;
    // Its number is the same in every locale: the JSON's decimal point.
    ASSERT_TRUE(cpuInfo[7].figure.number) << cpuInfo[7].figure.text;
    EXPECT_EQ(cpuInfo[7].figure.number->find(','), std::string::npos) << *cpuInfo[7].figure.number;
    // Unchanged by the next activation that cannot read the description, as the panels are.
    platform::SetProcessorDescriptionPath(std::string(KESTROVIA_FIXTURES) + "/no_such_cpuinfo.txt");
    Activate();
    EXPECT_EQ(CpuInfoReportRows(*Form1)[0].figure.text,
              Form1->Panel("Panel4")->Caption().toStdString());
    EXPECT_EQ(CpuInfoReportRows(*Form1)[7].figure.text,
              Form1->Panel("Panel10")->Caption().toStdString());
    EXPECT_TRUE(Errors().empty());
}

// An unreadable /proc/cpuinfo gets one warning, as an unreadable /proc/meminfo does.
TEST_F(ReportRows, WarnOfEachSourceThatCouldNotBeRead) {
    platform::SetProcessorDescriptionPath(std::string(KESTROVIA_FIXTURES) + "/no_such_cpuinfo.txt");
    Activate();
    platform::SetProcessorDescriptionPath({});
    RamInfoFigures ram;
    ram.memory = ComputeMemoryFigures({.totalPhys = 2,
                                       .availPhys = 1,
                                       .totalPageFile = 2,
                                       .availPageFile = 1,
                                       .totalVirtual = 2,
                                       .availVirtual = 1});
    Form1->ramInfoFigures = ram;
    EXPECT_EQ(UnreadSourceWarnings(*Form1),
              std::vector<std::string>{
                  "the processor description could not be read (/proc/cpuinfo); CPU Name, "
                  "Family Id and Vendor show N/A"});
    ram.memory.pageFileInUseKiB.reset();
    Form1->ramInfoFigures = ram;
    Activate();  // this machine's description
    EXPECT_EQ(
        UnreadSourceWarnings(*Form1),
        std::vector<std::string>{"the memory status could not be read in full (/proc/meminfo, "
                                 "/proc/self/status); its missing figures show N/A"});
}

INSTANTIATE_TEST_SUITE_P(Locales, StartupReport, ::testing::Values("C", "de_DE"));

namespace s = bench_substitutes;

class BenchmarkReport : public SubstituteRunFixture {
  protected:
    StreamCapture out, err;
};

std::size_t LineAt(const std::string& text, const std::string& line) {
    return text.find("\n" + line + "\n");
}

TEST_F(BenchmarkReport, PrintsResultsAsTheyFillAndTheScoresOnceTheLastInstanceHasEnded) {
    s::elapsed[0] = 3000;  // "Fibonachi digits": 17,000,000 div 3,000
    std::string beforeSecondWorkload;
    s::during[1] = [this, &beforeSecondWorkload] { beforeSecondWorkload = out.Text(); };
    // The "Prime" instances, which score, are held until well after the handler has returned.
    s::held[7] = true;
    QTimer::singleShot(std::chrono::milliseconds(300), [] { s::held[7] = false; });

    ReportConsole console(out.File(), err.File(), false);
    const Json page = RunBenchmarkReport(*Form1, console, true);
    const std::string text = out.Text();

    EXPECT_NE(beforeSecondWorkload.find("    Fibonachi digits      5666\n"), std::string::npos)
        << beforeSecondWorkload;
    const std::size_t lastAlu = LineAt(text, "    8 Queens              1");
    const std::size_t aluCaption = LineAt(text, "  ALU Speed: 709 Mark");
    const std::size_t firstFpu = LineAt(text, "    Hyperbolic cosecant   1");
    EXPECT_LT(lastAlu, aluCaption) << text;
    EXPECT_LT(aluCaption, firstFpu) << text;
    // Each of the two instances adds 17,000,000 div 1,000 to the panel.
    EXPECT_NE(LineAt(text, "    Factorial             34000"), std::string::npos) << text;

    const std::string status = Form1->Label("Label25")->Caption().toStdString();
    EXPECT_TRUE(status.starts_with("Yor system score: ")) << status;
    EXPECT_TRUE(text.ends_with("\n  " + status + "\n")) << text;
    EXPECT_EQ(page.Find("System results")->Find("Total Score")->Find("value")->Text(),
              Form1->Label("Label59")->Caption().toStdString() + "\n");
    EXPECT_EQ(page.Find("ALU Speed")->Find("score")->Find("value")->Text(), "709\n");
    EXPECT_EQ(
        page.Find("MultyThread Speed")->Find("results")->Find("Factorial")->Find("value")->Text(),
        "34000\n");
    EXPECT_EQ(err.Text(), "");
}

// The report prints the run's values and the window shows them as captions: after a run they
// agree, row for row, in the text and in the JSON document.
TEST_F(BenchmarkReport, ReportsWhatTheWindowShows) {
    s::elapsed[3] = 7;  // "Brute force": 21,000,000 div 7, something other than the default
    ReportConsole console(out.File(), err.File(), false);
    const Json page = RunBenchmarkReport(*Form1, console, true);
    const std::string text = out.Text();

    std::vector<std::string> labels;
    for (const GroupControls& group : BenchmarkGroups)
        for (const PageRow& row : ReadRows(*Form1, group.rows)) labels.push_back(row.label);
    for (const PageRow& row : ReadRows(*Form1, SystemResults.rows)) labels.push_back(row.label);
    const std::size_t width = LabelWidth(labels);
    std::size_t at = 0;  // the rows come in the window's order
    const auto expectLine = [&](const PageRow& row) {
        const std::size_t found =
            text.find("\n" + AlignedRow(row.label, row.value, width, 4) + "\n", at);
        EXPECT_NE(found, std::string::npos) << row.label << " " << row.value << " in\n" << text;
        if (found != std::string::npos) at = found + 1;
    };
    for (const GroupControls& group : BenchmarkGroups) {
        const Json* entry = page.Find(group.key);
        ASSERT_NE(entry, nullptr) << group.key;
        EXPECT_EQ(entry->Find("caption")->Text(), "\"" + CaptionOf(*Form1, group.box) + "\"\n");
        for (const PageRow& row : ReadRows(*Form1, group.rows)) {
            EXPECT_EQ(entry->Find("results")->Find(row.label)->Find("text")->Text(),
                      "\"" + row.value + "\"\n")
                << row.label;
            expectLine(row);
        }
    }
    const Json* system = page.Find("System results");
    ASSERT_NE(system, nullptr);
    for (const PageRow& row : ReadRows(*Form1, SystemResults.rows)) {
        const std::string key = row.label.starts_with("MT Score") ? "MT Score" : JsonKey(row.label);
        EXPECT_EQ(system->Find(key)->Find("text")->Text(), "\"" + row.value + "\"\n") << key;
        expectLine(row);
    }
    EXPECT_EQ(Form1->Label("Label54")->Caption().toStdString(),
              "MT Score " + system->Find("mtInstances")->Text().substr(0, 1) + "T:");
    EXPECT_EQ(err.Text(), "");
}

// A watcher of the run hears every workload start in run order, each single-thread result as its
// panel shows it, and each group's score once its group box shows it.
TEST_F(BenchmarkReport, TheRunTellsItsWorkloadsAndScores) {
    std::vector<std::size_t> started;
    std::vector<std::pair<std::size_t, std::int32_t>> done;
    std::vector<std::size_t> scored;
    Form1->BenchmarkWatch.workloadStarted = [&](std::size_t w) { started.push_back(w); };
    Form1->BenchmarkWatch.workloadDone = [&](std::size_t w, std::int32_t result) {
        EXPECT_EQ(Form1->benchmark.results.at(w)->Caption().toStdString(), std::to_string(result));
        done.emplace_back(w, result);
    };
    Form1->BenchmarkWatch.groupScored = [&](std::size_t g) {
        const TGroupBox* boxes[] = {Form1->benchmark.alu, Form1->benchmark.fpu,
                                    Form1->benchmark.multiThread};
        EXPECT_EQ(boxes[g]->Caption().toStdString(), Form1->benchmarkTexts.groupCaptions[g]);
        scored.push_back(g);
    };
    RunToEnd();
    Form1->BenchmarkWatch = {};

    std::vector<std::size_t> everyWorkload(WorkloadCount + MtCount);
    std::iota(everyWorkload.begin(), everyWorkload.end(), std::size_t(0));
    EXPECT_EQ(started, everyWorkload);
    const BenchmarkRun run = CurrentBenchmarkRun(*Form1->benchmarkState);
    ASSERT_EQ(done.size(), WorkloadCount);
    for (std::size_t w = 0; w < WorkloadCount; ++w)
        EXPECT_EQ(done[w], std::make_pair(w, run.singleThread[w]));
    // The multi-thread group scores again as each "Prime" instance ends.
    std::vector<std::size_t> groups{0, 1};
    groups.resize(std::max<std::size_t>(scored.size(), 3), 2);
    EXPECT_EQ(scored, groups);
    EXPECT_EQ(Form1->benchmarkTexts.groupCaptions[0],
              "ALU Speed: " + std::to_string(run.aluScore) + " Mark");
    EXPECT_EQ(Form1->benchmarkTexts.status, Form1->Label("Label25")->Caption().toStdString());
}

TEST_F(BenchmarkReport, SeveralRunsEndWithHowRepeatableTheyWere) {
    TempFolder temp;
    ResultRecorder recorder(*Form1, {temp.Store(), "report", true, [](const std::string&) {}});
    // The second run stops at "Ferma formula" with a zero time.
    const std::int32_t numerator = SingleThreadTests[2].numerator;
    s::during[0] = [numerator] { s::elapsed[2] = s::calls[0] == 2 ? 0 : numerator; };

    ReportConsole console(out.File(), err.File(), false);
    Json document = Json::Object();
    RunBenchmarks(*Form1, recorder, console, true, 3, document);
    const std::string text = out.Text();

    EXPECT_NE(text.find("Run 1 of 3: Total Score "), std::string::npos) << text;
    EXPECT_NE(text.find("Run 2 of 3: ended with an error\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Repeated runs: 2 of 3 counted\n"), std::string::npos) << text;
    EXPECT_NE(text.find("1 run ended with a zero-millisecond error"), std::string::npos) << text;
    EXPECT_NE(text.find("\nThe total was "), std::string::npos) << text;
    EXPECT_EQ(text.find("Fibonachi digits      1\n"), std::string::npos)
        << "no run printed row by row";
    ASSERT_NE(document.Find("CPU Benchmark"), nullptr);
    EXPECT_EQ(document.Find("repeatedRuns")->Find("excluded")->Text(), "1\n");
    EXPECT_EQ(Errors().size(), 1u);

    const auto stored = history::LoadRuns(temp.Store());
    ASSERT_EQ(stored.runs.size(), 2u) << stored.warning;
    EXPECT_EQ(stored.runs[0].source, "report");
}

constexpr TestVerdict kOk{VerdictKind::Ok, 0};

class DiagnosticReport : public DiagFixture {
  protected:
    void SetUp() override {
        DiagFixture::SetUp();
        SetFigures({64, 1, 64, 1, 1});  // a few elements and passes per step
    }

    DiagnosticOutcome Run(int passes) {
        ReportConsole console(out.File(), err.File(), false);
        return RunDiagnosticReport(*Form1, passes, kL1ReadOnly, console, true);
    }

    static constexpr std::array<bool, DiagnosticTestCount> kL1ReadOnly{false, true,  false, false,
                                                                       false, false, false, false};
    static constexpr std::size_t kL1Read = 1;
    StreamCapture out, err;
};

TEST_F(DiagnosticReport, OnePassRunsTheChosenTestsOnly) {
    const DiagnosticOutcome outcome = Run(1);

    ASSERT_EQ(outcome.passes.size(), 1u);
    for (std::size_t i = 0; i < DiagnosticTestCount; ++i)
        EXPECT_EQ(outcome.passes[0][i].has_value(), i == kL1Read) << i;
    EXPECT_EQ(outcome.passes[0][kL1Read], kOk);
    EXPECT_TRUE(AllTestsOk(outcome));
    EXPECT_EQ(PanelText("Panel52"), "");  // the L1 write test did not run
    EXPECT_EQ(out.Text(),
              "Diagnostic\n"
              "  Cache L1 Data read   done: Ok\n"
              "  Finished: 1 pass, 0 errors\n"
              "  Overall: 1 pass, 1 test, 0 errors: PASS\n");
}

// A fault in the second of three passes: that pass's closing word reports it even though the last
// pass, whose word stays in the panel, is clean.
TEST_F(DiagnosticReport, AFaultInAnyPassFailsTheRun) {
    atPoint = [this] {
        if (Status() == "1 times test passed" && PanelText("Panel55") == "reading: 1%")
            WorkBuffer[0] = 0;  // after the fill of 1s, before the read-back
    };
    const DiagnosticOutcome outcome = Run(3);

    ASSERT_EQ(outcome.passes.size(), 3u);
    EXPECT_EQ(outcome.passes[0][kL1Read], kOk);
    ASSERT_TRUE(outcome.passes[1][kL1Read]);
    EXPECT_EQ(outcome.passes[1][kL1Read]->kind, VerdictKind::Errors);
    EXPECT_GT(outcome.passes[1][kL1Read]->errors, 0);
    EXPECT_EQ(outcome.passes[2][kL1Read], kOk);
    EXPECT_FALSE(AllTestsOk(outcome));
    // The run ended by itself after the third pass: "Repeat checked tests" was unticked during it.
    EXPECT_TRUE(outcome.status.starts_with("Finished: 3 passes, ")) << outcome.status;
    EXPECT_FALSE(Form1->CheckBox("CheckBox5")->Checked());
    const Json json = DiagnosticJson(outcome);
    EXPECT_EQ(json.Find("ok")->Text(), "false\n");
    EXPECT_EQ(json.Find("result")->Text(), "\"FAIL\"\n");
    const std::string text = out.Text();
    EXPECT_NE(text.find("  Pass 3\n    Cache L1 Data read   done: Ok\n"), std::string::npos)
        << text;
    const DiagnosticSummary summary = Summarize(outcome);
    EXPECT_GT(summary.errors, 0);
    EXPECT_TRUE(text.ends_with("  Overall: 3 passes, 1 test, " + std::to_string(summary.errors) +
                               (summary.errors == 1 ? " error" : " errors") + ": FAIL\n"))
        << text;
    EXPECT_EQ(json.Find("errors")->Text(), std::to_string(summary.errors) + "\n");
}

// The overall line counts the errors of every verdict, stopped or not, from the verdicts
// themselves; the words shown for them are another matter.
TEST(DiagnosticSummary, CountsPassesTestsAndErrorsOfEveryVerdict) {
    using V = std::optional<TestVerdict>;
    DiagnosticOutcome outcome;
    outcome.passes.push_back({V(kOk), V(VerdictOf(3, false)), V(), V(kOk)});
    outcome.passes.push_back({V(kOk), V(VerdictOf(12, true)), V(), V(VerdictOf(0, true))});
    outcome.passes.push_back({});  // a pass begun but never closed
    const DiagnosticSummary summary = Summarize(outcome);
    EXPECT_EQ(summary.passes, 2);
    EXPECT_EQ(summary.tests, 3);
    EXPECT_EQ(summary.errors, 15);
    EXPECT_FALSE(summary.ok);
    EXPECT_EQ(SummaryLine(summary), "Overall: 2 passes, 3 tests, 15 errors: FAIL");
    EXPECT_EQ(SummaryLine({1, 1, 1, false}), "Overall: 1 pass, 1 test, 1 error: FAIL");
}

// The words of each verdict, and which verdicts count as a clean run.
TEST(DiagnosticVerdict, WordsAndCleanness) {
    struct Case {
        TestVerdict verdict;
        const char* word;
        bool ok;
    };
    for (const Case& c : {Case{VerdictOf(0, false), "done: Ok", true},
                          Case{VerdictOf(1, false), "done: 1 errors", false},
                          Case{VerdictOf(0, true), "stopped", false},
                          Case{VerdictOf(4, true), "stopped: 4 errors", false},
                          Case{TestVerdict{}, "not run", false}}) {
        EXPECT_EQ(diag_words::Verdict(c.verdict).toStdString(), c.word);
        EXPECT_EQ(c.verdict.Ok(), c.ok) << c.word;
    }
}

// A test cut short by a stop is reported as stopped, and the run as not clean.
TEST_F(DiagnosticReport, AStoppedTestIsNoCleanRun) {
    atPoint = [this] {
        if (PanelText("Panel55") == "reading: 5%" && !StopRequested) ClickStop();
    };
    const DiagnosticOutcome outcome = Run(1);

    EXPECT_EQ(outcome.passes[0][kL1Read], VerdictOf(0, true));
    EXPECT_FALSE(AllTestsOk(outcome));
    EXPECT_EQ(outcome.status, "Test\"s stoped by user");
}

}  // namespace
