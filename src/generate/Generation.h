#pragma once

#include <QStringList>
#include <cstdint>

struct GeneratorState;
class RunProgress;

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

// The exact size in bytes of the file that a run of the game in force writes for these list
// entries: the header and every line, or 0 when the run writes no line. Changes nothing, so
// it can be asked before the file is touched. An entry that does not convert counts as no
// line: the run fails on that entry before it writes one.
uint64_t ResultFileSize(const GeneratorState& state, const QStringList& entries);

// Sets TotalCombinations and writes every combination of the game in force through
// WriteToFile. With no game in force it writes nothing and leaves the count as it was.
// Returns false when progress asked to stop: the file then holds the header and every
// line up to that point, complete, and nothing more.
bool GenerateCombinations(GeneratorState& state, RunProgress& progress);
// The same without anybody watching: it always runs to the end.
void GenerateCombinations(GeneratorState& state);
