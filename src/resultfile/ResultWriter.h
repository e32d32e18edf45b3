#pragma once

struct GeneratorState;

// Appends Current[1..M] as one line of the result file, with an open, one write and a
// close of its own; before the first line of a run it appends the header.
// The run has bound ResultFile, emptied the file and cleared HeaderWritten.
void WriteToFile(GeneratorState& state);

// Appends the three header lines in one open-write-close. Called only by WriteToFile.
void WriteHeaderToFile(GeneratorState& state);
