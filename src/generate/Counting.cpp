/*
 * Counts the lines a run writes: C(n, m) through factorials in floating point, or n to the power m
 * by repeated 32-bit multiplication.
 */
#include "generate/Counting.h"

#include <cmath>

double Factorial(int32_t n) {
    double result = 1.0;
    for (int32_t i = 1; i <= n; ++i)
        result *= i;
    return result;
}

int32_t Combinations(int32_t n, int32_t m) {
    const double a = Factorial(m);
    const long double p = static_cast<long double>(Factorial(n - m)) * a;
    const long double q = static_cast<long double>(Factorial(n)) / p;
    // Example: C(40, 6) is 40! / (34! * 6!), about 3838380, which rounds to exactly 3838380.
    const long long rounded = std::llrint(q); // the default rounding mode: nearest, ties to even
    return static_cast<int32_t>(static_cast<uint32_t>(rounded));
}

int32_t Stepen(int32_t base, int32_t exponent) {
    uint32_t result = 1; // unsigned, so the wrap-around is defined
    for (int32_t i = 0; i < exponent; ++i)
        result *= static_cast<uint32_t>(base);
    return static_cast<int32_t>(result);
}
