/*
 * Runs the multi-thread tests on worker threads and brings their results back to the window.
 * StartMtInstance starts the worker class that MtTests names for a slot; its Execute passes the
 * slot number to MtWorker::Run, which times the kernel and publishes into the shared
 * BenchmarkState. Captions, scores and the end of the activity are queued for the user-interface
 * thread. Slots count from 1, the arrays behind them from 0.
 */
#include "app/window/handlers/mt_workers.h"

#include <string>

#include "app/window/activity.h"
#include "app/window/queued_caption.h"
#include "bench/final_scoring.h"
#include "bench/mt_results.h"
#include "bench/workload_records.h"
#include "platform/tick.h"
#include "platform/x87.h"

namespace {
template <class Worker>
std::shared_ptr<TThread> StartWorker(std::shared_ptr<BenchmarkState> state) {
    // Moving the pointer on gives the worker its own share in the run's state.
    return TThread::Start<Worker>(std::move(state));
}

// The kernel is the threaded record's own, while the numerator and the choice of a sweep series
// come from its single-thread twin.
template <class Worker>
MtTest FromRecord(int slot) {
    const WorkloadRecord& record = ThreadedRecord(slot);
    return {StartWorker<Worker>, record.twin->numerator, record.kernel,
            record.twin->sweeps ? SweepSeries(record.sweep) : nullptr};
}

}  // namespace

void QueueScoreCaptions(const BenchmarkState& state) {
    // Copied while the caller still holds the lock; the queued function runs later, when the state
    // may have changed.
    const std::array<std::int32_t, 4> scores{state.AluScore, state.FpuScore, state.MtScore,
                                             state.TotalScore};
    TThread::Queue([scores] {
        // The window may have gone by the time the queue is served.
        if (!Form1) return;
        TForm1& f = *Form1;
        SetBenchmarkText(f.benchmarkTexts.groupCaptions[2], f.benchmark.multiThread,
                         GroupCaption(2, scores[2]));
        for (std::size_t i = 0; i < scores.size(); ++i)
            f.benchmark.scores[i]->SetCaption(QString::number(scores[i]));
        SetBenchmarkText(f.benchmarkTexts.status, f.frame.status, ScoredStatus(scores[3]));
        Tell(f.BenchmarkWatch.groupScored, std::size_t(2));
    });
}

void MtWorker::Run(int slot, bool scores) {
    // A new thread inherits its creator's control word; the workloads are defined in extended
    // precision with rounding to nearest, whatever the creator had.
    platform::SetFpuControlWord(platform::DefaultFpuControlWord);
    const MtTest& test = MtTests.at(static_cast<std::size_t>(slot - 1));
    const std::uint32_t start = platform::GetTickCount();
    test.kernel();
    if (test.series) test.series();
    {
        // The returned lock lives to the end of this block, so no other instance can publish
        // between this result and the scoring that reads it.
        const auto held =
            PublishMtResult(*state_, slot, test.numerator, start, [slot](std::int32_t total) {
                QueueCaption(
                    [slot](TForm1& f) { return f.benchmark.threaded.at(std::size_t(slot - 1)); },
                    std::to_string(total));
            });
        if (scores && held.owns_lock()) {
            FinalScoring(*state_);
            QueueScoreCaptions(*state_);
        }
    }
    // The last act: the run is over only when its last instance has ended.
    TThread::Queue(ReleaseActivity);
}

// The slot given here picks the record and must equal the one the class passes to Run, or a
// kernel's result would land in another test's slot.
std::array<MtTest, 8> MtTests{{
    FromRecord<first>(1),
    FromRecord<doublle>(2),
    FromRecord<trinity>(3),
    FromRecord<four>(4),
    FromRecord<fives>(5),
    FromRecord<sixs>(6),
    FromRecord<sevens>(7),
    FromRecord<aghts>(8),
}};

std::shared_ptr<TThread> StartMtInstance(const std::shared_ptr<BenchmarkState>& state, int slot) {
    auto instance = MtTests.at(static_cast<std::size_t>(slot - 1)).start(state);
    instance->SetPriority(platform::ThreadPriority::Normal);
    // Holding after the start is early enough: the matching release is queued to this same thread,
    // so it cannot run before this function returns, however short the kernel.
    HoldActivity(Activity::Benchmark);
    return instance;
}

void first::Execute() {
    Run(1, false);
}
void doublle::Execute() {
    Run(2, false);
}
void trinity::Execute() {
    Run(3, false);
}
void four::Execute() {
    Run(4, false);
}
void fives::Execute() {
    Run(5, false);
}
void sixs::Execute() {
    Run(6, false);
}
void sevens::Execute() {
    Run(7, false);
}
void aghts::Execute() {
    Run(8, true);
}
