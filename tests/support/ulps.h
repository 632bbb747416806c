#pragma once
// Distance between two extended values in units in the last place of the expected one.
#include <cmath>

inline long double UlpsApart(long double actual, long double expected) {
    const long double magnitude = std::fabs(expected);
    const long double ulp = std::nextafter(magnitude, INFINITY) - magnitude;
    return std::fabs(actual - expected) / ulp;
}

#include <gtest/gtest.h>

// |actual - expected| <= tolerance, compared in extended precision.
inline testing::AssertionResult NearExtended(long double actual, long double expected,
                                             long double tolerance) {
    const long double difference = std::fabs(actual - expected);
    if (difference <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << static_cast<double>(actual) << " is " << static_cast<double>(difference)
           << " away from " << static_cast<double>(expected);
}
