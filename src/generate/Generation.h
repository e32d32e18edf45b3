#pragma once

#include <QStringList>
#include <cstdint>

struct GeneratorState;

// The file side of a run, once the run has checked the list and a file is named.

// Binds ResultFile to ResultFileName, creates or empties the file and closes it again,
// so the file exists with zero bytes before the first line.
void EmptyResultFile(GeneratorState& state);

// Converts the list entries into Numbers[1..], in list order ("007" becomes 7).
// The caller has made sure the list fits the 40 slots.
void CopyListToNumbers(GeneratorState& state, const QStringList& entries);

// The number of lines a run of the game in force writes for the list: C(N, M) for the two
// games without repetition, N to the power M for "Пик 5", 0 with no game in force.
int32_t CombinationCount(const GeneratorState& state);

// Sets TotalCombinations and writes every combination of the game in force through
// WriteToFile. With no game in force it writes nothing and leaves the count as it was.
void GenerateCombinations(GeneratorState& state);
