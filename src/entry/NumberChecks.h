#pragma once

#include <QString>
#include <cstdint>

// True when the text is not empty and holds only the digits 0 to 9: no sign, no blank.
bool IsAllDigits(const QString& text);

// Decimal text to a 32-bit signed integer; leading zeros are fine ("007" is 7).
// Throws ConvertError for anything else, including values beyond the 32-bit range.
int32_t StrToInt(const QString& text);

struct GeneratorState;

// What adding a typed number comes to. The checks run in this order and the first refusal
// ends them: digits only (NotANumber), conversion (throws ConvertError), the game's limits
// (OutOfLimits), then duplicates (Duplicated). Without a game in force a number inside the
// limits is refused without a message. Accepted means its used flag has just been set.
struct TypedNumberCheck {
    bool accepted = false;
    unsigned error = 0; // the code to report when refused; 0 for a silent refusal
};
TypedNumberCheck CheckTypedNumber(GeneratorState& state, const QString& text);
