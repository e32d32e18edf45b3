#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <span>

struct GeneratorState;

// Room for the longest line: six numbers of up to 11 characters, a "0" and a space each, CR LF.
inline constexpr size_t MaxCombinationLineBytes = 6 * 13 + 2;

// Writes Current[1..M] into `line` as the result file holds it: each value below 10 gets a
// leading "0", each number is followed by one space, and the line ends with CR LF.
// Returns the byte count. Allocates nothing: it runs once for every line of a run.
size_t FormatCombinationLine(const GeneratorState& state, char* line);

// The bytes one number takes in a combination line, its space included.
size_t CombinationNumberBytes(int32_t value);

// The three header lines in Windows-1251, each ending in CR LF: the game's Russian name,
// the run's numbers in plain decimal (each followed by a space) and the count of lines.
QByteArray ResultHeader(const GeneratorState& state);
QByteArray ResultHeader(const QString& gameName, std::span<const int32_t> numbers,
                        int32_t totalCombinations);
