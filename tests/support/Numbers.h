#pragma once

#include <QString>
#include <QStringList>

// The list entries from..to, as a user types them.
inline QStringList Numbers(int from, int to) {
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QString::number(i);
    return list;
}
