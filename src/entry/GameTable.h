#pragma once

#include <QString>
#include <cstdint>

struct GeneratorState;

// One game: everything the program asks about it is in its row.
struct Game {
    int32_t Code;
    const char* GameName; // UTF-8 source text; the result file gets it in Windows-1251
    int32_t M;
    int32_t MinNumber;
    int32_t MaxNumber;
    // "Пик 5" writes every sequence of M list entries, an entry standing more than once; the
    // other games write every choice of M different entries, and need at least M of them.
    bool RepetitionAllowed;
};

// The three games by their codes 1 to 3; nullptr for any other code (0 means no game).
const Game* FindGame(int32_t code);

// The game in force, or nullptr: every part of the program that asks "is a game in force"
// asks this, so an odd value read from the settings behaves as "no game".
const Game* GameInForce(const GeneratorState& state);

// Puts one row of the table into the state: M, GameType, GameName, MinNumber, MaxNumber.
void ApplyGame(GeneratorState& state, const Game& game);
