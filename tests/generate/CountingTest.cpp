#include "generate/Counting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

using Exact = unsigned __int128; // 22! needs 70 bits, C(40, 20) needs 38

Exact ExactFactorial(int n) {
    Exact result = 1;
    for (int i = 2; i <= n; ++i)
        result *= static_cast<Exact>(i);
    return result;
}

// Pascal's triangle in integers, the reference the floating-point counting must meet.
std::vector<std::vector<Exact>> ExactBinomials(int maxN) {
    std::vector<std::vector<Exact>> c(static_cast<size_t>(maxN) + 1);
    for (int n = 0; n <= maxN; ++n) {
        c[n].assign(static_cast<size_t>(n) + 1, 1);
        for (int m = 1; m < n; ++m)
            c[n][m] = c[n - 1][m - 1] + c[n - 1][m];
    }
    return c;
}

int32_t Low32BitsSigned(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

TEST(Factorial, IsOneForZeroAndNegativeArguments) {
    for (int32_t n : {0, -1, -5, std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Factorial(n), 1.0);
    }
}

TEST(Factorial, IsExactUpTo22AndTheNearestDoubleAt23) {
    for (int n = 1; n <= 22; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(static_cast<Exact>(Factorial(n)), ExactFactorial(n));
    }
    // 23! needs 75 significant bits; a single rounding of the exact 22! * 23 gives the
    // nearest double, which the count of a 40-number list is built on.
    EXPECT_EQ(Factorial(23), static_cast<double>(ExactFactorial(23)));
}

struct CombinationCase {
    int32_t n;
    int32_t m;
    int32_t expected;
};

TEST(Combinations, KnownValues) {
    const CombinationCase cases[] = {
        {36, 5, 376992},
        {40, 6, 3838380},
        {6, 5, 6},
        // Fewer numbers than a combination needs: the quotient is a fraction below one half.
        {4, 5, 0},
        {0, 5, 0},
        {5, 6, 0},
        // The quotient is exactly one half here; rounding ties to even gives 0, not 1.
        {0, 2, 0},
        {1, 2, 0},
        // 137846528820 does not fit 32 bits; the count keeps its low 32 bits.
        {40, 20, Low32BitsSigned(137846528820)},
    };
    for (const CombinationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "C(" << c.n << ", " << c.m << ")");
        EXPECT_EQ(Combinations(c.n, c.m), c.expected);
    }
}

TEST(Combinations, EdgesOfEveryRowUpTo40) {
    for (int32_t n = 0; n <= 40; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Combinations(n, 0), 1);
        EXPECT_EQ(Combinations(n, n), 1);
        if (n >= 1) {
            EXPECT_EQ(Combinations(n, 1), n);
        }
    }
}

TEST(Combinations, MatchTheExactBinomialWheneverItFits32Bits) {
    const auto exact = ExactBinomials(40);
    for (int32_t n = 0; n <= 40; ++n) {
        for (int32_t m = 0; m <= n; ++m) {
            if (exact[n][m] > static_cast<Exact>(std::numeric_limits<int32_t>::max()))
                continue;
            SCOPED_TRACE(testing::Message() << "C(" << n << ", " << m << ")");
            EXPECT_EQ(Combinations(n, m), static_cast<int32_t>(exact[n][m]));
        }
    }
}

TEST(Stepen, WrapsAroundAt32Bits) {
    struct Case {
        int32_t base;
        int32_t exponent;
        int32_t expected;
    };
    const Case cases[] = {
        {10, 5, 100000}, {0, 5, 0},
        {1, 5, 1},       {7, 0, 1},
        {7, -2, 1},      {0, 0, 1},
        {9, 5, 59049},   {40, 5, 102400000},
        {-3, 3, -27},    {2, 31, std::numeric_limits<int32_t>::min()},
        {2, 32, 0},      {3, 21, Low32BitsSigned(10460353203)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << "^" << c.exponent);
        EXPECT_EQ(Stepen(c.base, c.exponent), c.expected);
    }
}

} // namespace
