#include "generate/Generation.h"

#include "entry/ErrorMessages.h"
#include "entry/GameTable.h"
#include "entry/GeneratorState.h"
#include "entry/NumberChecks.h"
#include "generate/Counting.h"
#include "generate/Enumeration.h"
#include "generate/RunProgress.h"
#include "resultfile/DiskRoom.h"
#include "resultfile/ResultFormat.h"
#include "resultfile/ResultWriter.h"

#include <array>
#include <span>

unsigned RunRefusal(const GeneratorState& state) {
    const Game* game = GameInForce(state);
    if (game && !game->RepetitionAllowed && state.N < state.M)
        return TooFewNumbers;
    if (state.N > GeneratorState::NumbersCapacity)
        return TooManyNumbers;
    return 0;
}

bool RunGeneration(GeneratorState& state, const QStringList& entries, RunProgress& progress) {
    StartRun(state, entries);
    progress.Started(CombinationCount(state));
    return GenerateCombinations(state, progress);
}

void StartRun(GeneratorState& state, const QStringList& entries) {
    state.HeaderWritten = false;
    // The file's size is known before its first line: a run that cannot fit is refused
    // before the old file is emptied, rather than filling the disk to its last byte.
    CheckRoomFor(state.ResultFileName, ResultFileSize(state, entries));
    EmptyResultFile(state);
    CopyListToNumbers(state, entries);
}

void EmptyResultFile(GeneratorState& state) {
    state.ResultFile.Bind(state.ResultFileName);
    state.ResultFile.Rewrite();
    state.ResultFile.Close();
}

void CopyListToNumbers(GeneratorState& state, const QStringList& entries) {
    const int32_t count = GeneratorState::NumbersInRun(entries.size());
    for (int32_t i = 0; i < count; ++i)
        state.Numbers[static_cast<size_t>(i) + 1] = StrToInt(entries[i]);
}

int32_t CombinationCount(const GeneratorState& state) {
    const Game* game = GameInForce(state);
    if (!game)
        return 0;
    return game->RepetitionAllowed ? Stepen(state.N, state.M) : Combinations(state.N, state.M);
}

uint64_t ResultFileSize(const GeneratorState& state, const QStringList& entries) {
    const int32_t count = CombinationCount(state);
    const int32_t n = GeneratorState::NumbersInRun(state.N);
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
    const auto lines = static_cast<uint64_t>(count);
    const uint64_t linesPerEntry =
        lines * static_cast<uint64_t>(state.M) / static_cast<uint64_t>(n);
    return static_cast<uint64_t>(header.size()) + lines * 2 + linesPerEntry * numberBytes;
}

bool GenerateCombinations(GeneratorState& state, RunProgress& progress) {
    const Game* game = GameInForce(state);
    if (!game)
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
        if (game->RepetitionAllowed)
            Peak5(state, 1, writeToFile);
        else
            MakeSubsets(state, 1, 1, writeToFile);
    } catch (const Stopped&) {
        return false;
    }
    return true;
}

void GenerateCombinations(GeneratorState& state) {
    RunToTheEnd unwatched;
    GenerateCombinations(state, unwatched);
}
