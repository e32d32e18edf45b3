#pragma once

#include <cstdint>

struct GeneratorState;

// The used-number flags keep one game's list free of duplicates.

// Test and set in one step: false when n is already flagged, else flags it and returns true.
// n is a number some game allows, 0 to 40.
bool CheckDupes(GeneratorState& state, int32_t n);

void EmptyCheckArray(GeneratorState& state);

// The number has left the list.
void ReleaseUsed(GeneratorState& state, int32_t n);
