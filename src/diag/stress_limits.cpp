/*
 * Turns the words into bounded figures. Each parser splits off a leading number, refuses a wrong
 * form or unit before a number out of range, and checks the range before it multiplies, shifts or
 * narrows, so no accepted value has wrapped. The last function turns a parsed thread count into
 * the number to start, which needs the processor count that parsing does not have.
 */
#include "diag/stress_limits.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

constexpr std::uint64_t kMaxSeconds = 1000ull * 3600;

// Leading decimal digits as an unsigned number and the rest of the text; nothing when there are
// no digits. A number past the largest one held is that largest one: it is out of every range, and
// is refused as such, as a smaller number out of range is.
struct Number {
    std::uint64_t value;
    std::string_view unit;
};

// "10m" gives 10 and "m"; "-5" and " 5" give nothing, because from_chars takes neither a sign nor
// a leading space for an unsigned number.
std::optional<Number> SplitNumber(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end == text.data()) return std::nullopt;
    // On overflow from_chars leaves value at 0 but still moves end past the digits, so the unit
    // after them is read as usual.
    if (error == std::errc::result_out_of_range) value = UINT64_MAX;
    return Number{value, text.substr(std::size_t(end - text.data()))};
}

template <class T>
Parsed<T> Refused(std::string message) {
    return {std::nullopt, std::move(message)};
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Gives 0 instead of a wrapped difference when no more than the reserve is available; every size
// above 0 is then refused as too large.
std::uint64_t UpperLimit(std::uint64_t availableBytes) {
    return availableBytes > kStressReserveBytes ? availableBytes - kStressReserveBytes : 0;
}

std::string Mebibytes(std::uint64_t bytes) {
    return std::to_string(bytes >> 20) + " MiB";
}

}  // namespace

Parsed<std::chrono::seconds> ParseStressDuration(std::string_view text) {
    using R = std::chrono::seconds;
    const std::string usage =
        "DURATION takes a whole number with s, m or h (30s, 10m, 2h; a bare number counts "
        "seconds), not " +
        Quoted(text);
    const auto number = SplitNumber(text);
    if (!number) return Refused<R>(usage);
    // Stays 0 for an unknown unit, which the check below refuses and which must not reach the
    // division.
    std::uint64_t unitSeconds = 0;
    if (number->unit.empty() || number->unit == "s") unitSeconds = 1;
    if (number->unit == "m") unitSeconds = 60;
    if (number->unit == "h") unitSeconds = 3600;
    if (unitSeconds == 0) return Refused<R>(usage);
    if (number->value == 0) return Refused<R>("DURATION must be at least 1s, not " + Quoted(text));
    // Dividing the limit keeps the product from wrapping: for hours it is 3600000 / 3600 = 1000,
    // so 1000h passes and 1001h is refused.
    if (number->value > kMaxSeconds / unitSeconds) {
        return Refused<R>("DURATION must be at most 1000h, not " + Quoted(text));
    }
    return {R(number->value * unitSeconds), {}};
}

Parsed<std::uint64_t> ParseStressMemory(std::string_view text, std::uint64_t availableBytes,
                                        std::uint64_t minimum) {
    using R = std::uint64_t;
    const auto number = SplitNumber(text);
    // Stays -1 for a missing number or a wrong unit, so both end in the same refusal.
    int shift = -1;
    if (number) {
        constexpr std::string_view kUnits = "KMGT";
        const std::string_view unit = number->unit;
        if (unit.empty() || unit == "B") {
            shift = 0;
        } else if (const std::size_t letter = kUnits.find(unit[0]);
                   letter != std::string_view::npos) {
            const std::string_view suffix = unit.substr(1);
            // K is at index 0, so the shifts are 10, 20, 30 and 40. The letters are upper case
            // only: "512m" is refused.
            if (suffix.empty() || suffix == "iB" || suffix == "B") shift = 10 * int(letter + 1);
        }
    }
    if (shift < 0) {
        return Refused<R>("SIZE takes a whole number with K, M, G or T (512M, 2G), not " +
                          Quoted(text));
    }
    const std::uint64_t limit = UpperLimit(availableBytes);
    // Shifting the limit down cannot overflow as shifting the number up could. With a limit of 1.5
    // GiB, limit >> 30 is 1: "1G" passes and "2G" is refused.
    if (number->value > (limit >> shift)) {
        return Refused<R>("SIZE " + Quoted(text) + " is larger than the available memory less " +
                          Mebibytes(kStressReserveBytes) + " for the rest of the machine (" +
                          Mebibytes(limit) + ")");
    }
    const std::uint64_t bytes = number->value << shift;
    if (bytes < minimum) {
        return Refused<R>("SIZE " + Quoted(text) + " is smaller than the " +
                          std::to_string(minimum) + " bytes the threads need");
    }
    return {bytes, {}};
}

// The smallest of three bounds: 16 GiB and 4 threads give min(4, 15.75, 2) = 2 GiB. With 300 MiB
// the reserve decides: 44 MiB rather than 75.
std::uint64_t DefaultStressMemory(std::uint64_t availableBytes, unsigned threads) {
    return std::min(
        {availableBytes / 4, UpperLimit(availableBytes), kDefaultStressBytesPerThread * threads});
}

Parsed<ThreadCount> ParseThreadCount(std::string_view text) {
    using R = ThreadCount;
    if (text == "all") return {ThreadCount{true, 0}, {}};
    const auto number = SplitNumber(text);
    // The range is checked on the 64-bit value, so the cast to unsigned below cannot cut a huge
    // number down to a valid one.
    if (!number || !number->unit.empty() || number->value < 1 ||
        number->value > kMaxStressThreads) {
        return Refused<R>("the thread count takes 'all' or a whole number from 1 to " +
                          std::to_string(kMaxStressThreads) + ", not " + Quoted(text));
    }
    return {ThreadCount{false, static_cast<unsigned>(number->value)}, {}};
}

unsigned ResolveThreadCount(ThreadCount count, unsigned allowedProcessors) {
    if (!count.all) return count.count;
    // A processor count of 0 still gives one thread.
    return allowedProcessors >= 1 ? allowedProcessors : 1;
}
