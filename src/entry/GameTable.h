#pragma once

#include <QString>
#include <cstdint>

struct GeneratorState;

struct Game {
    int32_t Code;
    const char* GameName; // UTF-8 source text; the result file gets it in Windows-1251
    int32_t M;
    int32_t MinNumber;
    int32_t MaxNumber;
};

// The three games; nullptr for any other code (0 means no game in force).
const Game* FindGame(int32_t code);

// True for the codes 1 to 3; every part of the program that asks "is a game in force"
// asks this, so an odd value read from the settings behaves as "no game".
bool IsGameInForce(int32_t gameType);

// Puts one row of the table into the state: M, GameType, GameName, MinNumber, MaxNumber.
void ApplyGame(GeneratorState& state, const Game& game);
