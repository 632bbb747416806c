#pragma once

// The benchmark's only square root: 0 for x <= 0, otherwise r := 4, then 81 times
// r := (x / r + r) / 2. No library or processor square root takes its place.
long double NewtonSqrt(long double x);
