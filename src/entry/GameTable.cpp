#include "entry/GameTable.h"

#include "entry/GeneratorState.h"

namespace {
constexpr Game Games[] = {
    {1, "5 из 36", 5, 1, 36},
    {2, "6 из 40", 6, 1, 40},
    {3, "Пик 5", 5, 0, 9},
};
} // namespace

const Game* FindGame(int32_t code) {
    for (const Game& game : Games)
        if (game.Code == code)
            return &game;
    return nullptr;
}

bool IsGameInForce(int32_t gameType) { return FindGame(gameType) != nullptr; }

void ApplyGame(GeneratorState& state, const Game& game) {
    state.M = game.M;
    state.GameType = game.Code;
    state.GameName = QString::fromUtf8(game.GameName);
    state.MinNumber = game.MinNumber;
    state.MaxNumber = game.MaxNumber;
}
