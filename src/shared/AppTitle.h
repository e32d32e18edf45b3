#pragma once

#include <QString>

// The application's title: its task-bar name and the caption of the default error box.
inline QString AppTitle() {
    return QStringLiteral("Tarvelix");
}
