/*
 * Encodes text into Windows-1251 bytes through Qt's named string encoder.
 */
#include "resultfile/Windows1251.h"

#include <QStringEncoder>

QByteArray ToWindows1251(const QString& text) {
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}
