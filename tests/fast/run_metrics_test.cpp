// --metrics' text, read by the programs that read it in production: promtool's lint must be clean,
// prometheus_client's parser reads every figure back, and the files of the three modes share no
// series, so that node_exporter can read them from one folder.
#include "app/documents/run_metrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/format/metrics_text.h"
#include "support/history_records.h"
#include "support/metrics_clients.h"
#include "support/schema_check.h"

namespace {

using namespace std::chrono_literals;

StressSummary FailedStress() {
    StressSummary stress;
    stress.threads = 2;
    stress.pinnedTo = {0, 1};
    stress.duration = 2s;
    stress.figures.elapsed = 2s;
    stress.figures.bytesVerified = 12345678901234ull;  // beyond 32 bits, and exact
    stress.figures.errors = 3;
    return stress;
}

RunMetrics BenchOnly() {
    RunMetrics metrics;
    metrics.finishedAt = 1765900000.125;
    metrics.bench = true;
    metrics.benchRun = history_records::SampleRun(5000);
    // Qsort [256kb] and, of the multi-thread ones, Factorial, with figures of their own.
    history::WorkloadResult& qsort = metrics.benchRun->workloads[6];
    history::WorkloadResult& factorial = metrics.benchRun->workloads[16];
    EXPECT_EQ(qsort.name + "/" + factorial.name, "Qsort [256kb]/Factorial");
    qsort.ms = 250;
    qsort.figure = 68000;
    factorial.ms = 1000;
    factorial.figure = 17000;
    metrics.machine.processorName = "Test CPU 3000";
    metrics.machine.hostName = "web-1";
    return metrics;
}

RunMetrics DiagOnly() {
    RunMetrics metrics;
    metrics.finishedAt = 1765900100;
    metrics.diag = DiagnosticCounts{3, 8, 2, false};
    return metrics;
}

RunMetrics StressOnly() {
    RunMetrics metrics;
    metrics.finishedAt = 1765900200;
    metrics.stress = FailedStress();
    return metrics;
}

void ExpectSample(const std::string& output, const std::string& sample) {
    EXPECT_NE(output.find("\n  " + sample + "\n"), std::string::npos) << sample << " in\n"
                                                                      << output;
}

// The series of a parsed file: each sample line without its value.
std::set<std::string> Series(const std::string& parsed) {
    std::set<std::string> series;
    std::size_t start = 0;
    while ((start = parsed.find("\n  kestrovia_", start)) != std::string::npos) {
        const std::size_t end = parsed.find('\n', start + 1);
        const std::string line = parsed.substr(start + 3, end - start - 3);
        series.insert(line.substr(0, line.rfind(' ')));
        start = end;
    }
    return series;
}

TEST(RunMetrics, PromtoolFindsNothingToSayAboutAnyMode) {
    RunMetrics everything = BenchOnly();
    everything.diag = DiagOnly().diag;
    everything.stress = StressOnly().stress;
    RunMetrics failedBench;
    failedBench.bench = true;
    for (const RunMetrics& metrics :
         {BenchOnly(), DiagOnly(), StressOnly(), everything, failedBench, RunMetrics{}}) {
        const std::string text = RunMetricsText(metrics);
        const PromtoolVerdict verdict = PromtoolCheck(text);
        EXPECT_EQ(verdict.exitCode, 0) << verdict.output << "\n" << text;
        EXPECT_EQ(verdict.output, "") << text;
    }
}

TEST(RunMetrics, ParsedBackWithEveryFigure) {
    const CheckedFiles parsed = ParseMetrics({{"bench.prom", RunMetricsText(BenchOnly())},
                                              {"diag.prom", RunMetricsText(DiagOnly())},
                                              {"stress.prom", RunMetricsText(StressOnly())}});
    ASSERT_EQ(parsed.exitCode, 0) << parsed.output;
    const std::string& out = parsed.output;
    for (const char* mode : {"bench", "diag", "stress"}) {
        ExpectSample(out, std::string("kestrovia_build_info{build=\"8\",mode=\"") + mode +
                              "\",version=\"1.0.0\"} 1.0");
        ExpectSample(out, std::string("family kestrovia_run_timestamp_seconds gauge"));
    }
    ExpectSample(out, "kestrovia_run_timestamp_seconds{mode=\"bench\"} 1765900000.125");
    ExpectSample(out, "kestrovia_run_timestamp_seconds{mode=\"stress\"} 1765900200.0");
    ExpectSample(out,
                 "kestrovia_machine_info{cpu_model=\"Test CPU 3000\",machine=\"web-1\","
                 "mode=\"bench\"} 1.0");
    ExpectSample(out, "kestrovia_bench_complete{} 1.0");
    ExpectSample(out, "kestrovia_bench_score{score=\"alu\"} 10000.0");
    ExpectSample(out, "kestrovia_bench_score{score=\"fpu\"} 15000.0");
    ExpectSample(out, "kestrovia_bench_score{score=\"mt\"} 20000.0");
    ExpectSample(out, "kestrovia_bench_score{score=\"total\"} 5000.0");
    // Workloads by their stable labels; the window's titles only in the info series.
    ExpectSample(out,
                 "kestrovia_bench_workload_result{group=\"alu\",workload=\"fibonacci\"} 10000.0");
    ExpectSample(out, "kestrovia_bench_workload_result{group=\"alu\",workload=\"qsort\"} 68000.0");
    ExpectSample(out, "kestrovia_bench_workload_result{group=\"fpu\",workload=\"prime\"} 15006.0");
    ExpectSample(
        out,
        "kestrovia_bench_workload_result{group=\"mt\",workload=\"factorial_formula\"} 17000.0");
    ExpectSample(out,
                 "kestrovia_bench_workload_info{group=\"alu\",group_title=\"ALU "
                 "Speed\",title=\"Qsort [256kb]\","
                 "workload=\"qsort\"} 1.0");
    ExpectSample(out,
                 "kestrovia_bench_workload_info{group=\"mt\",group_title=\"MultyThread Speed\","
                 "title=\"Factorial\",workload=\"factorial_formula\"} 1.0");
    ExpectSample(
        out, "kestrovia_bench_workload_duration_seconds{group=\"alu\",workload=\"fibonacci\"} 3.0");
    ExpectSample(
        out, "kestrovia_bench_workload_duration_seconds{group=\"alu\",workload=\"qsort\"} 0.25");
    // A multi-thread workload without a time has a result but no duration.
    ExpectSample(out, "kestrovia_bench_workload_result{group=\"mt\",workload=\"prime\"} 20007.0");
    EXPECT_EQ(
        out.find("kestrovia_bench_workload_duration_seconds{group=\"mt\",workload=\"prime\"}"),
        std::string::npos)
        << out;
    ExpectSample(out, "family kestrovia_diag_errors gauge");
    ExpectSample(out, "kestrovia_diag_errors{} 2.0");
    ExpectSample(out, "kestrovia_diag_passed{} 0.0");
    ExpectSample(out, "family kestrovia_stress_errors gauge");
    ExpectSample(out, "kestrovia_stress_errors{} 3.0");
    ExpectSample(out, "kestrovia_stress_verified_bytes{} 12345678901234.0");
    ExpectSample(out, "kestrovia_stress_passed{} 0.0");
    ExpectSample(out, "kestrovia_stress_failed{} 1.0");
    ExpectSample(out, "kestrovia_stress_elapsed_seconds{} 2.0");
    // No family of the other formats: every one is a gauge.
    for (const char* type : {" counter\n", " info\n", " untyped\n", " unknown\n"})
        EXPECT_EQ(out.find(type), std::string::npos) << type << out;
}

// Files of the three modes in one folder: node_exporter keeps one sample of a series that two
// files carry, so they must have none in common.
TEST(RunMetrics, TheModesShareNoSeries) {
    const CheckedFiles parsed = ParseMetrics({{"bench.prom", RunMetricsText(BenchOnly())},
                                              {"diag.prom", RunMetricsText(DiagOnly())},
                                              {"stress.prom", RunMetricsText(StressOnly())}});
    ASSERT_EQ(parsed.exitCode, 0) << parsed.output;
    const std::size_t diagAt = parsed.output.find("diag.prom: ok"),
                      stressAt = parsed.output.find("stress.prom: ok");
    const std::set<std::string> bench = Series(parsed.output.substr(0, diagAt));
    const std::set<std::string> diag = Series(parsed.output.substr(diagAt, stressAt - diagAt));
    const std::set<std::string> stress = Series(parsed.output.substr(stressAt));
    EXPECT_GT(bench.size(), 20u);
    EXPECT_GT(diag.size(), 4u);
    EXPECT_GT(stress.size(), 6u);
    for (const auto* a : {&bench, &diag, &stress}) {
        for (const auto* b : {&bench, &diag, &stress}) {
            if (a == b) continue;
            for (const std::string& series : *a) EXPECT_EQ(b->count(series), 0u) << series;
        }
    }
    // Only what ran: no scores for a benchmark that ended with an error.
    RunMetrics failedBench;
    failedBench.bench = true;
    const std::string failed = RunMetricsText(failedBench);
    EXPECT_NE(failed.find("\nkestrovia_bench_complete 0\n"), std::string::npos) << failed;
    EXPECT_EQ(failed.find("kestrovia_bench_score"), std::string::npos) << failed;
    EXPECT_EQ(failed.find("kestrovia_stress"), std::string::npos) << failed;
}

// Each metric's label names in a metrics text (samples only), and in the series of the rules'
// test fleet less the labels Prometheus adds (instance, job).
using LabelNames = std::map<std::string, std::set<std::set<std::string>>>;

LabelNames LabelNamesOf(const std::string& text, const std::regex& sample) {
    LabelNames names;
    const std::regex label(R"re(([a-z_]+)=")re");
    for (std::sregex_iterator it(text.begin(), text.end(), sample), end; it != end; ++it) {
        std::set<std::string> keys;
        const std::string labels = (*it)[2];
        for (std::sregex_iterator l(labels.begin(), labels.end(), label); l != end; ++l)
            if ((*l)[1] != "instance" && (*l)[1] != "job") keys.insert((*l)[1]);
        names[(*it)[1]].insert(keys);
    }
    return names;
}

// The shipped rules are tested by promtool over a made-up fleet; that fleet must be made of the
// series this program writes, or the rules pass their test and never fire in production.
TEST(RunMetrics, TheRulesFleetIsMadeOfWhatTheProgramWrites) {
    RunMetrics everything = BenchOnly();
    everything.diag = DiagOnly().diag;
    everything.stress = StressOnly().stress;
    const std::string written = RunMetricsText(everything);
    const LabelNames ours =
        LabelNamesOf(written, std::regex(R"re((?:^|\n)(kestrovia_[a-z_]+)(?:\{([^}]*)\})?)re"));
    std::ifstream file(std::string(KESTROVIA_FIXTURES) + "/../prometheus/kestrovia.rules.test.yml");
    std::stringstream fleet;
    fleet << file.rdbuf();
    const LabelNames theirs =
        LabelNamesOf(fleet.str(), std::regex(R"re(series: '(kestrovia_[a-z_]+)\{([^}]*)\})re"));
    ASSERT_GE(theirs.size(), 5u) << fleet.str();
    for (const auto& [name, keySets] : theirs) {
        ASSERT_TRUE(ours.contains(name)) << name << " is not written:\n" << written;
        for (const auto& keys : keySets)
            EXPECT_TRUE(ours.at(name).contains(keys)) << name << " has other labels:\n" << written;
    }
}

TEST(MetricsText, EscapesAndNumbersReadTheSameInAnyLocale) {
    MetricsText text;
    text.Gauge("x", "help with \\ and\na line feed");
    text.Sample(0.1, {{"title", "say \"hi\" \\ now\nthen"}});
    text.Sample(std::int64_t(-7));
    text.Sample(1e300);
    EXPECT_EQ(text.Text(),
              "# HELP x help with \\\\ and\\na line feed\n"
              "# TYPE x gauge\n"
              "x{title=\"say \\\"hi\\\" \\\\ now\\nthen\"} 0.1\n"
              "x -7\n"
              "x 1e+300\n");
    const CheckedFiles parsed = ParseMetrics({{"x.prom", text.Text()}});
    ASSERT_EQ(parsed.exitCode, 0) << parsed.output;
    ExpectSample(parsed.output, "x{title=\"say \"hi\" \\ now\nthen\"} 0.1");
    EXPECT_EQ(PromtoolCheck(text.Text()).exitCode, 0);
}

// An alert on failed stress runs must not fire for a run that could say nothing (INCOMPLETE: cut
// short, too short, or starved of the processor so that it verified nothing): neither passed nor
// failed.
TEST(RunMetrics, AStressRunThatSaidNothingHasNeitherPassedNorFailed) {
    RunMetrics metrics = StressOnly();
    struct Case {
        const char* what;
        std::uint64_t errors, verified;
        bool cutShort;
        const char* passed;
        const char* failed;
    };
    for (const Case& c : {Case{"starved", 0, 0, false, "0.0", "0.0"},
                          Case{"cut short", 0, 4096, true, "0.0", "0.0"},
                          Case{"an error", 1, 4096, false, "0.0", "1.0"},
                          Case{"passed", 0, 8192, false, "1.0", "0.0"}}) {
        metrics.stress->figures.errors = c.errors;
        metrics.stress->figures.bytesVerified = c.verified;
        metrics.stress->bufferBytes = 4096;
        metrics.stress->bytesCovered = std::min<std::uint64_t>(c.verified, 4096);
        metrics.stress->cutShort = c.cutShort;
        const CheckedFiles parsed = ParseMetrics({{"stress.prom", RunMetricsText(metrics)}});
        ASSERT_EQ(parsed.exitCode, 0) << parsed.output;
        SCOPED_TRACE(c.what);
        ExpectSample(parsed.output, std::string("kestrovia_stress_passed{} ") + c.passed);
        ExpectSample(parsed.output, std::string("kestrovia_stress_failed{} ") + c.failed);
    }
}

// A host name the system gives in bytes that are not UTF-8 would make node_exporter refuse every
// sample of the file: its label, and every other, is made UTF-8 where it is written.
TEST(MetricsText, ALabelThatIsNotUtf8IsMadeValid) {
    RunMetrics metrics = StressOnly();
    metrics.machine.hostName = "web-\xFF\xFE-1";
    metrics.machine.processorName = "CPU \xC3";
    const std::string text = RunMetricsText(metrics);
    EXPECT_NE(text.find("machine=\"web-\xEF\xBF\xBD\xEF\xBF\xBD-1\""), std::string::npos) << text;
    EXPECT_NE(text.find("cpu_model=\"CPU \xEF\xBF\xBD\""), std::string::npos) << text;
    const PromtoolVerdict lint = PromtoolCheck(text);
    EXPECT_EQ(lint.exitCode, 0) << lint.output;
}

}  // namespace
