#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// Which lines of a result file the viewer shows under a check of numbers (Ctrl+D): the
// combination lines that share at least a minimum of numbers with the numbers typed. With no
// check every line shows, whatever it holds.
//
// What another part of the program needs to act on the lines shown (saving them) is here and
// in WatchedLines, without a widget:
//   - LineCheck::Passes(), over one line's bytes as the file holds them: whether the viewer
//     shows that line under the check applied (WatchedLines::Check(); a LineCheck made with no
//     arguments when none is: then every line passes, the header's too);
//   - WatchedLines::ShownCount(): how many lines Passes() lets through in the whole file, once
//     the count has ended (nothing while it goes on); WatchedLines::CheckChanged() says when
//     either may have changed.
//
// A combination line is the game's count of two-digit numbers, each followed by one space, then
// its line end: "03 07 12 25 31 ", CR LF. The header's lines, and any line of another shape, are
// no combination line: they never pass a check and are counted under no number of matches.
class LineCheck {
  public:
    // How the matches of a line are counted.
    enum class Order {
        // The numbers the line shares with those typed, each typed number used once: "5 из 36",
        // "6 из 40", and "Пик 5" when asked for ("в любом порядке").
        AnyOrder,
        // Position by position, as pick games pay: the line's first number against the first
        // typed, and so on ("Пик 5" by default).
        ByPosition,
    };

    // The most numbers a line of any game holds, and the largest number any game has.
    static constexpr int MaxNumbersPerLine = 6;
    static constexpr int MaxNumber = 40;

    // No check: every line passes.
    LineCheck() = default;
    // A check of lines of `numbersPerLine` numbers (1 to MaxNumbersPerLine) against `typed`
    // (each 0 to MaxNumber, no more of them than a line holds), passing the lines with at least
    // `minimum` matches. Values out of those ranges are the caller's mistake: TypedNumbers
    // refuses them before a check is made.
    LineCheck(int numbersPerLine, std::vector<int> typed, Order order, int minimum);

    bool Applied() const { return numbersPerLine_ > 0; }
    int NumbersPerLine() const { return numbersPerLine_; }
    const std::vector<int>& Typed() const { return typed_; }
    Order Counting() const { return order_; }
    int Minimum() const { return minimum_; }

    // The same numbers counted the same way, the minimum aside: the counts of one hold for the
    // other.
    bool CountsAlike(const LineCheck& other) const;

    // The matches of one line, 0 to NumbersPerLine(): its bytes with or without the line end
    // (CR LF or LF). -1 when it is no combination line, and with no check.
    int Matches(std::string_view line) const;
    // Which numbers of the line match, bit j for its number j (from 0): the ones the view
    // marks. 0 for no combination line.
    unsigned MatchedNumbers(std::string_view line) const;
    // Whether the viewer shows the line: every line with no check; with one, a combination
    // line with at least Minimum() matches.
    bool Passes(std::string_view line) const;

    // The bytes of a combination line without its line end: each number and its space.
    size_t NumbersBytes() const { return static_cast<size_t>(numbersPerLine_) * 3; }

  private:
    // The bits of MatchedNumbers(), or nothing for no combination line.
    std::optional<unsigned> Matched(std::string_view line) const;

    int numbersPerLine_ = 0;
    std::vector<int> typed_;
    Order order_ = Order::AnyOrder;
    int minimum_ = 0;
};
