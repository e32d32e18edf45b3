/*
 * Tracks which numbers are in the list with one flag each in state.Used.
 */
#include "entry/UsedFlags.h"

#include "entry/GeneratorState.h"

bool CheckDupes(GeneratorState& state, int32_t n) {
    // at() throws std::out_of_range for an n beyond the size of Used.
    int32_t& flag = state.Used.at(static_cast<size_t>(n));
    if (flag != 0)
        return false;
    flag = 1;
    return true;
}

void EmptyCheckArray(GeneratorState& state) {
    state.Used.fill(0);
}

void ReleaseUsed(GeneratorState& state, int32_t n) {
    state.Used.at(static_cast<size_t>(n)) = 0;
}
