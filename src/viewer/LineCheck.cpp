#include "viewer/LineCheck.h"

#include <array>
#include <bit>
#include <optional>
#include <utility>

namespace {
// A line's numbers, or nothing when it is no combination line of `count` numbers.
bool Numbers(std::string_view line, int count,
             std::array<int, LineCheck::MaxNumbersPerLine>& into) {
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.size() != static_cast<size_t>(count) * 3)
        return false;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (int j = 0; j < count; ++j) {
        const char* number = line.data() + static_cast<ptrdiff_t>(j) * 3;
        if (!digit(number[0]) || !digit(number[1]) || number[2] != ' ')
            return false;
        into[static_cast<size_t>(j)] = (number[0] - '0') * 10 + (number[1] - '0');
    }
    return true;
}
} // namespace

LineCheck::LineCheck(int numbersPerLine, std::vector<int> typed, Order order, int minimum)
    : numbersPerLine_(numbersPerLine), typed_(std::move(typed)), order_(order), minimum_(minimum) {}

bool LineCheck::CountsAlike(const LineCheck& other) const {
    return numbersPerLine_ == other.numbersPerLine_ && typed_ == other.typed_ &&
           order_ == other.order_;
}

std::optional<unsigned> LineCheck::Matched(std::string_view line) const {
    std::array<int, MaxNumbersPerLine> numbers{};
    if (!Applied() || !Numbers(line, numbersPerLine_, numbers))
        return std::nullopt;
    unsigned matched = 0;
    if (order_ == Order::ByPosition) {
        for (size_t j = 0; j < typed_.size(); ++j)
            if (numbers[j] == typed_[j])
                matched |= 1U << j;
        return matched;
    }
    // Each typed number is used once: a line that holds it twice matches it once, at its first
    // place; typed twice, it matches twice in a line that holds it twice.
    std::array<int, MaxNumber + 1> unused{};
    for (const int number : typed_)
        ++unused[static_cast<size_t>(number)];
    for (int j = 0; j < numbersPerLine_; ++j) {
        const int number = numbers[static_cast<size_t>(j)];
        if (number <= MaxNumber && unused[static_cast<size_t>(number)] > 0) {
            --unused[static_cast<size_t>(number)];
            matched |= 1U << j;
        }
    }
    return matched;
}

unsigned LineCheck::MatchedNumbers(std::string_view line) const {
    return Matched(line).value_or(0);
}

int LineCheck::Matches(std::string_view line) const {
    const std::optional<unsigned> matched = Matched(line);
    return matched ? std::popcount(*matched) : -1;
}

bool LineCheck::Passes(std::string_view line) const {
    return !Applied() || Matches(line) >= minimum_;
}
