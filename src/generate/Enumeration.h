#pragma once

#include "entry/GeneratorState.h"

#include <cstdint>

// Both enumerators combine list positions, not values: the order in which the numbers were
// added decides the order of the lines and of the numbers within a line. Each builds its
// combination in Current[1..M] and calls writeToFile() once it is complete.

// Every choice of M different positions from start..N at depth..M, in increasing position
// order, the last position varying fastest: C(N, M) lines from MakeSubsets(s, 1, 1, ...).
template <class WriteLine>
void MakeSubsets(GeneratorState& state, int32_t depth, int32_t start, WriteLine& writeToFile) {
    const int32_t last = GeneratorState::NumbersInRun(state.N);
    for (int32_t i = start; i <= last; ++i) {
        state.Current[depth] = state.Numbers[i];
        if (depth < state.M)
            MakeSubsets(state, depth + 1, i + 1, writeToFile);
        if (depth == state.M)
            writeToFile();
    }
}

// Every sequence of M positions, repetition allowed, the last position varying fastest:
// N to the power M lines from Peak5(s, 1, ...).
template <class WriteLine>
void Peak5(GeneratorState& state, int32_t depth, WriteLine& writeToFile) {
    const int32_t last = GeneratorState::NumbersInRun(state.N);
    for (int32_t i = 1; i <= last; ++i) {
        state.Current[depth] = state.Numbers[i];
        if (depth < state.M)
            Peak5(state, depth + 1, writeToFile);
        if (depth == state.M)
            writeToFile();
    }
}
