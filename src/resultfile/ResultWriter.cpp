/*
 * Appends the header once per run, then each combination line, to the result file, each in its own
 * open, write and close.
 */
#include "resultfile/ResultWriter.h"

#include "entry/GeneratorState.h"
#include "resultfile/ResultFormat.h"

void WriteToFile(GeneratorState& state) {
    if (!state.HeaderWritten) {
        WriteHeaderToFile(state);
        // Set only after the header's write and close succeed, so a thrown failure leaves it
        // false.
        state.HeaderWritten = true;
    }
    char line[MaxCombinationLineBytes];
    const size_t length = FormatCombinationLine(state, line);
    state.ResultFile.Append();
    state.ResultFile.Write(line, length);
    state.ResultFile.Close();
}

void WriteHeaderToFile(GeneratorState& state) {
    const QByteArray header = ResultHeader(state);
    state.ResultFile.Append();
    state.ResultFile.Write(header.constData(), static_cast<size_t>(header.size()));
    state.ResultFile.Close();
}
