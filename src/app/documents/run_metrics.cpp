#include "app/documents/run_metrics.h"

#include <chrono>
#include <cmath>

#include "app/format/openmetrics_text.h"
#include "app/program/version.h"
#include "diag/stress_watch.h"

namespace {

using Type = OpenMetricsText::Type;

void AddBench(OpenMetricsText& out, const RunMetrics& metrics) {
    out.Family(
        "kestrovia_bench_complete", Type::Gauge,
        "1 when the benchmark ran to its scores, 0 when it ended with an error (no scores then)");
    out.Sample(std::int64_t(metrics.benchRun ? 1 : 0));
    if (!metrics.benchRun) return;
    const history::RunRecord& run = *metrics.benchRun;
    out.Family("kestrovia_score", Type::Gauge,
               "The benchmark's scores: alu, fpu, mt (multi-thread) and total");
    out.Sample(std::int64_t(run.aluScore), {{"group", "alu"}});
    out.Sample(std::int64_t(run.fpuScore), {{"group", "fpu"}});
    out.Sample(std::int64_t(run.mtScore), {{"group", "mt"}});
    out.Sample(std::int64_t(run.totalScore), {{"group", "total"}});
    out.Family("kestrovia_bench_mt_instances", Type::Gauge,
               "Instances of each multi-thread workload");
    out.Sample(std::int64_t(run.mtInstances));
    out.Family("kestrovia_workload_result", Type::Gauge,
               "Each workload's result as its panel shows it (higher is faster)");
    for (const auto& w : run.workloads)
        out.Sample(std::int64_t(w.figure), {{"group", w.group}, {"workload", w.name}});
    out.Family("kestrovia_workload_duration_seconds", Type::Gauge,
               "Each workload's time (a multi-thread workload: its slowest instance's)", "seconds");
    for (const auto& w : run.workloads)
        if (w.ms) out.Sample(*w.ms / 1000.0, {{"group", w.group}, {"workload", w.name}});
}

void AddDiag(OpenMetricsText& out, const DiagnosticCounts& diag) {
    out.Family("kestrovia_diag_errors", Type::Counter,
               "Errors the diagnostic found over all its passes");
    out.Sample(std::int64_t(diag.errors));
    out.Family("kestrovia_diag_passes", Type::Gauge, "Diagnostic passes done");
    out.Sample(std::int64_t(diag.passes));
    out.Family("kestrovia_diag_tests", Type::Gauge, "Diagnostic tests run in a pass");
    out.Sample(std::int64_t(diag.tests));
    out.Family("kestrovia_diag_passed", Type::Gauge,
               "1 when every test of every pass said done: Ok");
    out.Sample(std::int64_t(diag.ok ? 1 : 0));
}

void AddStress(OpenMetricsText& out, const StressSummary& stress) {
    out.Family("kestrovia_stress_errors", Type::Counter,
               "Errors the stress run found (memory and compute checks)");
    out.Sample(std::uint64_t(stress.figures.errors));
    out.Family("kestrovia_stress_verified_bytes", Type::Counter,
               "Bytes written and read back correctly", "bytes");
    out.Sample(std::uint64_t(stress.figures.bytesVerified));
    out.Family("kestrovia_stress_passed", Type::Gauge, "1 when the stress run said PASS");
    out.Sample(std::int64_t(stress.Passed() ? 1 : 0));
    out.Family("kestrovia_stress_completed", Type::Gauge,
               "1 when the stress run lasted its whole duration");
    out.Sample(std::int64_t(!stress.cutShort && stress.failure.empty() ? 1 : 0));
    out.Family("kestrovia_stress_elapsed_seconds", Type::Gauge, "How long the stress run lasted",
               "seconds");
    out.Sample(stress.figures.elapsed.count());
    out.Family("kestrovia_stress_threads", Type::Gauge, "Threads of the stress run");
    out.Sample(std::int64_t(stress.threads));
    const StressWatch watch = SummariseWatch(stress.timeline);
    out.Family("kestrovia_stress_throttled", Type::Gauge,
               "1 when the clock stayed well below its start-of-run value for a while");
    out.Sample(std::int64_t(watch.Throttled() ? 1 : 0));
    if (watch.hottestCelsius) {
        out.Family("kestrovia_stress_highest_temperature_celsius", Type::Gauge,
                   "The hottest sensor's highest reading during the stress run", "celsius");
        out.Sample(*watch.hottestCelsius);
    }
}

}  // namespace

std::string RunMetricsText(const RunMetrics& metrics) {
    OpenMetricsText out;
    out.Family("kestrovia_build", Type::Info, "The program that wrote these figures");
    out.Sample(std::int64_t(1), {{"version", std::string(kProgramVersion)},
                                 {"build", std::to_string(kProgramBuild)}});
    out.Family("kestrovia_run_timestamp_seconds", Type::Gauge,
               "When the run ended, in seconds since the epoch", "seconds");
    out.Sample(metrics.finishedAt);
    if (metrics.bench) AddBench(out, metrics);
    if (metrics.diag) AddDiag(out, *metrics.diag);
    if (metrics.stress) AddStress(out, *metrics.stress);
    return out.Text();
}

double SecondsSinceEpoch() {
    using namespace std::chrono;
    return std::round(duration<double>(system_clock::now().time_since_epoch()).count() * 1000) /
           1000;
}
