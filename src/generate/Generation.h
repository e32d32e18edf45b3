#pragma once

#include <QStringList>
#include <cstdint>

struct GeneratorState;
class RunProgress;

// A run without the window. The window checks the list (RunRefusal, reported through Error),
// makes sure a file is named, then hands the rest to RunGeneration; the tests and the
// benchmark run it the same way.

// The code of the warning that refuses a run of this list before anything is touched:
// TooFewNumbers when a game without repetition has fewer than M numbers, TooManyNumbers
// when the list has outgrown Numbers (possible only after a game switch); 0 when it may run.
unsigned RunRefusal(const GeneratorState& state);

// Everything after the checks, in this order: HeaderWritten cleared; the room for the whole
// file checked before the old file is touched; the file emptied; the list copied into
// Numbers; then every combination written, the header before the first. Returns false when
// progress stopped it. Any failure of the file or of a list entry throws and ends the run
// where it happened.
bool RunGeneration(GeneratorState& state, const QStringList& entries, RunProgress& progress);

// The same steps one at a time, for a caller that must step in between.
// StartRun does everything before the first line: from clearing HeaderWritten to copying
// the list.
void StartRun(GeneratorState& state, const QStringList& entries);
// Binds ResultFile to ResultFileName, creates or empties the file and closes it again, so the
// file exists with zero bytes before the first line.
void EmptyResultFile(GeneratorState& state);
// Converts the list entries into Numbers[1..], in list order ("007" becomes 7).
void CopyListToNumbers(GeneratorState& state, const QStringList& entries);
// Sets TotalCombinations and writes every combination of the game in force through
// WriteToFile. With no game in force it writes nothing and leaves the count as it was.
// Returns false when progress asked to stop: the file then holds the header and every
// line up to that point, complete, and nothing more.
bool GenerateCombinations(GeneratorState& state, RunProgress& progress);
// The same without anybody watching: it always runs to the end.
void GenerateCombinations(GeneratorState& state);

// The number of lines a run of the game in force writes for the list: C(N, M) for the two
// games without repetition, N to the power M for "Пик 5", 0 with no game in force.
int32_t CombinationCount(const GeneratorState& state);

// The exact size in bytes of the file that a run of the game in force writes for these list
// entries: the header and every line, or 0 when the run writes no line. Changes nothing, so
// it can be asked before the file is touched. An entry that does not convert counts as no
// line: the run fails on that entry before it writes one.
uint64_t ResultFileSize(const GeneratorState& state, const QStringList& entries);
