// "RUN": the sixteen single-thread tests on the user-interface thread, then the eight multi-thread
// tests on worker threads, whose last instances compute the final scores.
#include <QString>

#include <mutex>
#include <span>

#include "app/activity.h"
#include "app/form1.h"
#include "bench/int_division.h"
#include "bench/mt_instances.h"
#include "bench/mt_results.h"
#include "bench/mt_workers.h"
#include "bench/scores.h"
#include "bench/single_thread_tests.h"
#include "platform/priority.h"
#include "sysinfo/processor_identification.h"
#include "toolkit/application.h"

namespace {

void ResetCaptions(TForm1& form) {
    for (int n = 25; n <= 49; ++n)
        if (n != 41) form.Panel("Panel" + std::to_string(n))->SetCaption("0");
    for (int n = 56; n <= 59; ++n) form.Label("Label" + std::to_string(n))->SetCaption("0");
    form.Label("Label25")->SetCaption("Wait some minuts, don't move mouse or do something more...");
}

// Runs one group of eight tests and returns its score.
std::int32_t RunGroup(TForm1& form, std::span<const SingleThreadTest> tests,
                      std::array<std::int32_t, 8>& results) {
    for (std::size_t i = 0; i < results.size(); ++i) {
        const std::int32_t elapsed = tests[i].workload();
        results[i] = IntDiv(tests[i].numerator, elapsed);  // 0 ms ends the run here
        form.Panel(tests[i].panel)->SetCaption(QString::number(results[i]));
        Application->ProcessMessages();
    }
    return ScoreOf(results);
}

void SetScore(std::int32_t& score, std::int32_t value) {
    // The workers' final scoring reads the score under this lock.
    const std::lock_guard<std::mutex> held(MtResultsLock);
    score = value;
}

// Starts instance k of a test and shows the count caption.
std::shared_ptr<TThread> StartInstance(TForm1& form, int slot, unsigned caption) {
    auto instance = StartMtInstance(slot);
    form.Panel(MtResultPanel(slot))->SetCaption(QString::number(caption));
    return instance;
}

void RunMultiThreadPhase(TForm1& form) {
    platform::SetPriorityClass(platform::PriorityClass::Normal);
    platform::SetThreadPriority(platform::ThreadPriority::Normal);
    {
        const std::lock_guard<std::mutex> held(MtResultsLock);
        MtTotals.fill(0);
        MtScore = 0;
    }
    form.Panel("Panel42")->SetCaption("");
    Application->ProcessMessages();

    // Two, or four on exactly four processors, unless the command line asked for a count.
    const unsigned instances = MtInstancesForRun(GetProcessorCount());
    // Tests 1 to 7 wait for the instance started last (and only for that one).
    for (int slot = 1; slot <= 7; ++slot) {
        std::shared_ptr<TThread> last;
        for (unsigned k = 1; k <= instances; ++k) {
            last = StartInstance(form, slot, k);
            // The first test names the thread count at every second instance and at its last.
            if (slot == 1 && (k % 2 == 0 || k == instances)) {
                form.Label("Label54")->SetCaption("MT Score " + QString::number(k) + "T:");
            }
            Application->ProcessMessages();
        }
        last->WaitFor();
    }
    // The "Prime" instances score when they end; the handler does not wait for them. Their count
    // captions go 1, 2 and over again.
    for (unsigned k = 1; k <= instances; ++k) {
        StartInstance(form, 8, (k - 1) % 2 + 1);
        Application->ProcessMessages();
    }
}

}  // namespace

void TForm1::Button1Click() {
    // One long-running action at a time, the previous run's worker instances included.
    if (CurrentActivity() != Activity::None) return;
    const ActivityScope run(Activity::Benchmark);

    ResetCaptions(*this);
    Application->ProcessMessages();

    const std::span<const SingleThreadTest> tests(SingleThreadTests);
    SetScore(AluScore, RunGroup(*this, tests.first(8), AluResults));
    GroupBox("GroupBox1")->SetCaption("ALU Speed: " + QString::number(AluScore) + " Mark");
    Application->ProcessMessages();
    SetScore(FpuScore, RunGroup(*this, tests.last(8), FpuResults));
    GroupBox("GroupBox2")->SetCaption("FPU Speed: " + QString::number(FpuScore) + " Mark");

    RunMultiThreadPhase(*this);
}
