/*
 * Checks the text typed for the list. IsAllDigits screens the characters, and StrToInt converts
 * them with a 32-bit range check. CheckTypedNumber chains these with the game's limits and the
 * duplicate check; a number that passes is marked as used.
 */
#include "entry/NumberChecks.h"

#include "entry/ConvertError.h"
#include "entry/ErrorMessages.h"
#include "entry/GameTable.h"
#include "entry/GeneratorState.h"
#include "entry/UsedFlags.h"

#include <limits>

bool IsAllDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

int32_t StrToInt(const QString& text) {
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+'))
        ++i;
    if (i == text.size())
        throw ConvertError(text.toStdString());
    // Accumulate towards the limit so that 2147483648 fails and -2147483648 converts.
    const int64_t limit = negative ? -int64_t{std::numeric_limits<int32_t>::min()}
                                   : int64_t{std::numeric_limits<int32_t>::max()};
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            throw ConvertError(text.toStdString());
        value = value * 10 + (c.unicode() - u'0');
        // Checking after every digit keeps value far inside int64; for example, "2147483648"
        // reaches 2147483648 > 2147483647 on its last digit and throws.
        if (value > limit)
            throw ConvertError(text.toStdString());
    }
    // For "-2147483648" the value equals the limit 2147483648, and negating it in 64 bits gives
    // exactly the 32-bit minimum.
    return static_cast<int32_t>(negative ? -value : value);
}

TypedNumberCheck CheckTypedNumber(GeneratorState& state, const QString& text) {
    if (!IsAllDigits(text))
        return {false, NotANumber};
    // IsAllDigits has passed, so only a value above 2147483647 throws here, and the exception
    // leaves this function.
    const int32_t n = StrToInt(text);
    if (n < state.MinNumber || n > state.MaxNumber)
        return {false, OutOfLimits};
    // The limit check comes first, so text out of range still gets its message.
    if (!GameInForce(state))
        return {false, 0};
    if (!CheckDupes(state, n))
        return {false, Duplicated};
    return {true, 0};
}
