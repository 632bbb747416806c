// --metrics' OpenMetrics text, read back by a real parser (prometheus_client's, from Debian): the
// families and samples an operator's alerts use, label values with characters that need escapes,
// and the parser's refusal of text that breaks the format.
#include "app/documents/run_metrics.h"

#include <gtest/gtest.h>

#include <string>

#include "app/format/openmetrics_text.h"
#include "support/history_records.h"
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

RunMetrics AllOfThem() {
    RunMetrics metrics;
    metrics.finishedAt = 1765900000.125;
    metrics.bench = true;
    metrics.benchRun = history_records::SampleRun(5000);
    metrics.benchRun->workloads.push_back({"ALU Speed", "say \"hi\" \\ now\nthen", 12, 34});
    metrics.diag = DiagnosticCounts{3, 8, 2, false};
    metrics.stress = FailedStress();
    return metrics;
}

void ExpectSample(const std::string& output, const std::string& sample) {
    EXPECT_NE(output.find("\n  " + sample + "\n"), std::string::npos) << sample << " in\n"
                                                                      << output;
}

TEST(RunMetrics, ParsedBackWithEveryFigure) {
    const CheckedFiles parsed = ParseOpenMetrics({{"all.prom", RunMetricsText(AllOfThem())}});
    ASSERT_EQ(parsed.exitCode, 0) << parsed.output;
    const std::string& out = parsed.output;
    ExpectSample(out, "kestrovia_build_info{build=\"8\",version=\"1.0.0\"} 1");
    ExpectSample(out, "kestrovia_run_timestamp_seconds{} 1765900000.125");
    ExpectSample(out, "family kestrovia_run_timestamp_seconds gauge seconds");
    ExpectSample(out, "kestrovia_bench_complete{} 1");
    ExpectSample(out, "kestrovia_score{group=\"alu\"} 10000");
    ExpectSample(out, "kestrovia_score{group=\"fpu\"} 15000");
    ExpectSample(out, "kestrovia_score{group=\"mt\"} 20000");
    ExpectSample(out, "kestrovia_score{group=\"total\"} 5000");
    ExpectSample(
        out, "kestrovia_workload_result{group=\"ALU Speed\",workload=\"Fibonachi digits\"} 10000");
    ExpectSample(
        out,
        "kestrovia_workload_duration_seconds{group=\"ALU Speed\",workload=\"Fibonachi digits\"} 3");
    // A multi-thread workload without a time has a result but no duration.
    ExpectSample(out,
                 "kestrovia_workload_result{group=\"MultyThread Speed\",workload=\"Prime\"} 20000");
    EXPECT_EQ(out.find("kestrovia_workload_duration_seconds{group=\"MultyThread Speed\""),
              std::string::npos)
        << out;
    // Quote, backslash and line feed survive the escapes.
    ExpectSample(
        out,
        "kestrovia_workload_result{group=\"ALU Speed\",workload=\"say \"hi\" \\ now\nthen\"} 34");
    ExpectSample(out, "family kestrovia_diag_errors counter -");
    ExpectSample(out, "kestrovia_diag_errors_total{} 2");
    ExpectSample(out, "kestrovia_diag_passed{} 0");
    ExpectSample(out, "family kestrovia_stress_errors counter -");
    ExpectSample(out, "kestrovia_stress_errors_total{} 3");
    ExpectSample(out, "family kestrovia_stress_verified_bytes counter bytes");
    ExpectSample(out, "kestrovia_stress_verified_bytes_total{} 12345678901234");
    ExpectSample(out, "kestrovia_stress_passed{} 0");
    ExpectSample(out, "kestrovia_stress_elapsed_seconds{} 2");
}

// Only the parts of the run that ran: a benchmark that ended with an error says so and has no
// scores; a stress run alone has no benchmark or diagnostic families.
TEST(RunMetrics, OnlyWhatRan) {
    RunMetrics failedBench;
    failedBench.bench = true;
    RunMetrics stressOnly;
    stressOnly.stress = FailedStress();
    const CheckedFiles parsed = ParseOpenMetrics(
        {{"bench.prom", RunMetricsText(failedBench)}, {"stress.prom", RunMetricsText(stressOnly)}});
    ASSERT_EQ(parsed.exitCode, 0) << parsed.output;
    const std::string bench = parsed.output.substr(0, parsed.output.find("stress.prom: ok"));
    const std::string stress = parsed.output.substr(parsed.output.find("stress.prom: ok"));
    ExpectSample(bench, "kestrovia_bench_complete{} 0");
    EXPECT_EQ(bench.find("kestrovia_score"), std::string::npos) << bench;
    EXPECT_EQ(bench.find("kestrovia_stress"), std::string::npos) << bench;
    ExpectSample(stress, "kestrovia_stress_errors_total{} 3");
    EXPECT_EQ(stress.find("kestrovia_bench"), std::string::npos) << stress;
    EXPECT_EQ(stress.find("kestrovia_diag"), std::string::npos) << stress;
}

// The parser is strict: the checks above would notice a writer that broke the format.
TEST(RunMetrics, TheParserRefusesBrokenText) {
    const std::string good = RunMetricsText(AllOfThem());
    std::string noEof = good.substr(0, good.size() - std::string("# EOF\n").size());
    std::string counterWithoutTotal = good;
    counterWithoutTotal.replace(counterWithoutTotal.find("kestrovia_stress_errors_total"),
                                std::string("kestrovia_stress_errors_total").size(),
                                "kestrovia_stress_errors");
    OpenMetricsText unitMismatch;
    unitMismatch.Family("kestrovia_elapsed", OpenMetricsText::Type::Gauge, "no unit suffix",
                        "seconds");
    unitMismatch.Sample(1.0);
    const CheckedFiles parsed = ParseOpenMetrics({{"good.prom", good},
                                                  {"no-eof.prom", noEof},
                                                  {"counter.prom", counterWithoutTotal},
                                                  {"unit.prom", unitMismatch.Text()}});
    EXPECT_EQ(parsed.exitCode, 1) << parsed.output;
    EXPECT_EQ(parsed.Verdict("good.prom"), "ok") << parsed.output;
    for (const char* broken : {"no-eof.prom", "counter.prom", "unit.prom"})
        EXPECT_TRUE(parsed.Verdict(broken).starts_with("invalid")) << broken << "\n"
                                                                   << parsed.output;
}

TEST(OpenMetricsText, NumbersReadTheSameInAnyLocale) {
    OpenMetricsText text;
    text.Family("x", OpenMetricsText::Type::Gauge, "help with \\ and\na line feed");
    text.Sample(0.1);
    text.Sample(std::int64_t(-7));
    text.Sample(1e300);
    EXPECT_EQ(text.Text(),
              "# TYPE x gauge\n"
              "# HELP x help with \\\\ and\\na line feed\n"
              "x 0.1\n"
              "x -7\n"
              "x 1e+300\n"
              "# EOF\n");
}

}  // namespace
