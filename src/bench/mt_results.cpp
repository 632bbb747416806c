#include "bench/mt_results.h"

#include "bench/int_division.h"
#include "bench/run_times.h"
#include "platform/tick.h"

std::array<std::int32_t, MtCount> MtTotals{};
std::int32_t MtScore = 0;
std::int32_t TotalScore = 0;
std::mutex MtResultsLock;

std::unique_lock<std::mutex> PublishMtResult(int slot, std::int32_t numerator, std::uint32_t start,
                                             const std::function<void(std::int32_t total)>& show) {
    const std::int32_t elapsed = platform::TickDifference(start, platform::GetTickCount());
    // A zero time has no result; the instance then leaves the total and the panel as they are.
    if (elapsed == 0) return {};
    const std::int32_t result = IntDiv(numerator, elapsed);

    std::unique_lock<std::mutex> held(MtResultsLock);
    std::int32_t& total = MtTotals.at(static_cast<std::size_t>(slot - 1));
    total = static_cast<std::int32_t>(static_cast<std::uint32_t>(total) +
                                      static_cast<std::uint32_t>(result));
    std::int32_t& longest = CurrentRunTimes.multiThreadMs.at(static_cast<std::size_t>(slot - 1));
    if (elapsed > longest) longest = elapsed;
    show(total);
    return held;
}
