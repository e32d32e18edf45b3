#pragma once

#include "entry/GameTable.h"
#include "entry/GeneratorState.h"
#include "generate/Generation.h"
#include "generate/RunProgress.h"
#include "support/Numbers.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

// A run as the window makes it once the list has passed its checks, without the window.
// Game 0 stands for no game in force.

// The state a run starts from: the game, N and the file's name, as the window leaves them.
inline void PrepareRun(GeneratorState& state, int32_t game, const QStringList& list,
                       const QString& file) {
    if (game != 0)
        ApplyGame(state, *FindGame(game));
    else
        state.GameType = 0;
    state.N = static_cast<int32_t>(list.size());
    state.ResultFileName = file;
}

// The whole run, or until progress stops it; true when it ran to the end.
inline bool RunGame(GeneratorState& state, int32_t game, const QStringList& list,
                    const QString& file, RunProgress& progress) {
    PrepareRun(state, game, list, file);
    return RunGeneration(state, list, progress);
}

inline void RunGame(GeneratorState& state, int32_t game, const QStringList& list,
                    const QString& file) {
    RunToTheEnd unwatched;
    RunGame(state, game, list, file, unwatched);
}

// Where the three header lines of a result file end; the whole length when they are not all
// there.
inline size_t HeaderLength(const std::string& bytes) {
    size_t end = 0;
    for (int line = 0; line < 3; ++line) {
        end = bytes.find("\r\n", end);
        if (end == std::string::npos)
            return bytes.size();
        end += 2;
    }
    return end;
}
