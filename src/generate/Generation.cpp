#include "generate/Generation.h"

#include "entry/GameTable.h"
#include "entry/GeneratorState.h"
#include "entry/NumberChecks.h"
#include "generate/Counting.h"
#include "generate/Enumeration.h"
#include "resultfile/ResultWriter.h"

#include <algorithm>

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

void GenerateCombinations(GeneratorState& state) {
    if (!IsGameInForce(state.GameType))
        return;
    state.TotalCombinations = CombinationCount(state);
    auto writeToFile = [&state] { WriteToFile(state); };
    if (state.GameType == 3)
        Peak5(state, 1, writeToFile);
    else
        MakeSubsets(state, 1, 1, writeToFile);
}
