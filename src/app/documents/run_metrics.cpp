/*
 * Builds the metrics text in one pass: first the build, machine and time families, with a sample
 * for each mode, then a block for each mode that has results. A family is opened with Gauge, and
 * the Sample calls after it carry no name of their own, so the order of these calls decides which
 * family a value lands in. Values that were not measured are left out and not written as zero.
 * Stored workload results are matched by their titles to the program's workload records, which
 * supply the stable labels.
 */
#include "app/documents/run_metrics.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "app/format/metrics_text.h"
#include "app/program/version.h"
#include "bench/workload_records.h"
#include "diag/stress_watch.h"

namespace {

// The workload's stable label: its record's id in snake case ("FactorialFormula" is
// "factorial_formula"). Titles such as "Qsort [256kb]" are the window's, kept in the info family.
std::string WorkloadLabel(std::string_view id) {
    // Each capital starts a word of its own, so "ABTest" would become "a_b_test"; the first letter
    // gets no underscore before it. Digits and other characters pass through as they are.
    std::string label;
    for (const char c : id) {
        // The cast is needed because isupper and tolower are undefined for a negative char.
        if (std::isupper(static_cast<unsigned char>(c))) {
            if (!label.empty()) label += '_';
            label += char(std::tolower(static_cast<unsigned char>(c)));
        } else {
            label += c;
        }
    }
    return label;
}

// The pair that identifies a workload in all of its families; group is needed because a
// multi-thread workload shares its workload label with the single-thread record it is the twin of.
struct WorkloadLabels {
    std::string group, workload;
};

// The labels of a stored workload result, told by its group's and row's titles; nullopt for a
// title this program does not have.
std::optional<WorkloadLabels> LabelsOf(const history::WorkloadResult& result) {
    // These titles are compared with what the stored run holds, spelling included. A title changed
    // on one side only would match nothing, and its results would drop out of the metrics.
    const bool alu = result.group == "ALU Speed", fpu = result.group == "FPU Speed";
    for (const WorkloadRecord& record : WorkloadRecords) {
        if ((alu && record.group == WorkloadGroup::Alu) ||
            (fpu && record.group == WorkloadGroup::Fpu)) {
            if (record.title == result.name)
                return WorkloadLabels{alu ? "alu" : "fpu", WorkloadLabel(record.name)};
        } else if (result.group == "MultyThread Speed" && record.twin &&
                   record.twin->title == result.name) {
            // The label comes from the record's own name, not from the twin, so "mt" and "alu"
            // samples of one workload can be joined on the workload label.
            return WorkloadLabels{"mt", WorkloadLabel(record.name)};
        }
    }
    // AddBench skips such a result, so a run stored with other titles still gives its scores.
    return std::nullopt;
}

// Called only when the benchmark mode ran; benchRun may still be empty, when no run was complete.
void AddBench(MetricsText& out, const RunMetrics& metrics) {
    out.Gauge(
        "kestrovia_bench_complete",
        "1 when the benchmark ran to its scores, 0 when it ended with an error (no scores then)");
    out.Sample(std::int64_t(metrics.benchRun ? 1 : 0));
    // Without a complete run the text stops at a 0 here. Scores of 0 would look like measured
    // ones.
    if (!metrics.benchRun) return;
    const history::RunRecord& run = *metrics.benchRun;
    out.Gauge("kestrovia_bench_score",
              "The benchmark's scores: alu, fpu, mt (multi-thread) and total");
    out.Sample(std::int64_t(run.aluScore), {{"score", "alu"}});
    out.Sample(std::int64_t(run.fpuScore), {{"score", "fpu"}});
    out.Sample(std::int64_t(run.mtScore), {{"score", "mt"}});
    out.Sample(std::int64_t(run.totalScore), {{"score", "total"}});
    out.Gauge("kestrovia_bench_mt_instances", "Instances of each multi-thread workload");
    out.Sample(std::int64_t(run.mtInstances));

    // The labels are looked up once, so the families below cover the same workloads in the same
    // order. The pointers lead into the run held by metrics, which outlives this list.
    std::vector<std::pair<WorkloadLabels, const history::WorkloadResult*>> workloads;
    for (const auto& w : run.workloads)
        if (const auto labels = LabelsOf(w)) workloads.emplace_back(*labels, &w);
    const auto labelsOf = [](const WorkloadLabels& l) -> MetricLabels {
        return {{"group", l.group}, {"workload", l.workload}};
    };
    out.Gauge("kestrovia_bench_workload_info",
              "Each workload's group and row title as the window shows them (always 1)");
    // The titles go only into this family. A title that changes then starts a new info series,
    // while the result and duration series keep their labels.
    for (const auto& [labels, w] : workloads) {
        MetricLabels info = labelsOf(labels);
        info.emplace_back("group_title", w->group);
        info.emplace_back("title", w->name);
        out.Sample(std::int64_t(1), info);
    }
    out.Gauge("kestrovia_bench_workload_result",
              "Each workload's result as its panel shows it (higher is faster)");
    for (const auto& [labels, w] : workloads) out.Sample(std::int64_t(w->figure), labelsOf(labels));
    out.Gauge("kestrovia_bench_workload_duration_seconds",
              "Each workload's time (a multi-thread workload: its slowest instance's)");
    // A result without a time gives no sample here, though it has one in the families above.
    // Milliseconds become seconds: 250 gives 0.25.
    for (const auto& [labels, w] : workloads)
        if (w->ms) out.Sample(*w->ms / 1000.0, labelsOf(labels));
}

// Copies the counts as they stand; the passed gauge follows the run's own ok flag and is not
// worked out from the error count.
void AddDiag(MetricsText& out, const DiagnosticCounts& diag) {
    out.Gauge("kestrovia_diag_errors", "Errors the last diagnostic run found over all its passes");
    out.Sample(std::int64_t(diag.errors));
    out.Gauge("kestrovia_diag_passes", "Diagnostic passes done");
    out.Sample(std::int64_t(diag.passes));
    out.Gauge("kestrovia_diag_tests", "Diagnostic tests run in a pass");
    out.Sample(std::int64_t(diag.tests));
    out.Gauge("kestrovia_diag_passed", "1 when every test of every pass said done: Ok");
    out.Sample(std::int64_t(diag.ok ? 1 : 0));
}

void AddStress(MetricsText& out, const StressSummary& stress) {
    out.Gauge("kestrovia_stress_errors",
              "Errors the last stress run found (memory and compute checks)");
    out.Sample(std::uint64_t(stress.figures.errors));
    out.Gauge("kestrovia_stress_verified_bytes",
              "Bytes the last stress run wrote and read back correctly");
    out.Sample(std::uint64_t(stress.figures.bytesVerified));
    out.Gauge("kestrovia_stress_passed", "1 when the stress run said PASS");
    out.Sample(std::int64_t(stress.Passed() ? 1 : 0));
    // Neither passed nor failed is INCOMPLETE: cut short, too short or starved of the processor,
    // which says nothing against the machine.
    out.Gauge("kestrovia_stress_failed",
              "1 when the stress run said FAIL: an error found, or the run could not start");
    out.Sample(std::int64_t(stress.Verdict() == StressVerdict::Fail ? 1 : 0));
    out.Gauge("kestrovia_stress_completed", "1 when the stress run lasted its whole duration");
    // Says nothing of errors: it looks only at whether the run was cut short or could not run, so
    // it can be 1 beside a verdict other than PASS.
    out.Sample(std::int64_t(!stress.cutShort && stress.failure.empty() ? 1 : 0));
    out.Gauge("kestrovia_stress_elapsed_seconds", "How long the stress run lasted");
    out.Sample(stress.figures.elapsed.count());
    out.Gauge("kestrovia_stress_threads", "Threads of the stress run");
    out.Sample(std::int64_t(stress.threads));
    const StressWatch watch = stress.Watch();
    out.Gauge("kestrovia_stress_throttled",
              "1 when the clock stayed well below its start-of-run value for a while");
    out.Sample(std::int64_t(watch.Throttled() ? 1 : 0));
    // The family is left out altogether when no sensor gave a reading, since a 0 would read as a
    // real temperature.
    if (watch.hottestCelsius) {
        out.Gauge("kestrovia_stress_highest_temperature_celsius",
                  "The hottest sensor's highest reading during the stress run");
        out.Sample(*watch.hottestCelsius);
    }
}

// The `mode` label values of a file: what ran, or "report" for neither.
std::vector<std::string> MetricsModes(const RunMetrics& metrics) {
    // Never empty: "report" stands in when nothing ran, so the build, machine and time families
    // have at least one sample. A file with bench and stress gets two samples in each of them.
    std::vector<std::string> modes;
    if (metrics.bench) modes.emplace_back("bench");
    if (metrics.diag) modes.emplace_back("diag");
    if (metrics.stress) modes.emplace_back("stress");
    if (modes.empty()) modes.emplace_back("report");
    return modes;
}

}  // namespace

