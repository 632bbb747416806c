#include "app/results/result_recorder.h"

#include <QString>

#include <cmath>
#include <mutex>

#include "app/window/activity.h"
#include "app/cli/command_line.h"
#include "app/output/wrapped_text.h"
#include "app/window/form1.h"
#include "app/headless/page_rows.h"
#include "app/results/this_machine.h"
#include "bench/mt_instances.h"
#include "bench/mt_results.h"
#include "bench/run_times.h"
#include "bench/scores.h"
#include "history/compare.h"
#include "history/result_store.h"

namespace {

// The figures of a run as they stand once it has ended; nothing for a run without a final score.
std::optional<history::RunRecord> Capture(const TForm1& form) {
    history::RunRecord record;
    RunTimes times;
    std::array<std::int32_t, 8> mtTotals{};
    {
        const std::lock_guard<std::mutex> held(MtResultsLock);
        times = CurrentRunTimes;
        mtTotals = MtTotals;
        record.aluScore = AluScore;
        record.fpuScore = FpuScore;
        record.mtScore = MtScore;
        record.totalScore = TotalScore;
    }
    if (!times.multiThreadStarted || times.finalScorings == 0) return std::nullopt;
    record.mtInstances = static_cast<int>(LatestRunMtInstances());
    const std::array<const std::array<std::int32_t, 8>*, 3> figures{&AluResults, &FpuResults, &mtTotals};
    for (std::size_t g = 0; g < BenchmarkGroups.size(); ++g) {
        const std::string group(BenchmarkGroups[g].key);
        const std::vector<PageRow> rows = ReadRows(form, BenchmarkGroups[g].rows);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::int32_t ms = g < 2 ? times.singleThreadMs[g * 8 + i] : times.multiThreadMs[i];
            record.workloads.push_back({group, rows[i].label, ms > 0 ? std::optional(ms) : std::nullopt,
                                        (*figures[g])[i]});
        }
    }
    return record;
}

ResultRecorder* current = nullptr;

}  // namespace

std::string EarlierRunsText(int runs, std::optional<double> median) {
    if (runs == 0 || !median) return "No earlier runs on this machine";
    return "Median of " + std::to_string(runs) + " earlier run" + (runs == 1 ? "" : "s") +
           " on this machine: " + std::to_string(std::llround(*median));
}

ResultRecorder::ResultRecorder(TForm1& form, RecorderSettings settings)
    : form_(form), settings_(std::move(settings)), machine_(ThisMachine()) {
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
    warned_ = true;
    settings_.warn(text);
}

void ResultRecorder::ShowEarlierRuns() { ShowEarlierRunsBut(0); }

void ResultRecorder::ShowEarlierRunsBut(std::int64_t runId) {
    if (settings_.store.empty()) return;
    auto loaded = history::LoadRuns(settings_.store);
    std::erase_if(loaded.runs, [runId](const history::RunRecord& run) { return run.id == runId; });
    const auto earlier = history::TotalMedianOn(loaded.runs, machine_);
    const QString text = QString::fromStdString(
        WrappedText(loaded.warning.empty() ? EarlierRunsText(earlier.runs, earlier.totalMedian)
                                           : "Earlier runs unknown: the result history cannot be read"));
    if (!loaded.warning.empty()) Warn(loaded.warning);
    form_.Label("Label55")->setToolTip(text);
    form_.Label("Label59")->setToolTip(text);
}

// Runs as the activity ends, possibly while an error leaves "RUN": nothing may escape.
void ResultRecorder::RunEnded() {
    try {
        std::optional<history::RunRecord> record = Capture(form_);
        std::int64_t saved = 0;
        if (record) {
            record->finishedAt = history::NowUtc();
            record->programVersion = std::string(kProgramVersion) + " build " + std::to_string(kProgramBuild);
            record->source = settings_.source;
            record->machine = machine_;
            if (settings_.save && !settings_.store.empty()) {
                const auto outcome = history::SaveRun(settings_.store, *record);
                if (outcome.saved) saved = record->id;
                if (!outcome.warning.empty()) Warn(outcome.warning);
            }
        }
        ShowEarlierRunsBut(saved);
        if (onRun) onRun(record);
    } catch (const std::exception& error) {
        Warn(std::string("the run was not saved: ") + error.what());
    }
}
