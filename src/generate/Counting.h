#pragma once

#include <cstdint>

// The number of lines a run writes, also shown in the status bar after each add.
// The count is written into the header of every result file, so the arithmetic below is
// kept step for step, rounding and wrap-arounds included: the same list must give the same
// file, byte for byte, in every version, or files that users compare would differ.

// n! in double, built by multiplying 1, 2, ..., n; 1 for n <= 0. Exact up to 22!.
double Factorial(int32_t n);

// n! / ((n - m)! * m!), product and quotient in long double, rounded to nearest (ties to
// even) into 64 bits, of which the low 32 are kept. 0 while n < m for the games' m of 5 and 6.
int32_t Combinations(int32_t n, int32_t m);

// base to the power exponent with 32-bit wrap-around; 1 for an exponent of 0 or less.
int32_t Stepen(int32_t base, int32_t exponent);
