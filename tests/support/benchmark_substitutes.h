#pragma once
// Small stand-ins for the benchmark's workloads, so that a run takes milliseconds and its figures
// are chosen by the test:
// - each single-thread workload returns the elapsed time the test set for it, and may run a hook
//   (to look at the window, or to click, in the middle of a run);
// - each multi-thread kernel advances a clock of its own thread by the time the test set, so two
//   instances running side by side each measure exactly that time; a kernel can also be held
//   until the test lets it go.
// The stand-ins restore the real tables and sources and wait for every instance to end;
// BenchmarkFixture puts them in place around each test of a window.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

#include "app/window/activity.h"
#include "app/window/form1.h"
#include "app/window/handlers/mt_workers.h"
#include "bench/benchmark_state.h"
#include "bench/single_thread_tests.h"
#include "platform/processors.h"
#include "platform/tick.h"
#include "platform/x87.h"
#include "support/window_fixture.h"
#include "toolkit/application.h"
#include "toolkit/thread.h"

namespace bench_substitutes {

// The window's benchmark variables, which the run under test writes.
inline BenchmarkState& RunState() {
    return *Form1->benchmarkState;
}

inline std::array<std::int32_t, 16> elapsed{};
inline std::array<int, 16> calls{};
inline std::array<std::function<void()>, 16> during{};  // runs inside workload i

template <std::size_t I>
std::int32_t Workload() {
    ++calls[I];
    if (during[I]) during[I]();
    return elapsed[I];
}

template <std::size_t... I>
std::array<std::int32_t (*)(), 16> Workloads(std::index_sequence<I...>) {
    return {&Workload<I>...};
}

// The multi-thread kernels' time, per slot.
inline std::array<std::atomic<std::uint32_t>, 8> kernelMs{};
inline std::array<std::atomic<bool>, 8> held{};
inline std::array<std::atomic<std::uint32_t>, 8> controlWordSeen{};
inline thread_local std::uint32_t threadClock = 0;

inline std::uint32_t ThreadTicks() {
    return threadClock;
}

template <std::size_t Slot>
void Kernel() {
    controlWordSeen[Slot - 1] = platform::FpuControlWord();
    while (held[Slot - 1].load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    threadClock += kernelMs[Slot - 1].load();
}

template <std::size_t... S>
std::array<void (*)(), 8> Kernels(std::index_sequence<S...>) {
    return {&Kernel<S + 1>...};
}

inline unsigned processors = 2;
inline unsigned ProcessorCount() {
    return processors;
}

}  // namespace bench_substitutes

// Form1 should exist while it is in place (the window fixture builds it), so that the captions the
// instances hand over land somewhere.
class BenchmarkSubstitutes {
  public:
    BenchmarkSubstitutes() {
        namespace s = bench_substitutes;
        savedSingle_ = SingleThreadTests;
        savedMt_ = MtTests;
        const auto workloads = s::Workloads(std::make_index_sequence<16>());
        for (std::size_t i = 0; i < 16; ++i) {
            SingleThreadTests[i].workload = workloads[i];
            s::elapsed[i] =
                SingleThreadTests[i].numerator;  // a result of 1 unless a test says else
            s::calls[i] = 0;
            s::during[i] = nullptr;
        }
        const auto kernels = s::Kernels(std::make_index_sequence<8>());
        for (std::size_t i = 0; i < 8; ++i) {
            MtTests[i].kernel = kernels[i];
            MtTests[i].series = nullptr;
            s::kernelMs[i] = 0;
            s::held[i] = false;
            s::controlWordSeen[i] = 0;
        }
        s::processors = 2;
        platform::SetTickSource(&s::ThreadTicks);
        platform::SetProcessorCountSource(&s::ProcessorCount);
        BenchmarkState& state = *Form1->benchmarkState;
        const std::lock_guard<std::mutex> lock(state.MtResultsLock);
        state.MtTotals.fill(0);
        state.MtScore = 0;
        state.TotalScore = 0;
    }

    ~BenchmarkSubstitutes() {
        for (auto& h : bench_substitutes::held) h = false;
        WaitForRunEnd();
        platform::SetTickSource(nullptr);
        platform::SetProcessorCountSource(nullptr);
        SingleThreadTests = savedSingle_;
        MtTests = savedMt_;
    }

    // Waits until every worker instance has ended and the run is over on the user-interface thread.
    static void WaitForRunEnd() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while ((TThread::RunningCount() > 0 || CurrentActivity() != Activity::None) &&
               std::chrono::steady_clock::now() < deadline) {
            Application->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Application->ProcessMessages();
        EXPECT_EQ(TThread::RunningCount(), 0);
        EXPECT_EQ(CurrentActivity(), Activity::None);
    }

    static void ClickRun() { Form1->benchmark.run->Click(); }

  private:
    std::array<SingleThreadTest, 16> savedSingle_{};
    std::array<MtTest, 8> savedMt_{};
};

// A window with the stand-ins in place for each test: the fixture of the benchmark's suites.
class BenchmarkFixture : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        substitutes.emplace();
    }
    void TearDown() override {
        substitutes.reset();
        WindowFixture::TearDown();
    }

    static void RunToEnd() {
        BenchmarkSubstitutes::ClickRun();
        BenchmarkSubstitutes::WaitForRunEnd();
    }

    std::optional<BenchmarkSubstitutes> substitutes;
};
