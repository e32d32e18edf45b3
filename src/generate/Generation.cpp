#include "generate/Generation.h"

#include "entry/GameTable.h"
#include "entry/GeneratorState.h"
#include "entry/NumberChecks.h"
#include "generate/Counting.h"
#include "generate/Enumeration.h"
#include "generate/RunProgress.h"
#include "resultfile/ResultFormat.h"
#include "resultfile/ResultWriter.h"

#include <algorithm>
#include <array>
#include <span>

void EmptyResultFile(GeneratorState& state) {
    state.ResultFile.Bind(state.ResultFileName);
    state.ResultFile.Rewrite();
    state.ResultFile.Close();
}

void CopyListToNumbers(GeneratorState& state, const QStringList& entries) {
    const qsizetype count = std::min<qsizetype>(entries.size(), GeneratorState::NumbersCapacity);
    for (qsizetype i = 0; i < count; ++i)
        state.Numbers[static_cast<size_t>(i + 1)] = StrToInt(entries[i]);
}

int32_t CombinationCount(const GeneratorState& state) {
    switch (state.GameType) {
    case 1:
    case 2:
        return Combinations(state.N, state.M);
    case 3:
        return Stepen(state.N, state.M);
    default:
        return 0;
    }
}

uint64_t ResultFileSize(const GeneratorState& state, const QStringList& entries) {
    const int32_t count = IsGameInForce(state.GameType) ? CombinationCount(state) : 0;
    const int32_t n = std::min<int32_t>(state.N, GeneratorState::NumbersCapacity);
    if (count <= 0 || n <= 0 || entries.size() < n)
        return 0;
    std::array<int32_t, GeneratorState::NumbersCapacity> numbers{};
    uint64_t numberBytes = 0;
    for (int32_t i = 0; i < n; ++i) {
        try {
            numbers[static_cast<size_t>(i)] = StrToInt(entries[i]);
        } catch (const std::exception&) {
            return 0;
        }
        numberBytes += CombinationNumberBytes(numbers[static_cast<size_t>(i)]);
    }
    const QByteArray header =
        ResultHeader(state.GameName, std::span(numbers).first(static_cast<size_t>(n)), count);
    // Every line is M numbers and CR LF. With or without repetition, each list position
    // stands in count * M / N of the lines, so the numbers add up without enumerating.
    const uint64_t lines = static_cast<uint64_t>(count);
    const uint64_t linesPerEntry = lines * static_cast<uint64_t>(state.M) / static_cast<uint64_t>(n);
    return static_cast<uint64_t>(header.size()) + lines * 2 + linesPerEntry * numberBytes;
}

bool GenerateCombinations(GeneratorState& state, RunProgress& progress) {
    if (!IsGameInForce(state.GameType))
        return true;
    state.TotalCombinations = CombinationCount(state);
    // Stopping unwinds the enumeration from inside its recursion, between two lines.
    struct Stopped {};
    int64_t linesWritten = 0;
    auto writeToFile = [&] {
        WriteToFile(state);
        if (++linesWritten % RunProgress::CheckEvery == 0 && !progress.Continue(linesWritten))
            throw Stopped{};
    };
    try {
        if (state.GameType == 3)
            Peak5(state, 1, writeToFile);
        else
            MakeSubsets(state, 1, 1, writeToFile);
    } catch (const Stopped&) {
        return false;
    }
    return true;
}

void GenerateCombinations(GeneratorState& state) {
    struct Unwatched : RunProgress {
        bool Continue(int64_t) override { return true; }
    } unwatched;
    GenerateCombinations(state, unwatched);
}
