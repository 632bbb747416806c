#include "sysinfo/effective_clock.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "platform/timestamp_counter.h"

namespace sysinfo {
namespace {

constexpr std::uint64_t AdditionsPerRound = 200;
constexpr double SampleSeconds = 0.0005;

// Each addition waits for the previous one's result; the loop's own decrement and branch run
// beside the chain and cost no cycle of it.
void AdditionChain(std::uint64_t rounds) {
    std::uint64_t sum = 0;
    const std::uint64_t one = 1;
    asm volatile(
        "1:\n\t"
        ".rept 200\n\t"
        "add %[one], %[sum]\n\t"
        ".endr\n\t"
        "dec %[rounds]\n\t"
        "jnz 1b"
        : [sum] "+r"(sum), [rounds] "+r"(rounds)
        : [one] "r"(one)
        : "cc");
}

struct Timed {
    double seconds;
    std::uint64_t ticks;
};

Timed TimeChain(std::uint64_t rounds) {
    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t startTicks = platform::ReadTimeStampCounter();
    AdditionChain(rounds);
    const std::uint64_t endTicks = platform::ReadTimeStampCounter();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {took.count(), endTicks - startTicks};
}

}  // namespace

ClockMeasurement MeasureEffectiveClock(double targetSeconds) {
    // Size one sample for about half a millisecond; the first runs also wake the core from its
    // idle clock.
    std::uint64_t rounds = 1'000;
    Timed probe = TimeChain(rounds);
    for (int i = 0; i < 20 && probe.seconds < SampleSeconds; ++i) {
        rounds *= 2;
        probe = TimeChain(rounds);
    }
    rounds = std::max<std::uint64_t>(
        1, static_cast<std::uint64_t>(SampleSeconds * static_cast<double>(rounds) /
                                      std::max(probe.seconds, 1e-9)));
    // Many short samples rather than one long chain: another process taking the core away only
    // lengthens the samples it falls into, and the fastest sample is the core's own clock.
    ClockMeasurement m;
    double bestSeconds = 0;
    std::uint64_t ticks = 0;
    while (m.seconds < targetSeconds) {
        const Timed sample = TimeChain(rounds);
        if (sample.seconds <= 0) continue;
        m.seconds += sample.seconds;
        ticks += sample.ticks;
        if (bestSeconds == 0 || sample.seconds < bestSeconds) bestSeconds = sample.seconds;
    }
    m.effectiveMhz = static_cast<double>(rounds * AdditionsPerRound) / (bestSeconds * 1e6);
    m.counterMhz = static_cast<double>(ticks) / (m.seconds * 1e6);
    return m;
}

double BriefEffectiveClockMhz() {
    constexpr std::uint64_t rounds = 1'500;
    const double fastest = std::min(TimeChain(rounds).seconds, TimeChain(rounds).seconds);
    return fastest > 0 ? static_cast<double>(rounds * AdditionsPerRound) / (fastest * 1e6) : 0;
}

const ClockMeasurement& MachineEffectiveClock() {
    static const ClockMeasurement measured = MeasureEffectiveClock();
    return measured;
}

}  // namespace sysinfo
