#pragma once
// The multi-thread tests: one worker class per test, each running the kernel of its single-thread
// twin in a thread of its own, timing it and publishing the result into its slot of the run's
// MtTotals.
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "bench/benchmark_state.h"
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
    // A new running instance of the test's worker class, publishing into `state`.
    std::shared_ptr<TThread> (*start)(std::shared_ptr<BenchmarkState> state);
    std::int32_t numerator;
    void (*kernel)();
    void (*series)();  // run after the kernel, inside the timed interval; nullptr for none
};

// The eight tests in run order, built from the workload records' twins; test n publishes into slot
// n of MtTotals. Tests of the driver put small kernels in.
extern std::array<MtTest, 8> MtTests;

// Hands the scores' captions and the status line to the user-interface thread. The caller holds
// MtResultsLock and has run FinalScoring.
void QueueScoreCaptions(const BenchmarkState& state);

// On the user-interface thread: starts an instance of test `slot` at normal priority, publishing
// into `state`. The benchmark activity lasts until the instance has ended.
std::shared_ptr<TThread> StartMtInstance(const std::shared_ptr<BenchmarkState>& state, int slot);

// The run an instance publishes into, handed over when it starts; it outlives the window should
// the window close first.
class MtWorker : public TThread {
  public:
    explicit MtWorker(std::shared_ptr<BenchmarkState> state) : state_(std::move(state)) {}

  protected:
    void Run(int slot, bool scores);

  private:
    std::shared_ptr<BenchmarkState> state_;
};

class first : public MtWorker {
  public:
    using MtWorker::MtWorker;

  protected:
    void Execute() override;
};
class doublle : public MtWorker {
  public:
    using MtWorker::MtWorker;

  protected:
    void Execute() override;
};
class trinity : public MtWorker {
  public:
    using MtWorker::MtWorker;

  protected:
    void Execute() override;
};
class four : public MtWorker {
  public:
    using MtWorker::MtWorker;

  protected:
    void Execute() override;
};
class fives : public MtWorker {
  public:
    using MtWorker::MtWorker;

  protected:
    void Execute() override;
};
class sixs : public MtWorker {
  public:
    using MtWorker::MtWorker;

  protected:
    void Execute() override;
};
class sevens : public MtWorker {
  public:
    using MtWorker::MtWorker;

  protected:
    void Execute() override;
};
// Also computes the final scores when it has published.
class aghts : public MtWorker {
  public:
    using MtWorker::MtWorker;

  protected:
    void Execute() override;
};
