#pragma once

#include "shared/InterfaceLanguage.h"
#include "shared/TextFile.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>

// Everything the program knows between two events, alive for the whole process.
// Arrays are indexed the way the game talks about them: Numbers[1..40], Current[1..6],
// Used[0..40]; slot 0 of Numbers and Current is never used.
struct GeneratorState {
    int32_t GameType = 0; // 1..3 as in the game table; anything else means no game in force
    int32_t M = 0;        // numbers per combination of the game in force
    int32_t N = 0;        // entries of the list, as last counted by Update_N
    int32_t MinNumber = 0;
    int32_t MaxNumber = 0;
    QString GameName; // short Russian name of the game, also written into the result file

    static constexpr int NumbersCapacity = 40;
    // The list as integers, taken at a run's start.
    std::array<int32_t, NumbersCapacity + 1> Numbers{};
    std::array<int32_t, 41> Used{};   // 1 while that number is in the list
    std::array<int32_t, 7> Current{}; // the combination being written

    // How many entries of a list of that length a run takes: never more than Numbers holds.
    // Only a game switch lets the list grow past it, and the run refuses such a list.
    static int32_t NumbersInRun(int64_t listLength) {
        return static_cast<int32_t>(std::clamp<int64_t>(listLength, 0, NumbersCapacity));
    }

    int32_t TotalCombinations = 0;
    bool HeaderWritten = false;
    QString ResultFileName;
    TextFile ResultFile;

    InterfaceLanguage Language;
};
