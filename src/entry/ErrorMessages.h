#pragma once

#include "shared/InterfaceLanguage.h"

#include <QString>
#include <cstdint>

// User errors, reported through Error with one of these codes.
enum ErrorCode : unsigned {
    NoGameChosen = 1,
    NotANumber = 2,
    OutOfLimits = 3,
    Duplicated = 4,
    TooFewNumbers = 5,  // the text names M
    TooManyNumbers = 6, // a run refuses more numbers than it has room for
};

// The message for a code in the interface language. A language the program does not
// recognise (a hand-edited settings file) gets the Russian text, like the window, which then
// keeps its Russian layout texts.
QString ErrorMessage(unsigned code, const InterfaceLanguage& language, int32_t M);
