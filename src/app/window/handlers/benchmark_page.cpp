// "RUN": the sixteen single-thread tests on the user-interface thread, then the eight multi-thread
// tests on worker threads, whose last instances compute the final scores.
#include <QString>
#include <mutex>

#include "app/window/activity.h"
#include "app/window/form1.h"
#include "app/window/handlers/mt_workers.h"
#include "bench/benchmark_state.h"
#include "bench/int_division.h"
#include "bench/mt_instances.h"
#include "bench/run_times.h"
#include "bench/scores.h"
#include "bench/single_thread_tests.h"
#include "platform/priority.h"
#include "platform/processors.h"
#include "toolkit/application.h"

namespace {

void ResetCaptions(TForm1& form) {
    for (TPanel* panel : form.benchmark.results) panel->SetCaption("0");
    for (TPanel* panel : form.benchmark.threaded) panel->SetCaption("0");
    for (TLabel* score : form.benchmark.scores) score->SetCaption("0");
    SetBenchmarkText(form.benchmarkTexts.status, form.frame.status, kRunningStatus);
}

// Runs one group of eight tests (the first or the second half of the table) and returns its score.
std::int32_t RunGroup(TForm1& form, std::size_t first,
                      std::array<std::int32_t, GroupSize>& results) {
    for (std::size_t i = 0; i < results.size(); ++i) {
        const SingleThreadTest& test = SingleThreadTests[first + i];
        Tell(form.BenchmarkWatch.workloadStarted, first + i);
        const std::int32_t elapsed = test.workload();
        form.benchmarkState->times.singleThreadMs[first + i] = elapsed;
        results[i] = IntDiv(test.numerator, elapsed);  // 0 ms ends the run here
        form.benchmark.results[first + i]->SetCaption(QString::number(results[i]));
        Tell(form.BenchmarkWatch.workloadDone, first + i, results[i]);
        Application->ProcessMessages();
    }
    return ScoreOf(results);
}

void SetScore(const BenchmarkState& state, std::int32_t& score, std::int32_t value) {
    // The workers' final scoring reads the score under this lock.
    const std::lock_guard<std::mutex> held(state.MtResultsLock);
    score = value;
}

// Starts instance k of a test and shows the count caption.
std::shared_ptr<TThread> StartInstance(TForm1& form, int slot, unsigned caption) {
    auto instance = StartMtInstance(form.benchmarkState, slot);
    form.benchmark.threaded.at(std::size_t(slot - 1))->SetCaption(QString::number(caption));
    return instance;
}

void RunMultiThreadPhase(TForm1& form) {
    platform::SetPriorityClass(platform::PriorityClass::Normal);
    platform::SetThreadPriority(platform::ThreadPriority::Normal);
    BenchmarkState& state = *form.benchmarkState;
    {
        const std::lock_guard<std::mutex> held(state.MtResultsLock);
        state.MtTotals.fill(0);
        state.MtScore = 0;
    }
    form.benchmark.threaded[0]->SetCaption("");
    Application->ProcessMessages();

    // Two, or four on exactly four processors, unless the command line asked for a count.
    const unsigned instances = MtInstancesForRun(state, GetProcessorCount());
    // Tests 1 to 7 wait for the instance started last (and only for that one).
    for (int slot = 1; slot <= 7; ++slot) {
        std::shared_ptr<TThread> last;
        Tell(form.BenchmarkWatch.workloadStarted, WorkloadCount + std::size_t(slot - 1));
        for (unsigned k = 1; k <= instances; ++k) {
            last = StartInstance(form, slot, k);
            // The first test names the thread count at every second instance and at its last.
            if (slot == 1 && (k % 2 == 0 || k == instances)) {
                SetBenchmarkText(form.benchmarkTexts.mtScoreName,
                                 form.benchmark.multiThreadScoreName, MtScoreName(k));
            }
            Application->ProcessMessages();
        }
        last->WaitFor();
    }
    // The "Prime" instances score when they end; the handler does not wait for them. Their count
    // captions go 1, 2 and over again.
    Tell(form.BenchmarkWatch.workloadStarted, WorkloadCount + 7);
    for (unsigned k = 1; k <= instances; ++k) {
        StartInstance(form, 8, (k - 1) % 2 + 1);
        Application->ProcessMessages();
    }
}

}  // namespace

void TForm1::Button1Click() {
    // One long-running action at a time, the previous run's worker instances included.
    if (RefusedWhileBusy()) return;
    const ActivityScope run(Activity::Benchmark);

    BenchmarkState& state = *benchmarkState;
    ResetCaptions(*this);
    BeginRunTimes(state);
    Application->ProcessMessages();

    SetScore(state, state.AluScore, RunGroup(*this, 0, state.AluResults));
    SetBenchmarkText(benchmarkTexts.groupCaptions[0], benchmark.alu,
                     GroupCaption(0, state.AluScore));
    Tell(BenchmarkWatch.groupScored, std::size_t(0));
    Application->ProcessMessages();
    SetScore(state, state.FpuScore, RunGroup(*this, GroupSize, state.FpuResults));
    SetBenchmarkText(benchmarkTexts.groupCaptions[1], benchmark.fpu,
                     GroupCaption(1, state.FpuScore));
    Tell(BenchmarkWatch.groupScored, std::size_t(1));

    state.times.multiThreadStarted = true;
    RunMultiThreadPhase(*this);
}
