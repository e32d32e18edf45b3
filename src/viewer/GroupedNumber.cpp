#include "viewer/GroupedNumber.h"

#include <QLocale>

QString GroupedNumber(int64_t number, const InterfaceLanguage& language) {
    static const QLocale russian(QLocale::Russian, QLocale::Russia);
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return (language.IsEnglish() ? english : russian).toString(static_cast<qlonglong>(number));
}

QString GroupedCount(int64_t number, bool done, const InterfaceLanguage& language) {
    QString count = GroupedNumber(number, language);
    if (!done)
        count += QChar(0x2026);
    return count;
}
