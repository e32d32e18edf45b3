// Feeds any text to the checks of a typed number. The first byte picks the game and which
// numbers are listed already; the rest is the typed text. Every outcome must be one of:
// accepted with its flag just set, a warning code of the add chain, or the conversion failure
// for digits beyond the 32-bit range. Anything else, or a crash, is a finding.
#include "entry/ConvertError.h"
#include "entry/ErrorMessages.h"
#include "entry/GameTable.h"
#include "entry/GeneratorState.h"
#include "entry/NumberChecks.h"

#include <QString>
#include <cstddef>
#include <cstdint>

namespace {
void Require(bool holds) {
    if (!holds)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    GeneratorState state;
    const int32_t game = data[0] % 4; // 0: no game in force
    if (const Game* row = FindGame(game))
        ApplyGame(state, *row);
    for (int n = 0; n <= 40; ++n) // some numbers listed already
        state.Used[static_cast<size_t>(n)] = (data[0] >> 2) & 1 ? (n * 7 + data[0]) % 3 == 0 : 0;
    const auto usedBefore = state.Used;

    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1),
                                           static_cast<qsizetype>(size - 1));
    try {
        const TypedNumberCheck check = CheckTypedNumber(state, text);
        if (check.accepted) {
            Require(IsAllDigits(text) && game != 0);
            const int32_t n = StrToInt(text);
            Require(n >= state.MinNumber && n <= state.MaxNumber);
            Require(usedBefore[static_cast<size_t>(n)] == 0);
            Require(state.Used[static_cast<size_t>(n)] == 1);
        } else {
            Require(check.error == NotANumber || check.error == OutOfLimits ||
                    check.error == Duplicated || (check.error == 0 && game == 0));
            Require(check.error != NotANumber || !IsAllDigits(text));
            Require(state.Used == usedBefore); // a refusal sets no flag
        }
    } catch (const ConvertError&) {
        Require(IsAllDigits(text)); // only digits beyond the range fail to convert
        Require(state.Used == usedBefore);
    }
    return 0;
}
