#include "bench/mt_workers.h"

#include "app/activity.h"
#include "bench/final_scoring.h"
#include "bench/memory_read_pass.h"
#include "bench/mt_results.h"
#include "bench/workloads.h"
#include "platform/tick.h"
#include "platform/x87.h"

namespace {
template <class Worker>
std::shared_ptr<TThread> StartWorker() {
    return TThread::Start<Worker>();
}

void RunInstance(int slot, bool scores) {
    // A new thread inherits its creator's control word; the workloads are defined in extended
    // precision with rounding to nearest, whatever the creator had.
    platform::SetFpuControlWord(platform::DefaultFpuControlWord);
    const MtTest& test = MtTests.at(static_cast<std::size_t>(slot - 1));
    const std::uint32_t start = platform::GetTickCount();
    test.kernel();
    if (test.series) test.series();
    {
        const auto held = PublishMtResult(slot, test.numerator, start);
        if (scores && held.owns_lock()) FinalScoring();
    }
    // The last act: the run is over only when its last instance has ended.
    TThread::Queue(ReleaseActivity);
}
}  // namespace

// The numerators of fives and sixs are the reverse of their single-thread twins', and aghts runs
// no series, unlike its twin.
std::array<MtTest, 8> MtTests{{
    {StartWorker<first>, 17'000'000, FactorialFormulaKernel, CacheSweepTail},
    {StartWorker<doublle>, 17'000'000, FermaFormulaKernel, CacheSweepTail},
    {StartWorker<trinity>, 15'000'000, EightQueensKernel, nullptr},
    {StartWorker<four>, 15'000'000, MatrixAdditionKernel, nullptr},
    {StartWorker<fives>, 15'000'000, HyperbolicCosecantKernel, CacheSweepTail},
    {StartWorker<sixs>, 19'000'000, MandelbrotKernel, CacheSweepTail},
    {StartWorker<sevens>, 15'000'000, PlanetRotationKernel, CacheSweepTail},
    {StartWorker<aghts>, 20'000'000, PrimeKernel, nullptr},
}};

std::shared_ptr<TThread> StartMtInstance(int slot) {
    auto instance = MtTests.at(static_cast<std::size_t>(slot - 1)).start();
    instance->SetPriority(platform::ThreadPriority::Normal);
    HoldActivity(Activity::Benchmark);
    return instance;
}

void first::Execute() { RunInstance(1, false); }
void doublle::Execute() { RunInstance(2, false); }
void trinity::Execute() { RunInstance(3, false); }
void four::Execute() { RunInstance(4, false); }
void fives::Execute() { RunInstance(5, false); }
void sixs::Execute() { RunInstance(6, false); }
void sevens::Execute() { RunInstance(7, false); }
void aghts::Execute() { RunInstance(8, true); }
