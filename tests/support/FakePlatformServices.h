#pragma once

#include "shared/PlatformServices.h"
#include "shared/SaveDialog.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

// Records every modal call in order and answers the save dialog from a queue, so a window
// test runs without a box ever appearing. The log reads like what the user would have seen:
// "beep", "warning: <text>", "error: <text>", "save dialog: <path it opened with>",
// "open: <path>", "show in folder: <path>".
class FakePlatformServices : public PlatformServices {
  public:
    QStringList log;
    // One answer per dialog shown: a path to confirm, or nullopt for a cancel.
    // With the queue empty the dialog is cancelled.
    std::vector<std::optional<QString>> saveDialogAnswers;
    SaveDialog lastDialog;

    void MessageBeep() override { log << QStringLiteral("beep"); }
    void ShowWarning(QWidget*, const QString& text) override { log << "warning: " + text; }
    void ShowErrorBox(QWidget*, const QString& text) override { log << "error: " + text; }
    bool ExecuteSaveDialog(QWidget*, SaveDialog& dialog) override {
        log << "save dialog: " + dialog.FileName;
        lastDialog = dialog;
        std::optional<QString> answer;
        if (!saveDialogAnswers.empty()) {
            answer = saveDialogAnswers.front();
            saveDialogAnswers.erase(saveDialogAnswers.begin());
        }
        if (!answer)
            return false;
        dialog.FileName = *answer;
        return true;
    }
    void OpenDocument(const QString& path) override { log << "open: " + path; }
    void ShowInFolder(const QString& path) override { log << "show in folder: " + path; }

    QStringList TakeLog() { return std::exchange(log, {}); }
};
