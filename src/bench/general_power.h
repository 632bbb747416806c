#pragma once

// base to the power exponent in extended precision. Exponent 0 gives 1 and base 0 with a positive
// exponent gives 0; a whole exponent of magnitude up to 2^31 - 1 takes repeated squaring over the
// bits of its magnitude (then the reciprocal for a negative one); any other exponent takes
// exp(exponent ln base) on the x87 unit.
long double GeneralPower(long double base, long double exponent);
