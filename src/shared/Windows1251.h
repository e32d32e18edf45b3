#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>

// Every text the program writes to disk is Windows-1251, whatever the interface language.
QByteArray ToWindows1251(const QString& text);

// Reads Windows-1251 bytes as text. Byte 0x98, which the code page leaves undefined, reads
// as U+FFFD, so a foreign file shows where it holds something this code page cannot say.
QString FromWindows1251(const char* bytes, size_t count);
