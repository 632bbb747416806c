// "RUN": the sixteen single-thread tests on the user-interface thread, then the eight multi-thread
// tests on worker threads, whose last instances compute the final scores.
#include <QString>

#include <mutex>
#include <span>

#include "app/activity.h"
#include "app/form1.h"
#include "bench/int_division.h"
#include "bench/mt_results.h"
#include "bench/mt_workers.h"
#include "bench/run_times.h"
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

// Runs one group of eight tests and returns its score; their times go to `ms`.
std::int32_t RunGroup(TForm1& form, std::span<const SingleThreadTest> tests,
                      std::array<std::int32_t, 8>& results, std::span<std::int32_t> ms) {
    for (std::size_t i = 0; i < results.size(); ++i) {
        const std::int32_t elapsed = tests[i].workload();
        ms[i] = elapsed;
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

// Starts two instances of a test, showing a count caption after each; returns the second.
std::shared_ptr<TThread> StartTwo(TForm1& form, int slot, const char* firstCount,
                                  const char* secondCount, const char* threadsLabel) {
    TPanel* panel = form.Panel(MtResultPanel(slot));
    StartMtInstance(slot);
    panel->SetCaption(firstCount);
    Application->ProcessMessages();
    auto last = StartMtInstance(slot);
    panel->SetCaption(secondCount);
    if (threadsLabel) form.Label("Label54")->SetCaption(threadsLabel);
    Application->ProcessMessages();
    return last;
}

bool FourProcessors() { return GetProcessorCount() == 4; }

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

    CurrentRunTimes.instances = FourProcessors() ? 4 : 2;
    // Tests 1 to 7 wait for the instance started last (and only for that one).
    for (int slot = 1; slot <= 7; ++slot) {
        const bool firstTest = slot == 1;
        auto last = StartTwo(form, slot, "1", "2", firstTest ? "MT Score 2T:" : nullptr);
        if (FourProcessors()) last = StartTwo(form, slot, "3", "4", firstTest ? "MT Score 4T:" : nullptr);
        last->WaitFor();
    }
    // The "Prime" instances score when they end; the handler does not wait for them.
    StartTwo(form, 8, "1", "2", nullptr);
    if (FourProcessors()) StartTwo(form, 8, "1", "2", nullptr);
}

}  // namespace

void TForm1::Button1Click() {
    // One long-running action at a time, the previous run's worker instances included.
    if (CurrentActivity() != Activity::None) return;
    const ActivityScope run(Activity::Benchmark);

    ResetCaptions(*this);
    BeginRunTimes();
    Application->ProcessMessages();

    const std::span<const SingleThreadTest> tests(SingleThreadTests);
    const std::span<std::int32_t> ms(CurrentRunTimes.singleThreadMs);
    SetScore(AluScore, RunGroup(*this, tests.first(8), AluResults, ms.first(8)));
    GroupBox("GroupBox1")->SetCaption("ALU Speed: " + QString::number(AluScore) + " Mark");
    Application->ProcessMessages();
    SetScore(FpuScore, RunGroup(*this, tests.last(8), FpuResults, ms.last(8)));
    GroupBox("GroupBox2")->SetCaption("FPU Speed: " + QString::number(FpuScore) + " Mark");

    CurrentRunTimes.multiThreadStarted = true;
    RunMultiThreadPhase(*this);
}
