#pragma once

#include <QString>

// The settings of the save dialog, kept with the window and never changed at run time,
// and the path it holds: the last confirmed one, which a cancel leaves as it was.
struct SaveDialog {
    QString Title = QStringLiteral("Созранение результатов...");
    QString Filter = QStringLiteral("Text Files (*.txt)");
    QString DefaultSuffix = QStringLiteral("txt");
    QString InitialDir = QStringLiteral(".");
    QString FileName;
};
