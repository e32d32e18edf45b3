/*
 * Builds the warning text for a user error. The code picks one bilingual row of the table, the
 * row's In picks the interface language, and the too-few message is completed with the game's M.
 */
#include "entry/ErrorMessages.h"

namespace {
const Bilingual Messages[] = {
    {"Ошибка: Не выбран тип игры...", "Error: Game type not choosen..."},
    {"Ошибка: Введенное не является числом...", "Error: Entered is not digit..."},
    {"Ошибка: Введенное число находится за допустимыми пределами...",
     "Error: Entered digit is out of limits..."},
    {"Ошибка: Повторение чисел в данном типе игры не допускается...",
     "Error: Dublicated digits is not allowed in this game type..."},
    {"Ошибка: Для данного типа игры необходимо ввести не менее ",
     "Error: For this game type you must enter not less then "},
    {"Ошибка: Для запуска в списке должно быть не более 40 чисел...",
     "Error: For start the list must hold not more then 40 digits..."},
};

const Bilingual TooFewTail = {" чисел...", " digits..."};
} // namespace

QString ErrorMessage(unsigned code, const InterfaceLanguage& language, int32_t M) {
    // Codes run 1 to 6, one per row; 0 or any code past the table gives an empty text.
    if (code < 1 || code > std::size(Messages))
        return {};
    QString text = Messages[code - 1].In(language);
    // With M = 6 the English text ends "...not less then 6 digits...".
    if (code == TooFewNumbers)
        text += QString::number(M) + TooFewTail.In(language);
    return text;
}
