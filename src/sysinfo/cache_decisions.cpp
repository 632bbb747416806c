#include "sysinfo/cache_decisions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// The comparisons and the fallback product are made in x87 extended precision.
static_assert(std::numeric_limits<long double>::digits == 64);
constexpr long double L2DropFactor = 1.37L;
constexpr long double L1DropFactor = 1.3L;

struct DecisionRow {
    std::int64_t sizeKbyte;
    std::int32_t size;
};

// Row r compares the figure of pass r with that of pass r + 1.
constexpr std::array<DecisionRow, 11> L2Rows{{
    {8, 8192},
    {16, 16384},
    {32, 32768},
    {64, 65536},
    {128, 131072},
    {256, 262144},
    {512, 524288},
    {1024, 1048576},
    {2048, 2097152},
    {4096, 4194304},
    {8192, 8388608},
}};

// The 510- and 1,020-element blocks stand for 512 and 1,024; the others keep their measured length.
constexpr std::array<DecisionRow, 9> L1Rows{{
    {1, 128},
    {2, 256},
    {4, 512},
    {8, 1024},
    {12, 1530},
    {16, 2040},
    {32, 4090},
    {64, 8190},
    {128, 16380},
}};

bool SpeedDrops(std::int32_t smallerBlockFigure, std::int32_t largerBlockFigure,
                long double factor) {
    return static_cast<long double>(smallerBlockFigure) >
           static_cast<long double>(largerBlockFigure) * factor;
}

// The last row that holds decides.
template <std::size_t Rows, std::size_t Figures>
std::optional<CacheDecision> LastDrop(const std::array<DecisionRow, Rows>& rows,
                                      const std::array<std::int32_t, Figures>& figures,
                                      long double factor) {
    static_assert(Figures > Rows);
    std::optional<CacheDecision> decision;
    for (std::size_t r = 0; r < Rows; ++r) {
        if (SpeedDrops(figures[r], figures[r + 1], factor))
            decision = CacheDecision{rows[r].sizeKbyte, rows[r].size, figures[r], figures[r]};
    }
    return decision;
}

}  // namespace

std::string CacheDecision::SizeText() const {
    return std::to_string(sizeKbyte) + " Kbyte";
}

CacheDecision DecideL2(const L2Figures& figures) {
    if (auto decision = LastDrop(L2Rows, figures, L2DropFactor)) return *decision;
    return {64, 65536, figures[3], std::nullopt};
}

CacheDecision DecideL1(const L1Figures& figures, std::int32_t l2Speed) {
    if (auto decision = LastDrop(L1Rows, figures, L1DropFactor)) return *decision;
    // Nearest with ties to even under the default rounding mode; clamped only so that the
    // conversion is defined for any input.
    const long long speed = std::llrint(static_cast<long double>(l2Speed) * L1DropFactor);
    const long long clamped = std::clamp<long long>(speed, std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max());
    return {8, 1020, static_cast<std::int32_t>(clamped), std::nullopt};
}
