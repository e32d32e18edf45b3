#include "generate/Enumeration.h"

#include "entry/GeneratorState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace {

using Line = std::vector<int32_t>;

// Runs the enumerators over a list with a sink that records Current[1..M] of every call,
// so a test sees exactly what the result file would get, in order.
class Enumeration : public testing::Test {
  protected:
    void SetList(std::initializer_list<int32_t> numbers, int32_t m) {
        int32_t i = 0;
        for (int32_t number : numbers)
            state.Numbers[static_cast<size_t>(++i)] = number;
        state.N = i;
        state.M = m;
    }

    // A list of the given length holding its own positions, so a line shows positions.
    void SetPositions(int32_t n, int32_t m) {
        for (int32_t i = 1; i <= std::min(n, GeneratorState::NumbersCapacity); ++i)
            state.Numbers[static_cast<size_t>(i)] = i;
        state.N = n;
        state.M = m;
    }

    std::vector<Line> Subsets() {
        std::vector<Line> lines;
        auto record = [&] { lines.push_back(CurrentLine()); };
        MakeSubsets(state, 1, 1, record);
        return lines;
    }

    std::vector<Line> Sequences() {
        std::vector<Line> lines;
        auto record = [&] { lines.push_back(CurrentLine()); };
        Peak5(state, 1, record);
        return lines;
    }

    GeneratorState state;

  private:
    Line CurrentLine() const {
        return Line(state.Current.begin() + 1, state.Current.begin() + 1 + state.M);
    }
};

TEST_F(Enumeration, SubsetsOfSixPositionsAreLexicographicWithTheLastFastest) {
    SetPositions(6, 5);
    const std::vector<Line> expected = {
        {1, 2, 3, 4, 5}, {1, 2, 3, 4, 6}, {1, 2, 3, 5, 6},
        {1, 2, 4, 5, 6}, {1, 3, 4, 5, 6}, {2, 3, 4, 5, 6},
    };
    EXPECT_EQ(Subsets(), expected);
}

TEST_F(Enumeration, SubsetsFollowListPositionsNotValues) {
    // Unsorted and with a value listed twice: lines keep list order and the repeat shows up.
    SetList({30, 5, 5, 12}, 3);
    const std::vector<Line> expected = {{30, 5, 5}, {30, 5, 12}, {30, 5, 12}, {5, 5, 12}};
    EXPECT_EQ(Subsets(), expected);
}

TEST_F(Enumeration, SubsetsAreEveryIncreasingChoiceOnceInOrder) {
    // Exact counts C(n, m) of the sizes below; with strictly increasing lines in strictly
    // increasing order, the right count means every choice appears exactly once.
    struct Case {
        int32_t n;
        int32_t m;
        size_t count;
    };
    const Case cases[] = {
        {0, 5, 0},    {4, 5, 0}, {5, 5, 1},       {6, 5, 6},    {10, 5, 252},
        {5, 6, 0},    {6, 6, 1}, {7, 6, 7},       {12, 6, 924}, {20, 6, 38760},
        {40, 2, 780}, {3, 1, 3}, {36, 5, 376992},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << ", m " << c.m);
        SetPositions(c.n, c.m);
        const std::vector<Line> lines = Subsets();
        ASSERT_EQ(lines.size(), c.count);
        for (size_t k = 0; k < lines.size(); ++k) {
            const Line& line = lines[k];
            ASSERT_GE(line.front(), 1);
            ASSERT_LE(line.back(), c.n);
            ASSERT_TRUE(std::adjacent_find(line.begin(), line.end(), std::greater_equal<>{}) ==
                        line.end())
                << "line " << k << " is not strictly increasing";
            if (k > 0) {
                ASSERT_LT(lines[k - 1], line) << "line " << k << " is out of order";
            }
        }
    }
}

TEST_F(Enumeration, SequencesOfTwoNumbersCountInBinaryWithTheFirstListedAsZero) {
    SetList({7, 2}, 5);
    const std::vector<Line> lines = Sequences();
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[0], (Line{7, 7, 7, 7, 7}));
    EXPECT_EQ(lines[1], (Line{7, 7, 7, 7, 2}));
    EXPECT_EQ(lines[2], (Line{7, 7, 7, 2, 7}));
    EXPECT_EQ(lines[31], (Line{2, 2, 2, 2, 2}));
    for (size_t k = 0; k < lines.size(); ++k) {
        Line expected;
        for (int bit = 4; bit >= 0; --bit)
            expected.push_back(((k >> bit) & 1) != 0 ? 2 : 7);
        EXPECT_EQ(lines[k], expected) << "line " << k;
    }
}

TEST_F(Enumeration, SequencesAreTheBaseNDigitsOfTheLineIndex) {
    // Positions 1..n stand for the digits 0..n-1, the last position being the lowest digit.
    for (int32_t n : {1, 3, 10}) {
        SCOPED_TRACE(n);
        SetPositions(n, 5);
        const std::vector<Line> lines = Sequences();
        ASSERT_EQ(lines.size(), static_cast<size_t>(n * n * n * n * n));
        for (size_t k = 0; k < lines.size(); ++k) {
            Line expected(5);
            size_t rest = k;
            for (int d = 4; d >= 0; --d, rest /= static_cast<size_t>(n))
                expected[static_cast<size_t>(d)] = static_cast<int32_t>(rest % n) + 1;
            ASSERT_EQ(lines[k], expected) << "line " << k;
        }
    }
}

TEST_F(Enumeration, AnEmptyListGivesNoLines) {
    SetList({}, 5);
    EXPECT_TRUE(Sequences().empty());
    EXPECT_TRUE(Subsets().empty());
}

TEST_F(Enumeration, ACountBeyondTheFortySlotsStopsAtTheLastSlot) {
    // Numbers has room for 40 entries; a larger N must not read past it.
    SetPositions(41, 2);
    EXPECT_EQ(Subsets().size(), 780u);
    const std::vector<Line> sequences = Sequences();
    ASSERT_EQ(sequences.size(), 1600u);
    EXPECT_EQ(sequences.back(), (Line{40, 40}));
}

} // namespace
