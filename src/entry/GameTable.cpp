/*
 * Holds the fixed table of three games and finds a row by its code. ApplyGame copies a found row
 * into the generator state, and GameInForce looks up the code stored there.
 */
#include "entry/GameTable.h"

#include "entry/GeneratorState.h"

namespace {
constexpr Game Games[] = {
    {1, "5 из 36", 5, 1, 36, false},
    {2, "6 из 40", 6, 1, 40, false},
    {3, "Пик 5", 5, 0, 9, true},
};
} // namespace

const Game* FindGame(int32_t code) {
    for (const Game& game : Games)
        if (game.Code == code)
            return &game;
    // Any code not in the table ends here, such as QButtonGroup's -1 when no button is checked.
    return nullptr;
}

const Game* GameInForce(const GeneratorState& state) {
    return FindGame(state.GameType);
}

void ApplyGame(GeneratorState& state, const Game& game) {
    state.M = game.M;
    state.GameType = game.Code;
    state.GameName = QString::fromUtf8(game.GameName);
    state.MinNumber = game.MinNumber;
    state.MaxNumber = game.MaxNumber;
}
