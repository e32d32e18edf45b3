/*
 * Checks with GoogleTest the error texts, the integer conversion and the check applied to each
 * typed number. ErrorMessage is run for every code in both languages, and any language text other
 * than exact "Russian" or "English" must fall back to Russian. StrToInt must take an optional sign
 * and leading zeros within the 32-bit range and throw ConvertError beyond it. The TypedNumber
 * fixture applies a game, clears the used flags and lists the given numbers through
 * CheckTypedNumber itself. Each case then types the same text twice, checking the answer and the
 * flags after each attempt.
 */
#include "entry/ConvertError.h"
#include "entry/ErrorMessages.h"
#include "entry/GameTable.h"
#include "entry/GeneratorState.h"
#include "entry/NumberChecks.h"
#include "entry/UsedFlags.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <variant>

namespace {

// This lets the tables name a language by its text.
InterfaceLanguage Language(const std::string& text) {
    return InterfaceLanguage(text);
}

// Every case passes a count of 5. Only TooFewNumbers shows it, as the next test proves.
TEST(ErrorMessage, EveryCodeInBothLanguages) {
    struct Case {
        unsigned code;
        const char* russian;
        const char* english;
    };
    const Case cases[] = {
        {NoGameChosen, "Ошибка: Не выбран тип игры...", "Error: Game type not choosen..."},
        {NotANumber, "Ошибка: Введенное не является числом...", "Error: Entered is not digit..."},
        {OutOfLimits, "Ошибка: Введенное число находится за допустимыми пределами...",
         "Error: Entered digit is out of limits..."},
        {Duplicated, "Ошибка: Повторение чисел в данном типе игры не допускается...",
         "Error: Dublicated digits is not allowed in this game type..."},
        {TooFewNumbers, "Ошибка: Для данного типа игры необходимо ввести не менее 5 чисел...",
         "Error: For this game type you must enter not less then 5 digits..."},
        {TooManyNumbers, "Ошибка: Для запуска в списке должно быть не более 40 чисел...",
         "Error: For start the list must hold not more then 40 digits..."},
    };
    for (const Case& c : cases) {
        // The code is attached to every failure inside the loop.
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ErrorMessage(c.code, Language("Russian"), 5), QString::fromUtf8(c.russian));
        EXPECT_EQ(ErrorMessage(c.code, Language("English"), 5), QString::fromUtf8(c.english));
        // A hand-edited settings value is neither language; the window stays Russian, so must this.
        for (const std::string& unknown :
             {std::string("russian"), std::string(), std::string("ENGLISH")})
            EXPECT_EQ(ErrorMessage(c.code, Language(unknown), 5), QString::fromUtf8(c.russian))
                << "language '" << unknown << "'";
    }
}

// The count passed in appears in the text as given: 6 in, "6" out.
TEST(ErrorMessage, TooFewNumbersNamesTheGamesCount) {
    EXPECT_EQ(
        ErrorMessage(TooFewNumbers, Language("Russian"), 6),
        QString::fromUtf8("Ошибка: Для данного типа игры необходимо ввести не менее 6 чисел..."));
    EXPECT_EQ(
        ErrorMessage(TooFewNumbers, Language("English"), 6),
        QString::fromUtf8("Error: For this game type you must enter not less then 6 digits..."));
    // Only this message carries the count.
    EXPECT_EQ(ErrorMessage(OutOfLimits, Language("English"), 6),
              ErrorMessage(OutOfLimits, Language("English"), 5));
}

// "-0" gives 0, and twenty digits with leading zeros still give the largest value. Refused are an
// empty text, a sign alone, blanks on either side, a trailing letter, one past each end of the
// range, and a double sign.
TEST(StrToInt, ConvertsThe32BitRangeAndRefusesTheRest) {
    struct Good {
        const char* text;
        int32_t value;
    };
    for (const Good& c : std::initializer_list<Good>{{"007", 7},
                                                     {"0", 0},
                                                     {"-0", 0},
                                                     {"+5", 5},
                                                     {"2147483647", 2147483647},
                                                     {"-2147483648", INT32_MIN},
                                                     {"00000000002147483647", 2147483647}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt(QString::fromUtf8(c.text)), c.value);
    }
    for (const char* text : {"", "-", "+", " 5", "5 ", "5a", "2147483648", "-2147483649",
                             "99999999999999999999", "--5"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(StrToInt(QString::fromUtf8(text)), ConvertError);
    }
}

// What CheckTypedNumber answers: accepted, refused with a code (0 is a silent refusal),
// or a ConvertError with this message.
struct Accepted {};
// A code of 0 is a refusal that shows no message.
struct Refused {
    unsigned code;
};
struct Throws {
    const char* message;
};
using Outcome = std::variant<Accepted, Refused, Throws>;

struct TypedCase {
    int32_t game; // 0: a state that never had a game
    QStringList listed;
    QString typed;
    Outcome expected;
};

// Failure output shows each parameter as readable text.
void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << "game " << c.game << ", listed [" << c.listed.join(u',').toStdString() << "], typed '"
        << c.typed.toStdString() << "'";
}