std::string RunMetricsText(const RunMetrics& metrics) {
    MetricsText out;
    // One sample per mode, so that the files of several modes in one folder share no series.
    const std::vector<std::string> modes = MetricsModes(metrics);
    out.Gauge("kestrovia_build_info",
              "The program that wrote a mode's figures: its version and build (always 1)");
    for (const std::string& mode : modes)
        out.Sample(std::int64_t(1), {{"mode", mode},
                                     {"version", std::string(kProgramVersion)},
                                     {"build", std::to_string(kProgramBuild)}});
    // Rules join on it to compare machines of one processor model (kestrovia.rules.yml).
    out.Gauge("kestrovia_machine_info",
              "The machine measured: its processor model and host name (always 1)");
    for (const std::string& mode : modes)
        out.Sample(std::int64_t(1), {{"mode", mode},
                                     {"cpu_model", metrics.machine.processorName},
                                     {"machine", metrics.machine.hostName}});
    // The modes of one file share a single end time, as RunMetrics holds only one.
    out.Gauge("kestrovia_run_timestamp_seconds",
              "When the mode's last run ended, in seconds since the epoch");
    for (const std::string& mode : modes) out.Sample(metrics.finishedAt, {{"mode", mode}});
    // The flag is tested and not benchRun, so a benchmark that ended with an error still reports
    // its 0 for complete.
    if (metrics.bench) AddBench(out, metrics);
    if (metrics.diag) AddDiag(out, *metrics.diag);
    if (metrics.stress) AddStress(out, *metrics.stress);
    return out.Text();
}

double SecondsSinceEpoch() {
    using namespace std::chrono;
    // Rounded to whole milliseconds: 12.3456 s becomes 12345.6, then 12346, then 12.346.
    return std::round(duration<double>(system_clock::now().time_since_epoch()).count() * 1000) /
           1000;
}
