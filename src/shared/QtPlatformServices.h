#pragma once

#include "shared/PlatformServices.h"

class QtPlatformServices : public PlatformServices {
  public:
    void MessageBeep() override;
    void ShowWarning(QWidget* owner, const QString& text) override;
    void ShowErrorBox(QWidget* owner, const QString& text) override;
    bool ExecuteSaveDialog(QWidget* owner, SaveDialog& dialog) override;
    void OpenDocument(const QString& path) override;
    void ShowInFolder(const QString& path) override;
};
