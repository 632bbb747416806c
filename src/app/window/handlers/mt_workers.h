#pragma once
// The multi-thread tests: one worker class per test, each running the kernel of its single-thread
// twin in a thread of its own, timing it and publishing the result into its slot of MtTotals.
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "bench/workload_records.h"
#include "toolkit/thread.h"

// A text of the benchmark page (TForm1::benchmarkTexts) and the caption of its control, set
// together on the user-interface thread.
template <class Control>
void SetBenchmarkText(std::string& text, Control* control, std::string value) {
    text = std::move(value);
    control->SetCaption(QString::fromStdString(text));
}

// Tells a watcher of the run, if there is one.
template <class Event, class... Args>
void Tell(const Event& event, Args... args) {
    if (event) event(args...);
}

struct MtTest {
    std::shared_ptr<TThread> (*start)();  // a new running instance of the test's worker class
    std::int32_t numerator;
    void (*kernel)();
    void (*series)();  // run after the kernel, inside the timed interval; nullptr for none
};

// The eight tests in run order, built from the workload records' twins; test n publishes into slot
// n of MtTotals. Tests of the driver put small kernels in.
extern std::array<MtTest, MtCount> MtTests;

// Hands the scores' captions and the status line to the user-interface thread. The caller holds
// MtResultsLock and has run FinalScoring.
void QueueScoreCaptions();

// On the user-interface thread: starts an instance of test `slot` at normal priority. The
// benchmark activity lasts until the instance has ended.
std::shared_ptr<TThread> StartMtInstance(int slot);

class first : public TThread {
  protected:
    void Execute() override;
};
class doublle : public TThread {
  protected:
    void Execute() override;
};
class trinity : public TThread {
  protected:
    void Execute() override;
};
class four : public TThread {
  protected:
    void Execute() override;
};
class fives : public TThread {
  protected:
    void Execute() override;
};
class sixs : public TThread {
  protected:
    void Execute() override;
};
class sevens : public TThread {
  protected:
    void Execute() override;
};
// Also computes the final scores when it has published.
class aghts : public TThread {
  protected:
    void Execute() override;
};
