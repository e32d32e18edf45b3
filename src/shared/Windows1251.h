#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <optional>

// Every text the program writes to disk is Windows-1251, whatever the interface language.
QByteArray ToWindows1251(const QString& text);

// Reads Windows-1251 bytes as text. Byte 0x98, which the code page leaves undefined, reads
// as U+FFFD, so a foreign file shows where it holds something this code page cannot say.
QString FromWindows1251(const char* bytes, size_t count);

// The bytes that FromWindows1251 reads back as `text`; nothing when the code page lacks one of
// its characters. What the user types to look for in a file is matched this way, so a
// character the file cannot hold finds nothing rather than a stand-in such as '?'.
std::optional<QByteArray> ToWindows1251Exactly(const QString& text);
