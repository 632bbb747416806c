#pragma once
// Signed 32-bit division truncating toward zero, as the benchmark's figures use it. A zero divisor
// is an error that ends the handler in progress; the application's guard reports it.
#include <cstdint>
#include <stdexcept>

class EDivByZero : public std::runtime_error {
  public:
    EDivByZero() : std::runtime_error("Division by zero") {}
};

inline std::int32_t IntDiv(std::int32_t numerator, std::int32_t divisor) {
    if (divisor == 0) throw EDivByZero();
    // Through 64 bits, so that the one overflowing quotient (minimum / -1) wraps instead of
    // trapping.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(numerator) / divisor);
}
