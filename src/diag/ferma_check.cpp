#include "diag/ferma_check.h"

#include "bench/keep_alive.h"

namespace {

std::uint32_t Low32(std::int64_t value) {
    return static_cast<std::uint32_t>(value);
}

// The powers of the step are discarded; the barrier keeps each call and its result.
void Discard(std::int64_t value) {
    KeepAlive(value);
}

// Every addition of both sums is done, although the term i cancels out of the comparison.
void Add(std::uint32_t& sum, std::uint32_t term) {
    sum += term;
    KeepAlive(sum);
}

}  // namespace

std::int32_t FermaStep(std::int32_t step, std::int32_t limit, PowerFunction power,
                       const std::function<void()>& onMismatch) {
    std::uint32_t mismatches = 0;
    const std::int64_t s = step;
    for (std::int32_t i = 1; i < limit; ++i) {
        Discard(power(s, 2));
        Discard(power(s, 3));
        Discard(power(s, 4));
        Discard(power(s, 5));
        const auto ui = static_cast<std::uint32_t>(i);
        const std::int64_t n = static_cast<std::int32_t>(static_cast<std::uint32_t>(step) + ui);
        // One statement per term: the order of the calls is part of the test.
        std::uint32_t a = Low32(power(n, 2));
        Add(a, Low32(power(n, 3)));
        Add(a, Low32(power(n, 4)));
        Add(a, ui);
        std::uint32_t b = Low32(power(n, 4));
        Add(b, ui);
        Add(b, Low32(power(n, 3)));
        Add(b, Low32(power(n, 2)));
        if (a != b) {
            ++mismatches;
            onMismatch();
        }
    }
    return static_cast<std::int32_t>(mismatches);
}
