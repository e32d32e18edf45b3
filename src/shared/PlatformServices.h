#pragma once

#include <QString>

class QWidget;
struct SaveDialog;

// Everything that blocks on the user or leaves the process goes through here, so a test
// can answer a dialog and record a beep without a real box appearing.
class PlatformServices {
  public:
    virtual ~PlatformServices() = default;

    // The system's default alert sound.
    virtual void MessageBeep() = 0;
    // Modal warning: caption "Warning", exclamation icon, one OK button.
    virtual void ShowWarning(QWidget* owner, const QString& text) = 0;
    // The default error box for failures: caption "Tarvelix", error icon, one OK button.
    virtual void ShowErrorBox(QWidget* owner, const QString& text) = 0;
    // Shows the save dialog; on confirmation stores the chosen path in dialog.FileName.
    virtual bool ExecuteSaveDialog(QWidget* owner, SaveDialog& dialog) = 0;
    // Hands the file to the desktop's editor; the outcome is not reported.
    virtual void OpenDocument(const QString& path) = 0;
    // The desktop's file manager showing the file's folder with the file selected, or at
    // least the folder; the outcome is not reported.
    virtual void ShowInFolder(const QString& path) = 0;
};
