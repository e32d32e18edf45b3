#pragma once

#include <QByteArray>
#include <QString>

// Every text the program writes to disk is Windows-1251, whatever the interface language.
QByteArray ToWindows1251(const QString& text);