class TypedNumber : public testing::TestWithParam<TypedCase> {
  protected:
    // Game 0 skips ApplyGame, so the state keeps whatever limits it starts with. A nonzero game
    // must exist, since FindGame's result is dereferenced. The listed numbers go through the real
    // check so their flags are set just as typing would set them. Any refusal there stops the test
    // in SetUp.
    void SetUp() override {
        if (GetParam().game != 0)
            ApplyGame(state, *FindGame(GetParam().game));
        EmptyCheckArray(state);
        for (const QString& number : GetParam().listed) {
            const TypedNumberCheck check = CheckTypedNumber(state, number);
            ASSERT_TRUE(check.accepted) << "setting up: '" << number.toStdString() << "'";
        }
    }

    // Types the text once and checks the answer against the expected outcome.
    void ExpectOutcome(const Outcome& expected) {
        // Only ConvertError is caught. An exception of another type ends the test as an error.
        if (const auto* throws = std::get_if<Throws>(&expected)) {
            try {
                CheckTypedNumber(state, GetParam().typed);
                ADD_FAILURE() << "no ConvertError";
            } catch (const ConvertError& error) {
                EXPECT_STREQ(error.what(), throws->message);
            }
            return;
        }
        const TypedNumberCheck check = CheckTypedNumber(state, GetParam().typed);
        if (std::holds_alternative<Accepted>(expected)) {
            EXPECT_TRUE(check.accepted);
            EXPECT_EQ(check.error, 0u);
        } else {
            EXPECT_FALSE(check.accepted);
            EXPECT_EQ(check.error, std::get<Refused>(expected).code);
        }
    }

    GeneratorState state;
};

TEST_P(TypedNumber, FirstAttemptThenTheSameTextAgain) {
    const auto usedBefore = state.Used;
    {
        SCOPED_TRACE("first attempt");
        ExpectOutcome(GetParam().expected);
    }
    auto usedExpected = usedBefore;
    // An accepted text flags the value it converts to. For example, "007" flags index 7; at()
    // throws if that index is outside the flags.
    if (std::holds_alternative<Accepted>(GetParam().expected))
        usedExpected.at(static_cast<size_t>(StrToInt(GetParam().typed))) = 1;
    // Only an accepted number may flag itself; a refusal must leave every flag as it was,
    // or the next attempt at a valid number would be taken for a duplicate.
    EXPECT_EQ(state.Used, usedExpected);

    // Typing the same text again: an accepted number is now a duplicate, any refusal repeats.
    SCOPED_TRACE("second attempt");
    // The second attempt expects Duplicated after an acceptance, and the same outcome again after
    // a refusal.
    if (std::holds_alternative<Accepted>(GetParam().expected))
        ExpectOutcome(Refused{Duplicated});
    else
        ExpectOutcome(GetParam().expected);
    EXPECT_EQ(state.Used, usedExpected);
}

// This is the expected message for the one typed text that overflows 32 bits.
const char* const NotAnInteger = "'2147483648' is not a valid integer value";

// The check refuses "+5" and "-5" as not a number, though StrToInt converts both, so signs are
// rejected before conversion. "2147483647" fits 32 bits and is refused as out of limits, while
// "2147483648" throws. Duplicates go by value: "7" after "007" is refused. The ranges are 1 to 36
// for game 1, up to 40 for game 2, and 0 to 9 for game 3.
INSTANTIATE_TEST_SUITE_P(
    Table, TypedNumber,
    testing::Values(
        TypedCase{1, {}, "007", Accepted{}}, TypedCase{1, {"007"}, "7", Refused{Duplicated}},
        TypedCase{1, {"7"}, "0007", Refused{Duplicated}},
        TypedCase{1, {"3", "12"}, "36", Accepted{}}, TypedCase{1, {}, "1", Accepted{}},
        TypedCase{1, {}, "", Refused{NotANumber}}, TypedCase{1, {}, "-5", Refused{NotANumber}},
        TypedCase{1, {}, "+5", Refused{NotANumber}}, TypedCase{1, {}, " 5", Refused{NotANumber}},
        TypedCase{1, {}, "5 ", Refused{NotANumber}}, TypedCase{1, {}, "5a", Refused{NotANumber}},
        TypedCase{1, {}, QString::fromUtf8("٥"), Refused{NotANumber}}, // an Arabic-Indic five
        TypedCase{1, {}, "0", Refused{OutOfLimits}}, TypedCase{1, {}, "37", Refused{OutOfLimits}},
        TypedCase{1, {}, "999", Refused{OutOfLimits}},
        TypedCase{1, {}, "2147483647", Refused{OutOfLimits}},
        TypedCase{1, {}, "2147483648", Throws{NotAnInteger}}, TypedCase{2, {}, "40", Accepted{}},
        TypedCase{2, {}, "41", Refused{OutOfLimits}}, TypedCase{3, {}, "0", Accepted{}},
        TypedCase{3, {"0"}, "00", Refused{Duplicated}}, TypedCase{3, {"0", "9"}, "5", Accepted{}},
        TypedCase{3, {}, "10", Refused{OutOfLimits}},
        // No game in force: the limits are still checked, a number within them is refused
        // without a message.
        TypedCase{0, {}, "0", Refused{0}}, TypedCase{0, {}, "1", Refused{OutOfLimits}},
        TypedCase{0, {}, "x", Refused{NotANumber}}));

} // namespace
