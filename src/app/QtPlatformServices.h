/*
 * Qt implementation of PlatformServices, using message boxes, a file dialog and the desktop's
 * opener for documents.
 */
#pragma once

#include "app/PlatformServices.h"

class QtPlatformServices : public PlatformServices {
public:
    void MessageBeep() override;
    void ShowWarning(QWidget* owner, const QString& text) override;
    void ShowErrorBox(QWidget* owner, const QString& text) override;
    /* True only when the user accepts a file, whose path then replaces dialog.FileName. */
    bool ExecuteSaveDialog(QWidget* owner, SaveDialog& dialog) override;
    void OpenDocument(const QString& path) override;
};
