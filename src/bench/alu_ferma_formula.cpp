/*
 * Searches small bases and exponents for k^e + j^e = i^e by trying every combination. Since e
 * starts at 3, Fermat's last theorem rules out a match between exact powers, so the kernel is
 * expected to run all 120 searches in full.
 */
#include "bench/alu_kernels.h"
#include "bench/keep_alive.h"
#include "bench/power_int64.h"
#include "bench/workloads.h"

namespace {

// The search runs 4 x 30 times.
constexpr std::int32_t FermaOuterRounds = 4;
constexpr std::int32_t FermaInnerRounds = 30;
constexpr std::int64_t FermaLast = 30;
constexpr std::int64_t FermaFirstExponent = 3;
constexpr std::int64_t FermaLastExponent = 9;

}  // namespace

bool FermaFormulaSearch() {
    for (std::int64_t i = 1; i <= FermaLast; ++i) {
        for (std::int64_t j = 1; j <= FermaLast; ++j) {
            for (std::int64_t k = 1; k <= FermaLast; ++k) {
                // A search without a match tries 30 x 30 x 30 x 7 = 189,000 combinations, or
                // 567,000 power calls.
                for (std::int64_t e = FermaFirstExponent; e <= FermaLastExponent; ++e) {
                    // Every power afresh, in this order: three calls per exponent.
                    const std::int64_t powerK = PowerInt64(k, e);
                    const std::int64_t powerJ = PowerInt64(j, e);
                    // Added as unsigned so that overflow would be defined; the largest exact sum,
                    // 2 x 30^9 = 39,366,000,000,000, fits anyway.
                    const auto sum = static_cast<std::int64_t>(static_cast<std::uint64_t>(powerK) +
                                                               static_cast<std::uint64_t>(powerJ));
                    const std::int64_t powerI = PowerInt64(i, e);
                    if (sum == powerI) {
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

void FermaFormulaKernel() {
    for (std::int32_t outer = 0; outer < FermaOuterRounds; ++outer) {
        for (std::int32_t inner = 0; inner < FermaInnerRounds; ++inner) {
            if (FermaFormulaSearch()) {
                return;
            }
        }
    }
}
