/*
 * Turns the end of a benchmark into a stored record and a fresh tooltip. The constructor registers
 * a handler that finds the recorder through `current`; RunEnded then captures the figures, stamps
 * and saves them, reads the median again without the run just saved, and calls onRun last. All
 * these steps warn through one flag, so the first warning passed on is also the last.
 */
#include "app/results/result_recorder.h"

#include <QString>
#include <cmath>

#include "app/format/wrapped_text.h"
#include "app/program/version.h"
#include "app/results/this_machine.h"
#include "app/window/activity.h"
#include "app/window/form1.h"
#include "bench/benchmark_run.h"
#include "history/compare.h"
#include "history/result_store.h"
#include "sysinfo/effective_clock.h"

namespace {

// The figures of a run as they stand once it has ended; nothing for a run without a final score.
std::optional<history::RunRecord> Capture(const BenchmarkRun& run) {
    // Without a record RunEnded saves nothing, but it still refreshes the tooltip and hands the
    // nullopt to onRun.
    if (!run.multiThreadStarted || !run.scored) return std::nullopt;
    history::RunRecord record;
    record.aluScore = run.aluScore;
    record.fpuScore = run.fpuScore;
    record.mtScore = run.mtScore;
    record.totalScore = run.totalScore;
    record.mtInstances = static_cast<int>(run.mtInstances);
    // A time of 0 or less means none was taken and is stored as absent: 0 gives nullopt, 1250
    // gives 1250.
    const auto time = [](std::int32_t ms) { return ms > 0 ? std::optional(ms) : std::nullopt; };
    for (std::size_t i = 0; i < WorkloadCount; ++i) {
        // The whole-number division picks the group: indexes 0 to GroupSize - 1 take name 0, and
        // index GroupSize is the first to take name 1.
        record.workloads.push_back({std::string(GroupNames[i / GroupSize]),
                                    std::string(WorkloadRecords[i].title),
                                    time(run.singleThreadMs[i]), run.SingleThreadResult(i)});
    }
    // Slots count from 1 and the arrays from 0, so slot 1 goes with multiThreadMs[0] and mt[0].
    for (int slot = 1; slot <= int(GroupSize); ++slot) {
        const std::size_t i = std::size_t(slot - 1);
        record.workloads.push_back({std::string(GroupNames[2]),
                                    std::string(ThreadedRecord(slot).twin->title),
                                    time(run.multiThreadMs[i]), run.mt[i]});
    }
    return record;
}

ResultRecorder* current = nullptr;

}  // namespace

std::string EarlierRunsText(int runs, std::optional<double> median) {
    // One run with a median of 1234.5 reads "Median of 1 earlier run on this machine: 1235":
    // llround rounds halves away from zero, and the plural s is left out for a single run.
    if (runs == 0 || !median) return "No earlier runs on this machine";
    return "Median of " + std::to_string(runs) + " earlier run" + (runs == 1 ? "" : "s") +
           " on this machine: " + std::to_string(std::llround(*median));
}

ResultRecorder::ResultRecorder(TForm1& form, RecorderSettings settings)
    : form_(form), settings_(std::move(settings)), machine_(ThisMachine()) {
    // The handler captures nothing and looks this pointer up at each call, so it does nothing once
    // the pointer is null.
    current = this;
    SetActivityEndedHandler([](Activity ended) {
        if (ended == Activity::Benchmark && current) current->RunEnded();
    });
}

ResultRecorder::~ResultRecorder() {
    SetActivityEndedHandler({});
    current = nullptr;
}

void ResultRecorder::Warn(const std::string& text) {
    if (warned_ || !settings_.warn) return;
    // Set before the callback, so that a warning raised from inside it returns at once. With no
    // callback the flag stays unset.
    warned_ = true;
    settings_.warn(text);
}

void ResultRecorder::ShowEarlierRuns() {
    // Said once at start-up; the program goes on, keeping nothing.
    if (settings_.store.empty() && settings_.save)
        Warn(std::string(history::kNoStorePlace) + "; runs are not saved");
    // 0 means there is no run to leave out, the same value RunEnded passes when nothing was saved.
    ShowEarlierRunsBut(0);
}

void ResultRecorder::ShowEarlierRunsBut(std::int64_t runId) {
    if (settings_.store.empty()) return;
    // One query over this machine's runs: start-up stays quick however long the history grows.
    history::MachineMedian earlier;
    const std::string warning = history::ReadTotalMedian(settings_.store, machine_, runId, earlier);
    // A failed read gets its own text, because "No earlier runs" would be a claim about a history
    // nobody could read.
    const QString text = QString::fromStdString(
        WrappedText(warning.empty() ? EarlierRunsText(earlier.runs, earlier.totalMedian)
                                    : "Earlier runs unknown: the result history cannot be read"));
    if (!warning.empty()) Warn(warning);
    form_.benchmark.totalScoreName->setToolTip(text);
    form_.benchmark.scores[3]->setToolTip(text);
}

// Runs as the activity ends, possibly while an error leaves "RUN": nothing may escape.
void ResultRecorder::RunEnded() {
    try {
        std::optional<history::RunRecord> record =
            Capture(CurrentBenchmarkRun(*form_.benchmarkState));
        std::int64_t saved = 0;
        if (record) {
            record->finishedAt = history::NowUtc();
            record->programVersion =
                std::string(kProgramVersion) + " build " + std::to_string(kProgramBuild);
            record->source = settings_.source;
            record->machine = machine_;
            // Without a positive reading the clock stays unset in the record, so that no false 0
            // MHz is stored.
            if (const double mhz = sysinfo::MachineEffectiveClock().effectiveMhz; mhz > 0)
                record->coreClockMhz = mhz;
            if (settings_.save && !settings_.store.empty()) {
                const auto outcome = history::SaveRun(settings_.store, *record);
                // The id counts after a successful save alone. It keeps the new run out of the
                // median of the runs before it.
                if (outcome.saved) saved = record->id;
                if (!outcome.warning.empty()) Warn(outcome.warning);
            }
        }
        // After the save and before onRun, so that a listener finds the tooltip already up to
        // date.
        ShowEarlierRunsBut(saved);
        if (onRun) onRun(record);
    } catch (const std::exception& error) {
        Warn(std::string("the run was not saved: ") + error.what());
    }
}
