#pragma once

#include "entry/GameTable.h"
#include "entry/GeneratorState.h"
#include "generate/Generation.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// What a run does once the list has passed its checks, without the window. Game 0 stands
// for no game in force.

// The state just before the file is touched: the game, N and the file's name.
inline void PrepareRun(GeneratorState& state, int32_t game, const QStringList& list,
                       const QString& file) {
    if (game != 0)
        ApplyGame(state, *FindGame(game));
    else
        state.GameType = 0;
    state.N = static_cast<int32_t>(list.size());
    state.ResultFileName = file;
    state.HeaderWritten = false;
}

// The state just before the first line: the file emptied and the list in Numbers.
inline void StartRun(GeneratorState& state, int32_t game, const QStringList& list,
                     const QString& file) {
    PrepareRun(state, game, list, file);
    EmptyResultFile(state);
    CopyListToNumbers(state, list);
}

// The whole run, or until progress stops it; true when it ran to the end.
inline bool RunGame(GeneratorState& state, int32_t game, const QStringList& list,
                    const QString& file, RunProgress& progress) {
    StartRun(state, game, list, file);
    return GenerateCombinations(state, progress);
}

inline void RunGame(GeneratorState& state, int32_t game, const QStringList& list,
                    const QString& file) {
    StartRun(state, game, list, file);
    GenerateCombinations(state);
}

inline QStringList Numbers(int from, int to) {
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QString::number(i);
    return list;
}
